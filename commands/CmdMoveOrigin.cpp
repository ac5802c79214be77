// The origin step of the move and copy commands and what it offers: the
// typed offset, the scale, the mirror, the rotation and the layer move.

#include <QString>
#include <cmath>

#include "commands/CmdMove.h"
#include "commands/CmdMoveSteps.h"
#include "commands/CommandSteps.h"
#include "commands/EditCommandSupport.h"
#include "commands/MvkCommandDispatcher.h"
#include "commands/PointInput.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkShapeCheck.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/SkippedShapes.h"
#include "operations/FloatingCopy.h"
#include "operations/MvkOperations.h"

namespace {

using namespace movecmd;


// Handles the clicks made once a range is confirmed: picking an origin to float a copy, or typing
// an offset, scaling, mirroring, rotating or changing the layer. Some paths only prepare the
// floating copy and hand over to the position prompt, while the others commit at once and show the
// done menu. Both kinds leave their result in the command state, where CmdStep tells the placing
// code what Esc must undo, and StartPoint with SecondPoint tells it where a repeated copy goes.
// Values are checked before they are remembered, so a refused one leaves the prompt open for
// another.
QString Fixed(Extended V, int Decimals) { return QString::number(static_cast<double>(V), 'f', Decimals); }

}  // namespace

// Returns true for each number it knows, even when the action was refused or did nothing; false
// means that the click belongs to another step.
bool TCmdMove::OriginStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 1131: case 1132: TakeOrigin(Context, Click.Index == 1132); return true;
    case 1133:
      ShowNumberMenu(Context, 1133, Name(Context) + QStringLiteral("位置(X ,Y) ="), {OffsetInput[0], OffsetInput[1]});
      return true;
    case 11330: TypedOffset(Context, Click.Value1, Click.Value2); return true;
    case -1133:
      S.KeyPreview = true;
      ShowOriginPrompt(Context);
      return true;
    case 1134:
      // The flags decide which counter messages EscapePlace writes again, so an angle from an
      // earlier placement must not survive into a scaling.
      S.InputOptionFlags &= static_cast<uint8_t>(~kTurnedFlag);
      Context.MenuP.SetMenu({}, true, QStringLiteral("◆倍率設定　原点　ﾏｳｽ指示◆ 任意(L) / 読取(R)"), NoInputValues,
                            1134);
      return true;
    case 11341: case 11342: ScaleOrigin(Context, Click.Index == 11342); return true;
    case 113410: ApplyScale(Context, Click.Value1, Click.Value2); return true;
    case -11341:
      S.KeyPreview = true;
      Context.MenuP.SetMenu({}, true, QStringLiteral("◆倍率設定　原点　ﾏｳｽ指示◆ 任意(L) / 読取(R)"), NoInputValues,
                            1134);
      return true;
    case 1135:
      Context.MenuP.SetMenu({}, true, QStringLiteral("◆反転基準線ﾏｳｽ指示◆"), NoInputValues, 1135);
      return true;
    case 11351: case 11352: Mirror(Context); return true;
    case 1136:
      Context.MenuP.SetMenu({}, true, QStringLiteral("◆回転　原点　ﾏｳｽ指示◆ 任意(L) / 読取(R)"), NoInputValues,
                            1136);
      return true;
    case 11361: case 11362: RotationOrigin(Context, Click.Index == 11362); return true;
    case 113610: RotateAndPlace(Context, Click.Value1); return true;
    case 113611: case 113612:
      // The number alone cannot tell a direction point from an angle button; ShowRotationAngleMenu
      // noted which form of the menu is open.
      if (RotationFromOrigin) {
        RotationDirection(Context, Click.Index == 113612);
      } else if (Click.Index == 113611) {
        SetPlacementAngle(Context, 0, false);
      } else {
        S.AngleInputState = 3;
        OperationsOf(Context).AngleInput(Context, 1);
      }
      return true;
    case -11361:
      S.KeyPreview = true;
      if (S.CmdStep == kPlacingStep) {
        S.RubberMode = 1;
        ShowPositionPrompt(Context, kFloatingMode, kPlacingStep);
      } else {
        S.CmdMode = kSelectedMode;
        Context.MenuP.SetMenu({}, true, QStringLiteral("◆回転　原点　ﾏｳｽ指示◆ 任意(L) / 読取(R)"), NoInputValues,
                              1136);
      }
      return true;
    case -113611:
      // The band comes off while the lock and the mode it was drawn under still hold. Only then is
      // the direction lock reset, with both points equal and 0 in place of the 6 that
      // RotationDirection set.
      EraseCommandBand(Context.Host->Canvas(), S, Context.Host->InvScale());
      Context.Host->Canvas().SetDirectionLock(S.MoveOrigin, S.MoveOrigin, 0);
      S.CmdMode = kSelectedMode;
      ShowRotationAngleMenu(Context, true);
      return true;
    case 1137:
      // The move menu alone has this item, but the number is checked again here so that a copy can
      // never change the layer of its originals.
      if (!Copying(Context)) LayerMove(Context);
      return true;
    case -1134: case -1135: case -1136: ShowOriginPrompt(Context); return true;
    default: return false;
  }
}

void TCmdMove::TakeOrigin(TCommandContext& Context, bool Right) {
  TCommandState& S = Context.State;
  TFPoint P;
  // A failed pick returns before any state changes, and the origin prompt simply stays.
  if (!ReadPickedEntity(Context, Right, false, P)) return;
  S.MoveOrigin = P;
  FillFloatingCopy(Context.Host->Canvas(), P);
  // The copy may be placed after the user has switched drawings. FromCurrentDocument compares
  // against this pointer to see whether that happened.
  if (Copying(Context)) S.CopySourceDoc = Context.Host->CurrentDocument();
  S.InputOptionFlags &= static_cast<uint8_t>(~(kScaledFlag | kTurnedFlag));
  S.RubberMode = 1;
  ShowPositionPrompt(Context, kFloatingMode, kPlacingStep);
  Context.Host->NudgeCursor();
}

// Commits without a floating preview. The tests run in order of cost to the user: first the range,
// then motionless data, then shapes that would not survive, and each refusal returns with the
// field still open.
void TCmdMove::TypedOffset(TCommandContext& Context, Extended X, Extended Y) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  // Typed real lengths become paper millimetres; an offset the paper
  // cannot hold would leave the data at infinity.
  const Extended Inv = Context.Host->InvScale();
  // Tested in Extended, before the narrowing to float below. With an InvScale of 0.01, for
  // example, a typed 5000 is tested and stored as 50.
  if (!IsStorablePoint(X * Inv, Y * Inv)) {
    Refuse(QStringLiteral("許容範囲外の数値です"));
    return;
  }
  const TFPoint P{static_cast<float>(X * Inv), static_cast<float>(Y * Inv)};
  int Counts[10];
  if (Copying(Context)) {
    // With the origin at zero, the point given to CommitCopies is the offset itself.
    FillFloatingCopy(Canvas, TFPoint{});
    // A copy that would lie on its original makes nothing new.
    if (Canvas.CopiesStayingPut(P, 5, TFPoint{}) > 0) {
      RefuseMotionlessValue();
      return;
    }
    if (!Canvas.CommitCopies(P, 5, Counts, true, true)) {
      RefuseCopyOutOfShape(Canvas.LeftOutShapes());
      return;
    }
    CountCopies(Context, Counts, QStringLiteral("数値位置複写"));
  } else {
    if (Canvas.SelectedStayingPut(P) > 0) {
      RefuseMotionlessValue();
      return;
    }
    if (!Canvas.ApplyToSelected(P, TMvkCanvasModel::opMove, Counts, 0)) {
      RefuseMoveOutOfShape(Canvas.LeftOutShapes());
      return;
    }
    CloseCommandStep(Context, QStringLiteral("数値位置移動"));
  }
  S.KeyPreview = true;
  Canvas.ScreenChanged();
  OffsetInput = {X, Y};
  // Both points get the offset because the copy was filled from a zero origin. PlaceAgain adds
  // them: after an offset of (10, 0) the next copy goes to (20, 0), then to (30, 0).
  S.SecondPoint = P;
  S.StartPoint = P;
  S.CmdStep = kOffsetStep;
  // Without this, repeating the copy would turn it by an angle left from an earlier placement.
  S.CurrentAngle = 0;
  ShowDoneMenu(Context, true, false);
  S.CmdMode = kSelectedMode;
}

void TCmdMove::ScaleOrigin(TCommandContext& Context, bool Right) {
  TCommandState& S = Context.State;
  TFPoint P;
  if (!GetInputPoint(Context, Right, false, P)) return;
  S.MoveOrigin = P;
  // The copy is filled before the factors are asked for, because ApplyScale works on the floating
  // copy and not on the selection.
  FillFloatingCopy(Context.Host->Canvas(), P);
  ShowNumberMenu(Context, 11341, QStringLiteral("図形倍率(X ,Y) ="), {ScaleInput[0], ScaleInput[1]});
}

void TCmdMove::ApplyScale(TCommandContext& Context, Extended X, Extended Y) {
  TCommandState& S = Context.State;
  // A factor the copy could not be brought back from, or one that would
  // leave it making no shape, is refused; the prompt stays for another.
  if (!ScaleFloatingCopy(Context.Host->Canvas(), X, Y, S.MoveOrigin)) return;
  S.KeyPreview = true;
  // Kept for more than the next prompt: EscapePlace divides by these factors to undo the scale, so
  // they must be the ones just applied.
  ScaleInput = {X, Y};
  S.InputOptionFlags |= kScaledFlag;
  if (Copying(Context)) S.CopySourceDoc = Context.Host->CurrentDocument();
  // Three decimals, padded on the left to seven characters: a factor of 1.5 shows as 1.500 after
  // two blanks.
  Context.Host->SetCounterMessage(0, QStringLiteral("数値倍率 =") + QString("%1").arg(Fixed(X, 3), 7) +
                                         QStringLiteral(",") + QString("%1").arg(Fixed(Y, 3), 7));
  S.RubberMode = 1;
  ShowPositionPrompt(Context, kFloatingMode, kScaledStep);
  Context.Host->NudgeCursor();
}

void TCmdMove::Mirror(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  const TPicked Axis = PickAt(Context, S.MousePixel, lkLines);
  const auto* Line = Axis ? dynamic_cast<const TMvkLine*>(Axis.Data) : nullptr;
  // A click that hits no line is ignored without a message, and the axis prompt stays.
  if (Line == nullptr) return;
  int Counts[10];
  if (Copying(Context)) {
    if (!Canvas.CommitCopies(TFPoint{}, TMvkCanvasModel::opMirror, Counts, false, false, Line)) {
      RefuseCopyOutOfShape(Canvas.LeftOutShapes());
      return;
    }
    CountCopies(Context, Counts, QStringLiteral("反転複写"));
  } else {
    if (!Canvas.ApplyToSelected(TFPoint{}, TMvkCanvasModel::opMirror, Counts, 0, Line)) {
      RefuseMoveOutOfShape(Canvas.LeftOutShapes());
      return;
    }
    CloseCommandStep(Context, QStringLiteral("反転移動"));
  }
  Canvas.ScreenChanged();
  ShowDoneMenu(Context, true, false);
  S.CmdMode = kSelectedMode;
  S.CurrentAngle = 0;
  // In this step Place ignores further clicks, and Esc takes the committed mirror back.
  S.CmdStep = kMirroredStep;
}

// Clears the scaled flag where the scaling branch clears the turned one, so that Esc later repeats
// only the message that applies.
void TCmdMove::RotationOrigin(TCommandContext& Context, bool Right) {
  TCommandState& S = Context.State;
  TFPoint P;
  if (!GetInputPoint(Context, Right, false, P)) return;
  S.MoveOrigin = P;
  S.InputOptionFlags &= static_cast<uint8_t>(~kScaledFlag);
  FillFloatingCopy(Context.Host->Canvas(), P);
  ShowRotationAngleMenu(Context, true);
}

// Turns about MoveOrigin and commits in the same call, for a typed angle from either form of the
// angle menu.
void TCmdMove::RotateAndPlace(TCommandContext& Context, Extended Degrees) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  // A turn that moves nothing would lay a copy on its original, or log a
  // move of nothing; one too small for a far copy alone would lay that one
  // on its original.
  const Extended Radians = (Degrees - S.CurrentAngle) * RadiansPerDegree;
  if (!Canvas.TurnMovesCopies(Radians, S.MoveOrigin) || Canvas.CopiesStayingTurned(Radians, S.MoveOrigin) > 0) {
    RefuseMotionlessValue();
    return;
  }
  S.KeyPreview = true;
  TurnTo(Context, Degrees);
  RotationInput = Degrees;
  S.RubberMode = 1;
  // The target equals the origin, so the data turns in place without a shift.
  S.StartPoint = S.MoveOrigin;
  // Mode 0 gives false and false, 1 gives true and true, 2 gives true and false.
  const bool KeepLayer = S.CopyLayerMode != 0, KeepGroup = S.CopyLayerMode == 1;
  int Counts[10];
  if (Copying(Context)) {
    if (!Canvas.CommitCopies(S.StartPoint, 8, Counts, KeepLayer, KeepGroup)) {
      RefuseCopyOutOfShape(Canvas.LeftOutShapes());
      return;
    }
    CountCopies(Context, Counts, QStringLiteral("回転複写"));
    Context.Host->RefreshLayerGrid();
    // A zero step makes PlaceAgain repeat the turn only: after 30 degrees, the next copies lie at
    // 60 and 90 about the same origin.
    S.SecondPoint = TFPoint{};
    S.CmdMode = kSelectedMode;
    ShowDoneMenu(Context, false, false);
  } else {
    if (!MoveSelectionTo(Canvas, S.StartPoint, KeepLayer, KeepGroup)) return;
    CloseCommandStep(Context, QStringLiteral("回転移動"));
    S.CmdMode = kMovedMode;
    ShowDoneMenu(Context, false, true);
  }
  Context.Host->RefreshGroupMarks();
  Canvas.ScreenChanged();
  S.CmdStep = kPlacedStep;
}

// The point sets a direction, not a target. The menu then shown has level 113611, so the next
// click arrives as 1136111 or 1136112 and goes to Place.
void TCmdMove::RotationDirection(TCommandContext& Context, bool Right) {
  TCommandState& S = Context.State;
  TFPoint P;
  if (!GetInputPoint(Context, Right, false, P)) return;
  Context.Host->Canvas().SetDirectionLock(S.MoveOrigin, P, 6);
  S.KeyPreview = true;
  S.RubberMode = 1;
  S.CmdMode = kFloatingMode;
  Context.MenuP.SetMenu({}, true, QStringLiteral("◆回転位置マウス指示◆任意(L) / 読取(R)"), NoInputValues, 113611);
  Context.Host->NudgeCursor();
}

void TCmdMove::LayerMove(TCommandContext& Context) {
  TCommandState& S = Context.State;
  Context.Host->Canvas().MoveSelectedToCurrentLayer();
  CloseCommandStep(Context, QStringLiteral("レイヤ移動"));
  Context.Host->RefreshGroupMarks();
  Context.Host->RefreshLayerGrid();
  Context.Host->Canvas().ScreenChanged();
  // Tells Place to ignore clicks, since nothing floats after a layer change, and tells EscapePlace
  // to take the step back.
  S.CmdStep = kLayerMovedStep;
  ShowDoneMenu(Context, false, true);
}

// Takes an absolute angle and turns by the difference from CurrentAngle. Going from 30 to 45 turns
// by 15 degrees, and a following 0 turns by -45. CurrentAngle must be updated last, because the
// difference is computed from its old value.
void TCmdMove::TurnTo(TCommandContext& Context, Extended Degrees) {
  TCommandState& S = Context.State;
  TurnFloatingCopy(Context.Host->Canvas(), (Degrees - S.CurrentAngle) * RadiansPerDegree);
  S.CurrentAngle = Degrees;
}
