// The main window's side panels: the pen panel and the write layer, the
// offset switch, the line options, the counters, the scale box and the
// property panel's move of an entity into another group.

#include <QComboBox>
#include <QPushButton>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QCheckBox>
#include <QRadioButton>
#include <QImage>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/UtyDlg.h"
#include "mainwindow/dialogs/BtnsDlg.h"
#include "mainwindow/dialogs/CalcDlg.h"
#include "mainwindow/dialogs/GroupDlg.h"
#include "mainwindow/panels/BtnsPanel.h"
#include "mainwindow/panels/CounterPanel.h"
#include "mainwindow/panels/GridPanel.h"
#include "mainwindow/panels/LayerPanel.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

using SidePanelsTest = MainFormTest;

TEST_F(SidePanelsTest, PenStepsReachTheCanvas) {
  TMainForm& F = Started();
  F.PenPanel->SetLType(1);
  for (int Expected : {2, 3, 5, 7, 9, 1}) {
    F.FormKeyDown(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(F.CanvasP->CurLineType, Expected);
  }
  F.PenPanel->SetColorNo(6);
  F.FormKeyDown(Qt::Key_Space, Qt::NoModifier);
  EXPECT_EQ(F.CanvasP->CurColor, 1);
  F.PenPanel->SetBtnsMode(bmDot);
  F.PenPanel->SetColorNo(9);
  EXPECT_EQ(F.CanvasP->CurDotColor, 9);
  EXPECT_EQ(F.CanvasP->CurColor, 1);
}

TEST_F(SidePanelsTest, PenChoiceSwitchesTheWriteLayerByTheGroupsTable) {
  TMainForm& F = Started();
  const int Group = F.GroupDialog->CurrentGroupIndex() & 15;
  auto& Table = F.EnvTables.SwitchTables[static_cast<std::size_t>(Group)];
  Table.fill(99);
  Table[9] = 7;  // pen 2, line type 1
  F.PenPanel->SetLType(1);
  F.LayerPanel->LayerGrid->SetWriteingIndex(0);
  F.PenPanel->SetColorNo(2);  // a program change switches nothing
  EXPECT_EQ(F.LayerPanel->LayerGrid->CurrentCell(), 0);
  F.PenPanel->ColorBtnClick(3);
  F.PenPanel->ColorBtnClick(2);
  EXPECT_EQ(F.LayerPanel->LayerGrid->CurrentCell(), 7);
  F.LayerPanel->LayerGrid->SetWriteingIndex(0);
  F.PenPanel->StyleBtnMouseDown(2);  // entry 10: not set
  EXPECT_EQ(F.LayerPanel->LayerGrid->CurrentCell(), 0);
}

TEST_F(SidePanelsTest, OffsetSwitchCyclesOffOnResident) {
  TMainForm& F = Started();
  EXPECT_EQ(F.OffsetSwitch->text(), QStringLiteral("Off"));
  const QStringList Expected = {"ON", "常駐", "OFF", "ON"};
  for (int i = 0; i < Expected.size(); ++i) {
    F.OffsetSwitch->click();
    EXPECT_EQ(F.OffsetSwitch->text(), Expected[i]);
    EXPECT_EQ(F.OffsetSwitchTag(), (i + 1) % 3);
  }
}

// The line categories' closed line options draw nothing over the drawing:
// at every window size the canvas area's corner shows what it shows
// without them, and the pointer coming to the corner opens them.
TEST_F(SidePanelsTest, TheClosedLineOptionsLeaveTheCanvasCornerToTheDrawing) {
  TMainForm& F = Started();
  F.setGeometry(300, 200, 1000, 700);
  F.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&F));
  for (const int Category : {5, 3}) {
    F.ShowCategoryPanels(Category);
    for (const QSize Size : {QSize(1000, 700), QSize(640, 480), QSize(1300, 900)}) {
      SCOPED_TRACE(std::to_string(Category) + " at " + std::to_string(Size.width()));
      F.resize(Size);
      QCoreApplication::processEvents();
      ASSERT_TRUE(F.LineOptP->isVisible());
      ASSERT_FALSE(F.LineOptP->IsOpen());
      const QRect Corner(F.LineOptP->pos(), QSize(F.LineOptP->width(), F.LineOptP->height()));
      const QImage With = F.CanvasBackP->grab(Corner).toImage();
      F.LineOptP->hide();
      const QImage Without = F.CanvasBackP->grab(Corner).toImage();
      F.LineOptP->show();
      EXPECT_EQ(With, Without);
    }
  }
  QMouseEvent Move(QEvent::MouseMove, QPointF(3, 10), F.LineOptP->mapToGlobal(QPointF(3, 10)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(F.LineOptP, &Move);
  EXPECT_TRUE(F.LineOptP->IsOpen());
  EXPECT_TRUE(F.LineOptP->OptionLabel(3)->isVisible());
  // Another category closes them again; choosing the line category shows
  // them closed.
  F.ShowCategoryPanels(0);
  EXPECT_FALSE(F.LineOptP->isVisible());
  F.ShowCategoryPanels(5);
  EXPECT_FALSE(F.LineOptP->IsOpen());
}

TEST_F(SidePanelsTest, FunctionKeysSetLineOptionsInTheLineCategories) {
  TMainForm& F = Started();
  F.MenuBtns->SelectQuietly(3);
  struct Case {
    std::vector<int> Keys;
    TLineOptions Expected;  // DimValue, Position, EndMark, Mode
  };
  const Case Cases[] = {
      {{1}, {0, 1, 1, 1}},
      {{1, 1}, {0, 1, 1, 2}},
      {{1, 2}, {0, 2, 1, 1}},
      {{1, 4}, {0, 3, 1, 1}},
      {{3}, {0, 3, 1, 1}},
      {{3, 3}, {0, 3, 1, 2}},
      {{3, 8}, {0, 3, 2, 1}},
      {{4, 4}, {1, 3, 1, 2}},
      {{5}, {1, 0, 0, 1}},
      {{9}, {1, 3, 2, 1}},
      {{6, 6, 7}, {0, 0, 0, 0}},
      {{4, 4, 7}, {1, 0, 0, 0}},
      {{4, 10}, {0, 0, 0, 0}},
  };
  for (const Case& C : Cases) {
    F.LineOptions = {};
    for (int Key : C.Keys) EXPECT_TRUE(F.FormKeyDown(Qt::Key_F1 + Key - 1, Qt::NoModifier));
    EXPECT_EQ(F.LineOptions, C.Expected) << C.Keys.size() << " keys from F" << C.Keys[0];
  }
  F.LineOptions = {};
  F.FormKeyDown(Qt::Key_F8, Qt::NoModifier);
  EXPECT_EQ(F.LineOptP->OptionLabel(1)->text(), QStringLiteral("両点"));
  EXPECT_EQ(F.LineOptP->OptionLabel(2)->text(), QStringLiteral("矢印"));
  EXPECT_EQ(F.LineOptP->OptionLabel(3)->text(), QStringLiteral("１回"));
  // Clicks step one option each.
  F.LineOpt0LMouseDown(3);
  F.LineOpt0LMouseDown(0);
  EXPECT_EQ(F.LineOptP->OptionLabel(3)->text(), QStringLiteral("常駐"));
  EXPECT_EQ(F.LineOptP->OptionLabel(0)->text(), QStringLiteral("付加"));
  // Outside the line categories F1..F10 choose the text kind.
  F.MenuBtns->SelectQuietly(0);
  const TLineOptions Before = F.LineOptions;
  F.FormKeyDown(Qt::Key_F4, Qt::NoModifier);
  EXPECT_EQ(F.LineOptions, Before);
  EXPECT_EQ(F.ToolTextKind, 4);
  EXPECT_EQ(F.ToolDialog->CharTypeCombo->currentIndex(), 3);
  F.Command().CmdMode = 23;
  F.Command().PendingText = "ABC";
  F.FormKeyDown(Qt::Key_F2, Qt::NoModifier);
  EXPECT_EQ(F.Command().CurrentTextKind, 2);
  EXPECT_EQ(F.StatusPanelText(1), QStringLiteral("ABC【f･2】"));
}

TEST_F(SidePanelsTest, LineOptionsShowOnlyInTheLineCategories) {
  TMainForm& F = Started();
  F.ShowCategoryPanels(5);
  EXPECT_FALSE(F.LineOptP->isHidden());
  F.ShowCategoryPanels(9);
  EXPECT_TRUE(F.LineOptP->isHidden());
  EXPECT_EQ(F.LineOptP->width(), 6);
}

TEST_F(SidePanelsTest, CountersShowWhatTheCommandsMake) {
  TMainForm& F = Started();
  // The commands count through their host.
  TCommandHost& Host = F.CommandHost();
  Host.UpdateCounters(4, lkLines);
  Host.UpdateCounters(1, lkArcs);
  Host.UpdateCounters(2, lkTexts);
  Host.UpdateCounters(-1, lkLines);
  EXPECT_EQ(F.CounterPanel->Label(3)->text(), QStringLiteral("3"));
  EXPECT_EQ(F.CounterPanel->Label(4)->text(), QStringLiteral("1"));
  EXPECT_EQ(F.CounterPanel->Label(5)->text(), QStringLiteral("2"));
  // Shift shows the attribute pick's lines; its release brings the counters back.
  F.FormKeyDown(Qt::Key_Shift, Qt::NoModifier);
  EXPECT_FALSE(F.CounterPanel->ShowsCounters());
  QString S;
  F.CounterPanel->GetMessageText(1, S);
  EXPECT_EQ(S, QStringLiteral("属性取得データ指示"));
  F.FormKeyUp(Qt::Key_Shift);
  EXPECT_TRUE(F.CounterPanel->ShowsCounters());
}

TEST_F(SidePanelsTest, ScaleBoxDoubleClickForcesTheScaleOnly) {
  TMainForm& F = Started();
  TMvkList& Lines = *F.Current().CurLists[lkLines];
  Lines.InsertInLayer(F.CanvasP->CurGroup, 0, LineInLayer(F.CanvasP->CurGroup, 0));
  const TFPoint Before = Lines.Item(0)->GetPos();
  F.SetModified(false);
  Ui.AnswerModalAs<TUtyDlg>(mvk::mrOk, [](TUtyDlg& Dlg) {
    EXPECT_EQ(Dlg.windowTitle(), QStringLiteral("縮尺の強制変更"));
    Dlg.Edit1->setText(QStringLiteral("250"));
  });
  QMouseEvent DoubleClick(QEvent::MouseButtonDblClick, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(F.ScaleBox->lineEdit(), &DoubleClick);
  EXPECT_EQ(F.Current().GroupScales[F.CanvasP->CurGroup & 15], 25000);
  EXPECT_EQ(Lines.Item(0)->GetPos(), Before);
  EXPECT_TRUE(F.Current().Modified);
  EXPECT_TRUE(F.ScaleTextBackup.isEmpty());
}

TEST_F(SidePanelsTest, ScaleBoxMarksModifiedAndRebuildsTheGrid) {
  TMainForm& F = Started();
  TGridSettings& G = F.Current().Grid;
  G.Display = 2;
  G.PitchX = G.PitchY = 1000;
  F.ScaleBox->setEditText(QStringLiteral("100"));
  ASSERT_TRUE(F.ScaleBoxClick());
  F.SetModified(false);
  const int LinesAt100 = F.CanvasP->GuideGrid.Count();
  F.ScaleBox->setEditText(QStringLiteral("50"));
  ASSERT_TRUE(F.ScaleBoxClick());
  EXPECT_TRUE(F.Current().Modified);
  EXPECT_EQ(F.Current().GroupScales[F.CanvasP->CurGroup & 15], 5000);
  // Half the scale: the same pitch lies twice as far apart on the paper.
  EXPECT_LT(F.CanvasP->GuideGrid.Count(), LinesAt100);
  // The same scale again changes nothing to be saved.
  F.SetModified(false);
  ASSERT_TRUE(F.ScaleBoxClick());
  EXPECT_FALSE(F.Current().Modified);
}

TEST_F(SidePanelsTest, PropertyMoveKeepsBucketOrderAndUndoes) {
  TMainForm& F = Started();
  TMvkList& Lines = *F.Current().CurLists[lkLines];
  Lines.InsertInLayer(0, 0, LineInLayer(0, 0));
  Lines.InsertInLayer(2, 1, LineInLayer(2, 1));
  Lines.InsertInLayer(5, 3, LineInLayer(5, 3));
  F.SetModified(false);
  ASSERT_TRUE(F.MoveEntityToLayer(lkLines, 0, 9, 4));
  std::vector<std::pair<int, int>> Buckets;
  for (int i = 0; i < Lines.Count(); ++i) Buckets.emplace_back(Lines.Item(i)->LayerGroup, Lines.Item(i)->Layer);
  EXPECT_EQ(Buckets, (std::vector<std::pair<int, int>>{{2, 1}, {5, 3}, {9, 4}}));
  EXPECT_TRUE(F.Current().Modified);
  EXPECT_EQ(F.UndoHint(), QStringLiteral("取消【属性変更】"));
  F.UndoBtnClick();
  EXPECT_EQ(Lines.Item(0)->LayerGroup, 0);
  EXPECT_EQ(Lines.Item(0)->Layer, 0);
  EXPECT_FALSE(F.MoveEntityToLayer(lkLines, 7, 1, 1));
  EXPECT_FALSE(F.MoveEntityToLayer(lkLines, 0, 16, 1));
  EXPECT_FALSE(F.MoveEntityToLayer(lkLines, 0, 0, 0));  // already there
}

}  // namespace

namespace {

TEST_F(SidePanelsTest, GridPanelDividesThePitchAndFollowsTheAxisAngle) {
  TMainForm& F = Started();
  TGridSettings& G = F.Current().Grid;
  G.Display = 0;
  G.PitchX = G.PitchY = static_cast<float>(20 * F.CanvasP->DrawScale);  // 20 mm on the paper
  F.CounterPMouseMove();
  ASSERT_FALSE(F.GridP->isHidden());
  EXPECT_TRUE(F.GridP->GridRB[0]->isChecked());
  EXPECT_EQ(F.CanvasP->GuideGrid.Count(), 0);
  F.GridP->GridRB[1]->click();
  const int Whole = F.CanvasP->GuideGrid.Count();
  F.GridP->GridRB[2]->click();
  EXPECT_EQ(G.Display, 2);
  EXPECT_GT(F.CanvasP->GuideGrid.Count(), Whole + Whole / 2);  // twice the lines, give or take the edges
  // Off leaves no grid; the axis switch then rebuilds nothing.
  F.GridP->GridRB[0]->click();
  EXPECT_EQ(F.CanvasP->GuideGrid.Count(), 0);
  F.DrawingValues.CommandValues.AxisAngle = 30;
  F.GridP->JikuKakuCB->click();
  EXPECT_NEAR(F.CanvasP->CrossAngle, 3.14159265358979 / 6, 1e-9);
  EXPECT_EQ(F.CounterPanel->Label(8)->text(), QStringLiteral("軸角 =  30.0000"));
  EXPECT_EQ(F.CanvasP->GuideGrid.Count(), 0);
  F.GridP->JikuKakuCB->click();
  EXPECT_EQ(F.CanvasP->CrossAngle, 0.0);
  EXPECT_TRUE(F.CounterPanel->Label(8)->isHidden());
  // A move over the canvas puts the counters back.
  F.CanvasPMouseMove(0, 10, 10);
  EXPECT_TRUE(F.GridP->isHidden());
}

// The calculator as the number pad of a field: offered only where the
// setting asks for it, taken away with the field, while one the user opened
// stays and only switches to entering the value.
TEST_F(SidePanelsTest, CalculatorIsOfferedForNumberFieldsAsTheSettingSays) {
  TMainForm& F = Started();
  F.SettingsRecord().CalcUses = 0;
  F.ShowCalculatorInput(1, false);
  EXPECT_EQ(F.CalcDlg, nullptr);

  F.SettingsRecord().CalcUses = 3;
  F.ShowCalculatorInput(2, false);
  ASSERT_NE(F.CalcDlg, nullptr);
  EXPECT_TRUE(F.CalcDlg->isVisible());
  EXPECT_TRUE(F.CalcDlg->HideAfterSend);
  EXPECT_EQ(F.CalcDlg->GoBtn->text(), QStringLiteral("<┘"));
  EXPECT_TRUE(F.CalcDlg->GoBtn->isEnabled());
  F.ShowCalculatorInput(0, false);
  EXPECT_FALSE(F.CalcDlg->isVisible());

  F.CalcBtn1MouseDown();  // the user's own calculator
  F.SettingsRecord().CalcUses = 0;
  F.ShowCalculatorInput(1, false);
  EXPECT_EQ(F.CalcDlg->GoBtn->text(), QStringLiteral("<┘"));
  F.ShowCalculatorInput(0, false);
  EXPECT_TRUE(F.CalcDlg->isVisible());
}

}  // namespace
