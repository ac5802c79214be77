#pragma once
// Category 7 ("□"), the rectangle command: rectangles by two corners (the
// first one the centre with base position 9), or of a fixed size placed
// click after click by one of nine base positions; sides at the crosshair
// angle, a typed angle or parallel to a picked line; and regular polygons
// by side count, with the size by the mouse or fixed (centre to vertex,
// centre to side, side length) and a typed or picked angle.
//
// Menu levels: 0 the top, 1 the second corner or the placement, 3 the size
// (34 the ken module), 4 and 14 the angle, 5 and 15 the reference line, 6
// the side count, 60 the polygon centre and position, 603 its size, 604 its
// angle, 605 its reference line, 606 its side count.
//
// The line command runs this category's fixed-size placement as an
// interrupt to place one rectangle (StartLinePlacement); the placement then
// hands the line command its top menu back.

#include <array>
#include <functional>
#include <vector>

#include "commands/CommandHandler.h"
#include "commands/LinePlacement.h"
#include "core/MvkTypes.h"

class TCmdRectangle : public TCommandHandler {
 public:
  static constexpr int Category = 7;
  // The polygon's base points, by CmdOption: the point of the polygon that
  // the click gives when its size is fixed (the left end and the middle of
  // its bottom side for the last two). The position menu's item 7 steps
  // through them; with the size by the mouse the click is a vertex or the
  // middle of a side, and the centre is not offered.
  static constexpr std::array<const char*, 3> PolygonBaseCaptions = {"基点【中心】", "基点【頂点】", "基点【辺中】"};

  void ItemClick(TCommandContext& Context, const TItemClick& Click) override;
  void CategoryChosen(TCommandContext& Context, bool Again) override;
  void ResetRememberedValues() override;
  std::vector<TCommandMenu> Menus() const override;

  // The line command's rectangle: the fixed-size placement, as an interrupt
  // of the line command.
  void StartLinePlacement(TCommandContext& Context);
  // Shows the line command's top menu when the placement ends.
  void SetLineMenu(std::function<void(TCommandContext&)> Show) { LinePlacement.SetLineMenu(std::move(Show)); }

 private:
  // Rectangles (levels 0 and 1).
  bool RectangleStep(TCommandContext& Context, const TItemClick& Click);
  void RectangleClick(TCommandContext& Context, bool Read);
  void RectangleEscape(TCommandContext& Context);
  void ChangeBasePosition(TCommandContext& Context);
  // Size, angle and reference line (levels 3, 34, 4, 14, 5, 15).
  bool SizeStep(TCommandContext& Context, const TItemClick& Click);
  bool AngleStep(TCommandContext& Context, const TItemClick& Click);
  bool ReferenceStep(TCommandContext& Context, const TItemClick& Click);
  // Leaves level 1 for a setting: the band and the mark go.
  void LeaveLevel1(TCommandContext& Context);
  // After a setting: the level-0 menu (From 0) or the placement (From 1).
  void ReturnFromSetting(TCommandContext& Context, int From);
  void ShowLevel0(TCommandContext& Context, bool WithEsc);
  void ShowPlacement(TCommandContext& Context);
  void ShowSizeMenu(TCommandContext& Context);
  void ShowAngleMenu(TCommandContext& Context, int32_t Level, bool WithKind);
  void ShowFixedValues(TCommandContext& Context);
  // Regular polygons (levels 6, 60, 603, 604, 605, 606).
  bool PolygonStep(TCommandContext& Context, const TItemClick& Click);
  bool PolygonSettingStep(TCommandContext& Context, const TItemClick& Click);
  void PolygonClick(TCommandContext& Context, bool Read);
  void PolygonEscape(TCommandContext& Context);
  void PolygonSides(TCommandContext& Context, Extended Value);
  void ShowPolygonCentre(TCommandContext& Context);
  void ShowPolygonPosition(TCommandContext& Context);
  // The position menu while the band is on, else the centre menu.
  void ShowPolygonLevel(TCommandContext& Context);
  void ShowPolygonSizeMenu(TCommandContext& Context);
  void ShowPolygonValues(TCommandContext& Context);

  TLinePlacement LinePlacement{Category, TLinePlacement::RectangleState};
  bool ShapePlacedInStep = false;
  // The polygon's side count was asked with the band held (level 606).
  bool SidesWithBand = false;
};
