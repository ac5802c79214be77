#pragma once
// What the drawing operations need of the window around them: the canvas
// the current document is attached to, the running command's state, which
// groups and layers are shown and pickable, the snap options and the snap
// marker. The window implements it (MainFormOperationHost); tests give the
// operations a canvas model of their own.

#include <QPoint>
#include <QSize>
#include <vector>

#include "core/MvkCanvasModel.h"
#include "mainwindow/CommandState.h"

class QWidget;
class TMvkLine;

class TOperationHost {
 public:
  virtual ~TOperationHost() = default;
  virtual TMvkCanvasModel& Canvas() = 0;
  virtual TCommandState& State() = 0;
  // Group Group and its layer Layer (0..15) are pickable / shown.
  virtual bool LayerPickable(int Group, int Layer) const = 0;
  virtual bool LayerShown(int Group, int Layer) const = 0;
  // The snap reads shown layers too, not only pickable ones (DispLayerRead).
  virtual bool SnapReadsShownLayers() const = 0;
  // Auxiliary lines (line type 9) are hidden and so not picked.
  virtual bool AuxLinesHidden() const = 0;
  // The guide grid's lines take part in the snap's crossings when not 0.
  virtual int GridReadMode() const = 0;
  // The four lines of the paper frame (none when the frame is not built).
  virtual std::vector<const TMvkLine*> PaperFrameLines() const = 0;
  // The XOR circle of the snap at canvas pixel P.
  virtual void DrawPointMarker(QPoint P) = 0;
  // The current group's 1 / scale.
  virtual Extended InvScale() const = 0;
  // Where a floating panel of the operations of Size opens on the screen:
  // the canvas panel's top-left corner, clear of the window's other
  // floating windows there.
  virtual QPoint PanelPlace(QSize /*Size*/) const { return {}; }
  // The window whose canvas takes the keys the floating panels leave to it.
  virtual QWidget* KeyWindow() const { return nullptr; }
  // The text-kind, paper-size and scale boxes, which stay disabled while a
  // text is typed.
  virtual void EnableTextEntryBoxes(bool /*Enabled*/) {}
};
