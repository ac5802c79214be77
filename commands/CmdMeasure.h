#pragma once
// Category 29 ("測　定"): measuring on the drawing without changing it.
// Distances along a chain of points and arcs with their running total
// (levels 1, 13), angles (3), areas of polygons whose sides may be circular
// arcs (4, 41, 413), coordinates from an origin point (5, 51) and heights
// along a path from a start height and a slope (6, 61). The records go
// into the window's measurement state, which the floating panel shows;
// the dotted path is kept in the window's collected points. Esc takes one
// record back; with none left it starts the same measurement afresh.

#include <functional>
#include <memory>
#include <vector>

#include "commands/CommandHandler.h"
#include "mainwindow/panels/InfoPanel.h"

class TMvkArc;
class TMvkLine;

// What the measurement asks of the window: its records and the panel.
class TMeasureCommandHost {
 public:
  virtual ~TMeasureCommandHost() = default;
  virtual TMeasureState& Measure() = 0;
  // The panel relabelled for Mode (0 distance, 1 area, 2 coordinates, 4
  // slope); the mode is kept in the command state either way.
  virtual void SetPanelMode(TCommandState& State, int Mode) = 0;
  // The panel formats the records again.
  virtual void RefreshPanel() = 0;
  // The panel's "クリアー" starts the measurement afresh through Clear.
  virtual void SetPanelClear(std::function<void(TCommandContext&)> /*Clear*/) {}
};

class TCmdMeasure : public TCommandHandler {
 public:
  static constexpr int Category = 29;

  explicit TCmdMeasure(std::unique_ptr<TMeasureCommandHost> Host);
  ~TCmdMeasure() override;

  void ItemClick(TCommandContext& Context, const TItemClick& Click) override;
  void CategoryChosen(TCommandContext& Context, bool Again) override;
  std::vector<TCommandMenu> Menus() const override;

  // The angle kind shown in item ③ of level 3 (0 math, 1 survey).
  int MeasureAngleKind = 0;

  // The measurement started afresh in the panel's mode: the records cut
  // back, the path taken off, and the first level of that measurement.
  void Restart(TCommandContext& Context);

 private:
  bool DistanceStep(TCommandContext& Context, const TItemClick& Click);
  bool AngleStep(TCommandContext& Context, const TItemClick& Click);
  bool AreaStep(TCommandContext& Context, const TItemClick& Click);
  bool CoordinateStep(TCommandContext& Context, const TItemClick& Click);
  bool SlopeStep(TCommandContext& Context, const TItemClick& Click);
  // The steps of coordinates and slope: Base is the first level, PanelMode
  // the panel's (2 coordinates, 4 slope).
  struct TValueChain {
    int32_t Base;
    int PanelMode;
    const char* FirstPrompt;
    const char* Prompt;
  };
  bool ChainStep(TCommandContext& Context, const TItemClick& Click, const TValueChain& C);
  // Back to the top with the panel in distance mode.
  void LeaveValues(TCommandContext& Context);

  void ShowLevel(TCommandContext& Context, int32_t Level);
  void ShowAreaLevel(TCommandContext& Context, int32_t Level, bool ArcItem);
  void ShowValueLevel(TCommandContext& Context, int32_t Level, const char* Prompt, std::vector<Extended> Values);
  void ShowTop(TCommandContext& Context);
  void BeginValues(TCommandContext& Context);
  void Refresh();

  // A point of the path: the read handler (right button snapped); false
  // when the step is not taken.
  bool ReadPoint(TCommandContext& Context, int32_t Index, TFPoint& P);
  // The start of a chain: the read handler or the point input.
  void StartChain(TCommandContext& Context, TFPoint P);
  // A dotted segment or arc at the front of the path, drawn in XOR.
  void KeepPath(TCommandContext& Context, std::unique_ptr<TMvkData> Item);
  // The newest path item off the screen and freed; false when none.
  bool DropNewestPath(TCommandContext& Context);
  int PathCount(TCommandContext& Context) const;
  TSurveyValue& NewRecord();
  // The straight distance and slope segments.
  void AddSegment(TCommandContext& Context, TFPoint P, bool Slope);
  void AddArc(TCommandContext& Context, TFPoint P);
  // One record of a chain taken back (distance and slope).
  void TakeBackSegment(TCommandContext& Context);
  void LetGoArc(TCommandContext& Context);
  // The area's closing line from the last vertex to the first, in XOR.
  TMvkData* ShownClosingLine(TCommandContext& Context) const;
  void ShowClosingLine(TCommandContext& Context, bool Shown);
  void AddVertex(TCommandContext& Context, TFPoint P, bool OverArc);
  void AddArcSide(TCommandContext& Context, TFPoint P);
  void TakeBackVertex(TCommandContext& Context);
  void AddCoordinate(TCommandContext& Context, TFPoint P);
  void TakeBackCoordinate(TCommandContext& Context);
  void TakeValues(const TItemClick& Click);

  std::unique_ptr<TMeasureCommandHost> HostValue;
  TMeasureState& M;
  TMvkData* PickedArc = nullptr;
  TFPoint FirstVertex;
};
