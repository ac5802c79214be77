// Where the keyboard goes back to after a box took it. A box of the status
// bar (the scale and paper-size boxes, the layer name), the text-kind box
// or a box of a floating panel over the canvas keeps the keyboard once
// chosen in; the digits the
// user then types for the menu would change it instead. The next mouse move
// over the canvas, or a command button, gives the keyboard back to the
// window and the menu panel's input.

#include <QApplication>
#include <QLineEdit>

#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/dialogs/BtnsDlg.h"

namespace {

// Root holds Widget, also across a floating window of Root's.
bool Holds(const QWidget* Root, const QWidget* Widget) {
  for (const QWidget* W = Widget; W != nullptr; W = W->parentWidget()) {
    if (W == Root) return true;
  }
  return false;
}

}  // namespace

bool TMainForm::IsFocusReturnBox(const QWidget* Widget) const {
  if (Widget == nullptr || MenuP == nullptr || Holds(MenuP, Widget)) return false;
  // The status bar's boxes and the tool-button dialog's text-kind box.
  if (Holds(UnderPanel, Widget) || (ToolDialog != nullptr && Holds(ToolDialog, Widget))) return true;
  // The floating panels: frameless tool windows the window owns.
  const QWidget* Window = Widget->window();
  return Window != this && Window->parentWidget() == this &&
         (Window->windowFlags() & Qt::FramelessWindowHint) != 0;
}

void TMainForm::WatchFocusReturn() {
  FocusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* Now) {
    if (IsFocusReturnBox(Now)) FocusReturn = true;
  });
}

void TMainForm::ReturnFocus() {
  if (!FocusReturn) return;
  FocusReturn = false;
  QWidget* Focus = QApplication::focusWidget();
  if (IsFocusReturnBox(Focus)) {
    Focus->clearFocus();
    if (Focus->window() != this) activateWindow();
  }
  MenuP->FocusInput();
  // The value is selected again, as when the field was shown: what the user
  // types replaces it (leaving the field had dropped the selection).
  if (MenuP->IsEditVisible()) MenuP->Edit()->selectAll();
}
