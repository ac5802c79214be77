// The recent files and work groups: the lists in the settings store, the
// menu built from them, and the recent-file log.

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
#include "platform/Cp932.h"
#include "tests/mainwindow/OpenSaveFixture.h"

namespace {

// Drives the main form with a prepared recent list and compares what it leaves in the settings
// store, the menu and the log. Most tests fill the store through SetRecentList, then add, open,
// save or load, and read the result back through RecentList or straight from the store key. The
// log tests switch logging on in the settings record before they open a drawing. Answers for
// message boxes and the browser are queued before the call that asks for them.
class RecentFiles : public OpenSaveTest {
 protected:
  static QStringList Numbered(const QString& Prefix, int Count) {
    QStringList List;
    for (int i = 0; i < Count; ++i) List << QStringLiteral("%1%2.mvk").arg(Prefix).arg(i);
    return List;
  }
  // Empty parts are skipped, so the line break that ends the log adds no entry; a blank line
  // inside the log would go unnoticed too.
  QStringList LogLines(const QString& Path) {
    return mvk::Cp932ToQString(FileBytes(Path).toStdString()).split("\r\n", Qt::SkipEmptyParts);
  }
  // The folder must exist, since opening a QFile does not create it. A failed ASSERT here leaves
  // just this helper, and the calling test goes on.
  void WriteLog(const QString& Path, const QStringList& Lines) {
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    const std::string Bytes = mvk::QStringToCp932(Lines.join("\r\n") + "\r\n");
    File.write(Bytes.data(), static_cast<qint64>(Bytes.size()));
  }
};

TEST_F(RecentFiles, ANewPathGoesToTheHeadAndTheOldestIsDropped) {
  struct TCase {
    const char* Name;
    bool Groups;
    QStringList Before;
    QString Path;
    // Reaches AddRecentFile alone. Groups have no such switch, and their last case expects
    // /D/G2.MVK to match the listed /d/g2.mvk.
    bool CaseSensitive;
    QStringList After;
  };
  const QStringList Ten = Numbered("/d/f", 10);
  const QStringList Five = Numbered("/d/g", 5);
  // A full list makes room at its end: with f0 to f9 listed, a new path gives new, f0 to f8, and
  // f9 drops out. A path already listed, such as f5, stays sixth and is not moved to the head.
  const TCase Cases[] = {
      {"empty list", false, {}, "/d/new.mvk", false, {"/d/new.mvk"}},
      {"short list", false, {"/d/a.mvk", "/d/b.mvk"}, "/d/new.mvk", false,
       {"/d/new.mvk", "/d/a.mvk", "/d/b.mvk"}},
      {"full list", false, Ten, "/d/new.mvk", false, QStringList{"/d/new.mvk"} + Ten.mid(0, 9)},
      {"listed path keeps its place", false, Ten, "/d/f5.mvk", false, Ten},
      {"other case, ignoring case", false, Ten, "/D/F5.MVK", false, Ten},
      {"other case, exact", false, Ten, "/D/F5.MVK", true, QStringList{"/D/F5.MVK"} + Ten.mid(0, 9)},
      {"full group list", true, Five, "/d/w.mvg", false, QStringList{"/d/w.mvg"} + Five.mid(0, 4)},
      {"listed group in other case", true, Five, "/D/G2.MVK", false, Five},
  };
  TMainForm& F = Started();
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    SetRecentList(C.Before, C.Groups);
    if (C.Groups) {
      F.AddRecentGroup(C.Path);
    } else {
      F.AddRecentFile(C.Path, C.CaseSensitive);
    }
    EXPECT_EQ(RecentList(C.Groups), C.After);
  }
}

TEST_F(RecentFiles, TheListIsWrittenWholeAndALeftOverSpareGoes) {
  TMainForm& F = Started();
  SetRecentList({"/d/a.mvk", "/d/b.mvk"});
  // An earlier version stopped in the middle of renaming its values.
  OpenStoreKey(mvksettings::kRecentKey)->WriteString(mvksettings::kRecentFileSpare, "/d/lost.mvk");
  F.AddRecentFile("/d/new.mvk", true);
  auto Reg = OpenStoreKey(mvksettings::kRecentKey);
  EXPECT_FALSE(Reg->ValueExists(mvksettings::kRecentFileSpare));
  EXPECT_EQ(Reg->ReadString("File2"), QStringLiteral("/d/b.mvk"));
  EXPECT_EQ(Reg->ReadString("File9"), QString());
  // Lets go of the key before the store file itself is read below.
  Reg.reset();
  // What is on the disk is the whole new list.
  const QString Store = QString::fromUtf8(FileBytes(StoreFile));
  EXPECT_TRUE(Store.contains("\"File0\"=\"/d/new.mvk\""));
  EXPECT_TRUE(Store.contains("\"File2\"=\"/d/b.mvk\""));
}

TEST_F(RecentFiles, OpeningTheSamePathTwiceKeepsOneEntryInItsPlace) {
  TMainForm& F = Started();
  const QString Path = WriteDrawing("plan.mvk");
  // The path sits in the middle, so both a move to the head and a second entry would show.
  SetRecentList({"/d/a.mvk", Path, "/d/b.mvk"});
  ASSERT_TRUE(F.OpenDrawing(Path, -1));
  Ui.AnswerMessage(mvk::mrYes);  // a second copy of the open drawing
  ASSERT_TRUE(F.OpenDrawing(Path, -1));
  EXPECT_EQ(TabTexts(F), QStringList({"無題", "plan.mvk", "plan.mvk"}));
  EXPECT_EQ(RecentList(), QStringList({"/d/a.mvk", Path, "/d/b.mvk"}));
}

TEST_F(RecentFiles, OpeningIgnoresTheCaseOfAPathAndSavingDoesNot) {
  TMainForm& F = StartedWithBrowser();
  const QString Path = WriteDrawing("Plan.mvk");
  // Differs from the opened file in the case of one letter. The expected list keeps this spelling,
  // so opening does not rewrite the entry.
  const QString Listed = Dir.filePath("plan.mvk");
  SetRecentList({"/d/a.mvk", Listed});
  ASSERT_TRUE(F.OpenDrawing(Path, -1));
  EXPECT_EQ(RecentList(), QStringList({"/d/a.mvk", Listed}));

  const QString Upper = Dir.filePath("PLAN.mvk");
  Browser->Choose({Upper});
  ASSERT_TRUE(F.SaveDrawing(false, false));
  // Saving compares exactly, so PLAN.mvk and plan.mvk stand side by side as two entries.
  EXPECT_EQ(RecentList(), QStringList({Upper, "/d/a.mvk", Listed}));
}

// Every write trims the log to its fifty newest lines, however long it had
// grown (by hand or by another program).
TEST_F(RecentFiles, TheLogKeepsTheNewestFiftyLinesWhateverItsSize) {
  struct TCase {
    int Lines;     // in the log before
    int Expected;  // after one more drawing
  };
  const TCase Cases[] = {{0, 1}, {3, 4}, {50, 50}, {60, 50}, {5000, 50}};
  const QString Log = Dir.filePath("logs/recent.log");
  QDir().mkpath(Dir.filePath("logs"));
  TMainForm& F = Started();
  F.SettingsRecord().File000Save = true;
  F.SettingsRecord().File000Name = Log;
  const QString Path = WriteDrawing("図面 1.mvk");
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Lines);
    const QStringList Before = Numbered("/old/", C.Lines);
    // Each case starts from its own log; with 0 lines there is no file at all and the form has to
    // create it.
    QFile::remove(Log);
    if (C.Lines > 0) WriteLog(Log, Before);
    // The untitled drawing alone makes one document, so the first pass asks nothing. From the
    // second pass on the drawing is already open and the question needs its answer.
    if (F.Documents().size() > 1) Ui.AnswerMessage(mvk::mrYes);  // open again
    ASSERT_TRUE(F.OpenDrawing(Path, -1));
    const QStringList After = LogLines(Log);
    ASSERT_EQ(After.size(), C.Expected);
    EXPECT_EQ(After.first(), Path);
    // Everything from the 51st line on goes.
    EXPECT_EQ(After.mid(1), Before.mid(0, 49));
  }
}

TEST_F(RecentFiles, TheLogIsWrittenOnlyWhenAskedForAndLiesInTheProgramFolder) {
  TMainForm& F = Started();
  const QString Path = WriteDrawing("plan.mvk");
  const QString Log = QDir(ProgramDir).filePath("MvkRecent.log");
  ASSERT_TRUE(F.OpenDrawing(Path, -1));
  EXPECT_FALSE(QFileInfo::exists(Log));

  F.SettingsRecord().File000Save = true;
  F.SettingsRecord().File000Mode = true;  // short names: the path as it is
  Ui.AnswerMessage(mvk::mrYes);
  ASSERT_TRUE(F.OpenDrawing(Path, -1));
  // A single line also shows that the first opening, made with logging off, was not added later.
  EXPECT_EQ(LogLines(Log), QStringList({Path}));
}

TEST_F(RecentFiles, TheMenuShowsTheListsAndClearingEmptiesThem) {
  TMainForm& F = Started();
  SetRecentList({"/d/one.mvk", "/d/R&D.jwc"});
  SetRecentList({"/d/work.mvg"}, true);
  F.LoadRecentFiles(true);
  const QList<QAction*> Items = F.FilesMenu->actions();
  // Ten file items, one separator and five group items exist whatever the lists hold; unused ones
  // are hidden. Item 11 is therefore the first group.
  ASSERT_EQ(Items.size(), 16);
  QStringList Shown;
  for (QAction* Item : Items) {
    if (Item->isVisible()) Shown << (Item->isSeparator() ? QStringLiteral("-") : Item->text());
  }
  // The ampersand is doubled because Qt takes a single one in an action's text as the mark of a
  // shortcut key.
  EXPECT_EQ(Shown, QStringList({"one.mvk", "R&&D.jwc", "-", "work.mvg"}));
  EXPECT_EQ(F.RecentFiles, QStringList({"/d/one.mvk", "/d/R&D.jwc"}));
  EXPECT_EQ(F.RecentGroups, QStringList({"/d/work.mvg"}));
  EXPECT_TRUE(Items[11]->isVisible());

  F.LoadRecentFiles(false);
  auto Reg = OpenStoreKey(mvksettings::kRecentKey);
  for (const char* Name : {"File0", "File1", "File9", "Group0", "Group4"}) {
    EXPECT_EQ(Reg->ReadString(Name), QString()) << Name;
  }
  Reg.reset();
  EXPECT_TRUE(F.RecentFiles.isEmpty());
  // These are the pointers taken before clearing, so the actions must be hidden and not deleted.
  for (QAction* Item : Items) EXPECT_FALSE(Item->isVisible());

  // A fresh installation gets all fifteen values, empty.
  F.LoadRecentFiles(true);
  // Counts names, because reading a value as text would not tell an empty one from an absent one.
  EXPECT_EQ(OpenStoreKey(mvksettings::kRecentKey)->GetValueNames().size(), 15);
}

TEST_F(RecentFiles, ARecentFileOpensOrIsReportedMissing) {
  TMainForm& F = Started();
  const QString Path = WriteDrawing("plan.mvk");
  SetRecentList({Dir.filePath("gone.mvk"), Path});
  F.LoadRecentFiles(true);
  // Any value but 0 would do; it lets the check below see that opening from the menu resets the
  // command.
  F.Command().CmdMode = 7;
  F.FilesMenu->actions()[1]->trigger();
  EXPECT_EQ(TabTexts(F), QStringList({"無題", "plan.mvk"}));
  EXPECT_EQ(F.Command().CmdMode, 0);
  EXPECT_EQ(F.MenuP->MenuLevel, 0);
  EXPECT_TRUE(Ui.Calls().empty()) << Ui.Transcript().join('\n').toStdString();

  Ui.AnswerMessage(mvk::mrOk);
  F.File0Click(0);
  EXPECT_EQ(Ui.Transcript(), QStringList({"beep", "message: このファイルは存在しません"}));
  // The menu is up again after the message, so the test hides it itself.
  EXPECT_TRUE(F.FilesMenu->isVisible());
  F.FilesMenu->hide();
  EXPECT_EQ(F.Documents().size(), 2u);
}

}  // namespace
