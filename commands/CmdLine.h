#pragma once
// Category 5 ("　／　"), the line command: a start and an end point, the end
// following the mouse as the constrained line band; single or continuous
// lines; the direction fixed by a typed angle, the angle input sub-mode, or
// parallel, perpendicular or on the same line as a picked line; a fixed
// length in millimetres, metres, shaku or ken; arrows on the ends of lines.
//
// Menu levels: 0 the start and end menus, 3 the length (34 the ken
// module), 4 the angle, 5 and 6 the reference line, 8 the arrow (83 and
// 831 the arrow adjustment).
//
// Esc takes back only segments this command made, newest first, and only
// while each is still the newest undo step.
//
// The rectangle and circle commands place one figure for it as interrupts
// (StartRectanglePlacement, StartCirclePlacement; LinePlacement.h); the
// line-drawing mode's edits and parallel run in TCmdLineEdit.

#include <functional>
#include <vector>

#include "commands/ArrowSteps.h"
#include "commands/CmdLineEdit.h"
#include "commands/CommandHandler.h"
#include "core/MvkTypes.h"

class TMvkLine;

class TCmdLine : public TCommandHandler {
 public:
  static constexpr int Category = 5;

  void ItemClick(TCommandContext& Context, const TItemClick& Click) override;
  void CategoryChosen(TCommandContext& Context, bool Again) override;
  void ResetRememberedValues() override;
  std::vector<TCommandMenu> Menus() const override;

  // The start menu and the fixed length and angle, as after a line: where a
  // rectangle or circle placement gives the command back.
  void ShowTopMenu(TCommandContext& Context);
  // Who places the rectangle (a blank right click in the line-drawing mode)
  // and the circle about the start point (a click on it).
  std::function<void(TCommandContext&)> StartRectanglePlacement;
  std::function<void(TCommandContext&, TFPoint)> StartCirclePlacement;

  // Remembered across lines and categories.
  uint8_t LineContinuous = 0;   // 0 【一本線】, 1 【連続線】
  uint8_t LineStepToggle = 0;   // 0 " ┼ ", 1 " ／ " (angle steps)
  // The input kinds of typed lengths and angles are the engine's
  // (CommandInputKinds), not this command's.

 private:
  // A segment this command made: the undo step that holds it and its start.
  struct TMadeSegment {
    uint64_t StepId = 0;
    TFPoint Start;
  };

  // Level 0.
  void PointClick(TCommandContext& Context, bool Read);
  void StartLine(TCommandContext& Context, TFPoint P);
  void EndLine(TCommandContext& Context, TFPoint P);
  void StartCircleInterrupt(TCommandContext& Context, TFPoint P);
  // The line-drawing mode's click that read no point: on a line its
  // parallel, on a blank place the rectangle placement.
  void NoPointInLineMode(TCommandContext& Context);
  void Escape(TCommandContext& Context);
  void TopItem(TCommandContext& Context, int Tag);
  bool TakeBackSegment(TCommandContext& Context);
  // Levels 3 and 34, 4, 5 and 6.
  bool LengthStep(TCommandContext& Context, const TItemClick& Click);
  bool AngleStep(TCommandContext& Context, const TItemClick& Click);
  bool ReferenceStep(TCommandContext& Context, int32_t Index);

  // Menus.
  void ShowStartMenu(TCommandContext& Context, bool WithEsc);
  void ShowEndMenu(TCommandContext& Context, bool FirstClick);
  // Level 0 for the current state: the end menu (mode 8, or 7 with the
  // angle steps) while a start point is fixed, else the start menu.
  void ShowLevel0(TCommandContext& Context);
  void ShowLengthMenu(TCommandContext& Context);
  void ShowAngleMenu(TCommandContext& Context);

  // The counter panel's lines for the fixed length and angle.
  static void ShowFixedValues(TCommandContext& Context);
  // Takes the band off the screen when one is shown.
  static void EraseBand(TCommandContext& Context);

  std::vector<TMadeSegment> Made;
  TCmdLineEdit Edit{[this](TCommandContext& Context) { ShowStartMenu(Context, false); }};
  // Levels 8, 83 and 831.
  TArrowSteps Arrows{8, [this](TCommandContext& Context) { ShowStartMenu(Context, false); }};
};
