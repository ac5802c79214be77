#pragma once
// The line command's hold on a shape command that places one figure for
// it: the rectangle (category 7) after a blank right click in the
// line-drawing mode, the circle (category 21) after a click on the start
// point. The shape command runs the placement with its own steps, as an
// interrupt of the line command marked by LineModeState; after one figure,
// or Esc at its position step, the line command's top menu is back.

#include <cstdint>
#include <functional>

#include "mainwindow/MvkServices.h"

class TLinePlacement {
 public:
  static constexpr uint8_t RectangleState = 5;
  static constexpr uint8_t CircleState = 6;

  TLinePlacement(int32_t Category, uint8_t LineModeState) : Category(Category), LineModeState(LineModeState) {}

  // Shows the line command's top menu (set once by whoever links the two).
  void SetLineMenu(std::function<void(TCommandContext&)> Show) { ShowLineMenu = std::move(Show); }

  // The line command's state is saved and the placement marked as running.
  void Begin(TCommandContext& Context) const;
  bool Running(const TCommandContext& Context) const;
  // No interrupt left, the fixed-size bit cleared, the line command's top
  // menu and its mode message.
  void End(TCommandContext& Context) const;

 private:
  int32_t Category;
  uint8_t LineModeState;
  std::function<void(TCommandContext&)> ShowLineMenu;
};
