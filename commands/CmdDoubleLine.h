#pragma once
// Category 17 ("２　線"): along a picked base line either a double line (one
// line on each side at the given widths, from a start to an end point; left
// button on the base) or the two sides of a triangle over the base from two
// side lengths (right button, "２辺長による結線").
//
// Menu levels: 1 the widths and the start point, 11 the end point, 111 the
// next base (Esc takes the double line back), 2 the side lengths, 21 the
// side the apex lies on. A double line whose base continues the previous
// one's at the point where that one ended closes the corner with it: the
// two lines on each side of the path meet at their crossing.

#include <array>

#include "commands/CommandHandler.h"
#include "core/MvkTypes.h"

class TMvkLine;

class TCmdDoubleLine : public TCommandHandler {
 public:
  static constexpr int Category = 17;

  void ItemClick(TCommandContext& Context, const TItemClick& Click) override;
  void CategoryChosen(TCommandContext& Context, bool Again) override;
  std::vector<TCommandMenu> Menus() const override;

 private:
  void PickBase(TCommandContext& Context, bool Right, bool TopLevel);
  void ShowLevel(TCommandContext& Context, int32_t Level);
  void TypedWidths(TCommandContext& Context, const TItemClick& Click);
  void StartPoint(TCommandContext& Context, bool Read);
  void EndPoint(TCommandContext& Context, bool Read);
  void BackToStart(TCommandContext& Context);
  void TypedSides(TCommandContext& Context, const TItemClick& Click);
  // The two-side band at level 21 over the held base, the apex fixed.
  void OfferTwoSides(TCommandContext& Context);
  void MakeTwoSides(TCommandContext& Context);
  void SwapSides(TCommandContext& Context);
  void BackToSides(TCommandContext& Context);
  void TakeBackTwoSides(TCommandContext& Context);
  void LetGo(TCommandContext& Context);
  // The base line drawn as it is again, no longer held.
  void LetGoOfBase(TCommandContext& Context);
  // Joins the lines just made to the previous double line's at the path's
  // corner, logged into the step being built.
  void CloseCorner(TCommandContext& Context, const std::array<TMvkLine*, 2>& Made);

  // The base: a drawn line (held, shown selected) or a guide-grid line
  // (no entity), and its ends as picked.
  TMvkLine* Base = nullptr;
  bool GridBase = false;
  std::array<TFPoint, 2> BaseEnds{};
  bool TwoSidesMade = false;
  // A double line made: its base's ends, where it ended on the base, and
  // its lines (left, right; null for a side not made).
  struct TMadeDoubleLine {
    std::array<TFPoint, 2> Base{};
    TFPoint End;
    std::array<TMvkLine*, 2> Lines{};
  };
  // The last double line, whose corner the next one closes, and the one
  // before it, which is the last again when Esc takes the last back.
  TMadeDoubleLine Previous;
  TMadeDoubleLine BeforePrevious;
  // The base and the start of the double line under way.
  std::array<TFPoint, 2> CurrentBase{};
  TFPoint StartFoot;
};
