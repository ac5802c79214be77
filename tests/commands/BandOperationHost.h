#pragma once
// An operation host over a canvas model and a command state, with every
// layer shown and pickable: the real operations draw their bands and texts
// on it without a window.

#include <QPoint>
#include <vector>

#include "core/MvkCanvasModel.h"
#include "mainwindow/CommandState.h"
#include "operations/OperationHost.h"

class TBandOperationHost : public TOperationHost {
 public:
  TBandOperationHost(TMvkCanvasModel& Model, TCommandState& S) : Model(Model), S(S) {}
  TMvkCanvasModel& Canvas() override { return Model; }
  TCommandState& State() override { return S; }
  bool LayerPickable(int, int) const override { return true; }
  bool LayerShown(int, int) const override { return true; }
  bool SnapReadsShownLayers() const override { return true; }
  bool AuxLinesHidden() const override { return false; }
  int GridReadMode() const override { return 0; }
  std::vector<const TMvkLine*> PaperFrameLines() const override { return {}; }
  void DrawPointMarker(QPoint) override {}
  Extended InvScale() const override { return 1; }
  TMvkCanvasModel& Model;
  TCommandState& S;
};
