#pragma once
// Category 30, the axis angle: set from the axis-angle display while any
// command runs, as an interrupt that gives the command back unchanged. The
// angle is typed (in the angle input kind), set to 0, or taken with the
// mouse through the angle input sub-mode and added to the current one,
// kept in (-180, 180].
//
// Menu level 1 only.

#include "commands/CommandHandler.h"
#include "core/MvkTypes.h"

class TCmdAxisAngle : public TCommandHandler {
 public:
  static constexpr int Category = 30;

  void ItemClick(TCommandContext& Context, const TItemClick& Click) override;
  std::vector<TCommandMenu> Menus() const override;

 private:
  void ShowMenu(TCommandContext& Context, bool WithKind);
  void Apply(TCommandContext& Context, Extended Degrees);
  // The grid panel goes and the interrupted command comes back.
  void Finish(TCommandContext& Context);
  // Takes what the interrupted command shows at the pointer off the screen.
  void LiftCommandBand(TCommandContext& Context);
  // The interrupted command comes back with the band as it left it.
  void GiveCommandBack(TCommandContext& Context);

  // What the interrupted command showed went with a repaint, and comes
  // back with one.
  bool RepaintOnReturn = false;
};
