/*
 * Carries out the window requests of the paint and hatch steps through the main form, its hatch
 * panel and modal dialogs. A dialog's choice reaches the caller's variable only when the user
 * accepts it.
 */
#include "commands/CmdPaintMainFormHost.h"

#include <QColorDialog>
#include <QLineEdit>

#include "mainwindow/MorvekMain.h"
#include "mainwindow/dialogs/PaintColorDlg.h"
#include "mainwindow/panels/HachPanel.h"
#include "mainwindow/panels/PanelColors.h"
#include "platform/UiServices.h"

namespace {

// The hatch panel's form (not the parallel lines' preset row).
constexpr int kHatchPanelForm = 1;

}  // namespace

void TCmdPaintMainFormHost::ShowPaintStyle() { Form.ShowPaintStyle(); }

bool TCmdPaintMainFormHost::PaintColorDialog(TColor& Color) {
  TPaintColorDlg Dialog(Color, &Form);
  if (mvk::Ui().ShowModal(&Dialog) != mvk::mrOk) return false;
  Color = Dialog.SelectedColor();
  return true;
}

bool TCmdPaintMainFormHost::BrushStyleDialog(TColor Color, uint8_t& Style) {
  uint8_t Copy = Style;
  // The chooser gets Copy, so Style is untouched when it returns false.
  if (!Form.Services().DialogLibrary->BrushStyleDlgExec(Color, Copy)) return false;
  Style = Copy;
  return true;
}

bool TCmdPaintMainFormHost::ColorDialog(TColor& Color) {
  QColorDialog Dialog(BgrToQColor(Color), &Form);
  if (mvk::Ui().ShowModal(&Dialog) != mvk::mrOk) return false;
  Color = BgrFromQColor(Dialog.currentColor());
  return true;
}

void TCmdPaintMainFormHost::ShowHatchPanel(bool Show, int Unit) {
  Form.ShowHatchPanel(Show, kHatchPanelForm);
  // The unit is set after the form has shown the panel, and skipped when the panel is absent or
  // being closed.
  if (Show && Form.HachP != nullptr) Form.HachP->setProperty("Tag", Unit);
}

void TCmdPaintMainFormHost::FocusHatchPanel(int Unit) {
  // While the panel shows the preset row, its unit and focus are left alone.
  if (Form.HachP == nullptr || Form.HachP->IsPresetRow()) return;
  Form.HachP->setProperty("Tag", Unit);
  Form.HachP->activateWindow();
  Form.HachP->HachPichEdit->setFocus();
}

void TCmdPaintMainFormHost::ShowHatchAngle() {
  if (Form.HachP == nullptr || Form.HachP->IsPresetRow()) return;
  const float Angle = Form.DrawingValues.HatchValues.Values[hvAngle];
  // Three decimals, padded to six characters: 45 gives 45.000, and 5 gives 5.000 after one space.
  Form.HachP->HachAngleEdit->setText(QString::asprintf("%6.3f", static_cast<double>(Angle)));
}

THatchValues& TCmdPaintMainFormHost::HatchValues() { return Form.DrawingValues.HatchValues; }
