// The command line: the automation switches, the drawing path in one piece
// or split by the shell at its blanks, and the drawings and work groups it
// opens at start-up.

#include <QDir>
#include <QFile>
#include <QTabBar>
#include <gtest/gtest.h>

#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMainCommandLine.h"
#include "platform/Cp932.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

struct TParseCase {
  QStringList Arguments;
  TCommandLine::TKind Kind;
  QString Path;
};

TEST(StartupCommandLine, ParsesSwitchesAndPaths) {
  const TParseCase Cases[] = {
      {{}, TCommandLine::None, ""},
      {{"/REGSERVER"}, TCommandLine::RegServer, ""},
      {{"-regserver"}, TCommandLine::RegServer, ""},
      {{"/UnRegserver"}, TCommandLine::UnRegServer, ""},
      {{"REGSERVER"}, TCommandLine::Ignored, "REGSERVER"},
      // One argument is the whole path, however many blanks it has.
      {{"/home/a b/x  y   z w.mvk"}, TCommandLine::Drawing, "/home/a b/x  y   z w.mvk"},
      {{"/d/plan.JWC"}, TCommandLine::Drawing, "/d/plan.JWC"},
      {{"/d/work.Mvg"}, TCommandLine::WorkGroup, "/d/work.Mvg"},
      // Pieces split by the shell: the first three are joined with blanks.
      {{"/d/my", "new", "plan.mvk"}, TCommandLine::Drawing, "/d/my new plan.mvk"},
      {{"/d/a", "b", "c", "d.mvk"}, TCommandLine::Ignored, "/d/a b c"},
      {{"/d/plan.dxf"}, TCommandLine::Ignored, "/d/plan.dxf"},
      {{"/d/plan.$vk"}, TCommandLine::Ignored, "/d/plan.$vk"},
  };
  for (const TParseCase& C : Cases) {
    SCOPED_TRACE(C.Arguments.join('|').toStdString());
    const TCommandLine Line = ParseCommandLine(C.Arguments);
    EXPECT_EQ(Line.Kind, C.Kind);
    EXPECT_EQ(Line.Path, C.Path);
  }
}

class StartupOpens : public MainFormTest {
 protected:
  // The fixture drawing copied to a folder and name with blanks in them.
  QString DrawingWithBlanks() {
    const QString Folder = Dir.filePath("my  drawings");
    EXPECT_TRUE(QDir().mkpath(Folder));
    const QString Path = Folder + "/first plan.mvk";
    EXPECT_TRUE(QFile::copy(Fixture("mvk/every-kind-v260.mvk"), Path));
    return Path;
  }
  static int EntityCount(const TMvkWorkData& Doc) {
    int Count = 0;
    for (const auto& List : Doc.Lists) Count += List->Count();
    return Count;
  }
};

TEST_F(StartupOpens, ADrawingPathWithBlanksOpensAsTheOnlyTab) {
  const QString Path = DrawingWithBlanks();
  TMainForm& F = Started({Path});
  // The drawing takes the place of the untitled one made at start-up.
  ASSERT_EQ(F.Documents().size(), 1u) << Ui.Transcript().join('\n').toStdString();
  EXPECT_EQ(F.FilesTC->count(), 1);
  EXPECT_EQ(F.FilesTC->tabText(0), QStringLiteral("first plan.mvk"));
  EXPECT_EQ(F.FilesTC->currentIndex(), 0);
  EXPECT_EQ(F.windowTitle(), QStringLiteral("MORVEK - first plan.mvk"));
  EXPECT_EQ(F.Current().CurrentDoc, F.Documents()[0].get());
  EXPECT_EQ(F.Current().CurrentFilePath, Path);
  EXPECT_GT(EntityCount(*F.Current().CurrentDoc), 0);
  EXPECT_FALSE(F.Current().Modified);
  // The menu is the file category's.
  EXPECT_EQ(F.MenuBtns->Selection(), TMvkMenuBtn::FileCategory);
  EXPECT_EQ(F.MenuP->MenuLevel, 0);
  EXPECT_TRUE(Ui.Calls().empty()) << Ui.Transcript().join('\n').toStdString();
}

TEST_F(StartupOpens, APathSplitByTheShellIsJoinedAgain) {
  const QString Path = DrawingWithBlanks();
  // "…/my  drawings/first plan.mvk" split at its blanks gives empty pieces
  // too; joined with single blanks it would differ, so the folder has one
  // blank here.
  const QString Single = Dir.filePath("a b/first plan.mvk");
  ASSERT_TRUE(QDir().mkpath(Dir.filePath("a b")));
  ASSERT_TRUE(QFile::copy(Path, Single));
  TMainForm& F = Started(Single.split(' '));
  ASSERT_EQ(F.Documents().size(), 1u);
  EXPECT_EQ(F.Current().CurrentFilePath, Single);
}

TEST_F(StartupOpens, PathsThatOpenNothingLeaveTheUntitledDrawing) {
  struct TCase {
    QString Path;
    int Messages;  // what the file component says about it
  };
  const TCase Cases[] = {
      {Dir.filePath("missing.mvk"), 1},
      {Fixture("dxf/ASCII_R12.dxf"), 0},
      {Dir.filePath("plan.$vk"), 0},
      {Dir.filePath("notes.txt"), 0},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Path.toStdString());
    Ui.ClearCalls();
    for (int i = 0; i < C.Messages; ++i) Ui.AnswerMessage(mvk::mrOk);
    TMainForm& F = Started({C.Path});
    EXPECT_EQ(Ui.Messages().size(), C.Messages);
    EXPECT_EQ(F.Documents().size(), 1u);
    EXPECT_EQ(F.FilesTC->count(), 1);
    EXPECT_EQ(F.windowTitle(), QStringLiteral("MORVEK - 無題"));
    EXPECT_EQ(F.Current().CurrentDoc, F.Documents()[0].get());
  }
}

TEST_F(StartupOpens, AWorkGroupOpensItsDrawingsAndReportsTheMissingOnes) {
  const QString Drawing = DrawingWithBlanks();
  const QString Missing = Dir.filePath("gone.mvk");
  const QString Group = Dir.filePath("work group.mvg");
  QFile File(Group);
  ASSERT_TRUE(File.open(QIODevice::WriteOnly));
  const std::string Text = mvk::QStringToCp932(QStringLiteral("Mvk_Work_Group\r\n  現場メモ  \r\n") +
                                               Drawing + "\r\n" + Missing + "\r\n");
  File.write(Text.data(), static_cast<qint64>(Text.size()));
  File.close();
  Ui.AnswerMessage(mvk::mrOk);

  TMainForm& F = Started({Group});
  EXPECT_EQ(Ui.Messages(), QStringList({QStringLiteral("ワークグループ内のファイル\n") + Missing +
                                        QStringLiteral("は見つかりませんでした")}));
  ASSERT_EQ(F.Documents().size(), 1u);
  EXPECT_EQ(F.FilesTC->tabText(0), QStringLiteral("first plan.mvk"));
  EXPECT_EQ(F.WorkGroupPath, Group);
  EXPECT_EQ(F.WorkGroupMemo, QStringLiteral("現場メモ"));
}

TEST_F(StartupOpens, AWorkGroupThatCannotBeReadIsReportedAndStartUpFinishes) {
  const QString Group = Dir.filePath("unreadable.mvg");
  Ui.AnswerMessage(mvk::mrOk);
  TMainForm& F = Started({Group});
  ASSERT_EQ(Ui.Calls().size(), 1u);
  EXPECT_EQ(Ui.Calls()[0].Icon, mvk::TMsgIcon::Error);
  EXPECT_TRUE(Ui.Calls()[0].Text.contains(Group));
  EXPECT_EQ(F.Documents().size(), 1u);
  EXPECT_EQ(F.MenuBtns->Selection(), TMvkMenuBtn::FileCategory);
  EXPECT_EQ(F.MenuP->MenuLevel, 0);
  EXPECT_TRUE(F.CreationFinished());
}

}  // namespace
