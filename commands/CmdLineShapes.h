#pragma once
// The rectangle (category 7) and circle (category 21) placements that the
// line command runs as interrupts: a blank right click in the line-drawing
// mode places one fixed-size rectangle, a click on the start point of a
// line places one circle; either returns to the line command's top menu.
//
// Only these interrupts are handled here; chosen from the command pad the
// two categories still act as the stand-in (their top menu, "not
// available"), until the rectangle and circle commands take them over.

#include <functional>

#include "commands/CommandHandler.h"
#include "core/MvkTypes.h"

class TCmdLineShapes : public TCommandHandler {
 public:
  static constexpr int RectangleCategory = 7;
  static constexpr int CircleCategory = 21;

  // ShowLineMenu shows the line command's top menu when a placement ends.
  explicit TCmdLineShapes(std::function<void(TCommandContext&)> ShowLineMenu)
      : ShowLineMenu(std::move(ShowLineMenu)) {}

  void ItemClick(TCommandContext& Context, const TItemClick& Click) override;
  std::vector<TCommandMenu> Menus() const override;

  // Called by the line command: starts the placement for its point P (the
  // circle's centre; unused for the rectangle).
  static void StartRectangle(TCommandContext& Context);
  static void StartCircle(TCommandContext& Context, TFPoint P);

 private:
  static bool InLinePlacement(const TCommandContext& Context);
  void Place(TCommandContext& Context, bool Read);
  static void ChangeBasePosition(TCommandContext& Context);
  // Ends the placement: no interrupt left, the line command's top menu.
  void ReturnToLine(TCommandContext& Context);

  std::function<void(TCommandContext&)> ShowLineMenu;
};
