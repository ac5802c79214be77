#pragma once
// Category 27 ("寸　法"). This build has its angle dimensions (item ④):
// between two picked lines (left) or from a vertex and two points (right,
// through the angle input sub-mode, which also asks for the extension
// lines' start and the arc's position). The category's other items show
// that they are not available yet.
//
// Menu levels: 4 the choice, 41 the first line, 411 the second line, 4111
// the arc's position. After a two-line dimension (CmdStep 5) Esc at level
// 41 takes it back while it is the newest step.

#include "commands/CommandHandler.h"

class TCmdDimension : public TCommandHandler {
 public:
  static constexpr int Category = 27;

  void ItemClick(TCommandContext& Context, const TItemClick& Click) override;
  std::vector<TCommandMenu> Menus() const override;

 private:
  void FirstLine(TCommandContext& Context);
  void SecondLine(TCommandContext& Context);
  void Place(TCommandContext& Context, bool Snap);
  void BackToSecondLine(TCommandContext& Context);
  void BackToFirstLine(TCommandContext& Context);
  void EscAtFirstLine(TCommandContext& Context);
};
