// The file browser offscreen: paging, confirming, thumbnails drawn by the
// canvas, and the registered folders.

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QSplitter>
#include <gtest/gtest.h>

#include "browsers/BrowsDlg.h"
#include "browsers/BrowsPaging.h"
#include "browsers/MvkShellComboBox.h"
#include "browsers/MvkShellListView.h"
#include "core/canvas/MvkCanvas.h"
#include "files/MvkJwcFile.h"
#include "tests/browsers/BrowsersTestSupport.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ScriptedUi.h"

namespace {

// Drives the file browser without a user: each test fills a temporary folder with fixtures or
// small stub files, opens a TBrows on it in one mode and view, then calls its click and scroll
// handlers directly. What comes out is read from the dialog's result, its FileNames and its edit
// fields. Where a message or inner dialog is expected, a scripted UI holds the answer, which has
// to be queued before the call that asks for it. The paging arithmetic is checked on its own
// first, since the thumbnail tests rely on the same numbers.
QString Fixture(const char* Name) { return QString::fromStdString(FixturePath(Name)); }

TEST(BrowsPaging, PagesAreRowsOfThumbnails) {
  // Rows is the file count divided by the mode, rounded up, but at least the mode itself. LastPos
  // is Rows - Mode + 1, and Top is (position - 1) * Mode because positions start at 1. For 17
  // files at mode 4: 5 rows, last position 2, top index 4. An asked position of 9 is first limited
  // to 2, so it gives the same top.
  const struct {
    int Files, Mode, AskedPos;
    int Rows, LastPos, Top;
  } Cases[] = {
      {0, 3, 1, 3, 1, 0},        // an empty folder: three blank rows
      {17, 4, 2, 5, 2, 4},       // drawings 4..16, three slots blank
      {17, 4, 9, 5, 2, 4},       // limited to the last full page
      {300, 4, 72, 75, 72, 284}, // drawings 284..299
      {4, 2, 1, 2, 1, 0},
      {10, 3, 0, 4, 2, 0},       // never below 1
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(ThumbRows(C.Files, C.Mode), C.Rows) << C.Files << "/" << C.Mode;
    EXPECT_EQ(MaxScrollPos(C.Files, C.Mode), C.LastPos) << C.Files << "/" << C.Mode;
    EXPECT_EQ(TopIndexOf(LimitScrollPos(C.AskedPos, C.Files, C.Mode), C.Mode), C.Top) << C.Files << "/" << C.Mode;
  }
  // Mode 1 is the list view, which has no thumbnails; the other modes give a square grid, so 3
  // means 9 slots.
  EXPECT_EQ(ThumbCount(1), 0);
  EXPECT_EQ(ThumbCount(3), 9);
}

// Each test gets two fresh temporary folders, removed with the fixture: Folder holds the drawings,
// Data holds what the browser itself stores. Keeping them apart stops stored settings from turning
// up among the listed files.
class Browser : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterJwcDrawingFormat();
    // The cleaned path matters because tests compare whole path strings built from Root with those
    // the browser returns.
    Root = QDir::cleanPath(Folder.path());
  }
  // N copies of the native fixture, named d000.mvk ...
  void MakeDrawings(int N) {
    for (int i = 0; i < N; ++i) {
      // The number is padded to three digits so that name order equals number order: d002 comes
      // before d010, and row or slot indexes can be matched to names.
      QFile::copy(Fixture("mvk/every-kind-v260.mvk"), Root + QStringLiteral("/d%1.mvk").arg(i, 3, 10, QLatin1Char('0')));
    }
  }
  // Returns the browser set up but not shown; tests that depend on layout or painting call show()
  // themselves. Two browsers opened in one test share Data, so the second sees what the first
  // stored.
  std::unique_ptr<TBrows> Open(int Mode, int View, const QString& Memo = {}, const QString& Name = {}) {
    auto Dlg = std::make_unique<TBrows>();
    Dlg->SetDataDir(Data.path());
    Dlg->SetMode(Mode, View, Root, Memo, Name);
    return Dlg;
  }

  QTemporaryDir Folder;
  QTemporaryDir Data;
  QString Root;
};

TEST_F(Browser, ThumbnailPagesFollowTheScrollBar) {
  MakeDrawings(17);
  auto Dlg = Open(bmOpenNew, 4);
  Dlg->show();
  EXPECT_EQ(Dlg->ViewMode, 4);
  EXPECT_EQ(Dlg->FileListView->ItemCount(), 17);
  EXPECT_EQ(Dlg->ScrollBar1->maximum(), 2);
  EXPECT_EQ(Dlg->Canvases[0]->Caption, QStringLiteral("d000.mvk"));
  // Position 5 lies beyond the maximum of 2 and is limited, so the page starts at drawing 4. Slot
  // 12 then holds 4 + 12 = 16, the last of the 17, and slots 13 to 15 stay blank.
  Dlg->ScrollBar1Scroll(5);
  EXPECT_EQ(Dlg->LastScrollPos, 2);
  EXPECT_EQ(Dlg->TopIndex, 4);
  EXPECT_EQ(Dlg->Canvases[0]->Caption, QStringLiteral("d004.mvk"));
  EXPECT_EQ(Dlg->Canvases[12]->Caption, QStringLiteral("d016.mvk"));
  for (int Slot : {13, 14, 15}) EXPECT_TRUE(Dlg->Canvases[static_cast<std::size_t>(Slot)]->Caption.isEmpty());

  // A blank slot ignores clicks; a drawing's slot fills the name and memo.
  Dlg->ThumbMouseUp(14);
  EXPECT_EQ(Dlg->SelectedThumb, -1);
  Dlg->ThumbMouseUp(1);
  // SelectedThumb is the slot on the page, not the file index: slot 1 with TopIndex 4 names
  // d005.mvk.
  EXPECT_EQ(Dlg->SelectedThumb, 1);
  EXPECT_EQ(Dlg->FNameED->text(), QStringLiteral("d005.mvk"));
  EXPECT_EQ(Dlg->MemoED->text(), QStringLiteral("配置図メモ"));
}

TEST_F(Browser, ThumbnailsAreDrawnByTheCanvasFromPreviewReads) {
  QFile::copy(Fixture("mvk/every-kind-v260.mvk"), Root + QStringLiteral("/a.mvk"));
  QFile::copy(Fixture("jwc/win.jwc"), Root + QStringLiteral("/b.jwc"));
  WriteBytes(Root + QStringLiteral("/c.mvk"), "not a drawing at all");
  // Its reader would report a record it cleaned up; a thumbnail says nothing.
  QFile::copy(Fixture("jwc/dos_old.jwc"), Root + QStringLiteral("/d.jwc"));
  mvk::TScopedScriptedUi Ui;
  auto Dlg = Open(bmOpenNew, 2);
  Dlg->resize(900, 700);
  Dlg->show();
  // Pending events are run before the checks, so a message raised while the thumbnails are being
  // painted would also be recorded.
  QCoreApplication::processEvents();
  EXPECT_TRUE(Ui.Calls().empty());
  EXPECT_EQ(Dlg->Canvases[3]->Caption, QStringLiteral("d.jwc"));
  EXPECT_EQ(Dlg->Canvases[0]->Caption, QStringLiteral("a.mvk"));
  EXPECT_EQ(Dlg->MemoText(0), QStringLiteral("配置図メモ"));
  EXPECT_TRUE(DrewSomething(*Dlg->Canvases[0]));
  EXPECT_EQ(Dlg->Canvases[1]->Caption, QStringLiteral("b.jwc"));
  EXPECT_TRUE(DrewSomething(*Dlg->Canvases[1]));
  // A damaged file shows its name and nothing else; an empty slot nothing.
  EXPECT_EQ(Dlg->Canvases[2]->Caption, QStringLiteral("c.mvk"));
  EXPECT_FALSE(DrewSomething(*Dlg->Canvases[2]));

  // The preview pane of the list view draws the selected drawing.
  Dlg->SetViewMode(1, false);
  Dlg->FileListView->SelectRow(0);
  EXPECT_EQ(Dlg->FNameED->text(), QStringLiteral("a.mvk"));
  EXPECT_EQ(Dlg->MemoED->text(), QStringLiteral("配置図メモ"));
  EXPECT_TRUE(DrewSomething(*Dlg->PrevCanvas));
}

TEST_F(Browser, PreviewPaneHeightComesBackWithTheList) {
  auto Dlg = Open(bmMerge, 1);
  Dlg->show();
  Dlg->Splitter2->setSizes({200, 90});
  // The height is read back rather than taken as 90, because a splitter fits the requested sizes
  // to the space it has.
  const int Before = Dlg->Splitter2->sizes()[1];
  Dlg->SetViewMode(2, false);
  EXPECT_EQ(Dlg->Splitter2->sizes()[1], 0);
  Dlg->SetViewMode(1, false);
  EXPECT_EQ(Dlg->Splitter2->sizes()[1], Before);
}

// A known extension, in either case, wins over the chosen type: plan.MVK stays as typed although
// type 1 stands for jwc. Anything else gets the type's extension appended, not swapped in.
TEST_F(Browser, SaveModesConfirmANameWithAKnownExtension) {
  WriteBytes(Root + QStringLiteral("/exists.mvk"), MvkHead("old"));
  const struct {
    int Mode;
    int Type;
    QString Typed;
    QString Saved;
  } Cases[] = {
      {bmSaveAs, 0, "plan", "plan.mvk"},
      {bmSaveAs, 1, "plan", "plan.jwc"},
      {bmSaveAs, 1, "plan.MVK", "plan.MVK"},
      {bmSaveAs, 0, "plan.txt", "plan.txt.mvk"},  // never a name no writer knows
      {bmSaveAs, 1, "site.dxf", "site.dxf.jwc"},
      {bmSaveWorkGroup, 0, "group", "group.mvg"},
      {bmSaveWorkGroup, 0, "group.mvg", "group.mvg"},
  };
  for (const auto& C : Cases) {
    auto Dlg = Open(C.Mode, 1);
    // The type is set before the name, since changing it rewrites the extension of a name already
    // in the field.
    if (C.Mode == bmSaveAs) Dlg->FileTypeCB->setCurrentIndex(C.Type);
    Dlg->FNameED->setText(C.Typed);
    Dlg->OKSBClick();
    EXPECT_EQ(Dlg->result(), mvk::mrOk) << C.Typed.toStdString();
    EXPECT_EQ(Dlg->FileNames, QStringList{Root + QLatin1Char('/') + C.Saved}) << C.Typed.toStdString();
  }
}

TEST_F(Browser, ConfirmSaysWhatIsMissingAndAsksBeforeOverwriting) {
  mvk::TScopedScriptedUi Ui;
  WriteBytes(Root + QStringLiteral("/exists.mvk"), MvkHead("old"));
  auto Dlg = Open(bmSaveAs, 1, QStringLiteral("memo"), QString());
  Dlg->FNameED->clear();
  Ui.AnswerMessage(mvk::mrOk);
  Dlg->OKSBClick();
  EXPECT_EQ(Ui.Transcript(), QStringList({"beep", "message: ファイル名が入っていません"}));
  // A result of 0 means the dialog has not been closed.
  EXPECT_EQ(Dlg->result(), 0);

  Ui.ClearCalls();
  Dlg->FNameED->setText(QStringLiteral("exists"));
  Ui.AnswerMessage(mvk::mrNo);
  Dlg->OKSBClick();
  const QString Target = Root + QStringLiteral("/exists.mvk");
  // The typed name has no extension; .mvk is added before the check for an existing file, so the
  // question names the full target.
  EXPECT_EQ(Ui.Messages(), QStringList{Target + QStringLiteral(" ファイルは既に存在します。上書きしますか？")});
  EXPECT_EQ(Dlg->result(), 0) << "No keeps the browser open";
  Ui.AnswerMessage(mvk::mrYes);
  Dlg->OKSBClick();
  EXPECT_EQ(Dlg->result(), mvk::mrOk);
  EXPECT_EQ(Dlg->FileNames, QStringList{Target});
  EXPECT_EQ(Dlg->MemoED->text(), QStringLiteral("memo"));
}

TEST_F(Browser, SaveAsOffersTheBareNameOfAForeignDrawing) {
  const struct {
    QString Given, Shown;
  } Cases[] = {{"site.DXF", "site"}, {"site.jwc", "site"}, {"site.mvk", "site.mvk"}};
  for (const auto& C : Cases) {
    auto Dlg = Open(bmSaveAs, 1, QString(), C.Given);
    EXPECT_EQ(Dlg->FNameED->text(), C.Shown);
  }
  auto Dlg = Open(bmSaveAs, 1, QString(), QStringLiteral("plan.mvk"));
  // Changing the type swaps the extension of the offered name and also changes which kinds of file
  // are listed.
  Dlg->FileTypeCB->setCurrentIndex(1);
  EXPECT_EQ(Dlg->FNameED->text(), QStringLiteral("plan.jwc"));
  EXPECT_EQ(Dlg->FileListView->FileKinds(), 2);
}

TEST_F(Browser, OpenReturnsEverySelectedFileInListOrder) {
  MakeDrawings(4);
  auto Dlg = Open(bmOpenNew, 1);
  // Rows are selected in the order 3, 0, 2 but returned as 0, 2, 3; row 1 is left out.
  Dlg->FileListView->SelectRow(3);
  Dlg->FileListView->topLevelItem(0)->setSelected(true);
  Dlg->FileListView->topLevelItem(2)->setSelected(true);
  Dlg->OKSBClick();
  EXPECT_EQ(Dlg->FileNames, QStringList({Root + "/d000.mvk", Root + "/d002.mvk", Root + "/d003.mvk"}));

  auto Thumbs = Open(bmOpenNew, 2);
  Thumbs->ThumbMouseUp(1);
  Thumbs->OKSBClick();
  EXPECT_EQ(Thumbs->FileNames, QStringList{Root + "/d001.mvk"});
}

TEST_F(Browser, DoubleClickedFileClosesTheOpenModesOnly) {
  MakeDrawings(1);
  const QString Path = Root + QStringLiteral("/d000.mvk");
  auto Save = Open(bmSaveAs, 1);
  Save->FileListViewDblClckExec(Path);
  EXPECT_EQ(Save->result(), 0);
  auto Merge = Open(bmMerge, 1);
  Merge->FileListViewDblClckExec(Path);
  EXPECT_EQ(Merge->result(), mvk::mrOk);
  EXPECT_EQ(Merge->FileNames, QStringList{Path});
}

TEST_F(Browser, AVirtualFolderCannotBeConfirmed) {
  mvk::TScopedScriptedUi Ui;
  auto Dlg = Open(bmMerge, 1);
  QString Error;
  // Asserted, because if the move failed the browser would still stand in a real folder and the
  // click below would test something else.
  ASSERT_TRUE(Dlg->ShellComboBox1->GoToPath(kComputerFolder, Error));
  Dlg->FNameED->setText(QStringLiteral("x.mvk"));
  Ui.AnswerMessage(mvk::mrOk);
  Dlg->OKSBClick();
  EXPECT_EQ(Ui.Messages(), QStringList{QStringLiteral("ここは架空のフォルダです")});
  EXPECT_EQ(Dlg->result(), 0);
}

TEST_F(Browser, RegisteredFoldersAreKeptEvenWhenCancelled) {
  mvk::TScopedScriptedUi Ui;
  {
    auto Dlg = Open(bmMerge, 1);
    EXPECT_EQ(Dlg->Folders.Count(), 0);
    // The answer fills in the name when FldOpenClick opens the inner dialog; the path registered
    // is the folder the browser is showing, here Root.
    Ui.AnswerModalAs<TUsesdFldAddDlg>(mvk::mrOk, [](TUsesdFldAddDlg& A) { A.NameED->setText("現場"); });
    Dlg->FldOpenClick();
    Dlg->reject();
  }
  TRegisteredFolders Saved;
  Saved.Load(Data.path());
  EXPECT_EQ(Saved.Names, QStringList{QStringLiteral("現場")});
  EXPECT_EQ(Saved.Paths, QStringList{Root});

  // Jumping to a folder that is gone says so and stays.
  Saved.Add(QStringLiteral("gone"), Root + QStringLiteral("/gone"));
  // Saved before the next browser is opened so that it can load the entry, which has index 1 after
  // the one registered above.
  Saved.Save(Data.path());
  auto Dlg = Open(bmMerge, 1);
  Ui.AnswerMessage(mvk::mrOk);
  Dlg->UsesdFolderClick(1);
  // Only the last two calls are compared, as the transcript still holds the earlier registration
  // dialog.
  EXPECT_EQ(Ui.Transcript().mid(Ui.Transcript().size() - 2),
            QStringList({"beep", "message: " + Root + "/gone\r指定フォルダが見つかりません"}));
  EXPECT_EQ(Dlg->MvkShellListView1->Folder(), Root);
}

// A folder whose path Shift-JIS cannot hold is registered, kept and
// reached again as it was (it used to be stored as "????").
TEST_F(Browser, ARegisteredFolderOutsideShiftJisIsReachedAgain) {
  mvk::TScopedScriptedUi Ui;
  const QString Korean = Root + QStringLiteral("/b/한글폴더");
  ASSERT_TRUE(QDir().mkpath(Korean));
  {
    auto Dlg = Open(bmMerge, 1);
    QString Error;
    ASSERT_TRUE(Dlg->ShellComboBox1->GoToPath(Korean, Error)) << Error.toStdString();
    Ui.AnswerModalAs<TUsesdFldAddDlg>(mvk::mrOk, [](TUsesdFldAddDlg& A) { A.NameED->setText("한글 현장"); });
    Dlg->FldOpenClick();
    Dlg->reject();
  }
  TRegisteredFolders Saved;
  Saved.Load(Data.path());
  EXPECT_EQ(Saved.Names, QStringList{QStringLiteral("한글 현장")});
  EXPECT_EQ(Saved.Paths, QStringList{Korean});
  // This browser starts in Root again, so ending up in the Korean folder proves that the stored
  // path was followed.
  auto Dlg = Open(bmMerge, 1);
  Ui.ClearCalls();
  Dlg->UsesdFolderClick(0);
  EXPECT_TRUE(Ui.Messages().isEmpty()) << Ui.Messages().join('|').toStdString();
  EXPECT_EQ(Dlg->MvkShellListView1->Folder(), Korean);
}

}  // namespace
