#pragma once
// Category 14 ("曲　線"): a spline through passing points (item 1, levels
// 1, 11 and the step size 113), a freehand line following the mouse (item
// 3, levels 3 and 31) and a clothoid transition curve laid out from its
// intersection point (item 4, level 4). Item 2 ("ベジェ") does nothing.
// The spline lives in CmdCurve.cpp, the freehand line in
// CmdCurveFreehand.cpp and the clothoid in CmdCurveClothoid.cpp.

#include <vector>

#include "commands/CommandHandler.h"

class TCmdCurve : public TCommandHandler {
 public:
  static constexpr int Category = 14;

  void ItemClick(TCommandContext& Context, const TItemClick& Click) override;
  void CategoryChosen(TCommandContext& Context, bool Again) override;
  std::vector<TCommandMenu> Menus() const override;

 private:
  // ---- spline (CmdCurve.cpp) ----
  bool SplineStep(TCommandContext& Context, const TItemClick& Click);
  void ShowSplineLevel(TCommandContext& Context, int32_t Level);
  void SplineStart(TCommandContext& Context, bool Read);
  void SplinePoint(TCommandContext& Context, bool Read);
  void TakeBackLeg(TCommandContext& Context);
  void AskStep(TCommandContext& Context);
  void TakeStep(TCommandContext& Context, const TItemClick& Click, int32_t Level);
  void MakeSpline(TCommandContext& Context);
  void SplineFirstEsc(TCommandContext& Context);
  // The legs between the passing points, shown in XOR or taken off.
  void ShowLegs(TCommandContext& Context, bool Shown);
  // The leg from passing point Index - 1 to Index shown.
  void ShowLeg(TCommandContext& Context, std::size_t Index);
  // The leg shown last taken off; false when none is shown.
  bool DropNewestLeg(TCommandContext& Context);

  // ---- freehand line (CmdCurveFreehand.cpp) ----
  bool FreehandStep(TCommandContext& Context, const TItemClick& Click);
  void ShowFreehandLevel(TCommandContext& Context, int32_t Level);
  void FreehandStart(TCommandContext& Context, bool Read);
  void FreehandEnd(TCommandContext& Context, bool Read);
  void TakeBackSegment(TCommandContext& Context);
  void FreehandFirstEsc(TCommandContext& Context);

  // ---- clothoid (CmdCurveClothoid.cpp) ----
  bool ClothoidStep(TCommandContext& Context, int32_t Index);
  void MakeClothoid(TCommandContext& Context);

  void ShowTop(TCommandContext& Context);

  // The spline's passing points from its start point on; a leg joins each
  // to the one before.
  std::vector<TFPoint> Passing;
};
