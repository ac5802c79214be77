// The window's handlers of the tool-button dialog: the text-kind box in the
// text-placing command modes, area memorising and the group button.

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QMouseEvent>
#include <QTest>
#include <functional>
#include <QToolButton>
#include <gtest/gtest.h>

#include "core/canvas/MvkCanvas.h"
#include "mainwindow/dialogs/BtnsDlg.h"
#include "mainwindow/dialogs/GroupDlg.h"
#include "mainwindow/dialogs/SettingsDlg.h"
#include "mainwindow/panels/GridPanel.h"
#include "mainwindow/panels/HachPanel.h"
#include "mainwindow/panels/LayerPanel.h"
#include "mainwindow/panels/SunpouPanel.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

class TMeasureRecorder : public TOperationService {
 public:
  void MeasureTextBlock(TCommandState& S) override { Calls.push_back({26, S.RubberMode}); }
  void MeasureTable(TCommandState& S) override { Calls.push_back({27, S.RubberMode}); }
  std::vector<std::pair<int, int>> Calls;  // mode, rubber mode at the call
};

class TPrintSetStub : public TPrintService {
 public:
  int GroupPrintDialog(bool WithThumbnails) override {
    Thumbnails = WithThumbnails;
    return Answer;
  }
  int Answer = -1;
  bool Thumbnails = true;
};

void Press(QWidget* Widget, Qt::MouseButton Button) {
  QMouseEvent Event(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Button, Button, Qt::NoModifier);
  QCoreApplication::sendEvent(Widget, &Event);
}

using ToolButtonsTest = MainFormTest;

TEST_F(ToolButtonsTest, TextKindBoxTellsTheCommandPlacingTexts) {
  TMainForm& F = Started();
  auto Recorder = std::make_unique<TMeasureRecorder>();
  TMeasureRecorder& R = *Recorder;
  F.Services().Operations = std::move(Recorder);
  TCommandState& S = F.Command();
  S.PendingText = "ABC";
  struct Case {
    int Mode;
    int Kind;
    std::vector<std::pair<int, int>> Measured;
    uint8_t ColourFlag;
  };
  const Case Cases[] = {
      {26, 3, {{26, 0}}, 0},  // measured first, then the band is redrawn
      {27, 4, {{27, 1}}, 0},
      {23, 5, {}, 1},
      {0, 6, {}, 0},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Mode);
    R.Calls.clear();
    S.CmdMode = C.Mode;
    S.RubberMode = 0;
    S.TextKindColourFlag = 0;
    S.TextPlacementRecord = {7.0f, 7.0f};
    F.ToolDialog->CharTypeCombo->setCurrentIndex(C.Kind - 1);
    emit F.ToolDialog->CharTypeCombo->activated(C.Kind - 1);
    EXPECT_EQ(R.Calls, C.Measured);
    EXPECT_EQ(S.RubberMode, C.Mode == 26 || C.Mode == 27 ? 1 : 0);
    EXPECT_EQ(S.TextKindColourFlag, C.ColourFlag);
    EXPECT_EQ(S.TextPlacementRecord[1], C.Mode == 23 ? -1.0f : 7.0f);
    EXPECT_EQ(F.ToolTextKind, C.Kind);
  }
  EXPECT_EQ(F.StatusPanelText(1), QStringLiteral("ABC【f･5】"));
  EXPECT_EQ(S.CurrentTextKind, 6);
}

TEST_F(ToolButtonsTest, AreaMemorizeButtonFixesTheView) {
  TMainForm& F = Started();
  F.FitShown = true;
  F.ToolDialog->AreaMemorizeBtn->click();
  EXPECT_TRUE(F.CanvasP->FixView);
  EXPECT_TRUE(F.FitShown);
  F.ToolDialog->AreaMemorizeBtn->click();
  EXPECT_FALSE(F.CanvasP->FixView);
  EXPECT_FALSE(F.FitShown);
  // A drawing that memorised its area brings the button down with it.
  F.ToolDialog->AreaMemorizeBtn->click();
  F.SaveDocumentState();
  F.ToolDialog->AreaMemorizeBtn->setChecked(false);
  F.LoadDocumentState(true);
  EXPECT_TRUE(F.ToolDialog->AreaMemorizeBtn->isChecked());
}

TEST_F(ToolButtonsTest, GroupButtonRightClickShowsThePrintSetsGroups) {
  TMainForm& F = Started();
  auto Stub = std::make_unique<TPrintSetStub>();
  TPrintSetStub& P = *Stub;
  F.Services().Printing = std::move(Stub);
  F.DrawingValues.PrintSetMasks[2] = 0b101000;  // groups 3 and 5
  F.Current().GroupWriteLayers[3] = 7;
  const T16Flags Before = F.GroupDialog->GroupGrid->DispFlags();
  for (int Answer : {-1, 255}) {
    P.Answer = Answer;
    Press(F.ToolDialog->GroupButton, Qt::RightButton);
    EXPECT_EQ(F.GroupDialog->GroupGrid->DispFlags(), Before);
  }
  EXPECT_FALSE(P.Thumbnails);
  P.Answer = 2;
  Press(F.ToolDialog->GroupButton, Qt::MiddleButton);
  EXPECT_EQ(F.GroupDialog->CurrentGroupIndex(), 3);
  EXPECT_EQ(F.GroupDialog->GroupGrid->DispFlags(), 0b101000);
  EXPECT_EQ(F.GroupDialog->GroupGrid->SearchFlags(), 0b101000);
  EXPECT_EQ(F.CanvasP->CurGroup, 3);
  EXPECT_EQ(F.LayerPanel->LayerGrid->CurrentCell(), 7);
  EXPECT_EQ(F.Current().GroupStates[3], 3);
  EXPECT_EQ(F.Current().GroupStates[5], 2);
  EXPECT_EQ(F.Current().GroupStates[0], 0);
  EXPECT_EQ(F.ToolDialog->GroupButton->text(), QStringLiteral("3"));
}

TEST_F(ToolButtonsTest, GroupButtonBringsTheHiddenGroupDialogBackFloating) {
  TMainForm& F = Started();
  F.DockIntoSidePanel(F.GroupDlg, false);
  F.GroupDlg->show();
  ASSERT_TRUE(F.IsDocked(F.GroupDlg));
  // Shown: the left button does nothing.
  Press(F.ToolDialog->GroupButton, Qt::LeftButton);
  EXPECT_TRUE(F.IsDocked(F.GroupDlg));
  F.Current().GroupScales[F.GroupDialog->CurrentGroupIndex()] = 25000;
  F.CanvasP->DrawScale = 1;
  F.GroupDialog->hide();
  Press(F.ToolDialog->GroupButton, Qt::LeftButton);
  EXPECT_FALSE(F.GroupDialog->isHidden());
  EXPECT_FALSE(F.IsDocked(F.GroupDlg));
  EXPECT_TRUE(F.GroupDlg->isWindow());
  EXPECT_EQ(F.CanvasP->DrawScale, 250.0L);
  EXPECT_EQ(F.Current().InvScale, 1.0L / 250);
}

// Floated, the group dialog opens over the main window, wherever that is,
// and leaves the counter panel free.
TEST_F(ToolButtonsTest, TheFloatedGroupDialogOpensOverTheMainWindow) {
  TMainForm& F = Started();
  F.setGeometry(300, 200, 1200, 800);
  F.show();
  F.DockIntoSidePanel(F.GroupDlg, false);
  F.GroupDialog->hide();
  QCoreApplication::processEvents();
  Press(F.ToolDialog->GroupButton, Qt::LeftButton);
  ASSERT_FALSE(F.IsDocked(F.GroupDlg));
  const QRect Window(F.mapToGlobal(QPoint(0, 0)), F.size());
  const QRect Dialog = F.GroupDlg->frameGeometry();
  EXPECT_TRUE(Window.contains(Dialog)) << Dialog.x() << "," << Dialog.y();
  // At the canvas's top-left corner, clear of the counters left of it.
  EXPECT_EQ(F.GroupDlg->geometry().topLeft(), F.CanvasP->mapToGlobal(QPoint(0, 0)));
  const QRect Counters(F.CounterP->mapToGlobal(QPoint(0, 0)), F.CounterP->size());
  EXPECT_FALSE(Counters.intersects(F.GroupDlg->geometry()))
      << Dialog.x() << "," << Dialog.y() << " " << Dialog.width() << "x" << Dialog.height();
}

// The user's path in the window as it starts (PanelShowMode 0, the group
// dialog neither docked nor ever shown): the group button opens the dialog
// over the main window, at the canvas's top-left corner, not at the
// screen's corner. Every other floating window the window opens gets a
// place over it the same way, and so does one that nothing placed; the
// tool panels, which open at that corner too, open beside the group dialog
// that floats there, never over its name field and first groups.
TEST_F(ToolButtonsTest, EveryFloatingWindowOpensOverTheMainWindow) {
  TMainForm& F = Started();
  F.setGeometry(300, 200, 1200, 800);
  F.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&F));
  ASSERT_FALSE(F.IsDocked(F.GroupDlg));
  ASSERT_TRUE(F.GroupDialog->isHidden());
  auto* Unplaced = new QFrame(&F, Qt::Tool);
  Unplaced->resize(80, 40);
  const struct {
    const char* What;
    std::function<QWidget*()> Open;
  } Windows[] = {
      {"group dialog", [&F]() -> QWidget* {
         QTest::mouseClick(F.ToolDialog->GroupButton, Qt::LeftButton);
         return F.GroupDlg;
       }},
      {"hatch strip", [&F]() -> QWidget* {
         F.ShowHatchPanel(true, 1);
         return F.HachP;
       }},
      {"distance presets", [&F]() -> QWidget* {
         F.ShowHatchPanel(true, 0);
         return F.HachP;
       }},
      {"dimension panel", [&F]() -> QWidget* {
         F.ShowDimensionPanel(true);
         return F.SunpouP;
       }},
      {"measurement panel", [&F]() -> QWidget* {
         F.ShowInfoPanel(true);
         return F.InfoP;
       }},
      {"a tool window nothing placed", [Unplaced]() -> QWidget* {
         Unplaced->show();
         return Unplaced;
       }},
  };
  const QRect Window = F.frameGeometry();
  // The canvas area's corner (the canvas sits in it behind its border).
  const QPoint Canvas = F.CanvasBackP->mapToGlobal(QPoint(0, 0));
  for (const auto& W : Windows) {
    SCOPED_TRACE(W.What);
    QWidget* Shown = W.Open();
    QCoreApplication::processEvents();
    ASSERT_NE(Shown, nullptr);
    ASSERT_TRUE(Shown->isVisible());
    ASSERT_TRUE(Shown->isWindow());
    const QRect Frame = Shown->frameGeometry();
    EXPECT_TRUE(Window.contains(Frame.topLeft())) << Frame.x() << "," << Frame.y();
    const QRect Groups = F.GroupDlg->frameGeometry();
    if (Shown != F.GroupDlg && Shown != Unplaced) {
      EXPECT_FALSE(Frame.intersects(Groups)) << Frame.x() << "," << Frame.y();
      EXPECT_EQ(Shown->geometry().topLeft(), QPoint(Groups.right() + 1, Canvas.y()));
      continue;
    }
    const QPoint FromCorner = Shown->geometry().topLeft() - Canvas;
    EXPECT_TRUE(FromCorner.x() >= 0 && FromCorner.y() >= 0 && FromCorner.manhattanLength() <= 4)
        << FromCorner.x() << "," << FromCorner.y();
  }
  EXPECT_FALSE(F.IsDocked(F.GroupDlg));
}

// In the window's default state the group dialog floats from the start:
// the group button shows it in its own floating layout, 4 x 4 groups in
// 112 x 147, not in the size it was made in.
TEST_F(ToolButtonsTest, TheGroupButtonShowsTheNeverDockedDialogInItsFloatingSize) {
  TMainForm& F = Started();
  F.setGeometry(300, 200, 1200, 800);
  F.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&F));
  ASSERT_FALSE(F.IsDocked(F.GroupDlg));
  QTest::mouseClick(F.ToolDialog->GroupButton, Qt::LeftButton);
  QCoreApplication::processEvents();
  ASSERT_TRUE(F.GroupDlg->isVisible());
  EXPECT_EQ(F.GroupDlg->size(), QSize(112, 147));
  EXPECT_EQ(F.GroupDialog->GroupGrid->GridOrdering(), go4x4);
  EXPECT_EQ(F.GroupDialog->GroupGrid->geometry(), QRect(2, 24, 100, 100));
  // Hidden and shown again it keeps that size.
  F.GroupDialog->hide();
  QTest::mouseClick(F.ToolDialog->GroupButton, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(F.GroupDlg->size(), QSize(112, 147));
}

}  // namespace

namespace {

TEST_F(ToolButtonsTest, SettingsButtonsOpenTheirPages) {
  TMainForm& F = Started();
  std::vector<int> Pages;
  const auto NextDialog = [&] {
    Ui.AnswerModalAs<TInitSetDlg>(mvk::mrCancel, [&Pages](TInitSetDlg& D) { Pages.push_back(D.ShownPage()); });
  };
  NextDialog();
  F.ToolDialog->CharSetBtn->click();
  NextDialog();
  F.ToolDialog->SerVeyBtn->click();
  F.CounterPMouseMove();
  NextDialog();
  F.GridP->OnSettings();
  EXPECT_EQ(Pages, (std::vector<int>{2, 6, 1}));
  EXPECT_TRUE(F.GridP->isHidden());
}

}  // namespace
