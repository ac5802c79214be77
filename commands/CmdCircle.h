#pragma once
// Category 21 ("○"), the circle command: circles about a first point whose
// radius (or, with base position 0, whose diameter) follows the mouse;
// circles of a typed radius placed click after click by one of nine base
// positions; ellipses of a typed ratio whose major radius and tilt follow
// the mouse or are fixed by a typed value or a picked line.
//
// Menu levels: 0 the top, 1 the position step, 3 and 13 the radius, 4 the
// ellipse ratio, 41 the ellipse centre and position, 413 the major radius,
// 414 the tilt, 415 the ratio again.
//
// The line command runs this category as an interrupt to place one
// circle; those events go to the line command's placement handler.

#include <vector>

#include "commands/CommandHandler.h"
#include "core/MvkTypes.h"

class TCmdCircle : public TCommandHandler {
 public:
  static constexpr int Category = 21;

  // LinePlacement serves the line command's circle interrupt (may be null).
  explicit TCmdCircle(TCommandHandler* LinePlacement = nullptr) : LinePlacement(LinePlacement) {}

  void ItemClick(TCommandContext& Context, const TItemClick& Click) override;
  void CategoryChosen(TCommandContext& Context, bool Again) override;
  void ResetRememberedValues() override;
  std::vector<TCommandMenu> Menus() const override;

 private:
  // Circles (levels 0, 1, 3, 13).
  bool CircleStep(TCommandContext& Context, const TItemClick& Click);
  void LinePlacementStep(TCommandContext& Context, const TItemClick& Click);
  void CircleClick(TCommandContext& Context, bool Read);
  void CircleEscape(TCommandContext& Context);
  void ChangeBasePosition(TCommandContext& Context);
  void ShowPositionStep(TCommandContext& Context);
  void ShowTopMenu(TCommandContext& Context, bool WithEsc);
  void ShowRadiusMenu(TCommandContext& Context, int32_t Level);
  // Ellipses (levels 4, 41, 413, 414, 415).
  bool EllipseStep(TCommandContext& Context, const TItemClick& Click);
  void EllipseClick(TCommandContext& Context, bool Read);
  void EllipseEscape(TCommandContext& Context);
  void ShowEllipseCentre(TCommandContext& Context);
  void ShowEllipsePosition(TCommandContext& Context);
  void ShowRatioMenu(TCommandContext& Context, int32_t Level);
  void ShowTiltMenu(TCommandContext& Context, bool AfterMouseAngle);
  bool TakeRatio(TCommandContext& Context, Extended Value);

  TCommandHandler* LinePlacement = nullptr;
  bool ShapePlacedInStep = false;
};
