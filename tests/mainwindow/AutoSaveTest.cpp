// The auto-save: backups of changed drawings, where they go and under which
// names, when a tick waits or writes nothing, a writer that fails, the
// timer's interval, and the sun-shadow animation that shares the timer.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabBar>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/MvkLine.h"
#include "core/canvas/MvkCanvas.h"
#include "files/MvkFileCtrl.h"
#include "mainwindow/CommandPad.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

class AutoSave : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    Started();
    Form->IsApplicationActive = [this] { return Active; };
    Form->MenuBtns->SetSelection(0);  // a drawing category, out of the file category
  }

  // LINES committed lines in the current drawing, as the line command makes them.
  void DrawLines(int Lines) {
    for (int i = 0; i < Lines; ++i) {
      const float Y = 20.0f + 10.0f * static_cast<float>(i);
      Form->CanvasP->LineTool(TFPoint{20.0f, Y}, TFPoint{200.0f, Y}, 0, 3);
      ASSERT_TRUE(Form->CommitUndo(QStringLiteral("線引き")));
    }
  }
  void ShowTab(int Index) { Form->FilesTC->setCurrentIndex(Index); }
  TMvkWorkData& Doc(int Index) { return *Form->Documents()[static_cast<std::size_t>(Index)]; }

  // A native drawing written to PATH from the current one and opened as a new tab.
  void OpenNamedDrawing(const QString& Path) {
    ASSERT_TRUE(Form->FileCtrl().WriteDrawing(Path, true, *Form->Current().CurrentDoc));
    ASSERT_TRUE(Form->OpenDrawing(Path, -1));
  }

  // The lines of the drawing in FILE; -1 when it cannot be read.
  int LinesIn(const QString& File) {
    TMvkWorkData Read("", "");
    QString Path;
    TMvkFileCtrl Ctrl;
    if (!Ctrl.ReadDrawing(File, rmOpen, Path, Read)) return -1;
    return Read.Lists[lkLines]->Count();
  }
  QString InData(const QString& Name) const { return QDir(DataDir).filePath(Name); }
  QString InDir(const QString& Name) const { return Dir.filePath(Name); }

  bool Active = true;
};

TEST_F(AutoSave, UntitledDrawingsKeepTheirOwnBackupWhateverTheirTab) {
  OpenNamedDrawing(InDir("plan.mvk"));  // tab 1
  ASSERT_TRUE(Form->CreateFirstDocument());  // tab 2
  ASSERT_EQ(Form->Documents().size(), 3u);

  // The drawing of tab 2 is changed first and takes the first number.
  DrawLines(1);
  Form->SaveTimerTimer();
  EXPECT_EQ(LinesIn(InData("無題0.$vk")), 1);
  EXPECT_EQ(Doc(2).AutoSaved, 1);

  ShowTab(0);
  DrawLines(2);
  ShowTab(1);
  DrawLines(3);
  ASSERT_TRUE(QFile::remove(InData("無題0.$vk")));
  Form->SaveTimerTimer();
  EXPECT_EQ(LinesIn(InData("無題1.$vk")), 2);
  EXPECT_EQ(LinesIn(InDir("plan.mvk.$vk")), 3);
  EXPECT_FALSE(QFileInfo::exists(InData("無題0.$vk"))) << "an unchanged drawing is not written again";
  EXPECT_FALSE(QFileInfo::exists(InData("無題2.$vk")));

  ShowTab(2);
  DrawLines(1);
  Form->SaveTimerTimer();
  EXPECT_EQ(LinesIn(InData("無題0.$vk")), 2);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Doc(i).AutoSaved, 1) << i;
  EXPECT_FALSE(Form->MenuP->IsMessagePanelVisible());
  EXPECT_EQ(Form->Current().CurrentDoc, &Doc(2));
  EXPECT_TRUE(Ui.Messages().isEmpty()) << Ui.Messages().join('\n').toStdString();
}

TEST_F(AutoSave, BackupNamesKeepTheWholeFileName) {
  ASSERT_TRUE(QDir().mkpath(InDir("plans")));
  struct Case {
    QString Path;
    QString Backup;
  };
  const Case Cases[] = {
      {InDir("plans/plan.mvk"), InDir("plans/plan.mvk.$vk")},
      {InDir("plans/plan.jwc"), InDir("plans/plan.jwc.$vk")},
      {InDir("plans/plan"), InDir("plans/plan.$vk")},
      // A folder that is gone (a drive taken away) cannot take the backup.
      {InDir("gone/plan.mvk"), InData("plan.mvk.$vk")},
  };
  for (const Case& C : Cases) {
    const TMvkWorkData Named(QFileInfo(C.Path).fileName().toStdString(), C.Path.toStdString());
    EXPECT_EQ(QDir::cleanPath(Form->BackupFileName(Named)), QDir::cleanPath(C.Backup)) << C.Path.toStdString();
  }
}

TEST_F(AutoSave, ATickDuringACommandWaitsForTheNextCategorySwitch) {
  DrawLines(1);
  Form->Command().CmdMode = 5;
  Form->SaveTimerTimer();
  EXPECT_TRUE(Form->Command().AutoSavePending);
  EXPECT_FALSE(QFileInfo::exists(InData("無題0.$vk")));
  EXPECT_EQ(Doc(0).AutoSaved, 0);

  Form->MenuBtns->SetSelection(3);
  EXPECT_EQ(LinesIn(InData("無題0.$vk")), 1);
  EXPECT_FALSE(Form->Command().AutoSavePending);
  EXPECT_EQ(Doc(0).AutoSaved, 1);
}

TEST_F(AutoSave, NoBackupInTheFileCategoryOrWhileAnotherProgramIsActive) {
  struct Case {
    const char* Name;
    int Category;
    bool Active;
  };
  for (const Case& C : {Case{"file category", TMvkMenuBtn::FileCategory, true}, Case{"inactive", 0, false}}) {
    Form->MenuBtns->SetSelection(C.Category);
    Active = C.Active;
    DrawLines(1);
    Form->Command().CmdMode = 5;  // not even a pending backup
    Form->SaveTimerTimer();
    EXPECT_FALSE(Form->Command().AutoSavePending) << C.Name;
    EXPECT_FALSE(QFileInfo::exists(InData("無題0.$vk"))) << C.Name;
    EXPECT_EQ(Doc(0).AutoSaved, 0) << C.Name;
    Form->Command().CmdMode = 0;
  }
}

TEST_F(AutoSave, ABackupThatCouldNotBeWrittenIsTriedAgain) {
  DrawLines(1);
  const TFreeSpaceProbe Previous = SetFreeSpaceProbe([](const QString&) -> int64_t { return 0; });
  Ui.AnswerMessage(mvk::mrOk).AnswerMessage(mvk::mrOk).AnswerMessage(mvk::mrOk);
  Form->SaveTimerTimer();
  SetFreeSpaceProbe(Previous);
  Ui.ClearAnswers();
  ASSERT_FALSE(Ui.Messages().isEmpty());
  EXPECT_EQ(Ui.Messages().front(), QStringLiteral("空きデスク容量が足りないため保存できませんでした。"));
  EXPECT_FALSE(QFileInfo::exists(InData("無題0.$vk")));
  EXPECT_EQ(Doc(0).AutoSaved, 0);

  Form->SaveTimerTimer();
  EXPECT_EQ(LinesIn(InData("無題0.$vk")), 1);
  EXPECT_EQ(Doc(0).AutoSaved, 1);
}

// The animation draws the collected points of frame n in XOR at tick n + 1
// and takes them off at the next tick, 49 frames in all.
TEST_F(AutoSave, TheShadowAnimationShowsEachFrameOnceAndGivesTheTimerBack) {
  for (int Frame = 0; Frame < 49; ++Frame) {
    const float Y = 20.0f + 5.0f * static_cast<float>(Frame);
    Form->CollectedPoints->InsertInLayer(
        0, 0, std::make_unique<TMvkLine>(TFPoint{30.0f, Y}, static_cast<int16_t>(Frame), TFPoint{300.0f, Y}, 1, 1,
                                         stNormal, 0, 0));
  }
  DrawLines(1);  // a changed drawing that the animation's ticks must not back up
  Form->CanvasP->PaintNow();
  const QImage Before = Form->CanvasP->Screen.copy();
  std::vector<bool> Frames;
  Form->OnShadowFrame = [&Frames](bool Finished) { Frames.push_back(Finished); };
  Form->SaveTimerTag = 1;
  Form->SaveTimer->setInterval(250);

  Form->SaveTimerTimer();
  EXPECT_NE(Form->CanvasP->Screen, Before) << "the first frame is shown";
  EXPECT_TRUE(Frames.empty());
  for (int Tick = 1; Tick < 49; ++Tick) Form->SaveTimerTimer();
  EXPECT_EQ(Frames.size(), 48u);
  EXPECT_EQ(Form->SaveTimerTag, 1);
  Form->SaveTimerTimer();
  ASSERT_EQ(Frames.size(), 50u);
  EXPECT_EQ(std::count(Frames.begin(), Frames.end(), true), 1);
  EXPECT_TRUE(Frames.back());
  EXPECT_EQ(Form->CanvasP->Screen, Before) << "every frame was taken off again";
  EXPECT_EQ(Form->SaveTimerTag, 0);
  EXPECT_TRUE(Form->SaveTimer->isActive());
  EXPECT_EQ(Form->SaveTimer->interval(), 5 * 60000);
  EXPECT_FALSE(QFileInfo::exists(InData("無題0.$vk")));

  // The next tick is the auto-save's again.
  Form->SaveTimerTimer();
  EXPECT_EQ(LinesIn(InData("無題0.$vk")), 1);
}

class AutoSaveTimer : public MainFormTest {
 protected:
  void StartWith(int Minutes) {
    ASSERT_TRUE(OpenStoreKey(mvksettings::kSettingsKey, true)->WriteInteger("AutoSaveTime", Minutes));
    Started();
  }
};

TEST_F(AutoSaveTimer, RunsEveryAutoSaveTimeMinutes) {
  StartWith(7);
  EXPECT_TRUE(Form->SaveTimer->isActive());
  EXPECT_EQ(Form->SaveTimer->interval(), 7 * 60000);
}

TEST_F(AutoSaveTimer, ZeroMinutesLeavesTheTimerOffEvenAfterTheShadowAnimation) {
  StartWith(0);
  EXPECT_FALSE(Form->SaveTimer->isActive());
  Form->SaveTimerTag = 1;
  Form->SaveTimer->setInterval(250);
  Form->SaveTimer->start();
  for (int Tick = 0; Tick < 50; ++Tick) Form->SaveTimerTimer();
  EXPECT_EQ(Form->SaveTimerTag, 0);
  EXPECT_FALSE(Form->SaveTimer->isActive());
}

}  // namespace
