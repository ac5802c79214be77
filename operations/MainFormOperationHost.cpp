/*
 * Answers the drawing operations from the main form's current state, reading it anew at each call
 * instead of keeping copies.
 */
#include "operations/MainFormOperationHost.h"

#include <QComboBox>

#include "core/MvkLine.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/dialogs/BtnsDlg.h"

// The canvas pointer is dereferenced unchecked, so the form must have its canvas before an
// operation asks for it.
TMvkCanvasModel& TMainFormOperationHost::Canvas() { return *Form.CanvasP; }
TCommandState& TMainFormOperationHost::State() { return Form.Command(); }

// Both the group and the layer must allow picking. The masks keep the table indices within 0 to
// 15, so 16 would read entry 0.
bool TMainFormOperationHost::LayerPickable(int Group, int Layer) const {
  const TCurrentDocValues& C = Form.Current();
  return C.GroupPickable(Group) && C.LayerSearchable[Group & 15][Layer & 15] != 0;
}

bool TMainFormOperationHost::LayerShown(int Group, int Layer) const {
  const TCurrentDocValues& C = Form.Current();
  return C.GroupShown(Group) && C.LayerVisible[Group & 15][Layer & 15] != 0;
}

bool TMainFormOperationHost::SnapReadsShownLayers() const { return Form.SettingsRecord().DispLayerRead; }

// The tool panel's auxiliary-line switch is not built yet: auxiliary lines
// are always shown.
bool TMainFormOperationHost::AuxLinesHidden() const { return false; }

int TMainFormOperationHost::GridReadMode() const { return Form.Current().Grid.Reading; }

// The pointers are borrowed from the form and last only as long as its lines. Empty slots are
// skipped, so positions here need not match the form's.
std::vector<const TMvkLine*> TMainFormOperationHost::PaperFrameLines() const {
  std::vector<const TMvkLine*> Lines;
  for (const auto& Line : Form.PaperFrameLines) {
    if (Line) Lines.push_back(Line.get());
  }
  return Lines;
}

void TMainFormOperationHost::DrawPointMarker(QPoint P) { Form.DrawPointMarker(P); }
Extended TMainFormOperationHost::InvScale() const { return Form.Current().InvScale; }

QWidget* TMainFormOperationHost::KeyWindow() const { return &Form; }

QPoint TMainFormOperationHost::PanelPlace(QSize Size) const { return Form.FloatingPanelPlace(Size); }

void TMainFormOperationHost::EnableTextEntryBoxes(bool Enabled) {
  // Each widget is checked separately, so a missing one does not keep the others from being
  // switched.
  if (Form.ToolDialog != nullptr) Form.ToolDialog->CharTypeCombo->setEnabled(Enabled);
  if (Form.PaperSizeBox != nullptr) Form.PaperSizeBox->setEnabled(Enabled);
  if (Form.ScaleBox != nullptr) Form.ScaleBox->setEnabled(Enabled);
}
