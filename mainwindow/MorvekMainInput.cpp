// The canvas's mouse events turned into command events: a released button
// becomes MenuLevel * 10 + button + 1 for the dispatcher; right drags show
// the category's gesture cursors; left drags open the popup menus or mark
// the range hints of the move and copy commands; Shift and Ctrl clicks take
// attributes and show properties.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <cmath>

#include "core/MvkList.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/MvkPictureMouse.h"
#include "mainwindow/panels/GridPanel.h"

namespace {

// Widget pixels; the canvas counts in its own (TMvkCanvasBase::ScaledPixels).
constexpr int kSideGesture = 40;  // pixels sideways before a right drag is a gesture
constexpr int kUpDownGesture = 35;
constexpr int kDragMenu = 35;     // pixels of a left drag before a popup menu
constexpr int kRangeMode = 36;
constexpr int kRangeBand = 35;
constexpr int kLineCategory = 5;

enum TDragTag { dtNone = 0, dtEnvelope = 1, dtAddRange = 2, dtExcludeRange = 3, dtConfirmRange = 4 };

int ButtonNumber(TMouseButton Button) { return Button == mbLeft ? 0 : Button == mbRight ? 1 : 2; }

}  // namespace

bool TMainForm::IsFormActive() const {
  // Another form of the program (a modal dialog, a popup) is in front.
  return QApplication::activeModalWidget() == nullptr && QApplication::activePopupWidget() == nullptr;
}

void TMainForm::CanvasPMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCommandState& S = CommandValue;
  S.MouseDownFlag = true;
  if (!IsFormActive()) return;
  if (PictureMouseDown(*this, Button, Shift, X, Y)) {
    S.MousePixel = S.MouseDownPixel = QPoint(X, Y);
    return;
  }
  // Picture and object grips go away when the drawing is clicked.
  const int GripList = S.CmdMode == 44 && Button != mbRight ? lkImages : S.CmdMode == 45 ? lkObjects : -1;
  if (GripList >= 0 && CanvasP->DocLists[static_cast<std::size_t>(GripList)] != nullptr) {
    TMvkList& List = *CanvasP->DocLists[static_cast<std::size_t>(GripList)];
    for (int i = 0; i < List.Count(); ++i) {
      if (List.Item(i)->State == 1) List.Item(i)->ShowGrips(false);
    }
  }
  S.MousePixel = S.MouseDownPixel = QPoint(X, Y);
  if (S.SnapMarkShown) {
    S.SnapMarkShown = false;
    DrawPointMarker(S.SnapMarkPixel);
  }
  if (QWidget* Focus = QApplication::focusWidget(); Focus != nullptr && Focus->window() == this) {
    Focus->clearFocus();
  }
}

// A right drag: the category's gesture cursor for the direction, and the
// right-drag strip for a rightward drag. True when a gesture shows.
bool TMainForm::RightGesture(int X, int Y) {
  const QPoint D = CommandValue.MouseDownPixel;
  const auto& Codes = CommandValue.GestureCodes;
  const int Side = CanvasP->ScaledPixels(kSideGesture);
  const int UpDown = CanvasP->ScaledPixels(kUpDownGesture);
  int Code = -1;
  if (X - D.x() > Side) {
    Code = Codes[2];
  } else if (D.x() - X > Side) {
    Code = Codes[0];
  } else if (D.y() - Y > UpDown) {
    Code = Codes[1];
  } else if (Y - D.y() > UpDown) {
    Code = Codes[3];
  }
  CanvasP->SetCursorOrDefault(Code > 0 ? Code : crDefault);
  ShowStrip(X - D.x() > Side);
  return Code > 0;
}

void TMainForm::CanvasPMouseMove(TShiftState Shift, int X, int Y) {
  TCommandState& S = CommandValue;
  ReturnFocus();
  // A scale typed without Enter is given up when the mouse comes back.
  if (!ScaleTextBackup.isEmpty()) {
    ScaleBox->setEditText(ScaleTextBackup);
    ScaleTextBackup.clear();
  }
  // The grid panel over the counters goes when the mouse leaves for the canvas.
  if (GridP != nullptr) GridP->hide();
  if ((Shift & ssLeft) == 0) {
    if (Shift & ssRight) {
      RightGesture(X, Y);
      if (MDMenuP->isVisible()) StripMouseMove(CanvasP->GlobalPointOf(QPoint(X, Y)));
    } else {
      CanvasP->SetCursorOrDefault(crDefault);
    }
    S.MousePixel = QPoint(X, Y);
    if (CanvasP->ControlCursor < 10) {
      ServicesValue.Operations->DrawRubberBand(S, CanvasP->ScreenToWorld(S.MousePixel), 15);
      // Command mode 2: the print range frame follows the pointer.
      if (S.CmdMode == 2) ServicesValue.Printing->DrawPrintFrame(CanvasP->ScreenToWorld(S.MousePixel), 2);
      // Whatever the band drew (a symbol's preview, a text) goes to the
      // window with the move that drew it.
      CanvasP->ScreenChanged();
    }
    return;
  }
  if (PictureMouseMove(*this, X, Y)) return;
  if (!S.MouseDownFlag) return;
  const int DX = X - S.MousePixel.x();
  const int DY = Y - S.MousePixel.y();
  if (S.CmdMode == kRangeMode) {
    RangeDrag(DX, DY);
  } else if (MenuP->IsMessagePanelVisible()) {
    if (DX < CanvasP->ScaledPixels(kDragMenu)) {
      MenuP->Tag = dtNone;
      MenuP->ShowMessagePanel(false, QString());
    }
  } else {
    LeftDrag(DX, DY);
  }
}

// The range gestures of the move and copy commands: right adds a range, up
// confirms, down excludes.
void TMainForm::RangeDrag(int DX, int DY) {
  const int Band = CanvasP->ScaledPixels(kRangeBand);
  if (std::abs(DX) <= Band && std::abs(DY) <= Band) {
    MenuP->Tag = dtNone;
    MenuP->ShowMessagePanel(false, QString());
    return;
  }
  const double Ratio = DY == 0 ? 2.0 : std::abs(static_cast<double>(DX) / DY);
  if (Ratio > 1) {
    if (DX > 0) {
      MenuP->Tag = dtAddRange;
      MenuP->ShowMessagePanel(true, QStringLiteral("追加範囲"));
    } else {
      MenuP->Tag = dtNone;
      MenuP->ShowMessagePanel(false, QString());
    }
  } else if (DY < 0) {
    if (CommandValue.RangeConfirmed) return;
    MenuP->Tag = dtConfirmRange;
    MenuP->ShowMessagePanel(true, QStringLiteral("範囲確定"));
  } else {
    MenuP->Tag = dtExcludeRange;
    MenuP->ShowMessagePanel(true, QStringLiteral("除外範囲"));
  }
}

// A left drag away from the press opens a popup menu by its direction.
void TMainForm::LeftDrag(int DX, int DY) {
  const QPoint Press = CanvasP->GlobalPointOf(CommandValue.MousePixel);
  const bool Menus = Settings.LBtnMenuUses;
  const int Menu = CanvasP->ScaledPixels(kDragMenu);
  if (DX > Menu && DY < CanvasP->ScaledPixels(20)) {
    if (Menus) RunPopup(*PopMenuR, Press + QPoint(30, -50));
  } else if (DX > Menu) {
    const int Selection = MenuBtns->Selection();
    if (CommandValue.CmdMode == 0 && Selection >= 3 && Selection % 2 == 1) {
      MenuP->Tag = dtEnvelope;
      MenuP->ShowMessagePanel(true, QStringLiteral("包絡"));
    }
  } else if (-DX > Menu) {
    if (Menus && CommandValue.InterruptMode == -1) RunPopup(*PopMenuL, Press + QPoint(-30, -50));
  } else if (DY > Menu) {
    if (Menus) RunPopup(*PopMenuD, Press + QPoint(0, 30));
  } else {
    UpdateStepMenu();
    if (Menus && -DY > Menu) RunPopup(*PopMenuU, Press + QPoint(0, -100));
  }
}

void TMainForm::CanvasPMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCommandState& S = CommandValue;
  QLabel* StripLabel = MDMenuP->isVisible() ? StripLabelAt(CanvasP->GlobalPointOf(QPoint(X, Y))) : nullptr;
  ShowStrip(false);
  if (PictureMouseUp(*this, X, Y)) return;
  if (!S.MouseDownFlag) return;
  S.MouseDownFlag = false;
  const int B = ButtonNumber(Button);
  if (StripLabel != nullptr && Button == mbRight) {
    CanvasP->SetCursorOrDefault(crDefault);
    StripMouseUp(StripLabel);
    return;
  }
  if (CanvasP->ControlCursor > 9) {
    // A gesture: the read handler tells it apart by the cursor it finds.
    MenuPItemClick(MenuP, MenuP->MenuLevel * 10 + B + 1, 0, 0, 0, std::string());
    CanvasP->SetCursorOrDefault(crDefault);
    NudgeCursor();
    return;
  }
  if (S.CmdMode == 16 || !IsFormActive()) return;
  TCommandContext Context = CommandContext();
  if (Shift & ssShift) {
    ServicesValue.Commands->PickAttributes(Context, B);
  } else if (Shift & ssCtrl) {
    ShowEntityProperties(B == 0);
  } else {
    ReleaseByTag(B);
  }
  if (S.CmdMode == 22 || S.CmdMode == 24) MenuP->FocusInput();
}

void TMainForm::ReleaseByTag(int Button) {
  switch (MenuP->Tag) {
    case dtEnvelope:
      StartEnvelopeRange();
      break;
    case dtAddRange:
    case dtExcludeRange:
      StartRange(MenuP->Tag);
      break;
    case dtConfirmRange:
      CommandValue.RangeConfirmed = true;
      MenuP->Tag = dtNone;
      MenuP->ShowMessagePanel(false, QString());
      MenuPItemClick(MenuP, MenuP->MenuLevel * 10 + 3, 0, 0, 0, std::string());
      break;
    default:
      if (Button == 2 && !Settings.MMBtnUses) return;
      MenuPItemClick(MenuP, MenuP->MenuLevel * 10 + Button + 1, 0, 0, 0, std::string());
      break;
  }
}

// The envelope transform's range, started as an interrupt of the transform
// category from an idle command.
void TMainForm::StartEnvelopeRange() {
  TCommandState& S = CommandValue;
  MenuP->Tag = dtNone;
  StartInterrupt(*MenuP, S, 2);
  S.CurrentAngle = 0;
  S.RubberMode = 1;
  S.CmdMode = 35;
  S.RangeStart = CanvasP->ScreenToWorld(S.MouseDownPixel);
  S.CmdStep = 1;
  MenuP->SetMenu({QString(), QString()}, true, QStringLiteral("◆包絡変形範囲　終点ﾏｳｽ指示◆"), {0, 0, 0}, 21);
  MenuP->ShowMessagePanel(false, QString());
}

void TMainForm::StartRange(int Tag) {
  TCommandState& S = CommandValue;
  S.RangeConfirmed = false;
  MenuP->Tag = dtNone;
  S.CmdMode = 35;
  S.RangeKind = Tag == dtAddRange ? rkAdd : rkExclude;
  S.RangeStart = CanvasP->ScreenToWorld(S.MouseDownPixel);
  // No frame of this range is on the screen yet: the next move only draws
  // one, never takes one off where an earlier band once stood.
  S.CurrentPoint = S.RangeStart;
  S.RubberMode = 1;
  // The range step's level: one digit back from the step that asked for
  // it (two from a level ending in 3), halves to even.
  const int Level = MenuP->MenuLevel;
  const double Back = Level % 10 == 3 ? Level / 100.0 : Level / 10.0;
  const int RangeLevel = static_cast<int>(std::nearbyint(Back));
  MenuP->SetMenu({QString(), QString()}, true, S.RangePrompt, {0, 0, 0}, RangeLevel);
  MenuP->ShowMessagePanel(false, QString());
}

void TMainForm::BindCommandInput() {
  CanvasP->OnMouseDown = [this](TMouseButton B, TShiftState S, int X, int Y) { CanvasPMouseDown(B, S, X, Y); };
  CanvasP->OnMouseMove = [this](TShiftState S, int X, int Y) { CanvasPMouseMove(S, X, Y); };
  CanvasP->OnMouseUp = [this](TMouseButton B, TShiftState S, int X, int Y) { CanvasPMouseUp(B, S, X, Y); };
  MenuP->OnItemClick = [this](TMenuPanel* Sender, int32_t Index, int32_t Count, Extended V1, Extended V2,
                              const std::string& Text) { MenuPItemClick(Sender, Index, Count, V1, V2, Text); };
  MenuP->OnEditEnter = [this](TMenuPanel*) { MenuPEditEnter(); };
  MenuP->OnComboEdit = [this](TMenuPanel*, const std::string& Text) { MenuPComboEdit(Text); };
  MenuP->OnMsgPClick = [this](TMenuPanel*) { MenuPMsgPClick(); };
  MenuP->OnHelpClick = [this](TMenuPanel*) { MenuPHelpClick(); };
  MenuBtns->OnBtnClick = [this] { MenuBtnsBtnClick(); };
  MenuBtns->OnPadMouseDown = [this](Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int, int) {
    MenuBtnsMouseDown(Button, Shift);
  };
}
