// The transform command's origin, its typed offset and scale, and placing
// the stretched entities, each with its way back by Esc.

#include <QString>

#include "commands/CmdMoveSteps.h"
#include "commands/CmdTransform.h"
#include "commands/CommandSteps.h"
#include "commands/EditCommandSupport.h"
#include "commands/MvkCommandDispatcher.h"
#include "commands/PointInput.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkShapeCheck.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/SkippedShapes.h"
#include "operations/FloatingCopy.h"
#include "operations/MvkOperations.h"

namespace {

using namespace movecmd;

QString TransformFixed(Extended V) { return QString("%1").arg(QString::number(static_cast<double>(V), 'f', 3), 7); }

bool TransformDone(int32_t Step) { return Step == kPlacedStep || Step == kOffsetStep; }

}  // namespace

bool TCmdTransform::OriginStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 11131:
    case 11132: TakeOrigin(Context, Click.Index == 11132); return true;
    case 11133: ShowOffsetMenu(Context); return true;
    case -11133:
      S.KeyPreview = true;
      ShowOriginMenu(Context);
      return true;
    case 111330: TypedOffset(Context, Click.Value1, Click.Value2); return true;
    case 11134:
      S.InputOptionFlags &= static_cast<uint8_t>(~kTurnedFlag);
      ShowScaleOriginMenu(Context);
      return true;
    case -11134: ShowOriginMenu(Context); return true;
    case 111341:
    case 111342: ScaleOrigin(Context, Click.Index == 111342); return true;
    case -111341:
      S.KeyPreview = true;
      ShowScaleOriginMenu(Context);
      return true;
    case 1113410: ApplyScale(Context, Click.Value1, Click.Value2); return true;
    default: return false;
  }
}

bool TCmdTransform::PlaceStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 111311:
    case 111312: Place(Context, Click.Index == 111312); return true;
    case 111313:
      if (TransformDone(S.CmdStep)) {
        // The same entities again, from a new origin.
        S.RubberMode = 1;
        S.CmdMode = kSelectedMode;
        ShowOriginMenu(Context);
      } else {
        S.CmdOption = (S.CmdOption + 1) % 3;
        Context.MenuP.SetItemCaption(3, DirectionCaption(S.CmdOption));
      }
      return true;
    case 111314:
      if (TransformDone(S.CmdStep)) OtherShape(Context);
      return true;
    case -11131: EscapePlace(Context); return true;
    default: return false;
  }
}

void TCmdTransform::TakeOrigin(TCommandContext& Context, bool Right) {
  TCommandState& S = Context.State;
  TFPoint P;
  if (!ReadPickedEntity(Context, Right, false, P)) return;
  S.MoveOrigin = P;
  FillFloatingCopy(Context.Host->Canvas(), P);
  S.InputOptionFlags &= static_cast<uint8_t>(~kScaledFlag);
  S.RubberMode = 1;
  ShowPlacingMenu(Context, kPlacingStep);
  Context.Host->NudgeCursor();
}

void TCmdTransform::TypedOffset(TCommandContext& Context, Extended X, Extended Y) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  // Typed real lengths become paper millimetres, judged as they will move.
  const Extended Inv = Context.Host->InvScale();
  if (!IsStorablePoint(X * Inv, Y * Inv)) {
    Refuse(QStringLiteral("許容範囲外の数値です"));
    return;
  }
  const TFPoint P{static_cast<float>(X * Inv), static_cast<float>(Y * Inv)};
  if (Canvas.SelectedStayingPut(P) > 0) {
    RefuseMotionlessValue();
    return;
  }
  int Counts[10];
  // Lines with one end inside move only that end; a move that would carry
  // any entity out of shape moves none.
  if (!Canvas.ApplyToSelected(P, TMvkCanvasModel::opMove, Counts, 0)) {
    RefuseMoveOutOfShape(Canvas.LeftOutShapes());
    return;
  }
  S.KeyPreview = true;
  CloseCommandStep(Context, QStringLiteral("パラ変数値位置"));
  Canvas.ScreenChanged();
  OffsetInput = {X, Y};
  S.CmdStep = kOffsetStep;
  S.CmdMode = kMovedMode;
  S.CurrentAngle = 0;
  ShowDoneMenu(Context);
  ClearCounterLines(Context);
}

void TCmdTransform::ScaleOrigin(TCommandContext& Context, bool Right) {
  TCommandState& S = Context.State;
  TFPoint P;
  if (!GetInputPoint(Context, Right, false, P)) return;
  S.MoveOrigin = P;
  FillFloatingCopy(Context.Host->Canvas(), P);
  ShowScaleMenu(Context);
}

void TCmdTransform::ApplyScale(TCommandContext& Context, Extended X, Extended Y) {
  TCommandState& S = Context.State;
  // Factors are judged as the move's are: in the typed range, and by what
  // the stretched copy would make at the origin.
  if (!ScaleFloatingCopy(Context.Host->Canvas(), X, Y, S.MoveOrigin)) return;
  S.KeyPreview = true;
  ScaleInput = {X, Y};
  S.InputOptionFlags |= kScaledFlag;
  ShowScaleCounter(Context);
  S.RubberMode = 1;
  ShowPlacingMenu(Context, kScaledStep);
  Context.Host->NudgeCursor();
}

void TCmdTransform::Place(TCommandContext& Context, bool Right) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  // After a typed offset the floating copy no longer matches the drawing:
  // a click there has nothing to place.
  if (S.CmdStep == kOffsetStep) return;
  TFPoint P;
  if (!ReadPickedEntity(Context, Right, false, P)) return;
  const TFPoint To = ConstrainByOption(P, S.MoveOrigin, S.CmdOption, Canvas.CrossAngle);
  // Judged before the preview comes off: a refused placement leaves all
  // as it was.
  if (RefuseMoveOutOfShape(Canvas.CopiesLeavingShape(To, 1))) return;
  S.StartPoint = To;
  if (S.CmdStep != kPlacedStep) EraseCommandBand(Canvas, S, Context.Host->InvScale());
  S.RubberMode = 1;
  // The selection (or what was placed last) goes, and the floating copy
  // comes in its place, every entity in its own group and layer and state.
  if (!MoveSelectionTo(Canvas, S.StartPoint, true, true)) return;
  CloseCommandStep(Context, QStringLiteral("パラ変"));
  Canvas.ScreenChanged();
  S.CmdMode = kMovedMode;
  S.CmdStep = kPlacedStep;
  ShowDoneMenu(Context);
  ClearCounterLines(Context);
}

void TCmdTransform::OtherShape(TCommandContext& Context) {
  TCommandState& S = Context.State;
  S.CurrentAngle = 0;
  // A placement added the entities, which become the previous range; a
  // typed offset moved them in place, so the selection itself becomes it.
  Context.Host->Canvas().RememberSelection(S.CmdStep == kPlacedStep);
  Context.Host->Canvas().ScreenChanged();
  MouseCursor(Context);
  ShowRangeStartMenu(Context);
}

void TCmdTransform::EscapePlace(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  switch (S.CmdStep) {
    case kPlacingStep:
      EraseCommandBand(Canvas, S, Context.Host->InvScale());
      S.CmdMode = kSelectedMode;
      ShowOriginMenu(Context);
      ClearCounterLines(Context);
      return;
    case kOffsetStep:
      TakeBackCommittedStep(Context, false);
      Canvas.Invalidate();
      ShowOffsetMenu(Context);
      return;
    case kScaledStep:
      EraseCommandBand(Canvas, S, Context.Host->InvScale());
      S.CmdMode = kSelectedMode;
      Canvas.ShiftLayers(1 / ScaleInput[0], 1 / ScaleInput[1]);
      ShowScaleMenu(Context);
      return;
    case kPlacedStep:
      // The entities come back selected, so the next placement takes them.
      TakeBackCommittedStep(Context, false);
      Canvas.Invalidate();
      S.RubberMode = 1;
      ShowPlacingMenu(Context, kPlacingStep);
      Context.Host->NudgeCursor();
      if (S.InputOptionFlags & kScaledFlag) ShowScaleCounter(Context);
      return;
    default: return;
  }
}

void TCmdTransform::ShowScaleCounter(TCommandContext& Context) {
  Context.Host->SetCounterMessage(0, QStringLiteral("数値倍率 =") + TransformFixed(ScaleInput[0]) +
                                         QStringLiteral(",") + TransformFixed(ScaleInput[1]));
}

void TCmdTransform::ClearCounterLines(TCommandContext& Context) {
  for (int Line = 0; Line < 2; ++Line) Context.Host->SetCounterMessage(Line, QString());
}
