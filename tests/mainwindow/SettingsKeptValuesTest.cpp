// The settings dialog shows every value it loads whole and gives it back
// unchanged when nobody typed into its field: scales kept to the hundredth
// (1:1.15, 1:0.01, 1:21474836.47), and sizes and grid values with more
// digits than their fields usually show (a gap of 1.25, a pitch of 0.125, a
// grid origin picked by the mouse at 1:0.01). Run over the dialog alone,
// with the focus walked through every field of every page and every group
// and print tab shown, and over the window, where every page the program
// opens is closed with OK untouched and the drawing and the registry store
// come out byte for byte.

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

#include "core/GroupScale.h"
#include "core/MvkNewDrawing.h"
#include "core/canvas/MvkCanvas.h"
#include "files/MvkFileCtrl.h"
#include "mainwindow/MvkEnvFile.h"
#include "mainwindow/dialogs/SettingsDlg.h"
#include "mainwindow/dialogs/SettingsEnvironment.h"
#include "mainwindow/dialogs/SettingsRunner.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();

// Scales and sizes whose whole value no usual form of their field holds.
void MakeAwkward(TSettingsValues& V) {
  V.GroupScales = {1, 115, 1234, 9999999, kLargest, 10000, 1250, 12345, 2, 99, 101, 100000, 50, 777, 4001, 1999};
  V.Grid.PitchX = 0.125f;
  V.Grid.PitchY = 1.0f / 3;
  V.Grid.OriginX = -1234.5678f;
  V.Grid.OriginY = 0.0025f;  // a click at 1:0.01, 0.25 mm on the paper
  V.Dimension.TextGap = 1.25f;
  V.Dimension.ExtensionOver = 2.35f;
  V.Dimension.ArrowLength = 2.25f;
  V.Dimension.ArrowAngle = 12.34f;
}

// A new installation's settings.
TSettingsValues BuiltIn() {
  TSettingsValues V;
  TMvkWorkData Defaults("", "");
  SetBuiltInEnvironment(Defaults);
  EnvironmentToSettings(Defaults, V);
  return V;
}

// The values as the environment file writes them: what OK would keep.
QByteArray EnvironmentBytes(const TSettingsValues& V) {
  QTemporaryDir Dir;
  TMvkWorkData Doc("", "");
  SettingsToEnvironment(V, Doc);
  const QString Path = Dir.filePath(QStringLiteral("kept.mvi"));
  EXPECT_TRUE(WriteEnvironmentFile(Path, Doc));
  QFile File(Path);
  EXPECT_TRUE(File.open(QIODevice::ReadOnly));
  return File.readAll();
}

// The focus through every field of every page, as Tab takes it, each left
// as the user leaves it; every group and print tab shown once.
void WalkEveryField(TInitSetDlg& Dialog) {
  auto* Pages = Dialog.findChild<QTabWidget*>();
  ASSERT_NE(Pages, nullptr);
  for (int Page = 0; Page < Pages->count(); ++Page) {
    Pages->setCurrentIndex(Page);
    QWidget* Previous = nullptr;
    for (QWidget* Field : Pages->currentWidget()->findChildren<QWidget*>()) {
      if (!Field->isVisible() || !Field->isEnabled() || !(Field->focusPolicy() & Qt::TabFocus)) continue;
      Field->setFocus(Qt::TabFocusReason);
      if (Previous != nullptr && !Dialog.isActiveWindow()) {
        QFocusEvent Out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(Previous, &Out);
      }
      Previous = Field;
    }
  }
  for (QTabBar* Tabs : {Dialog.GroupTabs, Dialog.PrintTabs, Dialog.ColorGroupTabs}) {
    for (int i = Tabs->count() - 1; i >= 0; --i) Tabs->setCurrentIndex(i);
  }
}

TEST(SettingsKeptValues, OkWithoutTypingGivesBackEveryValueWhole) {
  for (const bool Startup : {true, false}) {
    SCOPED_TRACE(Startup ? "start-up environment" : "current drawing");
    mvk::TScopedScriptedUi Ui;
    TInitSetDlg Dialog(Startup);
    TSettingsValues V = BuiltIn();
    MakeAwkward(V);
    Dialog.Load(V, {});
    Dialog.show();
    // What is shown is the value kept: nothing to read back but itself.
    EXPECT_EQ(Dialog.PitchX->text(), QStringLiteral("0.125"));
    EXPECT_EQ(Dialog.Gap->text(), QStringLiteral("1.25"));
    if (Startup) {
      Dialog.GroupTabs->setCurrentIndex(4);
      EXPECT_EQ(Dialog.GroupScale->currentText(), QStringLiteral("21474836.47"));
    }
    WalkEveryField(Dialog);
    TSettingsValues Out;
    TTextKindChanges Changes;
    ASSERT_TRUE(Dialog.Store(Out, Changes));
    EXPECT_EQ(EnvironmentBytes(Out), EnvironmentBytes(V));
    EXPECT_EQ(Out.GroupScales, V.GroupScales);
    EXPECT_FALSE(Changes.Any());
    EXPECT_TRUE(Ui.Transcript().isEmpty()) << Ui.Transcript().join(u'\n').toStdString();
  }
}

// A scale typed into the group page is cut to the hundredth as every door
// cuts it, and shown as kept.
TEST(SettingsKeptValues, TypedScalesAreCutAsEveryDoorCutsThem) {
  mvk::TScopedScriptedUi Ui;
  TInitSetDlg Dialog(true);
  Dialog.Load(BuiltIn(), {});
  const struct {
    const char* Typed;
    int32_t Kept;
  } Cases[] = {{"1.155", 115}, {"1.15", 115}, {"12.349", 1234}, {"0.01", 1}, {"21474836.47", kLargest}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Typed);
    Dialog.GroupTabs->setCurrentIndex(0);
    Dialog.GroupScale->setEditText(QString::fromUtf8(C.Typed));
    Dialog.GroupTabs->setCurrentIndex(1);
    Dialog.GroupTabs->setCurrentIndex(0);
    EXPECT_EQ(Dialog.GroupScale->currentText(), GroupScaleText(C.Kept));
    TSettingsValues Out;
    TTextKindChanges Changes;
    ASSERT_TRUE(Dialog.Store(Out, Changes));
    EXPECT_EQ(Out.GroupScales[0], C.Kept);
  }
}

class SettingsKeptInTheWindow : public MainFormTest {
 protected:
  // The drawing as the file keeps it, and the registry store.
  std::pair<QByteArray, QByteArray> Snapshot() {
    Form->SaveDocumentState();
    const QString Path = Dir.filePath(QStringLiteral("kept.mvk"));
    TMvkFileCtrl Ctrl;
    EXPECT_TRUE(Ctrl.WriteDrawing(Path, true, *Form->Current().CurrentDoc));
    QFile Drawing(Path), Store(StoreFile);
    EXPECT_TRUE(Drawing.open(QIODevice::ReadOnly));
    EXPECT_TRUE(Store.open(QIODevice::ReadOnly));
    return {Drawing.readAll(), Store.readAll()};
  }
};

TEST_F(SettingsKeptInTheWindow, EveryPageClosedWithOkUntouchedChangesNothing) {
  Started();
  TCurrentDocValues& C = Form->Current();
  TSettingsValues V = CurrentSettingsValues(*Form, true);
  MakeAwkward(V);
  C.GroupScales = V.GroupScales;
  C.Grid = V.Grid;
  Form->DrawingValues.DimensionSettings = V.Dimension;
  // The current group at 1:1.15, as the scale box would have set it.
  Form->CanvasP->CurGroup = 1;
  Form->CanvasP->DrawScale = GroupScaleValue(C.GroupScales[1]);
  C.InvScale = 1 / Form->CanvasP->DrawScale;
  // Once through so that the registry holds what OK writes every time.
  Ui.AnswerModalAs<TInitSetDlg>(mvk::mrOk, [](TInitSetDlg&) {});
  RunSettingsDialog(*Form, 0);
  const auto Before = Snapshot();
  for (int Page = 0; Page <= 6; ++Page) {
    SCOPED_TRACE(Page);
    Ui.ClearCalls();
    Ui.AnswerModalAs<TInitSetDlg>(mvk::mrOk, [](TInitSetDlg&) {});
    RunSettingsDialog(*Form, Page);
    EXPECT_EQ(Ui.Messages(), QStringList()) << "nothing out of range, nothing to say";
    const auto After = Snapshot();
    EXPECT_TRUE(After.first == Before.first) << "the drawing changed";
    EXPECT_TRUE(After.second == Before.second) << "the registry changed";
    EXPECT_EQ(C.GroupScales, V.GroupScales);
  }
}

}  // namespace
