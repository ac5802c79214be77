#pragma once
// Category 10 ("分　割"): division points between two points (item 1, a
// left click), around a circle or arc counter-clockwise from a start to an
// end direction (item 2, a right click), each into a count of equal parts
// or at a fixed spacing; and lines dividing the space between two lines
// into equal parts (item 3).
//
// Menu levels: 1, 11 the two points, 111 the count or spacing; 2 the arc,
// 21, 211 the start and end directions, 2111 the count or spacing; 3, 31
// the two lines, 311 the count. Each kind loops back to its first level;
// Esc there right after a division takes exactly that division back.

#include "commands/CommandHandler.h"
#include "operations/Divide.h"

class TMvkData;

class TCmdDivide : public TCommandHandler {
 public:
  static constexpr int Category = 10;

  void ItemClick(TCommandContext& Context, const TItemClick& Click) override;
  void CategoryChosen(TCommandContext& Context, bool Again) override;
  std::vector<TCommandMenu> Menus() const override;

  // The count, spacing (real millimetres) and form survive between uses.
  int32_t DivideCount = 2;
  Extended DivideDistance = 1000;
  bool DivideByDistance = false;

 private:
  bool PointStep(TCommandContext& Context, int32_t Index);
  bool ArcStep(TCommandContext& Context, int32_t Index);
  bool LineStep(TCommandContext& Context, int32_t Index);
  bool EscStep(TCommandContext& Context, int32_t Index);
  void ShowLevel(TCommandContext& Context, int32_t Level);
  void ShowValueLevel(TCommandContext& Context, int32_t Level);
  // A point of a division into From or To; false when none was given.
  bool ReadPoint(TCommandContext& Context, int32_t Index, TFPoint& P);
  // The typed count or spacing taken when it can divide.
  TDivideOutcome TakeValue(const TItemClick& Click, bool ByDistance);
  // True after a beep when the division was refused; one that would make
  // too many parts also says so.
  static bool Refused(TDivideOutcome Outcome, bool ByDistance);
  // A division that places no point says so.
  static void SayIfNoPoint(const std::vector<TFPoint>& Points);
  void DividePoints(TCommandContext& Context, const TItemClick& Click);
  void DivideCircle(TCommandContext& Context, const TItemClick& Click);
  void DivideLines(TCommandContext& Context, const TItemClick& Click);
  void PickArc(TCommandContext& Context);
  void PickLine(TCommandContext& Context, bool SecondLine);
  void FirstLevelEsc(TCommandContext& Context, int32_t Level);
  void LetGo(TCommandContext& Context, TMvkData*& Data);

  TFPoint From;
  TFPoint To;
  TMvkData* Arc = nullptr;
  TMvkData* Line1 = nullptr;
  TMvkData* Line2 = nullptr;
};
