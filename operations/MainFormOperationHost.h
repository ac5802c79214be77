/*
 * Adapts the main form to the host interface, so that operations can work through TOperationHost
 * without knowing the window class.
 */
#pragma once
// The main window as the drawing operations see it (TOperationHost).

#include "operations/OperationHost.h"

class TMainForm;

class TMainFormOperationHost : public TOperationHost {
 public:
  explicit TMainFormOperationHost(TMainForm& Form) : Form(Form) {}

  TMvkCanvasModel& Canvas() override;
  QWidget* KeyWindow() const override;
  TCommandState& State() override;
  bool LayerPickable(int Group, int Layer) const override;
  bool LayerShown(int Group, int Layer) const override;
  bool SnapReadsShownLayers() const override;
  bool AuxLinesHidden() const override;
  int GridReadMode() const override;
  std::vector<const TMvkLine*> PaperFrameLines() const override;
  void DrawPointMarker(QPoint P) override;
  Extended InvScale() const override;
  QPoint PanelPlace(QSize Size) const override;
  void EnableTextEntryBoxes(bool Enabled) override;

 private:
  // Borrowed, not owned: the form must outlive this host, and a reference cannot be pointed at
  // another form later.
  TMainForm& Form;
};
