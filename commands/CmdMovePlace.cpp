// Placing the floating copy: by the mouse, again and again ("連続"), turned
// by a typed or measured angle, and the way back by Esc.

#include <QString>
#include <cmath>

#include "commands/CmdMove.h"
#include "commands/CmdMoveSteps.h"
#include "commands/CommandSteps.h"
#include "commands/EditCommandSupport.h"
#include "commands/MvkCommandDispatcher.h"
#include "commands/PointInput.h"
#include "core/MvkCanvasModel.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/SkippedShapes.h"
#include "operations/FloatingCopy.h"
#include "operations/MvkOperations.h"

namespace {

using namespace movecmd;

// Below this many degrees a copy counts as not turned.
constexpr Extended kNoTurn = 2.42406840554768E-6L;

// Tells whether a copy still floats. The position prompt and the done menu share level 1131, so
// PlaceStep uses this test to choose between the two meanings of a click. Each step outside these
// four counts as done, including those set after an offset, a mirror, a layer move or a finished
// placement.
bool Placing(int32_t Step) {
  return Step == kPlacingStep || Step == kTurnedStep || Step == kScaledStep || Step == kPasteStep;
}

// Width is a minimum, filled with blanks on the left: 5 with four decimals and width 7 becomes
// 5.0000 after one blank, while a longer number is not cut.
QString Fixed(Extended V, int Decimals, int Width) {
  return QString("%1").arg(QString::number(static_cast<double>(V), 'f', Decimals), Width);
}

}  // namespace

bool TCmdMove::PlaceStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  const bool Done = !Placing(S.CmdStep);
  switch (Click.Index) {
    case 11311: case 11312: case 1136111: case 1136112:
      // Item 2 of either level is the right button, so the last digit is enough: 11312 and 1136112
      // both read a point.
      Place(Context, Click.Index % 10 == 2);
      return true;
    case 11313:
      // After a finished placement this item works on the same selection again from the origin
      // prompt. While the copy floats it steps through the three direction options.
      if (Done) {
        S.CurrentAngle = 0;
        // Also drops the angle lock bit that Place tests, so the next placement does not turn
        // towards the mouse.
        Context.Host->Canvas().InputFlags = 0;
        S.RubberMode = 1;
        S.CmdMode = kSelectedMode;
        ShowOriginPrompt(Context);
      } else {
        S.CmdOption = (S.CmdOption + 1) % 3;
        ShowPositionPrompt(Context, S.CmdMode, S.CmdStep);
      }
      return true;
    case 11314:
      if (Done) {
        OtherShape(Context);
      } else {
        // The band is erased before the mode changes, because the angle prompt leaves the floating
        // mode that draws it.
        EraseCommandBand(Context.Host->Canvas(), S, Context.Host->InvScale());
        S.CmdMode = kSelectedMode;
        ShowNumberMenu(Context, 11314, QStringLiteral("回転角度 ="), {RotationInput},
                       {QStringLiteral("０度 (L)"), QStringLiteral("ﾏｳｽ角(R)")});
      }
      return true;
    case 11315:
      // A mirror or a layer move is not listed: they set no StartPoint and SecondPoint for
      // PlaceAgain to continue from.
      if (S.CmdStep == kPlacedStep || S.CmdStep == kOffsetStep) {
        if (Copying(Context)) PlaceAgain(Context);
      } else if (!Done) {
        S.CopyLayerMode = static_cast<uint8_t>((S.CopyLayerMode + 1) % 3);
        ShowPositionPrompt(Context, S.CmdMode, S.CmdStep);
      }
      return true;
    case 11316:
      // The mirror is accepted here, unlike for the repeat item, because selecting the last step
      // needs no placement offset.
      if (S.CmdStep == kPlacedStep || S.CmdStep == kOffsetStep || S.CmdStep == kMirroredStep) {
        if (Copying(Context)) SelectCopied(Context);
      } else if (!Done && Copying(Context)) {
        CopyToFile(Context);
      }
      return true;
    case 113140: SetPlacementAngle(Context, Click.Value1, true); return true;
    case 113141: SetPlacementAngle(Context, 0, false); return true;
    case 113142:
      S.AngleInputState = 3;
      OperationsOf(Context).AngleInput(Context, 1);
      return true;
    // Closing the angle field does not turn the copy back; it floats on with the angle it already
    // had.
    case -11314:
      S.KeyPreview = true;
      S.RubberMode = 1;
      ShowPositionPrompt(Context, kFloatingMode, kPlacingStep);
      return true;
    case 1000:
      RotationInput = Click.Value1;
      TurnTo(Context, Click.Value1);
      S.RubberMode = 1;
      S.KeyPreview = true;
      ShowPositionPrompt(Context, kFloatingMode, kTurnedStep);
      S.InputOptionFlags |= kTurnedFlag;
      Context.Host->SetCounterMessage(1, QStringLiteral("角度 =") + Fixed(Click.Value1, 4, 7) + QStringLiteral("度"));
      return true;
    case -1000:
      S.RubberMode = 1;
      ShowRotationAngleMenu(Context, false);
      return true;
    case -1131: EscapePlace(Context); return true;
    default: return false;
  }
}

// Reads the point, applies the direction option, refuses bad targets, takes the preview off and
// then commits. What follows depends on the source: a paste ends, a copy or a move offers its done
// menu, and a copy into another drawing gets a menu of its own.
void TCmdMove::Place(TCommandContext& Context, bool Right) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  // These steps have nothing floating to place. kPlacedStep is left out on purpose, so that
  // another click after a placement places again.
  if (S.CmdStep == kOffsetStep || S.CmdStep == kMirroredStep || S.CmdStep == kLayerMovedStep) return;
  TFPoint P;
  if (!ReadPickedEntity(Context, Right, false, P)) return;
  // The option limits the direction as seen from MoveOrigin, so the point used from here on can
  // differ from the one clicked.
  const TFPoint To = ConstrainByOption(P, S.MoveOrigin, S.CmdOption, Canvas.CrossAngle);
  const bool AngleLock = (Canvas.InputFlags & (1u << ifAngleLock)) != 0;
  // A placement that would carry any copy out of shape is refused before
  // anything changes, the preview still on the screen.
  if (!AngleLock && RefuseOutOfShape(Copying(Context) ? QStringLiteral("複写") : QStringLiteral("移動"),
                                     Canvas.CopiesLeavingShape(To, Copying(Context) ? 8 : 1))) {
    return;
  }
  S.StartPoint = To;
  // The offset is kept for repeating: with the origin at (10, 10) and a target of (40, 10) it is
  // (30, 0), and PlaceAgain puts the next copy at (70, 10).
  S.SecondPoint = TFPoint{S.StartPoint.X - S.MoveOrigin.X, S.StartPoint.Y - S.MoveOrigin.Y};
  const bool KeepLayer = S.CopyLayerMode != 0, KeepGroup = S.CopyLayerMode == 1;
  int Counts[10];
  // After a finished placement the mode is no longer the floating one, so there is no preview to
  // take off.
  if (S.CmdStep != kPlacedStep) {
    if (AngleLock && S.RubberMode != 1) {
      // The preview comes off turned towards the point, and the copy keeps
      // that turn.
      const Extended Turn = Canvas.DragSelection(S.StartPoint, true);
      if (Copying(Context)) S.CurrentAngle = Turn;
    } else {
      EraseCommandBand(Canvas, S, Context.Host->InvScale());
    }
  }
  S.RubberMode = 1;
  if (Copying(Context)) {
    // Can still refuse, notably under an angle lock, where the earlier shape check is skipped.
    if (!Canvas.CommitCopies(S.StartPoint, 8, Counts, KeepLayer, KeepGroup)) {
      RefuseCopyOutOfShape(Canvas.LeftOutShapes());
      return;
    }
    CountCopies(Context, Counts, QStringLiteral("複写"));
    if (S.CmdStep == kPasteStep) {
      // A paste places once.
      ShowTop(Context);
    } else if (FromCurrentDocument(Context)) {
      S.CmdMode = kSelectedMode;
      S.CmdStep = kPlacedStep;
      ShowDoneMenu(Context, false, false);
    } else {
      // The copy went into another drawing: the source keeps its range.
      Context.Host->KeepCopySourceRange();
      S.CmdMode = 0;
      S.CmdStep = kPlacedStep;
      ShowCopiedElsewhereMenu(Context);
    }
  } else {
    // The moved entities are the placed copies of the selection: they keep
    // its state, so they stay selected, and the step moves them again.
    if (!MoveSelectionTo(Canvas, S.StartPoint, KeepLayer, KeepGroup)) return;
    // Closed only after the move succeeded, so a refused move leaves no step behind.
    CloseCommandStep(Context, QStringLiteral("移動"));
    S.CmdMode = kMovedMode;
    S.CmdStep = kPlacedStep;
    ShowDoneMenu(Context, false, true);
  }
  // Into their own groups and layers the entities bring no new data marks.
  if (S.CopyLayerMode != 1) {
    Context.Host->RefreshLayerGrid();
    Context.Host->RefreshGroupMarks();
  }
  Canvas.ScreenChanged();
}

// Needs the floating copy and the StartPoint and SecondPoint that the last placement or typed
// offset left. CurrentAngle stays as it is, since it serves as the turn per copy: with 15 degrees
// the copies lie at 15, 30 and 45.
void TCmdMove::PlaceAgain(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  const TFPoint Next{S.StartPoint.X + S.SecondPoint.X, S.StartPoint.Y + S.SecondPoint.Y};
  S.RubberMode = 1;
  // Each further copy turns once more by the same angle.
  const Extended Turn = std::fabs(S.CurrentAngle) > kNoTurn ? S.CurrentAngle * RadiansPerDegree : 0;
  // The copy is turned before the commit because the commit uses it as it stands. On refusal it is
  // turned back by the same amount, so that it matches the last copy placed.
  if (Turn != 0) TurnFloatingCopy(Canvas, Turn);
  int Counts[10];
  if (!Canvas.CommitCopies(Next, 8, Counts, S.CopyLayerMode != 0, S.CopyLayerMode == 1)) {
    // The next copy would leave the paper: the run stops where it was.
    if (Turn != 0) TurnFloatingCopy(Canvas, -Turn);
    RefuseCopyOutOfShape(Canvas.LeftOutShapes());
    return;
  }
  // Advanced only after a successful commit; a refused copy must not shift the next attempt.
  S.StartPoint = Next;
  CountCopies(Context, Counts, QStringLiteral("連続複写"));
  Context.Host->RefreshLayerGrid();
  Canvas.ScreenChanged();
}

void TCmdMove::SelectCopied(TCommandContext& Context) {
  TCommandState& S = Context.State;
  S.CurrentAngle = 0;
  // CountCopies closes a step for each repeat, so after a run this selects the latest copy and not
  // the whole run.
  Context.Host->Canvas().SelectLastStep();
  Context.Host->Canvas().InputFlags = 0;
  Context.Host->Canvas().ScreenChanged();
  S.RubberMode = 1;
  S.CmdMode = kSelectedMode;
  S.CmdStep = 0;
  ShowOriginPrompt(Context);
}

void TCmdMove::OtherShape(TCommandContext& Context) {
  TCommandState& S = Context.State;
  S.CurrentAngle = 0;
  // The step is read here, before ShowTop resets it to 0. The argument is true only for a move
  // that was placed by point or by rotation.
  Context.Host->Canvas().RememberSelection(!Copying(Context) && S.CmdStep == kPlacedStep);
  Context.Host->Canvas().ScreenChanged();
  RestoreCursor(Context);
  ShowTop(Context);
}

// Set is true for a typed angle and false for the zero button. Zero skips the motionless test,
// because going back to no turn is allowed even when nothing moves.
void TCmdMove::SetPlacementAngle(TCommandContext& Context, Extended Degrees, bool Set) {
  TCommandState& S = Context.State;
  // A typed angle that turns the near copies but leaves a far one as it
  // was would place that one unturned; the field stays for another.
  if (Set && Context.Host->Canvas().CopiesStayingTurned((Degrees - S.CurrentAngle) * RadiansPerDegree,
                                                        S.MoveOrigin) > 0) {
    RefuseMotionlessValue();
    return;
  }
  S.KeyPreview = true;
  TurnTo(Context, Degrees);
  RotationInput = Degrees;
  S.RubberMode = 1;
  // The step decides where Esc leads: from kPlacingStep to the origin prompt, from kTurnedStep to
  // the angle prompt. An angle given during plain placing keeps the first; a scaled or pasted copy
  // changes to the second.
  ShowPositionPrompt(Context, kFloatingMode, S.CmdStep == kPlacingStep ? kPlacingStep : kTurnedStep);
  if (Set) {
    // EscapePlace reads this flag to show the angle again after a placement has been taken back.
    S.InputOptionFlags |= kTurnedFlag;
    Context.Host->SetCounterMessage(1, QStringLiteral("角度 =") + Fixed(Degrees, 4, 7));
  } else {
    S.InputOptionFlags &= static_cast<uint8_t>(~kTurnedFlag);
    Context.Host->SetCounterMessage(1, QString());
  }
  Context.Host->NudgeCursor();
}

// Call it once, after a successful commit: it adds the ten counts by kind and then closes the step
// under Label. The step is closed even if all counts are zero.
void TCmdMove::CountCopies(TCommandContext& Context, const int (&Counts)[10], const QString& Label) {
  for (int Kind = 0; Kind < 10; ++Kind) {
    if (Counts[Kind] != 0) Context.Host->UpdateCounters(Counts[Kind], Kind);
  }
  CloseCommandStep(Context, Label);
}

// Undoes one stage according to CmdStep. Where nothing is committed yet only the preview goes;
// where a step was committed it is taken back first, and then the prompt that led to it returns.
void TCmdMove::EscapePlace(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  switch (S.CmdStep) {
    case kPlacingStep:
    case kPasteStep:
      EraseCommandBand(Canvas, S, Context.Host->InvScale());
      S.CurrentAngle = 0;
      if (S.CmdStep == kPasteStep) {
        ShowTop(Context);
      } else if (FromCurrentDocument(Context)) {
        S.CmdMode = kSelectedMode;
        ShowOriginPrompt(Context);
      } else {
        Context.Host->KeepCopySourceRange();
        ShowTop(Context);
      }
      return;
    case kOffsetStep:
      // The undo gives the counters their copies back.
      TakeBackCommittedStep(Context, Copying(Context));
      // A copy returns to the choice of origin, while a move reopens the offset field with the
      // last values.
      if (Copying(Context)) {
        ShowOriginPrompt(Context);
      } else {
        ShowNumberMenu(Context, 1133, Name(Context) + QStringLiteral("位置(X ,Y) ="), {OffsetInput[0], OffsetInput[1]});
      }
      return;
    case kMirroredStep:
    case kLayerMovedStep:
      TakeBackCommittedStep(Context, Copying(Context));
      if (!Copying(Context)) S.CmdStep = 0;
      ShowOriginPrompt(Context);
      return;
    // The scale is divided out so that factors do not pile up: 2, Esc, then 3 gives three times
    // the original and not six.
    case kScaledStep:
      EraseCommandBand(Canvas, S, Context.Host->InvScale());
      S.CmdMode = kSelectedMode;
      // Factors of 0 never get here, so the scale can be undone.
      Canvas.ShiftLayers(1 / ScaleInput[0], 1 / ScaleInput[1]);
      ShowNumberMenu(Context, 11341, QStringLiteral("図形倍率(X ,Y) ="), {ScaleInput[0], ScaleInput[1]});
      return;
    case kPlacedStep:
      TakeBackCommittedStep(Context, Copying(Context));
      Canvas.Invalidate();
      // The floating copy is still in hand with its scale and turn, so the command resumes at
      // placing and the messages below are written again to match.
      ShowPositionPrompt(Context, kFloatingMode, kPlacingStep);
      S.RubberMode = 1;
      Context.Host->NudgeCursor();
      if (S.InputOptionFlags & kScaledFlag) {
        Context.Host->SetCounterMessage(0, QStringLiteral("数値倍率 =") + Fixed(ScaleInput[0], 3, 7) +
                                               QStringLiteral(",") + Fixed(ScaleInput[1], 3, 7));
      }
      if (S.InputOptionFlags & kTurnedFlag) {
        Context.Host->SetCounterMessage(1, QStringLiteral("角度 =") + Fixed(RotationInput, 4, 7));
      }
      return;
    // The turn itself stays on the copy. The next angle is measured from CurrentAngle, so typing
    // 45 after 30 turns by another 15 degrees.
    case kTurnedStep:
      EraseCommandBand(Canvas, S, Context.Host->InvScale());
      S.CmdMode = kSelectedMode;
      ShowRotationAngleMenu(Context, false);
      return;
    default:
      return;
  }
}
