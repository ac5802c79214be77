// The main window's handlers of the tool-button dialog's switches: the text
// kind box, area memorising and the group button.

#include <QApplication>
#include <QComboBox>
#include <QToolButton>
#include <bit>

#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/dialogs/BtnsDlg.h"
#include "mainwindow/dialogs/GroupDlg.h"
#include "mainwindow/panels/LayerPanel.h"
#include "platform/Cp932.h"

namespace {

constexpr int kMemoPadMode = 26;    // the memo pad's lines being placed
constexpr int kTablePasteMode = 27;  // a table being pasted
constexpr int kTextPlaceMode = 23;   // a text being placed
constexpr QSize kFloatingGroupDialog{112, 165};
constexpr int kNoPrintSet = 255;

}  // namespace

void TMainForm::CharTypeComboEnter() { FocusReturn = true; }

void TMainForm::CharTypeComboChange() {
  TCommandState& S = CommandValue;
  const int Kind = ToolDialog->CharTypeCombo->currentIndex() + 1;
  switch (S.CmdMode) {
    case kMemoPadMode:
      ServicesValue.Operations->MeasureTextBlock(S);
      S.RubberMode = 1;
      NudgeCursor();
      break;
    case kTablePasteMode:
      S.RubberMode = 1;
      ServicesValue.Operations->MeasureTable(S);
      NudgeCursor();
      break;
    case kTextPlaceMode:
      S.CurrentTextKind = Kind;
      S.TextPlacementRecord[1] = -1.0f;
      SetStatusPanel(1, mvk::Cp932ToQString(S.PendingText) + QStringLiteral("【f･%1】").arg(Kind));
      S.TextKindColourFlag = 1;
      NudgeCursor();
      break;
    default:
      break;
  }
}

void TMainForm::AreaMemorizeBtnClick() {
  CanvasP->SetFixView(ToolDialog->AreaMemorizeBtn->isChecked());
  if (!CanvasP->FixView) FitShown = false;
}

void TMainForm::GroupButtonMouseDown(Qt::MouseButton Button) {
  if (Button == Qt::RightButton || Button == Qt::MiddleButton) {
    ApplyPrintSetGroups();
    return;
  }
  if (Button != Qt::LeftButton || !GroupDialog->isHidden()) return;
  if (IsDocked(GroupDlg)) {
    // Over the main window, wherever that is on the screen.
    FloatClient(GroupDlg, FloatingWindowPlace(), kFloatingGroupDialog);
    GroupDlg->setMaximumWidth(kFloatingGroupDialog.width());
  } else {
    // Floating from the start (the window's default), the dialog was made
    // in the docked layout and size: it takes its own floating one.
    GroupDialog->ApplyDockLayout(false);
  }
  GroupDialog->show();
  GroupDialog->raise();
  const int Group = GroupDialog->CurrentGroupIndex() & 15;
  CanvasP->CurGroup = static_cast<uint8_t>(Group);
  const Extended Scale = CurrentValue.GroupScales[static_cast<std::size_t>(Group)] / 100.0L;
  CanvasP->DrawScale = Scale > 0 ? Scale : 1.0L;
  CurrentValue.InvScale = 1.0L / CanvasP->DrawScale;
  if (QWidget* Focused = QApplication::focusWidget()) Focused->clearFocus();
}

// The canvas's top-left corner, right of the tool-button dialog when that
// floats there: over the drawing, clear of the counters and the command pad.
QPoint TMainForm::FloatingWindowPlace() const {
  QPoint At = CanvasP->mapToGlobal(QPoint(0, 0));
  if (!IsDocked(BtnsDlg) && BtnsDlg->isVisible()) {
    const QRect Tools = BtnsDlg->frameGeometry();
    if (Tools.contains(At)) At.setX(Tools.right() + 1);
  }
  return At;
}

// The groups of a print set chosen in the group print dialog become the
// shown and pickable groups; the lowest of them is written to.
void TMainForm::ApplyPrintSetGroups() {
  const int Set = ServicesValue.Printing->GroupPrintDialog(false);
  if (Set < 0 || Set == kNoPrintSet || Set >= 16) return;
  const auto Mask = static_cast<T16Flags>(DrawingValues.PrintSetMasks[static_cast<std::size_t>(Set)]);
  TMvkGrid* Groups = GroupDialog->GroupGrid;
  if (Mask != 0) Groups->SetWriteingIndex(std::countr_zero(Mask));
  Groups->SetFlagSet(1, Mask);
  Groups->SetFlagSet(2, Mask);
  const int Group = GroupDialog->CurrentGroupIndex() & 15;
  CanvasP->CurGroup = static_cast<uint8_t>(Group);
  LayerPanel->LayerGrid->SetWriteingIndex(CurrentValue.GroupWriteLayers[static_cast<std::size_t>(Group)] & 15);
  CurrentValue.InvScale = 1.0L / CanvasP->DrawScale;
  // The paint reads the window's group states, not the grid.
  GroupDialog->StoreGroupStates();
  CanvasP->Invalidate();
}
