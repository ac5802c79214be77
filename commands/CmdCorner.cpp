/*
 * Joins two picked entities at a corner, cuts one in two, or moves one end of a line. A menu code
 * enters ItemClick; the first pick is held in First until a second pick, an end move or Esc
 * settles it, and the work is then committed as one undo step. First points into the drawing
 * without owning it, so it is checked at the start of a click and cleared once the step is done.
 * StartPoint, CurrentPoint, CmdOption and CmdMode in the command state carry the picks from one
 * click to the next.
 */
#include "commands/CmdCorner.h"

#include <QString>

#include "commands/CommandModes.h"
#include "commands/CommandSteps.h"
#include "commands/EditCommandSupport.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkData.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "commands/PointInput.h"
#include "core/MvkUndoLog.h"
#include "operations/CornerJoin.h"
#include "operations/MvkOperations.h"

namespace {

const char* const kEndMovePrompt = "◆端点移動◆ 移動位置ﾏｳｽ指示◆ 任意(L) / 読取(R)";
const char* const kSecondPrompt = "◆コーナー連結◆ 第２対象線指示";

}  // namespace

// First is dropped without being drawn again or having its state reset, unlike in LetGo.
void TCmdCorner::CategoryChosen(TCommandContext&, bool) {
  First = nullptr;
  FirstKind = -1;
}

std::vector<TCommandMenu> TCmdCorner::Menus() const {
  return {{1, {"", ""}, true, kSecondPrompt, NoInputValues}, {3, {"", ""}, true, kEndMovePrompt, NoInputValues}};
}

void TCmdCorner::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  if (Context.Host == nullptr) return;
  // The held entity may have left the drawing since the last click; this has to run before a
  // branch uses First.
  ForgetIfGone(Context, First);
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 1: case 2: FirstPick(Context, Click.Index == 2); return;
    case 11: case 12: SecondPick(Context); return;
    case 31: case 32: EndMove(Context, Click.Index == 32); return;
    case -3:
      // The band is erased while the state still describes it, before LetGo shows the top menu.
      EraseCommandBand(Context.Host->Canvas(), S, Context.Host->InvScale());
      S.OverlayMode = 0;
      LetGo(Context);
      return;
    case -1: LetGo(Context); return;
    case 0:
      TakeBackCommittedStep(Context);
      S.CmdStep = 0;
      S.CmdMode = 0;
      ShowTopMenu(Context, Category, false);
      return;
    default: return;
  }
}

void TCmdCorner::FirstPick(TCommandContext& Context, bool Cut) {
  TCommandState& S = Context.State;
  // A drag gesture arrives as an ordinary first pick and is told apart by the canvas's cursor
  // value, so this test comes before the cut and the corner.
  if (Context.Host->Canvas().ControlCursor == kEndMoveGesture) {
    StartEndMove(Context);
    return;
  }
  if (Cut) {
    S.CmdMode = 0;
    if (CutEntityAtClick(Context)) ShowTopMenu(Context, Category, true);
    return;
  }
  const TPicked P = PickFirst(Context, S.MousePixel, {lkLines, lkCurves, lkArcs});
  if (!P) {
    ReportNothingRead();
    return;
  }
  S.CommittedStepId = 0;
  First = P.Data;
  FirstKind = P.Kind;
  S.PickedEntity2 = First;
  // The click's place is kept as well as the entity, because SecondPick hands both click positions
  // to CornerJoin.
  S.CurrentPoint = Context.Host->Canvas().ScreenToWorld(S.MousePixel);
  ShowHeld(Context, *First, true);
  S.CmdMode = kPickedMode;
  Context.MenuP.SetMenu({QString(), QString()}, true, QString::fromUtf8(kSecondPrompt), NoInputValues, 1);
}

void TCmdCorner::SecondPick(TCommandContext& Context) {
  TCommandState& S = Context.State;
  if (First == nullptr) return;
  const TPicked P = PickFirst(Context, S.MousePixel, {lkLines, lkCurves, lkArcs});
  if (!P) {
    ReportNothingRead();
    return;
  }
  // A line cannot form a corner with itself; First stays held, so another second line can be
  // picked.
  if (P.Data == First) {
    Refuse(QStringLiteral("同一線です"));
    return;
  }
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TMvkData& Second = *P.Data;
  // Both entities are drawn in this mode before the join, since their old shape is gone once
  // CornerJoin has changed them. If the join fails they are drawn again and First stays held for
  // another try.
  Canvas.DrawData(*First, 4);
  Canvas.DrawData(Second, 4);
  const TFPoint Click = Canvas.ScreenToWorld(S.MousePixel);
  const TCornerResult R = CornerJoin(Canvas, S.CurrentPoint, Click, *First, Second, true, true);
  if (!R.Done) {
    Refuse(QStringLiteral("計算不能"));
    Canvas.DrawData(Second, 0);
    Canvas.DrawData(*First, 0);
    Canvas.ScreenChanged();
    return;
  }
  First->State = stNormal;
  // After a merge the first line stands for both, so Second is not used again and the line count
  // drops by one once the step is committed.
  if (!R.Merged) Canvas.DrawData(Second, 0);
  Canvas.DrawData(*First, 0);
  Canvas.ScreenChanged();
  if (CommitCommandStep(Context, QStringLiteral("コーナー連結")) && R.Merged) {
    Context.Host->UpdateCounters(-1, lkLines);
  }
  First = nullptr;
  S.PickedEntity2 = nullptr;
  S.CmdMode = 0;
  if (EndInterruptAfterChange(Context)) return;
  ShowTopMenu(Context, Category, true);
}

void TCmdCorner::LetGo(TCommandContext& Context) {
  LetGoHeld(Context, First);
  First = nullptr;
  ShowTopMenu(Context, Category, false);
}

void TCmdCorner::StartEndMove(TCommandContext& Context) {
  TCommandState& S = Context.State;
  const TPicked P = PickFirst(Context, S.MouseDownPixel, {lkLines, lkCurves, lkArcs});
  if (!P) {
    ReportNothingRead();
    return;
  }
  // An entity that is not a TMvkLine ends the move here, before the state has been changed.
  auto* Line = dynamic_cast<TMvkLine*>(P.Data);
  if (Line == nullptr) return;
  S.CommittedStepId = 0;
  First = Line;
  FirstKind = lkLines;
  S.PickedEntity2 = Line;
  ShowHeld(Context, *Line, true);
  S.CmdStep = 4;
  S.CurrentAngle = Line->GetAngle();
  // The end nearer the drag's start moves.
  const TFPoint Down = Context.Host->Canvas().ScreenToWorld(S.MouseDownPixel);
  const TFPoint P1 = Line->GetPos(), P2 = Line->GetEndPos();
  // For a line from (0,0) to (100,0) and a drag begun at (20,0) the distances are 80 and 20, so
  // the first end moves: StartPoint becomes the fixed end (100,0) and CmdOption 1. At equal
  // distances the second end moves.
  const bool FirstMoves = FPointDistance(P2, Down) > FPointDistance(P1, Down);
  S.StartPoint = FirstMoves ? P2 : P1;
  S.CmdOption = FirstMoves ? 1 : 2;
  S.InputOptionFlags &= static_cast<uint8_t>(~0x02);
  S.CmdMode = kEndBandMode;
  S.RubberMode = 1;
  S.OverlayMode = 28;
  Context.MenuP.SetMenu({QString(), QString()}, true, QString::fromUtf8(kEndMovePrompt), NoInputValues, 3);
}

void TCmdCorner::EndMove(TCommandContext& Context, bool Read) {
  TCommandState& S = Context.State;
  auto* Line = dynamic_cast<TMvkLine*>(First);
  if (Line == nullptr) return;
  TFPoint Q;
  // Without a target nothing has been changed yet, and the line stays held at level 3.
  if (!ReadEndMoveTarget(Context, Read, Q)) return;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  Canvas.DrawData(*Line, 4);
  // The change is logged while the line still has its old end; logging after SetPos or SetEndPos
  // would come too late for that.
  Canvas.LogChange(Line, ckModified, lkLines);
  if (S.CmdOption == 1) {
    Line->SetPos(Q);
  } else {
    Line->SetEndPos(Q);
  }
  ShowHeld(Context, *Line, false);
  First = nullptr;
  S.PickedEntity2 = nullptr;
  S.OverlayMode = 0;
  CommitCommandStep(Context, QStringLiteral("線の端点移動"));
  S.CmdMode = 0;
  S.GestureCodes[1] = kEndMoveGesture;
  if (EndInterruptAfterChange(Context)) return;
  ShowTopMenu(Context, Category, true);
}
