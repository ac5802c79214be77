// The form's key preview and the wheel. Every key pressed anywhere in the
// window goes to the command input first, unless a text field has the
// focus: Esc and the digits press the menu panel's items, letters choose a
// command category by its shortcut, PageUp and PageDown zoom, the arrows
// scroll, Space steps the pen, F1 to F10 choose a text kind (line options in
// the line categories).

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QWheelEvent>

#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/dialogs/BtnsDlg.h"

namespace {
constexpr int kWheelStep = 20;  // the scroll bars' small change
}  // namespace

bool TMainForm::IsTextInput(const QWidget* Widget) const {
  if (Widget == nullptr) return false;
  if (qobject_cast<const QLineEdit*>(Widget) || qobject_cast<const QTextEdit*>(Widget) ||
      qobject_cast<const QPlainTextEdit*>(Widget) || qobject_cast<const QAbstractSpinBox*>(Widget)) {
    return true;
  }
  const auto* Combo = qobject_cast<const QComboBox*>(Widget);
  return Combo != nullptr && Combo->isEditable();
}

// Keys and wheel turns anywhere in this window, before the widget that
// would get them.
bool TMainForm::PreviewKey(QObject* Watched, QEvent* Event) {
  const QEvent::Type Type = Event->type();
  if (Type != QEvent::KeyPress && Type != QEvent::KeyRelease && Type != QEvent::Wheel) return false;
  auto* Widget = qobject_cast<QWidget*>(Watched);
  if (Widget == nullptr || Widget->window() != this || !IsFormActive()) return false;
  if (Type == QEvent::Wheel) {
    auto* Wheel = static_cast<QWheelEvent*>(Event);
    if (Widget != CanvasP && Widget != HSBar && Widget != VSBar && Widget != CanvasBackP) return false;
    FormMouseWheel(Wheel->angleDelta().y(), Wheel->globalPosition().toPoint());
    return true;
  }
  // A key event is offered to the widget and then to its parents; the form
  // sees it once, at the widget it was sent to.
  if (Widget != QApplication::focusWidget() && QApplication::focusWidget() != nullptr) return false;
  auto* Key = static_cast<QKeyEvent*>(Event);
  if (Type == QEvent::KeyRelease) {
    if (!Key->isAutoRepeat()) FormKeyUp(Key->key());
    return false;
  }
  // With no control focused (a canvas press takes the focus away) the keys
  // are the form's own; key preview only decides whether the form sees them
  // before a focused control does.
  QWidget* Focus = QApplication::focusWidget();
  const bool FormsOwn = Focus == nullptr || Focus == this;
  if (!FormsOwn && (!CommandValue.KeyPreview || IsTextInput(Focus))) return false;
  if (FormKeyDown(Key->key(), Key->modifiers())) return true;
  if (Key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  if (Key->key() == Qt::Key_Escape) return FormKeyPress(QStringLiteral("\x1b"));
  return FormKeyPress(Key->text());
}

bool TMainForm::FormKeyDown(int Key, Qt::KeyboardModifiers Shift) {
  switch (Key) {
    case Qt::Key_Shift:
    case Qt::Key_Control: {
      if (CounterTag == 1 || CommandValue.CmdMode == 44 || CommandValue.CmdMode == 45) return false;
      CounterTag = 1;
      KeptCounterMessages = CounterMessages;
      CounterMessages[0] = Key == Qt::Key_Shift ? QStringLiteral("属性取得データ指示") : QStringLiteral("データプロパティ");
      CounterMessages[1] = QStringLiteral(" 線類(L)/文字(R)");
      ShowCounterMessages();
      return false;
    }
    case Qt::Key_Alt:
      return true;
    case Qt::Key_Space:
      if (Shift & Qt::ControlModifier) {
        StepLineType();
      } else {
        StepPenColor();
      }
      return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      ZoomBtnMouseDown(Key == Qt::Key_PageUp ? 1 : 0);
      return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
      ScrollBarStep(HSBar, Key == Qt::Key_Left ? -1 : 1);
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
      ScrollBarStep(VSBar, Key == Qt::Key_Up ? -1 : 1);
      return true;
    default:
      break;
  }
  if (Key >= Qt::Key_F1 && Key <= Qt::Key_F10) {
    const int Number = Key - Qt::Key_F1 + 1;
    const int Category = MenuBtns->Selection();
    if (Category == 3 || Category == 5) {
      LineOption = Number;
      LineOptionKey(Number);
    } else {
      SelectTextKind(Number);
      NudgeCursor();
    }
    return true;
  }
  return false;
}

bool TMainForm::FormKeyPress(const QString& Text) {
  if (Text.size() != 1) return false;
  const QChar C = Text.at(0);
  if (C == QChar(0x1b)) {
    if (CommandValue.CmdMode == 32) {
      TCommandContext Context = CommandContext();
      ServicesValue.Operations->AngleInput(Context, -MenuP->MenuLevel);
    } else if (MenuP->PopupMode() != TPopupMode::pmNon) {
      MenuPMsgPClick();
    } else {
      MenuP->ClickItem(-1);
    }
    return true;
  }
  if (C >= QLatin1Char('0') && C <= QLatin1Char('9')) {
    MenuP->ClickItem(C.digitValue());
    return true;
  }
  // The category restarts also when it was already chosen; it is switched
  // once, not once for the selection and again for the key.
  const int Category = MenuBtns->HotKeyIndex(Text);
  if (Category < 0) return false;
  MenuBtns->SelectQuietly(Category);
  MenuBtnsBtnClick();
  return true;
}

void TMainForm::FormKeyUp(int Key) {
  if ((Key != Qt::Key_Shift && Key != Qt::Key_Control) || CounterTag != 1) return;
  CounterMessages = KeptCounterMessages;
  CounterTag = 0;
  ShowCounterMessages();
}

void TMainForm::ScrollBarStep(QScrollBar* Bar, int Steps) {
  CanvasPBeforeZoom();
  FitShown = false;
  Bar->setValue(Bar->value() + Steps * Bar->pageStep());
  CanvasP->SetViewOrigin(HSBar->value(), VSBar->value(), 1);
}

void TMainForm::SelectTextKind(int Kind) {
  ToolTextKind = Kind;
  CommandValue.CurrentTextKind = Kind;
  if (ToolDialog == nullptr) return;
  ToolDialog->SetCharType(Kind);
  CharTypeComboChange();
  NudgeCursor();
}

void TMainForm::FormMouseWheel(int WheelDelta, QPoint GlobalPos) {
  if (WheelDelta == 0) return;
  const QPoint Corner = mapToGlobal(QPoint(VSBar->x(), HSBar->y()));
  QScrollBar* Bar = GlobalPos.x() > Corner.x() ? VSBar : GlobalPos.y() > Corner.y() ? HSBar : nullptr;
  if (Bar != nullptr) {
    Bar->setValue(Bar->value() + (WheelDelta < 0 ? kWheelStep : -kWheelStep));
    SBarScroll();
    return;
  }
  if (WheelDelta < 0) {
    // In on the point under the pointer, which comes to the centre as far
    // as the scroll area lets it; the pointer stays on that point.
    const QPoint Pixel = CanvasP->PixelAtGlobal(GlobalPos);
    const TFPoint Point = CanvasP->ScreenToWorld(Pixel);
    QPoint Centre;
    CanvasP->PanToPoint(Pixel, Centre);
    if (!ZoomStep(true, true)) {
      // The pan goes with the step: the view follows the bars again.
      CanvasP->SetViewOrigin(HSBar->value(), VSBar->value(), 1);
      return;
    }
    QCursor::setPos(CanvasP->GlobalPointOf(CanvasP->WorldToScreen(Point)));
  } else {
    ZoomBtnMouseDown(0);
  }
}
