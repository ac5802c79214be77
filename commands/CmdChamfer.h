#pragma once
// Category 15 ("面　取"), the chamfer command: the kind (by two side
// lengths, by face length, rounded by a radius), the lengths typed in the
// number field, and two picked lines whose corner is cut.
//
// Menu levels: 1, 2, 3 the first line of each kind, 11, 21, 31 the second.
// After a chamfer Esc at the first-line level takes it back once.

#include "commands/CommandHandler.h"

class TMvkLine;

class TCmdChamfer : public TCommandHandler {
 public:
  static constexpr int Category = 15;

  void ItemClick(TCommandContext& Context, const TItemClick& Click) override;
  void CategoryChosen(TCommandContext& Context, bool Again) override;
  void ResetRememberedValues() override;
  std::vector<TCommandMenu> Menus() const override;

 private:
  void ShowLevel(TCommandContext& Context, int32_t Level);
  void StoreValues(const TItemClick& Click, int Kind);
  void FirstLine(TCommandContext& Context, int Kind);
  void SecondLine(TCommandContext& Context, int Kind);
  void FirstLevelEsc(TCommandContext& Context, int Kind);
  void LetGo(TCommandContext& Context);

  TMvkLine* First = nullptr;
};
