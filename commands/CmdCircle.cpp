/*
 * Places circles by mouse clicks and passes the menu events it does not know on to the ellipse
 * half of the class. Without a fixed radius, one click sets StartPoint and the next sets the size;
 * a typed radius sets the kFixedRadius bit, and clicks then place circles of that size. CmdStep
 * carries the progress: 0 waits for the first point and 4 is the position step. The radius and the
 * base position are kept in ShapeToolState, and Esc undoes the steps in reverse order.
 */
#include "commands/CmdCircle.h"

#include <QString>

#include "commands/CommandModes.h"
#include "commands/CommandSteps.h"
#include "commands/PointInput.h"
#include "commands/ShapeCommandSupport.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/ShapeBand.h"

using namespace shapecmd;

// ShapePlacedInStep tells CircleEscape that there is a fixed-radius circle to take back. A stale
// true would let Esc undo a step from before the command was chosen.
void TCmdCircle::CategoryChosen(TCommandContext& /*Context*/, bool /*Again*/) { ShapePlacedInStep = false; }

// The radius of 1000 and the ratio of 0.5 are also the numbers listed in Menus, so change them
// together.
void TCmdCircle::ResetRememberedValues() {
  TShapeToolState& Shape = ShapeToolState();
  Shape.CircleRadius = 1000;
  Shape.CircleBasePosition = 9;
  Shape.EllipseRatio = 0.5;
  Shape.EllipseTilt = 0;
  ShapePlacedInStep = false;
}

void TCmdCircle::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  if (Context.Host == nullptr) return;
  if (!CircleStep(Context, Click)) EllipseStep(Context, Click);
}

// P takes the part of the first click, so the step that asks for the centre is skipped and the
// circle follows the mouse at once.
void TCmdCircle::StartLinePlacement(TCommandContext& Context, TFPoint P) {
  LinePlacement.Begin(Context);
  ShapePlacedInStep = false;
  TCommandState& S = Context.State;
  S.StartPoint = S.CurrentPoint = P;
  TShapeToolState& Shape = ShapeToolState();
  // Position 0 is a choice of its own and is kept. The other positions go back to 9 for a new
  // circle.
  if (Shape.CircleBasePosition != 0) Shape.CircleBasePosition = 9;
  ShowPositionStep(Context);
}

// WithEsc is true when a circle has just been placed, because CircleEscape can still take it back
// from here. The other callers pass false.
void TCmdCircle::ShowTopMenu(TCommandContext& Context, bool WithEsc) {
  Context.MenuP.SetMenu({QString(), QString(), QStringLiteral("半径"), QStringLiteral("楕円")}, WithEsc,
                        QStringLiteral("◆円の中心点ﾏｳｽ指示◆ 任意(L) / 読取(R)"), NoInputValues, 0);
}

// The menu is level 1, so its clicks and items arrive in CircleStep as 11 to 14 and its Esc as -1.
void TCmdCircle::ShowPositionStep(TCommandContext& Context) {
  TCommandState& S = Context.State;
  S.CmdStep = 4;
  S.CmdMode = kCircleMode;
  S.RubberMode = 1;
  Context.MenuP.SetMenu({QString(), QString(), QStringLiteral("半径"), QStringLiteral("基点変更")}, true,
                        QStringLiteral("◆円位置指示◆ 任意(L) / 読取(R)"), NoInputValues, 1);
  Context.MenuP.DrawBasePointMark(ShapeToolState().CircleBasePosition, true);
}

// Level 3 is opened from the top menu and 13 from the position step, which decides where Esc
// returns to. The exits in CircleStep turn KeyPreview on again.
void TCmdCircle::ShowRadiusMenu(TCommandContext& Context, int32_t Level) {
  BeginNumberInput(Context, true, false);
  Context.MenuP.SetMenu({QStringLiteral("任意寸法(L)")}, true, QStringLiteral("半径 ="), {ShapeToolState().CircleRadius},
                        Level);
  OfferCalculator(Context, 1);
}

bool TCmdCircle::CircleStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  TShapeToolState& Shape = ShapeToolState();
  switch (Click.Index) {
    case 1: case 2: case 11: case 12:
      // The last digit is the mouse button: 1 and 11 are free points, 2 and 12 read an existing
      // one.
      CircleClick(Context, Click.Index % 10 == 2);
      return true;
    // Esc is the negative of the level, and for level 0 that is 0 itself.
    case 0: case -1:
      CircleEscape(Context);
      return true;
    case 3: case 13:
      if (Click.Index == 13 && (S.CmdStep == 4 || S.CmdStep == kJustCreatedStep)) {
        // The band goes before CmdMode is cleared, while State still describes it.
        EraseBand(Context);
        Context.MenuP.DrawBasePointMark(10, false);
        S.CmdMode = 0;
      }
      ShowRadiusMenu(Context, Click.Index == 3 ? 3 : 13);
      return true;
    case 14:
      ChangeBasePosition(Context);
      return true;
    case 30: case 130:
      // A refused number leaves the radius menu open and the old radius in force.
      if (!IsPositive(Click.Value1)) {
        OutOfRange();
        return true;
      }
      S.KeyPreview = true;
      Shape.CircleRadius = Click.Value1;
      S.InputOptionFlags |= kFixedRadius;
      // Position 0 belongs to circles sized by the mouse, so a fixed radius moves it to 9. Case
      // -13 keeps the same rule when Esc returns with a radius already fixed.
      if (Shape.CircleBasePosition == 0) Shape.CircleBasePosition = 9;
      ShapePlacedInStep = false;
      ShowPositionStep(Context);
      // A radius of 12.5 is shown as 12.500 with one leading space, to fill seven characters. The
      // text stays until the fixed radius is given up.
      SetMessageLine(Context, 0,
                     QStringLiteral("半径 =") + QString::asprintf("%7.3f", static_cast<double>(Shape.CircleRadius)));
      return true;
    case 31: case 131:
      S.KeyPreview = true;
      S.InputOptionFlags &= static_cast<uint8_t>(~kFixedRadius);
      SetMessageLine(Context, 0, QString());
      // The line command's circle keeps its centre, the line's start point.
      if (LinePlacement.Running(Context)) {
        ShowPositionStep(Context);
        return true;
      }
      S.CmdStep = 0;
      S.CmdMode = 0;
      ShowTopMenu(Context, false);
      return true;
    case -3:
      S.KeyPreview = true;
      ShowTopMenu(Context, false);
      return true;
    case -13:
      S.KeyPreview = true;
      if (Shape.CircleBasePosition == 0 && (S.InputOptionFlags & kFixedRadius)) Shape.CircleBasePosition = 9;
      ShowPositionStep(Context);
      return true;
    default:
      return false;
  }
}

void TCmdCircle::CircleClick(TCommandContext& Context, bool Read) {
  TCommandState& S = Context.State;
  TCommandHost& Host = *Context.Host;
  TFPoint P;
  // When no point was obtained, nothing has changed yet and the user can click again.
  if (!GetInputPoint(Context, Read, true, P)) return;
  TShapeToolState& Shape = ShapeToolState();
  const bool Fixed = S.InputOptionFlags & kFixedRadius;
  if (S.CmdStep == 0) {
    S.StartPoint = S.CurrentPoint = P;
    if (Shape.CircleBasePosition != 0) Shape.CircleBasePosition = 9;
    ShowPositionStep(Context);
    return;
  }
  // A mouse-sized circle would have no radius here. A fixed radius does not depend on the
  // distance, so the start point is a valid place for it.
  if (!Fixed && P == S.StartPoint) {
    SamePoint();
    return;
  }
  // The trial run with lbCompute comes first, so a circle without size is refused while the band
  // is still up and nothing has been made. The lbCreate call below uses the same point and state.
  if (CircleBand(Host.Canvas(), S, Host.InvScale(), P, lbCompute) <= 0) {
    NoSize();
    return;
  }
  EraseBand(Context);
  CircleBand(Host.Canvas(), S, Host.InvScale(), P, lbCreate);
  if (CommitCommandStep(Context, QStringLiteral("円作成"))) Host.UpdateCounters(1, lkArcs);
  // The line command wants a single circle, so its placement ends here. Otherwise FinishPlacement
  // decides whether the top menu returns or the position step goes on.
  if (LinePlacement.Running(Context)) {
    LinePlacement.End(Context);
  } else if (FinishPlacement(Context, P, Fixed, ShapePlacedInStep)) {
    ShowTopMenu(Context, true);
  }
}

void TCmdCircle::CircleEscape(TCommandContext& Context) {
  TCommandState& S = Context.State;
  const bool Fixed = S.InputOptionFlags & kFixedRadius;
  switch (S.CmdStep) {
    case 0:
      // Only a circle this command made is taken back.
      if (TakeBackCommittedStep(Context)) {
        ShowPositionStep(Context);
        Context.Host->NudgeCursor();
      } else {
        S.CmdMode = 0;
        Context.MenuP.DrawBasePointMark(10, false);
        ShowTopMenu(Context, false);
      }
      return;
    // A circle just placed (5) and a base point changed (7) are stepped
    // back from as at the position step: a shown [ESC] always acts.
    case 4: case 5: case 7:
      EraseBand(Context);
      // With a typed radius the first Esc takes back the last circle and stays at step 4.
      // ShapePlacedInStep is then false, so the next Esc drops the radius and leaves the step.
      if (Fixed && ShapePlacedInStep) {
        TakeBackCommittedStep(Context);
        ShapePlacedInStep = false;
        S.CmdStep = 4;
        Context.Host->NudgeCursor();
        return;
      }
      if (Fixed) {
        S.InputOptionFlags &= static_cast<uint8_t>(~kFixedRadius);
        SetMessageLine(Context, 0, QString());
      }
      S.CmdMode = 0;
      S.CmdStep = 0;
      // Control goes back to the line command, so the circle's own top menu must not be shown.
      if (LinePlacement.Running(Context)) {
        LinePlacement.End(Context);
        return;
      }
      Context.MenuP.DrawBasePointMark(10, false);
      ShowTopMenu(Context, false);
      return;
    default:
      return;
  }
}

// The fixed-radius state is passed along because base position 0 does not go with a fixed radius.
void TCmdCircle::ChangeBasePosition(TCommandContext& Context) {
  CycleBasePosition(Context, ShapeToolState().CircleBasePosition, (Context.State.InputOptionFlags & kFixedRadius) != 0,
                    true);
}

// Level 41 serves two steps, and the prompt here is the one for the centre. ShowEllipsePosition
// shows the same level with its own prompt and items.
std::vector<TCommandMenu> TCmdCircle::Menus() const {
  return {
      {1, {"", "", "半径", "基点変更"}, true, "◆円位置指示◆ 任意(L) / 読取(R)", NoInputValues},
      {3, {"任意寸法(L)"}, true, "半径 =", {1000}},
      {13, {"任意寸法(L)"}, true, "半径 =", {1000}},
      {4, {}, true, "◆楕円比率指定（短軸半径／長軸半径）◆　比率 =", {0.5}},
      {41, {}, true, "◆楕円の中心点ﾏｳｽ指示◆ 任意(L) / 読取(R)", NoInputValues},
      {413, {"任意寸法(L)"}, true, "長軸半径 =", {1000}},
      {414, {"", "", "角度解除"}, true, "◆楕円の傾斜角指定◆　平行線指示(L)　ﾏｳｽ角度(R)　角度 =", {0}},
      {415, {}, true, "◆楕円比率指定（短軸半径／長軸半径）◆　比率 =", {0.5}},
  };
}
