#pragma once
// Category 18 ("消　去"), the range erase: a window (lines, lines and
// texts, or texts only) selects, single entities are added or removed, and
// the selection or everything else on the searchable layers is erased; the
// write layer's data can be selected at once. Chosen again while idle the
// button turns the cut-erase mode on or off: its window cuts lines,
// polylines, circles and arcs at its border and erases what lies inside.
//
// Menu levels: 0 the range start, 1 the range end, 11 adding and removing
// single entities, 113 the erase itself, 7 paints erased by a click.

#include "commands/CommandHandler.h"

class TCmdRangeErase : public TCommandHandler {
 public:
  static constexpr int Category = 18;

  void ItemClick(TCommandContext& Context, const TItemClick& Click) override;
  std::vector<TCommandMenu> Menus() const override;

 private:
  void RangeStart(TCommandContext& Context, bool Right);
  void RangeEnd(TCommandContext& Context, bool Right);
  void WriteLayer(TCommandContext& Context, int Tag);
  void Toggle(TCommandContext& Context, bool Texts);
  void Erase(TCommandContext& Context, bool Inverse, bool Right);
  void ShowTop(TCommandContext& Context);
  void ShowRestriction(TCommandContext& Context, bool Shown);
  void ShowAddMenu(TCommandContext& Context);
  void ShowEraseMenu(TCommandContext& Context);
  void ShowRangeEndMenu(TCommandContext& Context);
  bool CutMode(const TCommandContext& Context) const;
  // Level 7: paints erased one by one.
  void ShowPaintMenu(TCommandContext& Context);
  void ErasePaint(TCommandContext& Context);
};
