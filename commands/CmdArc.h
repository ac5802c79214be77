#pragma once
// Category 23 ("（"), the arc command: an arc through three points (the two
// ends, then a point on it; the third point may instead only choose the
// side of a half circle or give the height of a half ellipse on the chord),
// or about a centre from a start direction to an end point, whose distance
// is the radius unless one was typed.
//
// Menu levels: 0 the first end, 1 the second end, 11 the point on the arc;
// 3 the centre, 31 the start direction, 311 the end, 3113 the radius.
//
// Three points on one line make no arc: the click beeps and the step
// stays, so that Esc afterwards still takes back only the last arc made.

#include <vector>

#include "commands/CommandHandler.h"
#include "core/MvkTypes.h"

class TCmdArc : public TCommandHandler {
 public:
  static constexpr int Category = 23;

  void ItemClick(TCommandContext& Context, const TItemClick& Click) override;
  std::vector<TCommandMenu> Menus() const override;

 private:
  bool ThreePointStep(TCommandContext& Context, const TItemClick& Click);
  bool CentreStep(TCommandContext& Context, const TItemClick& Click);
  // The arc for the clicked point made; false (a beep) when it has no size.
  bool MakeArc(TCommandContext& Context, TFPoint P);
  void ShowLevel(TCommandContext& Context, int32_t Level) const;
  void StartBand(TCommandContext& Context, bool ThreePoints);
  void EscAfterArc(TCommandContext& Context, bool ThreePoints);
  void ShowLevel0(TCommandContext& Context, bool WithEsc);
  void ShowThirdPoint(TCommandContext& Context);
  void ShowEndPoint(TCommandContext& Context);
};
