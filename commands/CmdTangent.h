#pragma once
// Category 20 ("円接線"): lines and circles that touch circles and lines.
//
// "接線(L)" (level 1) makes tangent lines: the common tangent of two circles
// (levels 11, 111), the tangent at a point of a circle (12, 121, then its
// start and end along the tangent, 1211, 12111), the tangent from a point
// to a circle (13, 131) and the tangent of a typed or shown direction (14,
// then the circle 141 and the start and end 1411, 14111).
// "接円：半径・２条件(R)" (level 2, CmdTangentCircle.cpp) places a circle of
// typed radius touching two elements, each a line, a circle or a point,
// the candidate chosen by the mouse (21, 211, band mode 54).
// "接円：３条件" (level 3, CmdTangentCircle.cpp) makes the circle through
// three points, through two points touching a line, through a point
// touching two lines, or touching three lines (31, 311).
//
// Every construction that the picked elements do not define (a point
// inside the circle, concentric or nested circles, parallel lines, ...) is
// refused with a beep and "計算不能", and nothing is made. Each kind ends at
// its first level in the "just created" step, where Esc takes back exactly
// what it made.

#include <functional>

#include "commands/CommandHandler.h"

class TMvkArc;
class TMvkData;

class TCmdTangent : public TCommandHandler {
 public:
  static constexpr int Category = 20;

  void ItemClick(TCommandContext& Context, const TItemClick& Click) override;
  void CategoryChosen(TCommandContext& Context, bool Again) override;
  std::vector<TCommandMenu> Menus() const override;

 private:
  // CmdTangent.cpp: the menus and the tangent lines.
  void ShowLevel(TCommandContext& Context, int32_t Level);
  void ShowAngleLevel(TCommandContext& Context);
  bool TwoCircleStep(TCommandContext& Context, int32_t Index);
  bool CirclePointStep(TCommandContext& Context, int32_t Index);
  bool FromPointStep(TCommandContext& Context, int32_t Index);
  bool DirectionStep(TCommandContext& Context, const TItemClick& Click);
  void SecondCircle(TCommandContext& Context);
  void TouchAtClick(TCommandContext& Context);
  void TangentFromPoint(TCommandContext& Context);
  void TouchInDirection(TCommandContext& Context);
  void TangentStart(TCommandContext& Context, int32_t Index, int32_t Level);
  void TangentEnd(TCommandContext& Context, int32_t Index, int32_t Level);
  void EndBandEsc(TCommandContext& Context, int32_t Level);
  void TakeBackTangent(TCommandContext& Context, int32_t Level, int32_t Otherwise);
  // The circle under the mouse, silent; null when none.
  TMvkArc* CircleUnderMouse(TCommandContext& Context);
  // Makes the line A-B as it is (one undo step "線引き"); false (after a
  // beep and "計算不能") for a line without length.
  bool MakeLine(TCommandContext& Context, TFPoint A, TFPoint B);
  void Hold(TCommandContext& Context, TMvkData* Data, bool Held);

  // CmdTangentCircle.cpp: the circle of given radius and the three-element
  // circle.
  bool RadiusCircleStep(TCommandContext& Context, const TItemClick& Click);
  bool ThreeElementStep(TCommandContext& Context, int32_t Index);
  void ShowRadiusLevel(TCommandContext& Context, int32_t Level);
  void TakeRadius(TCommandContext& Context, int32_t Level, Extended Value);
  void FirstFilletElement(TCommandContext& Context, bool Read);
  bool TakeFirstElement(TCommandContext& Context, bool Read, const std::function<TMvkData*()>& Pick);
  void SecondFilletElement(TCommandContext& Context, bool Read);
  bool PickFilletEntity(TCommandContext& Context, TMvkData*& Picked);
  void ConstructFillet(TCommandContext& Context);
  void FilletFailed(TCommandContext& Context);
  void PlaceFillet(TCommandContext& Context);
  void RadiusEsc(TCommandContext& Context, int32_t Level);
  void ThreeFirst(TCommandContext& Context, bool Read);
  void ThreeSecond(TCommandContext& Context, bool Read);
  void ThreeThird(TCommandContext& Context, bool Read);
  void MakeThreeElementCircle(TCommandContext& Context, const TMvkData* Third, TFPoint P);
  void ThreeEsc(TCommandContext& Context, int32_t Level);
  // True (after a beep and "同一点です！") when P lies within 0.001 of a
  // point element given before.
  bool NearGivenPoint(TCommandContext& Context, TFPoint P, bool WithSecond);
  void LetGoBoth(TCommandContext& Context);

  // Whether the first and second elements are picked entities (held in
  // State.PickedEntity2 and State.PickedEntity) rather than points; a
  // picked entity the drawing lost since ends the construction.
  bool FirstIsEntity = false;
  bool SecondIsEntity = false;
  // Level 3 shows the shorter prompt once a construction was tried.
  bool ThreeTried = false;
};
