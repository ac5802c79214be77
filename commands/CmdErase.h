#pragma once
// Category 19 ("線　消"): the right button erases a whole point, arrow,
// line, polyline or arc; the left button picks a straight line or circle
// arc and erases the part between two points on it.
//
// Menu levels: 0 the pick (2 the same after a whole erase, with "[ESC]"),
// 1 the first cut point, 11 the second. Esc after an erase takes back
// exactly that erase through the undo log, while it is the newest step.

#include "commands/CommandHandler.h"
#include "core/MvkTypes.h"

class TMvkData;

class TCmdErase : public TCommandHandler {
 public:
  static constexpr int Category = 19;

  void ItemClick(TCommandContext& Context, const TItemClick& Click) override;
  void CategoryChosen(TCommandContext& Context, bool Again) override;
  std::vector<TCommandMenu> Menus() const override;

 private:
  void StartPartial(TCommandContext& Context);
  void EraseWhole(TCommandContext& Context);
  void FirstCut(TCommandContext& Context, bool Read);
  void SecondCut(TCommandContext& Context, bool Read);
  void LetGo(TCommandContext& Context);
  void TakeBack(TCommandContext& Context);
  // After an erase: the top menu with "[ESC]" or the interrupted command.
  void Done(TCommandContext& Context);
  void ShowCutMenu(TCommandContext& Context, int32_t Level);

  TMvkData* Held = nullptr;
  int HeldKind = -1;
};
