#pragma once
// Item 6 "日影図" of the options category: the sun-shadow diagram. The user
// marks the building outlines on the write layer (a window, then line by
// line), gives every corner a height label, sets the true north by a
// direction line and chooses the analysis: time outlines, equal-time lines,
// the shadow time at measuring points or the animation. The category
// handler hands every event of the command's levels (6, 6x, 6xx, ...) here.
//
// What the command puts into the drawing it keeps in lists of its own, and
// takes back only those entities, each removal a logged step of its own, so
// that neither the user's entities nor ones an undo step refers to are
// freed behind the log's back.

#include <vector>

#include "commands/CommandHandler.h"
#include "shadow/ShadowBuildings.h"
#include "shadow/ShadowEngine.h"
#include "shadow/ShadowEntities.h"

class TMainForm;
class TMvkShadowService;
class TMvkText;

class TCmdShadow {
 public:
  static constexpr int EntryItem = 6;
  // Index belongs to the command: item 6 of the top menu and every code of
  // its levels.
  static bool Owns(int32_t Index);
  void ItemClick(TCommandContext& Context, const TItemClick& Click);
  std::vector<TCommandMenu> Menus() const;

  // The state the steps share (read by the tests through the window).
  double TrueNorthAngle = 0;  // degrees
  double AngleStepBase = 0;   // the last typed height, metres
  int PickedIndex = 0;        // equal-time line sets drawn

 private:
  // ---- entering and the targets (CmdShadow.cpp) ----
  void Enter(TCommandContext& Context);
  void Leave(TCommandContext& Context);
  void ShowMain(TCommandContext& Context, bool HeightsItem);
  void StartTargets(TCommandContext& Context);
  void ShowTargetsLevel(TCommandContext& Context);
  void RangeCorner(TCommandContext& Context);
  void RangeEnd(TCommandContext& Context, bool Right);
  void ToggleTarget(TCommandContext& Context);
  void TargetsDone(TCommandContext& Context);
  void RangeEsc(TCommandContext& Context);
  // ---- heights (CmdShadowHeights.cpp) ----
  void StartHeights(TCommandContext& Context);
  void ShowHeightLevel(TCommandContext& Context, bool FromTargets);
  void HeightPick(TCommandContext& Context, bool Previous);
  void HeightTyped(TCommandContext& Context, const TItemClick& Click);
  void HeightEsc(TCommandContext& Context);
  void HeightFieldEsc(TCommandContext& Context);
  TMvkText* MakeHeightLabel(TCommandContext& Context, TFPoint At, double Metres);
  // ---- the analyses (CmdShadowDiagram.cpp) ----
  void StartDiagram(TCommandContext& Context);
  void ShowNorthLevel(TCommandContext& Context);
  void PickNorth(TCommandContext& Context);
  bool DiagramStep(TCommandContext& Context, int32_t Index);
  bool DiagramEsc(TCommandContext& Context, int32_t Index);
  void TimeOutlines(TCommandContext& Context);
  void RemoveTimeOutlines(TCommandContext& Context);
  void PrepareMinutes(TCommandContext& Context);
  void EqualTimeLine(TCommandContext& Context, int Choice);
  void RemoveEqualTimeLine(TCommandContext& Context);
  void MeasurePoint(TCommandContext& Context, bool Read);
  void RemoveMeasurePoint(TCommandContext& Context);
  void MeasureTable(TCommandContext& Context);
  void ConditionTable(TCommandContext& Context);
  void Animation(TCommandContext& Context);
  void ShowLevel(TCommandContext& Context, int32_t Level);
  void ShowPanel(TCommandContext& Context, int Kind);
  bool ReadHeight(TCommandContext& Context);
  bool ReadParams(TCommandContext& Context, TShadowParams& Params, double& Start, double& End, double& Step);
  // The minute outlines of the regulation window, on the window's gauge.
  void RunMinutes(TCommandContext& Context, const TShadowParams& Params);
  // The layer grid's mode while targets and heights are entered.
  static void LayerGridMode(TCommandContext& Context, int Mode);
  // Takes back Made as one logged step; the counters go back too.
  void TakeBack(TCommandContext& Context, std::vector<TMadeEntity>& Made);
  void Commit(TCommandContext& Context, const QString& Label, const std::vector<TMadeEntity>& Made);

  TShadowData Data;
  std::vector<std::vector<QPolygonF>> Minutes;
  // The height labels placed since the height level was entered, newest last.
  std::vector<TMadeEntity> Labels;
  // The label whose height is being changed; it goes when the new height
  // is given, not before, so leaving the step keeps it.
  TMvkText* Changing = nullptr;
  std::vector<TMadeEntity> TimeMade;
  std::vector<std::vector<TMadeEntity>> EqualTimeMade;
  std::vector<std::vector<TMadeEntity>> PointsMade;
  std::vector<TFPoint> MeasurePoints;
  int Hokkaido = 0;
};

// The window behind the command's canvas; null where the canvas is not the
// window's (tests with a stand-in host).
TMainForm* ShadowFormOf(TCommandContext& Context);
// The window's sun-shadow analysis, or null as above.
TMvkShadowService* ShadowServiceOf(TCommandContext& Context);
