// Opening drawings as new documents and into the current one, saving under
// the drawing's own name and under a new one, the standard file dialogs and
// the file browser they go through, and the second program instance.

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QProgressBar>
#include <QTabBar>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

#include "core/MvkListIndex.h"
#include "core/canvas/MvkCanvas.h"
#include "files/MvkJwcLosses.h"
#include "mainwindow/FileDialogBrowser.h"
#include "mainwindow/ProgramInstance.h"
#include "mainwindow/UtyDlg.h"
#include "platform/Cp932.h"
#include "tests/mainwindow/OpenSaveFixture.h"

namespace {

// Runs a started main window through opening, saving, exporting and launching drawings, and checks
// the files, document list, tabs, title, recent list and messages that result. Answers to message
// boxes, modal dialogs and the scripted browser are queued before the call that will ask for them,
// so a test reads as queue, act, check. Drawings are written into the test folder without the
// window and read back the same way, which keeps the checks apart from the window under test. The
// free space probe and the instance starter are process-wide hooks: a test that swaps one puts the
// old one back before it can return.
const QString kUntitled = QStringLiteral("無題");

// Everything a failed open must leave alone.
struct TWindowSnapshot {
  std::vector<QByteArray> Documents;  // each document as a native file
  std::vector<uint8_t> ModifiedFlags;
  QStringList Tabs;
  int CurrentTab = -1;
  // Compared by address, so a failed open that swapped the document for an equal copy would be
  // noticed too.
  const TMvkWorkData* CurrentDoc = nullptr;
  QString CurrentFilePath;
  QString Title;
  QStringList Recent;
  // The defaulted comparison takes in each field, so a field added here is compared without
  // further work, provided its type has ==.
  friend bool operator==(const TWindowSnapshot&, const TWindowSnapshot&) = default;
};

class OpenDrawings : public OpenSaveTest {
 protected:
  // Turns the window's state into plain values that can be compared after a failed open. Two
  // snapshots of an unchanged window have to be equal, so this relies on the writer giving the
  // same bytes for the same document.
  TWindowSnapshot Snapshot(TMainForm& F) {
    TWindowSnapshot S;
    // Comes before the loop, so that whatever it puts into the documents is part of the bytes
    // written below.
    F.SaveDocumentState();
    const QString Scratch = Dir.filePath("snapshot.mvk");
    for (const auto& Doc : F.Documents()) {
      TMvkFileCtrl Ctrl;
      EXPECT_TRUE(Ctrl.WriteDrawing(Scratch, true, *Doc));
      // The one scratch file is used for every document, so its bytes are taken before the next
      // round overwrites it.
      S.Documents.push_back(FileBytes(Scratch));
      S.ModifiedFlags.push_back(Doc->Modified);
    }
    S.Tabs = TabTexts(F);
    S.CurrentTab = F.FilesTC->currentIndex();
    S.CurrentDoc = F.Current().CurrentDoc;
    S.CurrentFilePath = F.Current().CurrentFilePath;
    S.Title = F.windowTitle();
    S.Recent = RecentList();
    return S;
  }
};

TEST_F(OpenDrawings, ADrawingOpensInANewTabAndIsRemembered) {
  TMainForm& F = Started();
  const QString Path = WriteDrawing("plans/first.mvk", 3);
  // Mode -1 gives the drawing a tab of its own; rmAdd further down merges into the current
  // document instead.
  ASSERT_TRUE(F.OpenDrawing(Path, -1));
  // The untitled document the window starts with stays, so the opened drawing is the second one,
  // at index 1.
  ASSERT_EQ(F.Documents().size(), 2u);
  EXPECT_EQ(TabTexts(F), QStringList({kUntitled, "first.mvk"}));
  EXPECT_EQ(F.Current().CurrentDoc, F.Documents()[1].get());
  EXPECT_EQ(F.Current().CurrentFilePath, Path);
  EXPECT_EQ(F.windowTitle(), QStringLiteral("MORVEK - first.mvk"));
  EXPECT_EQ(EntityCount(*F.Current().CurrentDoc), 3);
  EXPECT_FALSE(F.Current().Modified);
  EXPECT_FALSE(F.Gauge->isVisible());
  const QString Folder = Dir.filePath("plans") + "/";
  EXPECT_EQ(F.OpenDialogDir, Folder);
  // The folder, with its trailing slash, has to reach the registry store as well as the window,
  // since only the store outlives the window.
  EXPECT_EQ(OpenStoreKey(mvksettings::kSettingsKey)->ReadString("InitialDir"), Folder);
  EXPECT_EQ(RecentList(), QStringList({Path}));

  // Merged into the current drawing: no tab, no recent entry.
  const QString Other = WriteDrawing("plans/second.mvk", 2);
  ASSERT_TRUE(F.OpenDrawing(Other, rmAdd));
  EXPECT_EQ(F.Documents().size(), 2u);
  // The 3 lines of the first drawing and the 2 merged ones.
  EXPECT_EQ(EntityCount(*F.Current().CurrentDoc), 5);
  EXPECT_EQ(F.Current().CurrentFilePath, Path);
  EXPECT_EQ(RecentList(), QStringList({Path}));
  EXPECT_TRUE(Ui.Calls().empty()) << Ui.Transcript().join('\n').toStdString();
}

TEST_F(OpenDrawings, ADrawingOpenedInANewTabEndsACommandUnderWay) {
  TMainForm& F = StartedWithBrowser();
  const QString Path = WriteDrawing("first.mvk");
  // A command waits at a level of its own with no band running: opening
  // the drawing is a way out of it, as a tab switch is, and the menu it
  // ended with stays.
  const auto WaitAtLevel = [&F] {
    F.MenuP->SetMenu({}, true, QStringLiteral("◆定義点変更◆　変更後の位置ﾏｳｽ指示"), {0, 0, 0}, 71);
  };
  WaitAtLevel();
  Browser->Cancel();
  F.Open1Click();
  // Cancelling the browser opens nothing, so the command still waits at level 71. The second
  // Open1Click starts from there without setting the menu again.
  EXPECT_EQ(F.MenuP->MenuLevel, 71);
  Browser->Choose({Path});
  F.Open1Click();
  ASSERT_EQ(F.Documents().size(), 2u);
  EXPECT_EQ(F.MenuP->MenuLevel, 0);
  EXPECT_FALSE(F.MenuP->IsEscVisible());
}

TEST_F(OpenDrawings, AFailedReadLeavesDocumentsTabsAndRecentListsAsTheyWere) {
  TMainForm& F = Started();
  ASSERT_TRUE(F.OpenDrawing(WriteDrawing("kept.mvk", 4), -1));
  // Set by hand so that a failed open which clears or replaces the document's flag shows up in the
  // comparison.
  F.Current().Modified = true;
  // Replaces the entry that opening kept.mvk has just made with two known ones. A failed open that
  // adds its path or reorders the list then differs from them.
  SetRecentList({"/old/a.mvk", "/old/b.mvk"});

  const QString Bad = Dir.filePath("not-a-drawing.mvk");
  QFile BadFile(Bad);
  ASSERT_TRUE(BadFile.open(QIODevice::WriteOnly));
  BadFile.write(QByteArray(400, 'x'));
  BadFile.close();
  const QString Whole = WriteDrawing("whole.mvk", 40);
  const QString Truncated = Dir.filePath("truncated.mvk");
  QFile Cut(Truncated);
  ASSERT_TRUE(Cut.open(QIODevice::WriteOnly));
  // The first half of a real 40-line drawing: it begins as a native file should and ends too
  // early, a different failure from the 400 bytes of 'x'.
  Cut.write(FileBytes(Whole).left(FileBytes(Whole).size() / 2));
  Cut.close();
  const QString Text = Dir.filePath("notes.txt");
  // The same bytes as the bad .mvk under another extension. That one gives a message and this one
  // gives none, so the extension alone makes the difference.
  QFile::copy(Bad, Text);

  struct TCase {
    QString Path;
    int Messages;  // what the reader says about it
  };
  const TCase Cases[] = {
      {Bad, 1},
      {Truncated, 1},
      {Dir.filePath("missing.mvk"), 1},
      {Text, 0},
  };
  // Two modes times four files makes eight failed opens on one window. Each must leave it as it
  // was, or the cases after it start from a changed state.
  for (const int Mode : {rmOpen, rmMerge}) {
    for (const TCase& C : Cases) {
      SCOPED_TRACE(QStringLiteral("%1 mode %2").arg(C.Path).arg(Mode).toStdString());
      const TWindowSnapshot Before = Snapshot(F);
      Ui.ClearCalls();
      // As many answers are queued as messages are expected, none for the text file.
      for (int i = 0; i < C.Messages; ++i) Ui.AnswerMessage(mvk::mrOk);
      EXPECT_FALSE(F.OpenDrawing(C.Path, Mode));
      EXPECT_EQ(Ui.Messages().size(), C.Messages) << Ui.Transcript().join('\n').toStdString();
      EXPECT_TRUE(Before == Snapshot(F));
      EXPECT_TRUE(F.Current().Modified);
      EXPECT_FALSE(F.Gauge->isVisible());
    }
  }
}

// Every line of the list within a millimetre of P is among the pick's
// candidates there.
void ExpectPickFinds(const TMvkList& List, TFPoint P) {
  std::vector<int32_t> Near;
  // A first false is tolerated, but the second call must succeed. The ASSERT returns from this
  // helper only, so the calling test goes on after a failure.
  if (!List.IndicesAround(P, 1, Near)) {
    ASSERT_TRUE(List.IndicesAround(P, 1, Near));
  }
  // Checks one direction only: a line near P that is missing from the candidates fails, while
  // extra candidates are allowed. The plain walk over the whole list is the reference for the
  // grid's answer.
  for (int i = 0; i < List.Count(); ++i) {
    const TFRect R = ItemExtent(*List.Item(i));
    if (R.x1 - 1 <= P.X && P.X <= R.x2 + 1 && R.y1 - 1 <= P.Y && P.Y <= R.y2 + 1) {
      // The binary search needs the indices in ascending order; an unsorted answer could fail here
      // even if it held the line.
      EXPECT_TRUE(std::binary_search(Near.begin(), Near.end(), i)) << "line " << i;
    }
  }
}

TEST_F(OpenDrawings, ALargeDrawingTakesWhatComesWhileItsGridsAreMadeAside) {
  // Its lines make their grid on a thread of their own after the read:
  // whatever the window does at once after opening waits for what it
  // needs, and the picks then find every line.
  TMainForm& F = Started();
  // Taken from the list's own threshold, so the drawing stays 100 lines above it if that constant
  // changes.
  const int Count = TMvkList::MinAsideCount + 100;
  const QString Path = WriteDrawing("large.mvk", Count);
  // Looks the list up at each call, because the opens, the undo and the close below change the
  // current document. A reference kept from the first call would stay with the first one.
  const auto Lines = [&F]() -> TMvkList& { return *F.Current().CurrentDoc->Lists[lkLines]; };
  const TFPoint P{55, 40};

  // A line changed and the change undone.
  ASSERT_TRUE(F.OpenDrawing(Path, -1));
  TMvkData* Line = Lines().Item(Count / 2);
  // The change is logged while the line is still in its old place, then the line moves, then the
  // step is committed. The undo has to bring it back from that record.
  F.CanvasP->LogChange(Line, ckModified, lkLines);
  Line->Move(TFPoint{0, 5000});
  F.CommitUndo(QStringLiteral("移動"));
  F.UndoBtnClick();
  ExpectPickFinds(Lines(), P);

  // Saved, opened again in a tab of its own and merged into that tab.
  ASSERT_TRUE(F.OpenDrawing(Path, -1, false));
  ASSERT_TRUE(F.SaveDrawing(true, false));
  ASSERT_TRUE(F.OpenDrawing(Path, -1, false));
  ASSERT_TRUE(F.OpenDrawing(Path, rmAdd));
  // The file holds Count lines and is merged into a tab that already has the same Count lines.
  EXPECT_EQ(Lines().Count(), 2 * Count);
  ExpectPickFinds(Lines(), P);

  // Undone and closed at once; the drawings before are as they were.
  F.UndoBtnClick();
  // Undoing the merge takes away exactly the merged half and leaves the lines the tab was opened
  // with.
  EXPECT_EQ(Lines().Count(), Count);
  const std::size_t Open = F.Documents().size();
  ASSERT_TRUE(F.OpenDrawing(Path, -1, false));
  // Closes the drawing straight after opening it, so work still running on its lists must not
  // outlast them.
  EXPECT_TRUE(F.CloseDrawing());
  EXPECT_EQ(F.Documents().size(), Open);
  for (const auto& Doc : F.Documents()) {
    // 0 is the untitled document, Count an opened drawing. A merge not fully undone, or one that
    // reached another tab, would give some other number.
    EXPECT_TRUE(Doc->Lists[lkLines]->Count() == 0 || Doc->Lists[lkLines]->Count() == Count);
  }
  ExpectPickFinds(Lines(), P);
}

TEST_F(OpenDrawings, ReadErrorsNameTheVersionOfANewerFile) {
  TMainForm& F = Started();
  struct TCase {
    int32_t Value;
    QString Text;
  };
  const TCase Cases[] = {
      {10, QStringLiteral("このファイルは有効なMORVEKファイルではありません")},
      {10270, QStringLiteral("このファイルはバージョン 2.70 で作成されているため\n使用中のバージョン 2.70 "
                             "では読みこめません。\n最新版にバージョンアップしてください。")},
      {10305, QStringLiteral("このファイルはバージョン 3.05 で作成されているため\n使用中のバージョン 2.70 "
                             "では読みこめません。\n最新版にバージョンアップしてください。")},
  };
  for (const TCase& C : Cases) {
    Ui.ClearCalls();
    Ui.AnswerMessage(mvk::mrOk);
    // Calls the handler directly, with no file read, so only the value decides the text. In the
    // table 10305 is shown as 3.05, its last three digits with a point after the first, while 10
    // carries no version and gets the general message.
    F.FileCtrl().OnMvkReadError(&F.FileCtrl(), C.Value);
    // The transcript also fixes the order: the beep comes before the message.
    EXPECT_EQ(Ui.Transcript(), QStringList({"beep", "message: " + C.Text}));
    EXPECT_EQ(Ui.Calls().back().Icon, mvk::TMsgIcon::Error);
  }
}

class SaveDrawings : public OpenSaveTest {
 protected:
  // An opened drawing with one line more than its file.
  TMainForm& WithModifiedDrawing(const QString& Name) {
    TMainForm& F = StartedWithBrowser();
    // EXPECT and not ASSERT, since ASSERT needs a function returning void and this one returns the
    // window.
    EXPECT_TRUE(F.OpenDrawing(WriteDrawing(Name, 2), -1));
    // Goes straight into the line list, past the window's own commands, so the Modified flag is
    // set by hand on the next line. The file now has 2 lines and the document 3, which lets the
    // tests tell a new file from the old one.
    AddLine(*F.Current().CurrentDoc, 99);
    F.Current().Modified = true;
    return F;
  }
  // Reads with a file component and a document of its own, so the window under test is not
  // touched. A failed read gives -1, which keeps it apart from an empty drawing's 0.
  static int EntitiesInFile(const QString& Path) {
    TMvkWorkData Doc("", "");
    TMvkFileCtrl Ctrl;
    QString Folder;
    return Ctrl.ReadFile(Path, rmOpen, Folder, Doc) ? EntityCount(Doc) : -1;
  }
  // A document's name is held in the window's current record, in the document itself as
  // std::string, and on the tab. All of them must agree, both after a rename and after a save that
  // was refused.
  void ExpectDocumentNamed(TMainForm& F, const QString& Path) {
    const QString Name = QFileInfo(Path).fileName();
    EXPECT_EQ(F.Current().CurrentFilePath, Path);
    EXPECT_EQ(F.Current().CurrentFileName, Name);
    EXPECT_EQ(F.Current().CurrentDoc->FilePath, Path.toStdString());
    EXPECT_EQ(F.Current().CurrentDoc->FileName, Name.toStdString());
    EXPECT_EQ(F.FilesTC->tabText(F.FilesTC->currentIndex()), Name);
  }
};

TEST_F(SaveDrawings, OverwriteWritesTheDrawingUnderItsNameAndClearsTheFlag) {
  TMainForm& F = WithModifiedDrawing("plan.mvk");
  const QString Path = F.Current().CurrentFilePath;
  SetRecentList({"/old/a.mvk"});
  ASSERT_TRUE(F.SaveDrawing(true, false));
  // 2 lines would be the old file; 3 shows that the added line was written.
  EXPECT_EQ(EntitiesInFile(Path), 3);
  EXPECT_FALSE(F.Current().Modified);
  EXPECT_FALSE(F.Gauge->isVisible());
  EXPECT_TRUE(Browser->Requests.empty());
  ExpectDocumentNamed(F, Path);
  EXPECT_EQ(F.SaveDialogDir, Dir.path() + "/");
  // Overwriting a drawing under its own name adds nothing to the recent list. The list was
  // replaced after the open, so an added path would be seen.
  EXPECT_EQ(RecentList(), QStringList({"/old/a.mvk"}));
}

TEST_F(SaveDrawings, AWriterThatFailsKeepsTheFlagAndTheOldFile) {
  TMainForm& F = WithModifiedDrawing("plan.mvk");
  const QString Path = F.Current().CurrentFilePath;
  const QByteArray Old = FileBytes(Path);

  // A full drive: the old file stays as it was.
  const TFreeSpaceProbe Previous = SetFreeSpaceProbe([](const QString&) { return int64_t{10}; });
  Ui.AnswerMessage(mvk::mrOk);
  EXPECT_FALSE(F.SaveDrawing(true, false));
  // Put back at once, with no ASSERT in between that could return first. Left in place, the probe
  // would go on reporting 10 for later saves in this process.
  SetFreeSpaceProbe(Previous);
  EXPECT_EQ(Ui.Messages().size(), 1);
  EXPECT_EQ(FileBytes(Path), Old);
  EXPECT_TRUE(F.Current().Modified);
  EXPECT_FALSE(F.Gauge->isVisible());

  // A folder that is not there, under a new name: nothing is renamed.
  Ui.ClearCalls();
  Ui.AnswerMessage(mvk::mrOk);
  // The folder "gone" was never made, so this save fails when writing and not on space, with the
  // normal probe back in place.
  Browser->Choose({Dir.filePath("gone/plan.mvk")});
  EXPECT_FALSE(F.SaveDrawing(false, false));
  EXPECT_EQ(Ui.Messages().size(), 1);
  EXPECT_TRUE(F.Current().Modified);
  ExpectDocumentNamed(F, Path);
  EXPECT_EQ(F.windowTitle(), QStringLiteral("MORVEK - plan.mvk"));
  // The single entry comes from opening the drawing; the name that failed is not remembered.
  EXPECT_EQ(RecentList(), QStringList({Path}));
}

TEST_F(SaveDrawings, AnUntitledDrawingOffersUntitled1InTheBrowser) {
  TMainForm& F = StartedWithBrowser();
  // Where the user was last: an untitled drawing is offered there.
  NoteFileDialogFolder(Dir.path());
  F.Current().Modified = true;
  Browser->Cancel();
  // The first argument true asks for a save under the drawing's own name. An untitled one has
  // none, so the browser is asked anyway, and Cancel makes the save return false.
  EXPECT_FALSE(F.SaveDrawing(true, false));
  EXPECT_TRUE(F.Current().Modified);
  ASSERT_EQ(Browser->Requests.size(), 1u);
  EXPECT_EQ(Browser->Requests[0].Mode, 9);
  EXPECT_EQ(Browser->Requests[0].FileName, QStringLiteral("無題1"));
  EXPECT_EQ(Browser->Requests[0].Folder, Dir.path() + "/");
  EXPECT_EQ(F.Current().CurrentFilePath, kUntitled);

  const QString Path = Dir.filePath("sub/site plan.mvk");
  // The folder has to exist beforehand: as the failed writer test shows, saving into one that does
  // not is refused.
  QDir().mkpath(Dir.filePath("sub"));
  Browser->Choose({Path});
  ASSERT_TRUE(F.SaveDrawing(true, false));
  EXPECT_TRUE(QFileInfo::exists(Path));
  EXPECT_FALSE(F.Current().Modified);
  ExpectDocumentNamed(F, Path);
  EXPECT_EQ(F.windowTitle(), QStringLiteral("MORVEK - site plan.mvk"));
  EXPECT_EQ(F.SaveDialogDir, Dir.filePath("sub") + "/");
  EXPECT_EQ(RecentList(), QStringList({Path}));
}

TEST_F(SaveDrawings, SavingUnderANewNameChoosesTheWriterByExtension) {
  struct TCase {
    QString Chosen;
    QString Written;  // empty: refused
    int Messages;
  };
  // A name without extension gets .mvk, an extension in capitals is kept as typed, and .jwc
  // selects the Jw_cad writer. Any other extension is refused with one message, even one that
  // looks close to the native one.
  const TCase Cases[] = {
      {"a/plan", "a/plan.mvk", 0},
      {"a/Upper.MVK", "a/Upper.MVK", 0},
      {"a/plan.jwc", "a/plan.jwc", 0},
      {"a/plan.txt", "", 1},
      {"a/plan.$vk", "", 1},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Chosen.toStdString());
    // Each case starts a new window and writes start.mvk again, so no case sees the name or flag
    // left by the one before.
    TMainForm& F = WithModifiedDrawing("a/start.mvk");
    const QString Start = F.Current().CurrentFilePath;
    Ui.ClearCalls();
    for (int i = 0; i < C.Messages; ++i) Ui.AnswerMessage(mvk::mrOk);
    Browser->Choose({Dir.filePath(C.Chosen)});
    const bool Saved = F.SaveDrawing(false, false);
    EXPECT_EQ(Ui.Messages().size(), C.Messages);
    ASSERT_EQ(Browser->Requests.size(), 1u);
    EXPECT_EQ(Browser->Requests[0].Mode, 9);
    EXPECT_EQ(Browser->Requests[0].FileName, QStringLiteral("start.mvk"));
    EXPECT_EQ(Browser->Requests[0].Folder, Dir.filePath("a") + "/") << "offered beside its file";
    if (C.Written.isEmpty()) {
      EXPECT_FALSE(Saved);
      EXPECT_FALSE(QFileInfo::exists(Dir.filePath(C.Chosen)));
      EXPECT_TRUE(F.Current().Modified);
      ExpectDocumentNamed(F, Start);
    } else {
      const QString Path = Dir.filePath(C.Written);
      EXPECT_TRUE(Saved);
      EXPECT_EQ(EntitiesInFile(Path), 3);
      EXPECT_FALSE(F.Current().Modified);
      ExpectDocumentNamed(F, Path);
      // Only the front entry is checked, because opening start.mvk has put an entry of its own in
      // the list.
      EXPECT_EQ(RecentList().value(0), Path);
      QFile::remove(Path);
    }
    // The browser was handed over to this window's services, so the plain pointer is cleared
    // together with the window. After the last case TearDown would otherwise look through it for
    // unused answers.
    Form.reset();
    Browser = nullptr;
  }
}

// "はい" to the question on closing offers the drawing under its own name
// beside its file, wherever the last save went: OK saves it in place.
TEST_F(SaveDrawings, ClosingAModifiedDrawingOffersItBesideItsFile) {
  TMainForm& F = WithModifiedDrawing("site/b/plan.mvk");
  // Points the last save folder somewhere else, so the folder checked below can only have come
  // from the drawing's own path.
  F.SaveDialogDir = Dir.filePath("elsewhere") + "/";
  const QString Path = F.Current().CurrentFilePath;
  Ui.ClearCalls();
  Ui.AnswerMessage(mvk::mrYes);
  Browser->Choose({Path});
  F.Close1Click();
  ASSERT_EQ(Browser->Requests.size(), 1u);
  EXPECT_EQ(Browser->Requests[0].Folder, Dir.filePath("site/b") + "/");
  EXPECT_EQ(Browser->Requests[0].FileName, QStringLiteral("plan.mvk"));
  EXPECT_EQ(EntitiesInFile(Path), 3) << "saved in place";
  // Only the untitled document from the start is left, so the save was followed by the close.
  EXPECT_EQ(F.Documents().size(), 1u);
  EXPECT_NE(F.Current().CurrentFilePath, Path) << "and closed";
}

TEST_F(SaveDrawings, ADrawingWithoutAnOverwriteWriterIsSavedUnderANewName) {
  TMainForm& F = StartedWithBrowser();
  const QString Dxf = Dir.filePath("survey/site.dxf");
  QDir().mkpath(Dir.filePath("survey"));
  ASSERT_TRUE(QFile::copy(Fixture("dxf/ASCII_R12.dxf"), Dxf));
  // The read says that a layer name is cut.
  Ui.AnswerMessage(mvk::mrOk);
  ASSERT_TRUE(F.OpenDrawing(Dxf, -1));
  F.Current().Modified = true;
  const QByteArray Old = FileBytes(Dxf);

  Browser->Cancel();
  // Asked to overwrite, but a DXF drawing has no writer for that, so the browser comes up with the
  // native name site.mvk instead.
  EXPECT_FALSE(F.SaveDrawing(true, false));
  EXPECT_TRUE(F.Current().Modified);
  EXPECT_EQ(FileBytes(Dxf), Old);
  ASSERT_EQ(Browser->Requests.size(), 1u);
  EXPECT_EQ(Browser->Requests[0].Mode, 9);
  EXPECT_EQ(Browser->Requests[0].FileName, QStringLiteral("site.mvk"));
  EXPECT_EQ(Browser->Requests[0].Folder, Dir.filePath("survey") + "/");
  EXPECT_FALSE(Ui.StatusText(1).isEmpty());

  const QString Native = Dir.filePath("survey/site.mvk");
  Browser->Choose({Native});
  ASSERT_TRUE(F.SaveDrawing(true, false));
  // Above 0 rules out both a failed read, which gives -1, and an empty drawing.
  EXPECT_GT(EntitiesInFile(Native), 0);
  EXPECT_FALSE(F.Current().Modified);
  ExpectDocumentNamed(F, Native);
  EXPECT_EQ(FileBytes(Dxf), Old);
}

TEST_F(SaveDrawings, SavingAsJwcAsksAboutWhatTheFormatCannotHold) {
  TMainForm& F = StartedWithBrowser();
  ASSERT_TRUE(F.OpenDrawing(WriteDrawing("painted.mvk", 2, true), -1));
  F.Current().Modified = true;
  const QString Mvk = F.Current().CurrentFilePath;
  const QString Jwc = Dir.filePath("painted.jwc");
  // Built with the same functions from the document itself, so the test does not fix the wording.
  // The text serves all the questions below because the document's content does not change between
  // them.
  const QString Question = JwcLossQuestion(ListJwcLosses(*F.Current().CurrentDoc));

  // No: nothing is written and the document is as it was.
  Ui.AnswerMessage(mvk::mrNo);
  Browser->Choose({Jwc});
  EXPECT_FALSE(F.SaveDrawing(false, false));
  EXPECT_EQ(Ui.Messages(), QStringList({Question}));
  EXPECT_EQ(Ui.Calls().back().Buttons, mvk::TMsgButtons::YesNo);
  EXPECT_FALSE(QFileInfo::exists(Jwc));
  EXPECT_TRUE(F.Current().Modified);
  ExpectDocumentNamed(F, Mvk);
  // 2 lines and 1 paint. The paint's three boundary lines belong to the paint and are not entries
  // of the line list.
  EXPECT_EQ(EntityCount(*F.Current().CurrentDoc), 3);

  // Yes: the file is written, but it is not the whole drawing.
  Ui.ClearCalls();
  Ui.AnswerMessage(mvk::mrYes);
  Browser->Choose({Jwc});
  EXPECT_TRUE(F.SaveDrawing(false, false));
  EXPECT_TRUE(QFileInfo::exists(Jwc));
  // The document takes the new name but stays modified, since the file lacks the paint and closing
  // must still ask.
  EXPECT_TRUE(F.Current().Modified);
  ExpectDocumentNamed(F, Jwc);
  EXPECT_EQ(EntityCount(*F.Current().CurrentDoc), 3);

  // Overwriting the Jw_cad file asks again.
  Ui.ClearCalls();
  Ui.AnswerMessage(mvk::mrNo);
  // The document now bears the .jwc name, so overwriting goes to that writer without the browser;
  // no browser answer is queued here.
  EXPECT_FALSE(F.SaveDrawing(true, false));
  EXPECT_EQ(Ui.Messages(), QStringList({Question}));

  // A drawing the format holds whole is saved without a question.
  ASSERT_TRUE(F.OpenDrawing(WriteDrawing("plain.mvk", 2), -1));
  F.Current().Modified = true;
  Ui.ClearCalls();
  Browser->Choose({Dir.filePath("plain.jwc")});
  EXPECT_TRUE(F.SaveDrawing(false, false));
  EXPECT_TRUE(Ui.Messages().isEmpty());
  EXPECT_FALSE(F.Current().Modified);
  EXPECT_EQ(EntitiesInFile(Dir.filePath("plain.jwc")), 2);
}

TEST_F(SaveDrawings, TheSaveDialogIsAStandardFileDialogThatTestsCanAnswer) {
  TMainForm& F = Started();
  F.Current().Modified = true;
  F.SaveDialogDir = Dir.path() + "/";
  QStringList Filters;
  // The handler runs on the open dialog: it keeps the filters for the check below and selects a
  // name. The mrOk given with it then closes the dialog.
  Ui.AnswerModalAs<QFileDialog>(mvk::mrOk, [&](QFileDialog& D) {
    Filters = D.nameFilters();
    D.selectFile(Dir.filePath("typed"));
  });
  // The second argument true selects the standard file dialog; false goes through the browser.
  ASSERT_TRUE(F.SaveDrawing(false, true));
  EXPECT_EQ(Filters, QStringList({"MORVEK図面(*.mvk)"}));
  // The name typed without extension takes the filter's.
  const QString Path = Dir.filePath("typed.mvk");
  EXPECT_TRUE(QFileInfo::exists(Path));
  EXPECT_EQ(F.SaveDialogFileName, Path);
  EXPECT_EQ(F.Current().CurrentFilePath, Path);

  Ui.AnswerModal(mvk::mrCancel);
  // The save above cleared the flag, so it is set again to show that Cancel leaves it on.
  F.Current().Modified = true;
  EXPECT_FALSE(F.SaveDrawing(false, true));
  EXPECT_TRUE(F.Current().Modified);
}

TEST_F(SaveDrawings, ExportsGoThroughTheUtilityDialogAndRenameTheDocumentWhenWritten) {
  TMainForm& F = WithModifiedDrawing("plan.mvk");
  const QString Mvk = F.Current().CurrentFilePath;
  const QString Dxf = Dir.filePath("出力 site.dxf");
  F.SaveDialogFilter = QStringLiteral("DXF形式(*.dxf)|*.dxf");
  // Queues the answer for one save dialog, so it is called before each save. The name is captured
  // by copy because the handler runs only after this lambda has returned.
  const auto ChooseInSaveDialog = [&](const QString& Name) {
    Ui.AnswerModalAs<QFileDialog>(mvk::mrOk, [Name](QFileDialog& D) { D.selectFile(Name); });
  };

  // The export's options cancelled: nothing written, nothing renamed.
  ChooseInSaveDialog(Dxf);
  // Queued second, as the export options are asked for after the file name.
  Ui.AnswerModalAs<TUtyDlg>(mvk::mrCancel, [](TUtyDlg&) {});
  EXPECT_FALSE(F.SaveDrawing(false, true));
  EXPECT_FALSE(QFileInfo::exists(Dxf));
  EXPECT_TRUE(F.Current().Modified);
  ExpectDocumentNamed(F, Mvk);
  EXPECT_FALSE(F.Gauge->isVisible());

  // Written: the document and its tab take the DXF file's name.
  ChooseInSaveDialog(Dxf);
  Ui.AnswerModalAs<TUtyDlg>(mvk::mrOk, [](TUtyDlg& D) {
    // The dialog is in mode 0 for DXF and, further down, in mode 1 for SXF.
    EXPECT_EQ(D.Mode(), 0);
    D.SetItemIndex(0);
  });
  ASSERT_TRUE(F.SaveDrawing(false, true));
  EXPECT_GT(EntitiesInFile(Dxf), 0);
  // A DXF file does not hold the drawing's settings: closing still asks.
  EXPECT_TRUE(F.Current().Modified);
  ExpectDocumentNamed(F, Dxf);
  EXPECT_EQ(F.windowTitle(), QStringLiteral("MORVEK - 出力 site.dxf"));
  EXPECT_EQ(RecentList().value(0), Dxf);

  // SXF: the options of the SXF export, then a file that reads back.
  const QString Sfc = Dir.filePath("site.sfc");
  F.SaveDialogFilter = QStringLiteral("フィーチャコメント(*.sfc)|*.sfc|STEP/AP202(*.p21)|*.p21");
  ChooseInSaveDialog(Sfc);
  Ui.AnswerModalAs<TUtyDlg>(mvk::mrOk, [](TUtyDlg& D) {
    EXPECT_EQ(D.Mode(), 1);
    D.SetItemIndex(0);
  });
  ASSERT_TRUE(F.SaveDrawing(false, true));
  EXPECT_GT(EntitiesInFile(Sfc), 0);
  ExpectDocumentNamed(F, Sfc);
}

TEST(FileDialogFilters, BecomeQtNameFilters) {
  // The input is a run of label and pattern pairs divided by '|'. A label that does not show its
  // pattern gets it added in brackets, one that already does is kept as it is, and "*.sfc;*.p21"
  // becomes "*.sfc *.p21", as Qt separates patterns by spaces.
  EXPECT_EQ(QtNameFilters("DXF形式|*.dxf"), QStringList({"DXF形式 (*.dxf)"}));
  EXPECT_EQ(QtNameFilters("DXF形式(*.dxf)|*.dxf"), QStringList({"DXF形式(*.dxf)"}));
  EXPECT_EQ(QtNameFilters("SXFファイル|*.sfc;*.p21|フィーチャコメント(*.sfc)|*.sfc|STEP/AP202(*.p21)|*.p21"),
            QStringList({"SXFファイル (*.sfc *.p21)", "フィーチャコメント(*.sfc)", "STEP/AP202(*.p21)"}));
  // No filter text gives an empty list, not a list with one blank filter.
  EXPECT_TRUE(QtNameFilters("").isEmpty());
}

class FileDialogs : public OpenSaveTest {};

TEST_F(FileDialogs, TheDxfOpenDialogOpensTheChosenFile) {
  TMainForm& F = Started();
  const QString Dxf = Dir.filePath("site.dxf");
  ASSERT_TRUE(QFile::copy(Fixture("dxf/ASCII_R12.dxf"), Dxf));
  QStringList Filters;
  Ui.AnswerModalAs<QFileDialog>(mvk::mrOk, [&](QFileDialog& D) {
    Filters = D.nameFilters();
    D.selectFile(Dxf);
  });
  // The read says that a layer name is cut.
  Ui.AnswerMessage(mvk::mrOk);
  // Argument 1 opens the DXF dialog, 2 the SXF one.
  F.OpenDxfSxfDialog(1);
  EXPECT_EQ(Filters, QStringList({"DXF形式 (*.dxf)"}));
  ASSERT_EQ(F.Documents().size(), 2u);
  EXPECT_EQ(F.FilesTC->tabText(1), QStringLiteral("site.dxf"));

  Ui.AnswerModal(mvk::mrCancel);
  F.OpenDxfSxfDialog(2);
  EXPECT_EQ(F.Documents().size(), 2u);

  // SXF: the real drawing of another program opens in a tab of its own.
  const QString Sfc = Dir.filePath("D0LS004Z.SFC");
  ASSERT_TRUE(QFile::copy(Fixture("sxf/D0LS004Z.SFC"), Sfc));
  Ui.AnswerModalAs<QFileDialog>(mvk::mrOk, [&](QFileDialog& D) { D.selectFile(Sfc); });
  // The reader names what it passed over.
  Ui.AnswerMessage(mvk::mrOk);
  F.OpenDxfSxfDialog(2);
  ASSERT_EQ(F.Documents().size(), 3u);
  EXPECT_EQ(F.FilesTC->tabText(2), QStringLiteral("D0LS004Z.SFC"));
  // Pins the number of lines the reader gets from this fixture; a change in how SXF features
  // become lines shows here.
  EXPECT_EQ(F.Current().CurrentDoc->Lists[lkLines]->Count(), 746);
}

TEST_F(FileDialogs, TheStandInBrowserOpensSeveralFiles) {
  TMainForm& F = Started();
  WriteDrawing("set/a.mvk", 1);
  WriteDrawing("set/b.mvk", 2);
  // The names typed below have no folder, so this is what leads the dialog to the two files.
  F.OpenDialogDir = Dir.filePath("set") + "/";
  QString Caption;
  Ui.AnswerModalAs<QFileDialog>(mvk::mrOk, [&](QFileDialog& D) {
    Caption = D.windowTitle();
    // Both names go in as one string, each in quotes, and the tabs must come in the same order.
    D.selectFile("\"a.mvk\" \"b.mvk\"");
  });
  F.OpenFilesDialog(-1);
  EXPECT_EQ(Caption, QStringLiteral("新規に開く"));
  EXPECT_EQ(TabTexts(F), QStringList({kUntitled, "a.mvk", "b.mvk"}));
}

// The file dialogs start beside the current drawing; an untitled one's
// where the user last opened, saved or chose a file, and before any of
// that where the last run opened drawings.
TEST_F(FileDialogs, FileDialogsStartBesideTheCurrentDrawing) {
  TMainForm& F = Started();
  QDir().mkpath(Dir.filePath("last run"));
  F.OpenDialogDir = Dir.filePath("last run") + "/";
  QString Shown;
  // Queues a dialog that notes its folder and is cancelled, then runs the given action. Shown is
  // emptied first, so if no dialog appears the result is an empty string and not the folder of the
  // call before.
  const auto Opened = [&](const std::function<void()>& Open) {
    Shown.clear();
    Ui.AnswerModalAs<QFileDialog>(mvk::mrCancel, [&Shown](QFileDialog& D) { Shown = D.directory().absolutePath(); });
    Open();
    return Shown;
  };
  const auto DxfOpen = [&F] { F.OpenDxfSxfDialog(1); };
  // The request names no folder, so the dialog has to work out its starting folder by itself.
  const auto Plain = [] { RunFileDialog(TFileDialogRequest{}); };
  const auto Export = [&F] {
    F.SaveDialogFilter = QStringLiteral("DXF形式(*.dxf)|*.dxf");
    F.SaveDrawing(false, true);
  };
  EXPECT_EQ(Opened(DxfOpen), Dir.filePath("last run"));
  ASSERT_TRUE(F.OpenDrawing(WriteDrawing("site/plan.mvk", 1), -1));
  // The three lambdas have different types; wrapping each in std::function lets one list hold
  // them.
  for (const auto& Open : {std::function<void()>(DxfOpen), std::function<void()>(Plain), std::function<void()>(Export)}) {
    EXPECT_EQ(Opened(Open), Dir.filePath("site"));
  }
  // A new untitled drawing: where the drawing before it was read.
  F.CreateFirstDocument();
  EXPECT_EQ(Opened(Plain), Dir.filePath("site"));
  // A file chosen in another folder is where the user was last.
  const QString Picture = Dir.filePath("pictures/red.bmp");
  QDir().mkpath(Dir.filePath("pictures"));
  // An empty file is enough, because it is only chosen and never read.
  QFile(Picture).open(QIODevice::WriteOnly);
  Ui.AnswerModalAs<QFileDialog>(mvk::mrOk, [&Picture](QFileDialog& D) { D.selectFile(Picture); });
  EXPECT_EQ(RunFileDialog(TFileDialogRequest{}), QStringList({Picture}));
  EXPECT_EQ(Opened(Plain), Dir.filePath("pictures"));
  // Back on the drawing with a file: beside it again.
  F.FilesTC->setCurrentIndex(1);
  EXPECT_EQ(Opened(Plain), Dir.filePath("site"));
}

TEST_F(FileDialogs, TheStandInBrowserOffersTheNameWhenSaving) {
  // This local object hides the fixture's Browser pointer, which stays null here, so TearDown has
  // no scripted answers to check.
  TFileDialogBrowser Browser;
  TBrowseRequest Request{9, 3, QStringLiteral("無題1"), QStringLiteral("memo"), Dir.path()};
  QString Offered;
  Ui.AnswerModalAs<QFileDialog>(mvk::mrOk, [&](QFileDialog& D) {
    Offered = D.selectedFiles().value(0);
    D.selectNameFilter(D.nameFilters().value(1));
    // Sent by hand, since the filter is set from code and not picked by a user; whatever listens
    // for the type change then hears of it.
    emit D.filterSelected(D.nameFilters().value(1));
    D.selectFile("drawing");
  });
  TBrowseResult Result;
  ASSERT_TRUE(Browser.Browse(Request, Result));
  EXPECT_EQ(Offered, Dir.filePath("無題1"));
  // The name typed without extension takes the chosen type's.
  EXPECT_EQ(Result.Files, QStringList({Dir.filePath("drawing.jwc")}));
  EXPECT_EQ(Result.Memo, QStringLiteral("memo"));
  EXPECT_EQ(Result.ViewMode, 3);
}

TEST_F(FileDialogs, BrowseFilesPassesTheMemoAndRemembersTheView) {
  TMainForm& F = StartedWithBrowser();
  F.Current().DrawingMemo = mvk::QStringToCp932(QStringLiteral("一階平面図"));
  F.SettingsRecord().BrowsType = 2;
  F.SettingsRecord().JwGaihenDir = Dir.filePath("batch");
  const QString LongMemo = QString(40, QChar(0x6F22));  // 80 bytes in CP932

  // Works in both directions: it carries the offered name in and the chosen path out.
  QStringList Files{"offered.mvk"};
  Browser->Choose({Dir.filePath("x.mvk")}, LongMemo, 4);
  ASSERT_TRUE(F.BrowseFiles(9, Files, "/start/"));
  // Refers into the vector of requests, so it holds only until the next Browse call, which may
  // move the elements.
  const TBrowseRequest& Save = Browser->Requests.back();
  EXPECT_EQ(Save.ViewType, 2);
  EXPECT_EQ(Save.FileName, QStringLiteral("offered.mvk"));
  EXPECT_EQ(Save.Memo, QStringLiteral("一階平面図"));
  EXPECT_EQ(Save.Folder, QStringLiteral("/start/"));
  EXPECT_EQ(Files, QStringList({Dir.filePath("x.mvk")}));
  // The memo is cut to 32 of its 40 characters: at 2 bytes each in CP932, 64 of the 80 bytes are
  // kept.
  EXPECT_EQ(F.Current().DrawingMemo, mvk::QStringToCp932(QString(32, QChar(0x6F22))));
  EXPECT_EQ(F.SettingsRecord().BrowsType, 4);

  // Batch files: the list view in the external transforms' folder, and the
  // view the user leaves is not remembered.
  Browser->Cancel();
  // Mode 10 does not use the folder passed in: JwGaihenDir replaces "/start/", and the view is 1
  // although 4 was remembered just before.
  EXPECT_FALSE(F.BrowseFiles(10, Files, "/start/"));
  const TBrowseRequest& Batch = Browser->Requests.back();
  EXPECT_EQ(Batch.ViewType, 1);
  EXPECT_TRUE(Batch.FileName.isEmpty());
  EXPECT_TRUE(Batch.Memo.isEmpty());
  EXPECT_EQ(Batch.Folder, Dir.filePath("batch"));
  EXPECT_EQ(F.SettingsRecord().BrowsType, 4);
  // Cancel leaves the list alone, so it still holds the path chosen in the first call.
  EXPECT_EQ(Files, QStringList({Dir.filePath("x.mvk")}));
}

TEST_F(FileDialogs, AnotherInstanceGetsThePathAsItsOnlyArgument) {
  TMainForm& F = StartedWithBrowser();
  struct TStart {
    QString Program;
    QStringList Arguments;
    QString Folder;
  };
  std::vector<TStart> Starts;
  // The replacement only records each start and reports success, so no second program is run. It
  // refers to the local Starts and must not stay installed after this test.
  const TInstanceStarter Previous = SetInstanceStarter(
      [&](const QString& Program, const QStringList& Arguments, const QString& Folder) {
        Starts.push_back({Program, Arguments, Folder});
        return true;
      });
  // Two blanks in a row, both kinds of quotes and shell characters: a path that was joined into a
  // command line and split again would not come back equal.
  const QString Paths[] = {
      Dir.filePath("my plans/a  b.mvk"),
      Dir.filePath("quote \"x\" 'y'.mvk"),
      Dir.filePath("semi;colon & $(rm -rf).mvk"),
  };
  for (const QString& Path : Paths) {
    // Two files are chosen, but only the first is expected as the argument.
    Browser->Choose({Path, Dir.filePath("second.mvk")});
    F.OpenInNewInstance();
  }
  Browser->Cancel();
  F.OpenInNewInstance();
  // Done before the ASSERT below, which could return from the test and leave a starter pointing at
  // a vector that is gone.
  SetInstanceStarter(Previous);

  // Three starts for four calls: the cancelled browser starts nothing.
  ASSERT_EQ(Starts.size(), 3u);
  for (std::size_t i = 0; i < Starts.size(); ++i) {
    EXPECT_EQ(Starts[i].Program, QCoreApplication::applicationFilePath());
    EXPECT_EQ(Starts[i].Arguments, QStringList({Paths[i]}));
    EXPECT_EQ(Starts[i].Folder, F.AppDir());
  }
  EXPECT_EQ(Browser->Requests.back().Mode, -1);
  // The chosen drawings go to the other instance, so this window still has just its untitled
  // document.
  EXPECT_EQ(F.Documents().size(), 1u);
}

}  // namespace
