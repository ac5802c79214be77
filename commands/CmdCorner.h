#pragma once
// Category 13 ("　＜　"), the corner command: two picked lines, circles or
// arcs are extended or trimmed to meet, two collinear lines become one; a
// right click at the top menu cuts the entity under the pointer in two.
//
// Started from the category's right-drag gesture, the picked line's end
// nearer the drag's start moves to a new point instead.
//
// Menu levels: 0 the first pick, 1 the second, 3 the new end point. Esc at
// the top menu after a corner, a cut or an end move takes back exactly that
// step while it is the newest.

#include "commands/CommandHandler.h"

class TMvkData;

class TCmdCorner : public TCommandHandler {
 public:
  static constexpr int Category = 13;

  void ItemClick(TCommandContext& Context, const TItemClick& Click) override;
  void CategoryChosen(TCommandContext& Context, bool Again) override;
  std::vector<TCommandMenu> Menus() const override;

 private:
  void FirstPick(TCommandContext& Context, bool Cut);
  void SecondPick(TCommandContext& Context);
  void LetGo(TCommandContext& Context);
  // The gesture's end-point move: the line under the drag's start, then
  // its new end.
  void StartEndMove(TCommandContext& Context);
  void EndMove(TCommandContext& Context, bool Read);

  TMvkData* First = nullptr;
  int FirstKind = -1;
};
