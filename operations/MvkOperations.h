#pragma once
// The drawing operations as the window and the command engine see them
// (TOperationService): the rubber-band dispatcher by command mode, the end
// of a mode at the category switch, the picks and the snap.
//
// Bands drawn: modes 7 and 8 (the constrained line), 10 (rectangle), 11
// (regular polygon), 12 (parallel line), 14 (chain line), 17 (circle), 18
// (ellipse), 19 (arc), 23 (the outline of a text moved or copied), 24 (the
// outline of a text whose string changes, drawn again after a repaint), 32
// (the angle input sub-mode), 34 (the floating copy), 35 (the range
// window), and the text edit previews of modes 20, 21, 25 and 39
// (operations/TextEditBands.h). A mode without a band
// here draws nothing.

#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "mainwindow/MvkServices.h"
#include "operations/OperationHost.h"

class TDataLimterDlg;
class TOffsetDlg;

class TMvkOperations : public TOperationService {
 public:
  explicit TMvkOperations(std::unique_ptr<TOperationHost> Host);
  ~TMvkOperations() override;

  void DrawRubberBand(TCommandState& State, TFPoint P, uint8_t Marker) override;
  TBandLift LiftBand(TCommandState& State) override;
  void EndCommandMode(TCommandState& State) override;
  void AngleInput(TCommandContext& Context, int32_t Index) override;
  int PickInLayers(QPoint Pixel, int ListKind, bool ReportMiss, int& Part) override;
  TMvkText* PickSurveyLabel(QPoint Pixel, TMvkServey*& Point) override;
  TMvkText* PickLotLabel(QPoint Pixel) override;
  TMvkSize* PickDimensionPart(QPoint Pixel, bool ReportMiss, int Mode, int& Index, int& Part) override;
  bool SnapPoint(TFPoint& P, QPoint Pixel, bool ReportMiss) override;
  // The offset dialog, made on first use and kept for later ones.
  bool RunOffsetDialog(float& X, float& Y) override;
  void MeasureTextBlock(TCommandState& State) override;
  void MeasureTable(TCommandState& State) override;
  // The restriction panel, made when shown and freed when hidden, so each
  // showing starts from no restriction.
  void ShowRestrictionPanel(bool Shown) override;
  void DeselectHiddenLayers(const std::function<bool(int Group, int Layer)>& Hidden) override;
  bool WriteShapeFile(const QString& FileName, bool RealSize) override;
  TDataLimterDlg* RestrictionPanel() const { return Panel.get(); }

  TOperationHost& Host() { return *HostValue; }

 private:
  // Marks a point on the screen as the host does (the two-side band marks
  // its base's first end).
  std::function<void(QPoint)> PointMarker();
  // Takes the band of the running mode off the screen (when one is shown)
  // and marks that none is.
  void EraseBand(TCommandState& State);
  // Shows an entity the command held as no longer picked.
  void Deselect(TMvkData*& Data);

  std::unique_ptr<TOperationHost> HostValue;
  std::unique_ptr<TOffsetDlg> OffsetDialog;
  std::unique_ptr<TDataLimterDlg> Panel;
  QPointer<QWidget> PanelOwner;
};

// Whether CmdMode draws the constrained line band.
inline bool IsLineBandMode(int32_t CmdMode) { return CmdMode == 7 || CmdMode == 8; }
// Whether CmdMode draws a band at all.
bool HasBand(int32_t CmdMode);
// The band of the running mode at P in XOR; false for a mode without one.
bool DrawBandOf(TMvkCanvasModel& Canvas, TCommandState& State, Extended InvScale, TFPoint P,
                const std::function<void(QPoint)>& Marker = {});
// Takes the running mode's band off the screen when one is shown (drawn
// again at State.CurrentPoint) and marks that none is.
void EraseCommandBand(TMvkCanvasModel& Canvas, TCommandState& State, Extended InvScale,
                      const std::function<void(QPoint)>& Marker = {});
