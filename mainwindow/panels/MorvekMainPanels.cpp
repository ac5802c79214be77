// The main window's side of the panels around the canvas: the pen panel of
// the tool-button dialog, the counter panel, the calculator, the line
// options of the line categories, the guide grid and the panels each
// command category shows.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <algorithm>
#include <utility>

#include "core/MvkList.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/dialogs/BtnsDlg.h"
#include "mainwindow/dialogs/CalcDlg.h"
#include "mainwindow/dialogs/GroupDlg.h"
#include "mainwindow/dialogs/SettingsRunner.h"
#include "mainwindow/panels/BtnsPanel.h"
#include "mainwindow/panels/CounterPanel.h"
#include "mainwindow/panels/GridPanel.h"
#include "mainwindow/panels/LayerPanel.h"
#include "mainwindow/panels/PanelColors.h"

namespace {

constexpr uint8_t kNoSwitch = 99;  // a switching-table entry that names no layer
constexpr int kArrowCursor = -2;
constexpr int kAxisAngleCategory = 30;
constexpr int kParallelCategory = 9;
constexpr int kDimensionCategory = 27;
constexpr int kMeasureCategory = 29;

}  // namespace

void TMainForm::CreateSidePanels() {
  PenPanel = new TBtnsPanel(ToolDialog->PenBtnsP);
  PenPanel->OnColorBtnClick = [this](QObject* Sender, TEventMaker Maker) { PenColorBtnClick(Sender, Maker); };
  PenPanel->OnStyleBtnClick = [this](QObject* Sender, TEventMaker Maker) { PenStyleBtnClick(Sender, Maker); };
  PenPanel->OnBeforeChangeLStyle = [this](QObject*) { PenBeforeChangeLStyle(); };
  GridP = new TGridPanel(CounterPanel);
  GridP->setGeometry(CounterPanel->rect());
  GridP->OnDivision = [this](int Division) { GridRB0Click(Division); };
  GridP->OnAxisSwitch = [this](bool Checked) { JikuKakuCBClick(Checked); };
  GridP->OnAxisAngleInput = [this] { JikukakuSTClick(); };
  GridP->OnSettings = [this] {
    GridP->hide();
    EnvironmentSettings(1);
  };
  CounterPanel->OnMouseMove = [this] { CounterPMouseMove(); };
  LineOptP = new TLineOptPanel(CanvasBackP);
  LineOptP->OnLabelMouseDown = [this](int Tag) { LineOpt0LMouseDown(Tag); };
  OnCalculatorInput = [this](int Mode, bool Flag) { ShowCalculatorAsInput(Mode, Flag); };
  connect(CalcBtn1, &QToolButton::pressed, this, [this] { CalcBtn1MouseDown(); });
  connect(OffsetSwitch, &QToolButton::clicked, this, [this] { OffsetSwitchClick(); });
}

// ---- the pen ----

void TMainForm::PenColorBtnClick(QObject*, TEventMaker Maker) {
  const int Color = PenPanel->ColorNo();
  if (PenPanel->BtnsMode() == bmLine) {
    CanvasP->CurColor = static_cast<uint8_t>(Color);
  } else {
    CanvasP->CurDotColor = static_cast<uint8_t>(Color);
  }
  if (!Settings.CrossCursor) {
    ShowPenCursor();
    NudgeCursor();
  }
  if (Maker == emClick) SwitchLayerByPen();
}

void TMainForm::ShowPenCursor() {
  if (Settings.CrossCursor) {
    CanvasP->SetToolCursor(CrosshairCursorMode);
    return;
  }
  const int Color = PenPanel->ColorNo();
  CanvasP->SetToolCursor(Color == TBtnsPanel::kTempPointColor ? kArrowCursor : Color);
}

// A band drawn in XOR takes the line type it finds: it comes off in the
// one it was drawn in, whether it is on the screen or was taken off before
// (a shift+click's pick), and goes on again in the new one only if it was
// on. A click on a line-type button lifts it at the press.
bool TMainForm::LiftBandForStyle() {
  if (StyleBandWasOn) return true;
  const bool On = CommandValue.RubberMode != 1;
  if (ServicesValue.Operations->LiftBand(CommandValue) != TOperationService::TBandLift::Lifted) return false;
  StyleBandWasOn = On;
  return true;
}

void TMainForm::PenBeforeChangeLStyle() {
  if (LiftBandForStyle()) return;
  CommandValue.RubberMode = 1;
  ServicesValue.Operations->DrawRubberBand(CommandValue, CommandValue.CurrentPoint, 15);
}

void TMainForm::PenStyleBtnClick(QObject*, TEventMaker Maker) {
  if (LiftBandForStyle()) {
    CanvasP->SetCurLineType(PenPanel->LType());
    if (*std::exchange(StyleBandWasOn, std::nullopt)) {
      CommandValue.RubberMode = 1;
      ServicesValue.Operations->DrawRubberBand(CommandValue, CommandValue.CurrentPoint, 15);
    }
  } else {
    ServicesValue.Operations->DrawRubberBand(CommandValue, CommandValue.CurrentPoint, 15);
    CanvasP->SetCurLineType(PenPanel->LType());
    CommandValue.RubberMode = 1;
    ServicesValue.Operations->DrawRubberBand(CommandValue, CommandValue.CurrentPoint, 15);
  }
  if (Maker == emClick) SwitchLayerByPen();
}

void TMainForm::SwitchLayerByPen() {
  const int Color = PenPanel->ColorNo();
  if (Color < 1 || Color > 6) return;  // the temporary point switches nothing
  const int Group = GroupDialog->CurrentGroupIndex() & 15;
  const uint8_t Layer =
      EnvTables.SwitchTables[static_cast<std::size_t>(Group)][static_cast<std::size_t>((Color - 1) * 9 + PenPanel->LType() - 1)];
  if (Layer == kNoSwitch || Layer > 15) return;
  LayerPanel->LayerGrid->SetWriteingIndex(Layer);
  GroupDialog->StoreLayerStates();
  CanvasP->Invalidate();
}

void TMainForm::StepPenColor() { PenPanel->StepColor(true); }

void TMainForm::StepLineType() { PenPanel->StepLType(); }

// ---- the counter panel ----

void TMainForm::ShowCounters() {
  CounterPanel->ResetCounts();
  CounterPanel->AddCounts(KindCounts, 1);
}

void TMainForm::ShowCounterMessages() {
  for (int Line = 0; Line < 3; ++Line) CounterPanel->SetDisplayMode(CounterMessages[static_cast<std::size_t>(Line)], Line + 1);
}

void TMainForm::ClearCommandMessages() {
  KeptCounterMessages = {};
  if (CounterTag == 1) {
    // The key's own prompt stays while the key is held.
    CounterMessages[2].clear();
  } else {
    CounterMessages = {};
  }
  ShowCounterMessages();
}

// ---- the calculator ----

TCalcDlg& TMainForm::Calculator() {
  if (CalcDlg == nullptr) {
    CalcDlg = new TCalcDlg(MenuP, this);
    CalcDlg->SelectedCategory = [this] { return MenuBtns->Selection(); };
    CalcDlg->SendItem = [this](int32_t Index, int32_t Count, Extended V1, Extended V2) {
      MenuPItemClick(MenuP, Index, Count, V1, V2, std::string());
    };
    CalcDlg->OnClose = [this] { CalcDlgClose(); };
  }
  return *CalcDlg;
}

void TMainForm::CalcBtn1MouseDown() {
  TCalcDlg& Calc = Calculator();
  Calc.HideAfterSend = false;
  Calc.UpdateGoButton();
  Calc.show();
}

void TMainForm::CalcDlgClose() { CalcDlg = nullptr; }

void TMainForm::ShowCalculatorAsInput(int Mode, bool Flag) {
  const bool Shown = CalcDlg != nullptr && CalcDlg->isVisible();
  if (Mode == 0) {
    // Only a calculator opened for the number field goes with it.
    if (Shown && CalcDlg->HideAfterSend) CalcDlg->hide();
    return;
  }
  // One the user opened is switched over in place; otherwise the setting
  // decides whether number fields bring the calculator at all.
  const bool OpenedByUser = Shown && !CalcDlg->HideAfterSend;
  if (!OpenedByUser && Settings.CalcUses == 0) return;
  TCalcDlg& Calc = Calculator();
  Calc.ResetDigitButtons();
  if (!OpenedByUser) Calc.setProperty("Tag", std::clamp(Settings.CalcUses - 1, 0, 2));
  Calc.SetCalcMode(Mode == 2, Flag);
  Calc.ShowEnterButton();
  if (OpenedByUser) return;
  Calc.HideAfterSend = true;
  Calc.move(mapToGlobal(QPoint(0, 40)));
  Calc.show();
  activateWindow();
}

// ---- line options ----

void TMainForm::ShowLineOptions() { LineOptP->ShowOptions(LineOptions); }

void TMainForm::LineOptionKey(int FunctionKey) {
  ApplyLineOptionKey(LineOptions, FunctionKey);
  ShowLineOptions();
}

void TMainForm::LineOpt0LMouseDown(int Tag) {
  StepLineOption(LineOptions, Tag);
  ShowLineOptions();
}

// ---- the guide grid and the scale ----

void TMainForm::RebuildGuideGrid() {
  const TGridSettings& G = CurrentValue.Grid;
  if (G.Display != 0) {
    const float D = G.Display;
    CanvasP->BuildGuideGrid(TFPoint{G.OriginX, G.OriginY}, G.LineType, 0, G.Color, G.PitchY / D, G.PitchX / D);
  } else {
    CanvasP->BuildGuideGrid(TFPoint{0, 0}, G.LineType, 1, G.Color, G.PitchY, G.PitchX);
  }
  CanvasP->Invalidate();
}

void TMainForm::CounterPMouseMove() {
  if (!GridP->isHidden()) return;
  GridP->setGeometry(CounterPanel->rect());
  GridP->CheckDivision(CurrentValue.Grid.Display);
  GridP->JikuKakuCB->setChecked(DrawingValues.AxisAngleOn);
  GridP->JikukakuST->setText(QString::asprintf("%9.4f", static_cast<double>(DrawingValues.CommandValues.AxisAngle)));
  GridP->JikukakuST->setEnabled(true);
  GridP->show();
  GridP->raise();
}

void TMainForm::GridRB0Click(int Division) {
  CurrentValue.Grid.Display = static_cast<uint8_t>(std::clamp(Division, 0, 3));
  RebuildGuideGrid();
}

void TMainForm::JikukakuSTClick() {
  TCommandState& S = CommandValue;
  // One saved slot: another interrupt or the angle input would lose theirs.
  if (S.InterruptMode != -1 || S.AngleInputState != 5) return;
  MenuP->SaveMenuState();
  S.InterruptMode = kAxisAngleCategory;
  S.SavedCmdMode = S.CmdMode;
  S.SavedCmdStep = S.CmdStep;
  S.SavedStartPoint = S.StartPoint;
  GridP->JikukakuST->setEnabled(false);
  MenuPItemClick(MenuP, 1, 0, 0, 0, std::string());
}

void TMainForm::JikuKakuCBClick(bool Checked) {
  DrawingValues.AxisAngleOn = Checked;
  const Extended Degrees = DrawingValues.CommandValues.AxisAngle;
  if (Checked) {
    CanvasP->SetCrosshairAngle(static_cast<double>(Degrees * PiExt / 180.0L));
    CounterPanel->SetDisplayMode(QStringLiteral("軸角 =") + QString::asprintf("%9.4f", static_cast<double>(Degrees)), 3);
  } else {
    CanvasP->SetCrosshairAngle(0);
    CounterPanel->SetDisplayMode(QString(), 3);
  }
  // The grid turns with the crosshair.
  if (CurrentValue.Grid.Display != 0) RebuildGuideGrid();
  CanvasP->Invalidate();
}

void TMainForm::ShowPaintStyle() {
  const TColor Color = CanvasP->CurPaintColor;
  const bool Dark = CanvasP->CurBrushStyle == 0 && (Color & 0xFFFFFF) <= 0x808080;
  ToolDialog->BrushPanel->setStyleSheet(QStringLiteral("QFrame#BrushPanel { background-color: %1; }").arg(BgrName(Color)));
  ToolDialog->PaintSwitch->setStyleSheet(Dark ? QStringLiteral("color: #ffffff;") : QStringLiteral("color: #000000;"));
}

void TMainForm::EnvironmentSettings(int Page) { RunSettingsDialog(*this, Page); }

void TMainForm::ShowPenState() {
  PenPanel->SetButtonColors(1, CanvasP->Colors.data(), static_cast<int>(CanvasP->Colors.size()));
  PenPanel->ShowPen(PenPanel->BtnsMode() == bmLine ? CanvasP->CurColor : CanvasP->CurDotColor, CanvasP->CurLineType);
}

void TMainForm::ScaleBoxDblClick() {
  RunUtilityDialog(5);
  ScaleTextBackup.clear();
}

// ---- entities moved by the property panel ----

bool TMainForm::MoveEntityToLayer(int ListKind, int Index, int Group, int Layer) {
  if (ListKind < 0 || ListKind >= static_cast<int>(CurrentValue.CurLists.size())) return false;
  TMvkList* List = CurrentValue.CurLists[static_cast<std::size_t>(ListKind)];
  if (List == nullptr || Index < 0 || Index >= List->Count()) return false;
  if (Group < 0 || Group > 15 || Layer < 0 || Layer > 15) return false;
  TMvkData* Entity = List->Item(Index);
  if (Entity->LayerGroup == Group && Entity->Layer == Layer) return false;
  // Logged before the move, so that undo puts it back into its old bucket.
  CanvasP->LogChange(Entity, ckModified, static_cast<uint8_t>(ListKind));
  List->MoveToLayer(Index, Group, Layer);
  CommitUndo(QStringLiteral("属性変更"));
  GroupDialog->RefreshGroupMarks();
  GroupDialog->RefreshLayerGrid();
  CanvasP->Invalidate();
  return true;
}

// ---- the panels of a command category ----

void TMainForm::ShowCategoryPanels(int Category) {
  if (Category == 3 || Category == 5) {
    ShowLineOptions();
    LineOptP->show();
    LineOptP->raise();
  } else {
    LineOptP->Collapse();
    LineOptP->hide();
  }
  // Every switch closes the strip; the parallel lines open it again, fresh,
  // as their distance presets. The hatch strip is the hatch step's own.
  ShowHatchPanel(false, 0);
  if (Category == kParallelCategory) ShowHatchPanel(true, 0);
  ShowDimensionPanel(Category == kDimensionCategory);
  ShowInfoPanel(Category == kMeasureCategory);
}
