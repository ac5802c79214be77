// Work groups: saving the open drawings as a .mvg list, opening one again,
// from the browser and from the recent work groups.

#include <sys/stat.h>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <gtest/gtest.h>

#include "mainwindow/MenuPanel.h"
#include "platform/Cp932.h"
#include "tests/mainwindow/OpenSaveFixture.h"

namespace {

// Scripts a user's answers, then clicks N55Click to save a work group or N57Click to open one, and
// checks what lands on disk and in the form. Answers for the browser and message boxes are queued
// before the click that uses them, and the browser's Requests afterwards show what was asked. The
// group files are lines ending in CR LF: a fixed mark, a memo, then one drawing path per line. A
// test that saves reads the file back, while a test that opens mostly writes its own file first,
// so each direction can fail separately.
class WorkGroups : public OpenSaveTest {
 protected:
  // Empty parts are dropped, so a blank memo line leaves no entry: a group without memo or
  // drawings comes back as the mark alone. The text is decoded as CP932, so this suits only groups
  // whose text that code page can hold.
  QStringList GroupLines(const QString& Path) {
    const QString Text = mvk::Cp932ToQString(FileBytes(Path).toStdString());
    EXPECT_TRUE(Text.endsWith("\r\n"));
    return Text.split("\r\n", Qt::SkipEmptyParts);
  }
  // The ASSERT returns from this helper only; the calling test runs on after a failed open.
  void WriteGroup(const QString& Path, const QStringList& Lines) {
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    const std::string Bytes = mvk::QStringToCp932(Lines.join("\r\n") + "\r\n");
    File.write(Bytes.data(), static_cast<qint64>(Bytes.size()));
  }
  // A second untitled drawing in its own tab, made current.
  static void NewUntitled(TMainForm& F) { ASSERT_TRUE(F.CreateFirstDocument()); }
};

// The four drawings are the starting untitled one, opened.mvk, the modified untitled one and an
// unchanged untitled one, at indexes 0 to 3.
TEST_F(WorkGroups, SavingListsTheDrawingsAndSavesOnlyTheModifiedUntitledOne) {
  TMainForm& F = StartedWithBrowser();
  const QString Opened = WriteDrawing("plans/opened.mvk");
  ASSERT_TRUE(F.OpenDrawing(Opened, -1));
  NewUntitled(F);
  F.Current().Modified = true;
  AddLine(*F.Current().CurrentDoc, 1);
  NewUntitled(F);  // untitled and unchanged: left out
  ASSERT_EQ(F.Documents().size(), 4u);
  // With the starting drawing unmodified too, index 2 is the only one that needs a file name, so
  // one drawing answer is enough.
  F.Documents()[0]->Modified = 0;

  const QString Group = Dir.filePath("plans/site.mvg");
  const QString Saved = Dir.filePath("plans/new.mvk");
  // An earlier group in another folder shows what the browser is offered: the bare file name,
  // without its folder, and the old memo.
  F.WorkGroupPath = Dir.filePath("old/earlier.mvg");
  F.WorkGroupMemo = QStringLiteral("前のメモ");
  // Answers are used in order: first the group's file and memo, then the file for the untitled
  // drawing.
  Browser->Choose({Group}, QStringLiteral("現場 A"));
  Browser->Choose({Saved});
  F.N55Click();

  ASSERT_EQ(Browser->Requests.size(), 2u);
  const TBrowseRequest& Ask = Browser->Requests[0];
  EXPECT_EQ(Ask.Mode, 22);
  EXPECT_EQ(Ask.ViewType, 1);
  EXPECT_EQ(Ask.FileName, QStringLiteral("earlier.mvg"));
  EXPECT_EQ(Ask.Memo, QStringLiteral("前のメモ"));
  EXPECT_EQ(Browser->Requests[1].Mode, 9);

  // Drawings are listed in tab order, and opened.mvk is included although it has no changes.
  EXPECT_EQ(GroupLines(Group), QStringList({"Mvk_Work_Group", "現場 A", Opened, Saved}));
  EXPECT_TRUE(QFileInfo::exists(Saved));
  EXPECT_EQ(F.WorkGroupPath, Group);
  EXPECT_EQ(F.WorkGroupMemo, QStringLiteral("現場 A"));
  EXPECT_EQ(RecentList(true), QStringList({Group}));
  EXPECT_EQ(TabTexts(F), QStringList({"無題", "opened.mvk", "new.mvk", "無題"}));
  // Index 3 was current before the click; the drawing that had to be saved is current after it.
  EXPECT_EQ(F.Current().CurrentDoc, F.Documents()[2].get());
  EXPECT_FALSE(F.Current().Modified);
}

TEST_F(WorkGroups, AnUntitledDrawingWhoseSaveIsCancelledIsLeftOut) {
  TMainForm& F = StartedWithBrowser();
  F.Current().Modified = true;
  const QString Group = Dir.filePath("site.mvg");
  Browser->Choose({Group});
  Browser->Cancel();
  F.N55Click();
  EXPECT_EQ(GroupLines(Group), QStringList({"Mvk_Work_Group"}));
  EXPECT_TRUE(F.Current().Modified);

  // Cancelled in the browser: nothing is written.
  Browser->Cancel();
  // The first save left this file behind, so it must go before its absence can prove anything.
  QFile::remove(Group);
  F.N55Click();
  EXPECT_FALSE(QFileInfo::exists(Group));
  // The path still comes from the first save; cancelling does not clear it.
  EXPECT_EQ(F.WorkGroupPath, Group);
}

TEST_F(WorkGroups, OpeningAWorkGroupOpensWhatItListsAndReportsWhatIsMissing) {
  TMainForm& F = StartedWithBrowser();
  const QString A = WriteDrawing("a.mvk");
  const QString B = WriteDrawing("b.mvk", 2);
  const QString Missing = Dir.filePath("gone.mvk");
  const QString Group = Dir.filePath("site.mvg");
  // The missing path stands between two good ones, so b.mvk opens only if reading goes on past it.
  // The blanks around the memo are trimmed on this route.
  WriteGroup(Group, {"Mvk_Work_Group", "  二期工事  ", A, Missing, B});
  F.OpenDialogDir = Dir.path() + "/";
  Browser->Choose({Group});
  Ui.AnswerMessage(mvk::mrOk);
  F.N57Click();
  const TBrowseRequest& Ask = Browser->Requests[0];
  EXPECT_EQ(Ask.Mode, 21);
  EXPECT_EQ(Ask.ViewType, 1);
  EXPECT_EQ(Ask.Folder, Dir.path() + "/");
  EXPECT_EQ(Ui.Messages(), QStringList({"ワークグループ内のファイル\n" + Missing + "は見つかりませんでした"}));
  EXPECT_EQ(TabTexts(F), QStringList({"無題", "a.mvk", "b.mvk"}));
  EXPECT_EQ(F.WorkGroupPath, Group);
  EXPECT_EQ(F.WorkGroupMemo, QStringLiteral("二期工事"));
  EXPECT_EQ(RecentList(true), QStringList({Group}));
}

// Paths outside Shift-JIS (Korean, accented Latin) are ordinary on Linux:
// a group listing them reads back as it was saved, and so does its memo.
TEST_F(WorkGroups, PathsOutsideShiftJisReadBackAsTheyWereSaved) {
  TMainForm& F = StartedWithBrowser();
  const QString Korean = WriteDrawing("b/한글폴더/k.mvk");
  const QString Latin = WriteDrawing("b/Été/café.mvk", 2);
  ASSERT_TRUE(F.OpenDrawing(Korean, -1));
  ASSERT_TRUE(F.OpenDrawing(Latin, -1));
  const QString Group = Dir.filePath("b/site.mvg");
  Browser->Choose({Group}, QStringLiteral("현장 memo"));
  F.N55Click();
  // These three bytes are the UTF-8 byte order mark, which tells such a group from one in CP932.
  EXPECT_TRUE(FileBytes(Group).startsWith("\xEF\xBB\xBF"));

  TMainForm& G = StartedWithBrowser();
  Browser->Choose({Group});
  G.N57Click();
  EXPECT_TRUE(Ui.Messages().isEmpty()) << Ui.Messages().join('|').toStdString();
  EXPECT_EQ(TabTexts(G), QStringList({"無題", "k.mvk", "café.mvk"}));
  EXPECT_EQ(QString::fromStdString(G.Documents()[1]->FilePath), Korean);
  EXPECT_EQ(G.WorkGroupMemo, QStringLiteral("현장 memo"));
}

// Paths that are no drawing files (a FIFO would block the read, a folder
// or a device cannot be one) are skipped; every skipped member is named
// in one message.
TEST_F(WorkGroups, MembersThatCannotBeOpenedAreSkippedAndReportedTogether) {
  TMainForm& F = StartedWithBrowser();
  const QString A = WriteDrawing("a.mvk");
  const QString Fifo = Dir.filePath("pipe.mvk");
  ASSERT_EQ(::mkfifo(QFile::encodeName(Fifo).constData(), 0600), 0);
  QStringList Missing;
  // With the FIFO and /dev/null this makes 14 skipped members, all expected in a single message.
  for (int i = 0; i < 12; ++i) Missing << Dir.filePath(QStringLiteral("gone%1.mvk").arg(i));
  const QString Group = Dir.filePath("site.mvg");
  WriteGroup(Group, QStringList{"Mvk_Work_Group", "memo", Fifo, A, "/dev/null"} + Missing);
  Browser->Choose({Group});
  Ui.AnswerMessage(mvk::mrOk);
  F.N57Click();
  ASSERT_EQ(Ui.Messages().size(), 1);
  for (const QString& Path : Missing + QStringList{Fifo, "/dev/null"}) {
    // Full names are compared, so gone1.mvk cannot match inside gone10.mvk.
    EXPECT_TRUE(Ui.Messages()[0].contains(Path)) << Path.toStdString();
  }
  EXPECT_EQ(TabTexts(F), QStringList({"無題", "a.mvk"}));

  // The group file itself as a FIFO is refused, not read.
  const QString GroupFifo = Dir.filePath("pipe.mvg");
  ASSERT_EQ(::mkfifo(QFile::encodeName(GroupFifo).constData(), 0600), 0);
  Browser->Choose({GroupFifo});
  // Drops the message from the first opening, so the count below covers the second alone.
  Ui.ClearCalls();
  Ui.AnswerMessage(mvk::mrOk);
  F.N57Click();
  EXPECT_EQ(Ui.Messages().size(), 1);
}

TEST_F(WorkGroups, AFileThatIsNotAWorkGroupSaysSoAndOpensNothing) {
  TMainForm& F = StartedWithBrowser();
  const QString A = WriteDrawing("a.mvk");
  struct TCase {
    const char* Name;
    QStringList Lines;
  };
  // The mark must match exactly: one letter more, another case or a leading blank is enough to
  // refuse the file.
  const TCase Cases[] = {
      {"other mark", {"Mvk_Work_Groups", "memo", A}},
      {"other case", {"mvk_work_group", "memo", A}},
      {"blank before", {" Mvk_Work_Group", "memo", A}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const QString Group = Dir.filePath("other.mvg");
    WriteGroup(Group, C.Lines);
    // A preset memo shows that a refused file leaves the form's memo alone.
    F.WorkGroupMemo = QStringLiteral("kept");
    Browser->Choose({Group});
    Ui.ClearCalls();
    Ui.AnswerMessage(mvk::mrOk);
    F.N57Click();
    ASSERT_EQ(Ui.Messages().size(), 1);
    EXPECT_TRUE(Ui.Messages()[0].contains(Group));
    EXPECT_TRUE(Ui.Messages()[0].contains(QStringLiteral("ワークグループファイルではありません")));
    EXPECT_EQ(F.Documents().size(), 1u);
    EXPECT_EQ(F.WorkGroupMemo, QStringLiteral("kept"));
    EXPECT_TRUE(RecentList(true).isEmpty());
  }
}

// Unlike opening through the browser, this route keeps the blanks around the memo.
TEST_F(WorkGroups, ARecentWorkGroupKeepsItsMemoAsWrittenAndTheListAsItWas) {
  TMainForm& F = Started();
  const QString A = WriteDrawing("a.mvk");
  const QString Group = Dir.filePath("site.mvg");
  WriteGroup(Group, {"Mvk_Work_Group", "  memo  ", A});
  // The group is put second so that a move to the front would show in the final check.
  SetRecentList({"/d/first.mvg", Group}, true);
  F.LoadRecentFiles(true);
  // The action at index 12 is the second recent group, as the path checked below confirms.
  F.FilesMenu->actions()[12]->trigger();
  EXPECT_EQ(TabTexts(F), QStringList({"無題", "a.mvk"}));
  EXPECT_EQ(F.WorkGroupPath, Group);
  EXPECT_EQ(F.WorkGroupMemo, QStringLiteral("  memo  "));
  EXPECT_EQ(RecentList(true), QStringList({"/d/first.mvg", Group}));
}

}  // namespace
