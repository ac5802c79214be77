#pragma once
// Category 16 ("線変更"), the line change: lines, polylines and arcs get
// the current colour and/or line type (one under the pointer, or a window
// with single entities added and removed), points the current point colour,
// and polylines are exploded into their single lines. A switch moves every
// changed entity into the current group and layer as well.
//
// Menu levels: 0 the top menu, 2 the top menu after a single change (Esc
// takes it back), 1 the range end, 11 adding and removing entities, 113 the
// change itself; 3, 31 and 311 the point change; 4, 41, 411 and 42 the
// polyline explode.

#include <functional>

#include "commands/CommandHandler.h"

class TMvkData;

class TCmdLineChange : public TCommandHandler {
 public:
  static constexpr int Category = 16;

  void ItemClick(TCommandContext& Context, const TItemClick& Click) override;
  void CategoryChosen(TCommandContext& Context, bool Again) override;
  std::vector<TCommandMenu> Menus() const override;

 private:
  // The groups and layers a pick or window may search (null: all).
  static std::function<bool(int, int)> Searchable(TCommandContext& Context);
  // Codes of levels 0 and 2 (Index 1..5 or 21..25), as level 0's.
  void TopClick(TCommandContext& Context, int Tag);
  bool LineClick(TCommandContext& Context, int Index);
  bool PointClick(TCommandContext& Context, int Index);
  bool ExplodeClick(TCommandContext& Context, int Index);

  void ShowTop(TCommandContext& Context, bool AfterChange);
  void ShowMenu(TCommandContext& Context, int Level);
  void ShowRestriction(TCommandContext& Context, bool Shown);
  // The window's first corner at the mouse; Level is the range-end level.
  void RangeStart(TCommandContext& Context, int Level);
  // The window's second corner at the mouse: the band comes off and the
  // lines, polylines and arcs (Dots: the points) in the window are
  // selected by RangeKind.
  void RangeEnd(TCommandContext& Context, bool Dots);
  // Esc while a selection is held: it is remembered and the range end is
  // shown again.
  void KeepRange(TCommandContext& Context, int Level);
  void SwitchLayer(TCommandContext& Context);
  // After a range change: the group panel when entities moved, then the
  // top menu (or the interrupted command).
  void FinishRange(TCommandContext& Context);

  void ChangeOne(TCommandContext& Context);
  void ToggleLine(TCommandContext& Context);
  void ApplyLines(TCommandContext& Context, int Which);

  static void DotsRefused();
  void ChangeOneDot(TCommandContext& Context);
  void ToggleDot(TCommandContext& Context);
  void ApplyDots(TCommandContext& Context);

  void TogglePolyline(TCommandContext& Context);
  void ExplodeSelection(TCommandContext& Context);
  void PickPolyline(TCommandContext& Context);
  void EndPolylinePick(TCommandContext& Context, bool Explode);
  void ExplodeDone(TCommandContext& Context, int Polylines, int Lines);

  // The picked entity's move into the current group and layer (switch on
  // and it lies elsewhere); true when it moved.
  bool MoveToCurrentLayer(TCommandContext& Context, TMvkData& Data, int Kind, int Index);

  TMvkData* HeldPolyline = nullptr;
  // Level 113 was reached by the right click at level 1: item 4 is shown too.
  bool FourItems = false;
};
