#pragma once
// The window's sun-shadow analysis: the buildings gathered for a diagram,
// the minute outlines of the last regulation-window run, the true north and
// the Hokkaido rule of the drawing being worked on, and the parameter panel
// shown over the canvas while the command asks for it. The layer panel asks
// it the outline and height checks through TShadowService.

#include <QPolygonF>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <vector>

#include "mainwindow/MvkServices.h"
#include "shadow/HikageDlg.h"
#include "shadow/ShadowBuildings.h"
#include "shadow/ShadowEngine.h"

class TMainForm;

class TMvkShadowService : public TShadowService {
 public:
  explicit TMvkShadowService(TMainForm& Form);
  ~TMvkShadowService() override;
  // The window's service, installed on first use.
  static TMvkShadowService& Of(TMainForm& Form);

  bool CheckShadowHeights() override;
  void CheckShadowOutline() override;
  // The category switch ends the command: in the command's own modes the
  // selection goes; held layer panels are given back; the panel closes.
  void CommandEnded() override;
  void DrawOverlay() override;

  // ---- the layer panels while targets and heights are entered ----
  // The group button off, the group grid red-marked (mode 2) and the layer
  // grid in LayerGridMode (1 the write layer only, 2 red-marked).
  void HoldLayerPanels(int LayerGridMode);
  void SetLayerGridMode(int Mode);
  // The group button on and both grids in mode 0: where they were held,
  // or (Always) in any case.
  void GiveLayerPanelsBack(bool Always = false);
  // The layers holding the gathered buildings become pickable in the layer
  // grid, and the group keeps its layer states.
  void MarkBuildingLayers(const TShadowData& Data);

  // 0 closes (frees) the panel and stops its animation; 1 the full panel,
  // 2 the first row, 3 the animation layout.
  void ShowPanel(int Kind);
  THiKageDlg* Panel() const { return PanelP.data(); }
  // The panel's values into the drawing's; false (reported) when its plane
  // height is not a number. Without a panel the drawing's values stand.
  bool ReadParams(TShadowParams& Params, double& Start, double& End, double& Step);
  bool ReadBaseHeight(double& Height);
  // The frames of the animation (ten minutes apart, 8:00 to 16:00) into
  // the window's collected points, in place of what they held.
  void RunFrames(const TShadowData& Data, const TShadowParams& Params);
  // The minute outlines of the regulation window. Both runs hold the
  // window for long: the menu panel says so and the window's gauge counts
  // the steps.
  std::vector<std::vector<QPolygonF>> RunMinutes(const TShadowData& Data, const TShadowParams& Params);

  double TrueNorthAngle = 0;  // degrees
  int HokkaidoRule = 0;

 private:
  // While the panel is open: the command has ended (the category switch)
  // or another drawing is shown, so the panel closes and its animation
  // stops with it.
  void WatchPanel();
  // Frame Frame of the animation in XOR: once shows it, twice takes it off.
  void DrawFrame(int Frame);

  TMainForm& Form;
  bool PanelsHeld = false;
  QPointer<THiKageDlg> PanelP;
  const void* PanelDocument = nullptr;
  QTimer Watch;
};
