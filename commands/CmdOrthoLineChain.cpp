// The orthogonal line command's chain: its start (level 5) and its next
// points (51), with the corner kind, the bend mode, the step and "終了".
#include <QString>

#include "commands/CmdOrthoLine.h"

#include "commands/CommandHolds.h"
#include "commands/CommandModes.h"
#include "commands/CommandSteps.h"
#include "commands/PointInput.h"
#include "commands/ShapeCommandSupport.h"
#include "core/MvkGeometry.h"
#include "core/MvkList.h"
#include "core/MvkUndoLog.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/ChainLine.h"
#include "operations/LineBand.h"

using namespace shapecmd;

namespace {

constexpr int32_t kChainMode = 14;

// Kind runs 0, 1, 2 in the order of the captions. The remainder keeps a larger value inside the
// array.
QString CornerCaption(uint8_t Kind) {
  static const char* const kCaptions[] = {"【円面取無】", "【実寸円面】", "【図寸円面】"};
  return QString::fromUtf8(kCaptions[Kind % 3]);
}

QString BendCaption(uint8_t Mode) {
  return QStringLiteral("基準点") + (Mode == 0 ? QStringLiteral("【マウス】") : QStringLiteral("【前折点】"));
}

// Zero stands for a canvas without an undo log. ChainEscape takes a recorded zero as a step it
// cannot identify and does not undo it.
uint64_t TopStepId(TCommandContext& Context) {
  const TMvkUndoLog* Log = Context.Host->Canvas().UndoList;
  return Log != nullptr ? Log->TopStepId() : 0;
}

}  // namespace

void TCmdOrthoLine::ShowChainStart(TCommandContext& Context) {
  Context.MenuP.SetMenu({}, true, QStringLiteral("◆連線　始点指示◆ 任意(L) / 読取(R)"), NoInputValues, 5);
}

// Shows level 51 from the chain's current settings. WithFinish fills the sixth item once a pending
// segment exists; before that its caption stays empty and ChainStep ignores its click, 516.
void TCmdOrthoLine::ShowChainNext(TCommandContext& Context, bool WithFinish) {
  const TChainLineState& Chain = ChainLineState();
  BeginNumberInput(Context, true, true);
  // The keys stay with the form between clicks: the field takes them only
  // when the user goes to it.
  Context.State.KeyPreview = true;
  Context.MenuP.SetMenu({QString(), QString(), CornerCaption(Chain.CornerKind), BendCaption(Chain.BendMode),
                         StepCaption(Context.State), WithFinish ? QStringLiteral("終了") : QString()},
                        true, QStringLiteral("◆連線　次点指示◆ 任意(L) / 読取(R)　円面R="),
                        {Chain.CornerKind == 1 ? Chain.CornerRadius : Chain.CornerRadiusPaper}, 51);
}

bool TCmdOrthoLine::ChainStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  TChainLineState& Chain = ChainLineState();
  // An index is the menu level followed by the item's digit: 513 is item 3 of level 51, and 510
  // carries the typed radius. The negated level, -5 or -51, steps back.
  switch (Click.Index) {
    case -5:
      S.CmdStep = S.CmdMode = 0;
      ShowTopMenu(Context);
      return true;
    case 51: case 52:
      ChainStart(Context, Click.Index == 52);
      return true;
    case 511: case 512:
      ChainClick(Context, Click.Index == 512);
      return true;
    case 510:
      // NaN needs its own test, since both comparisons are false for it. Zero and 1e9 themselves
      // are accepted.
      if (!std::isfinite(static_cast<double>(Click.Value1)) || Click.Value1 < 0 || Click.Value1 > 1e9L) {
        OutOfRange();
        return true;
      }
      EraseBand(Context);
      (Chain.CornerKind == 1 ? Chain.CornerRadius : Chain.CornerRadiusPaper) = Click.Value1;
      S.KeyPreview = true;
      return true;
    case 513: case 514:
      EraseBand(Context);
      if (Click.Index == 513) {
        Chain.CornerKind = static_cast<uint8_t>((Chain.CornerKind + 1) % 3);
      } else {
        Chain.BendMode = static_cast<uint8_t>(1 - Chain.BendMode);
      }
      ShowChainNext(Context, S.CmdStep == kJustCreatedStep);
      return true;
    case 515:
      NextStepAngle(Context, 5);
      return true;
    case 516:
      if (S.CmdStep == kJustCreatedStep) ChainFinish(Context);
      return true;
    case -51:
      ChainEscape(Context);
      return true;
    default:
      return false;
  }
}

void TCmdOrthoLine::ChainStart(TCommandContext& Context, bool Read) {
  TCommandState& S = Context.State;
  TFPoint P;
  if (!ReadPickedEntity(Context, Read, true, P)) return;
  S.StartPoint = P;
  // Segments recorded for an earlier chain must go, or Esc in this one could try to undo them.
  Made.clear();
  S.CommandMadeCount = 0;
  ChainLineState().PlacedInStep = false;
  ChainFirstSegment(Context);
}

// Also the way back for ChainEscape, which puts the chain's start into StartPoint before calling.
// Step 4 tells ChainClick and ChainEscape that no bend is fixed yet.
void TCmdOrthoLine::ChainFirstSegment(TCommandContext& Context) {
  TCommandState& S = Context.State;
  S.CurrentPoint = S.StartPoint;
  S.CmdStep = 4;
  S.CmdMode = kSteppedMode;
  S.RubberMode = 1;
  S.InputOptionFlags |= kConstrained;
  ShowChainNext(Context, false);
}

// The chain runs one segment behind the clicks: SecondPoint to StartPoint is pending, and it is
// created when the next click settles the corner at StartPoint.
void TCmdOrthoLine::ChainClick(TCommandContext& Context, bool Read) {
  TCommandState& S = Context.State;
  TCommandHost& Host = *Context.Host;
  TFPoint P;
  if (!ReadPickedEntity(Context, Read, true, P)) return;
  if (P == S.StartPoint) {
    SamePoint();
    return;
  }
  if (S.CmdStep == 4) {
    // The first segment: its end fixes the first bend.
    const TFPoint Q = LineRubberBand(Host.Canvas(), S, Host.InvScale(), P, lbCompute);
    // The band calculation can move the clicked point, so a click elsewhere may still end on the
    // start; the raw comparison above does not catch that.
    if (Q == S.StartPoint) {
      SamePoint();
      return;
    }
    EraseBand(Context);
    // SecondPoint must take the old start before StartPoint moves on. From (0,0) to a computed end
    // (100,0), the pending segment becomes SecondPoint (0,0), StartPoint (100,0).
    S.SecondPoint = S.StartPoint;
    S.StartPoint = Q;
    S.AngleStepBase = FPointAngle(S.SecondPoint, Q, 2);
    S.CmdStep = kJustCreatedStep;
    S.CmdMode = kChainMode;
    ShowChainNext(Context, true);
  } else {
    if (ChainLine(Host.Canvas(), S, Host.InvScale(), P, lbCompute) == S.StartPoint) {
      SamePoint();
      return;
    }
    EraseBand(Context);
    // Copied before the creating call receives the state, because Esc needs the points as they
    // stood before this click.
    const TFPoint SegmentStart = S.SecondPoint;
    const TFPoint Bend = S.StartPoint;
    TChainMade Segment;
    ChainLine(Host.Canvas(), S, Host.InvScale(), P, lbCreate, &Segment);
    if (Segment.Line != nullptr && Host.CommitUndo(QStringLiteral("連線引き"))) {
      Host.UpdateCounters(1, lkLines);
      if (Segment.Arc != nullptr) Host.UpdateCounters(1, lkArcs);
      Made.push_back({TopStepId(Context), SegmentStart, Bend});
    }
    S.CommandMadeCount = static_cast<int32_t>(Made.size());
  }
  S.RubberMode = 1;
  ShowReadMarker(Context, Host.Canvas().WorldToScreen(S.StartPoint));
}

void TCmdOrthoLine::ChainFinish(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TCommandHost& Host = *Context.Host;
  EraseBand(Context);
  // The pending segment, up to the last bend, becomes an ordinary line.
  if (Host.Canvas().LineTool(S.SecondPoint, S.StartPoint, 0, dmCommit) != nullptr &&
      Host.CommitUndo(QStringLiteral("線引き"))) {
    Host.UpdateCounters(1, lkLines);
  }
  Made.clear();
  S.CommandMadeCount = 0;
  S.CommittedStepId = 0;
  S.RubberMode = 1;
  S.CmdStep = S.CmdMode = 0;
  ShowChainStart(Context);
}

// Goes back by one click: from the first segment to the start prompt, from the first bend to the
// first segment, and later by undoing the last created segment.
void TCmdOrthoLine::ChainEscape(TCommandContext& Context) {
  TCommandState& S = Context.State;
  EraseBand(Context);
  if (S.CmdStep == 4) {
    S.CmdStep = S.CmdMode = 0;
    ShowChainStart(Context);
    return;
  }
  if (Made.empty()) {
    // No segment made yet: back to the first segment from the chain's start.
    S.StartPoint = S.SecondPoint;
    ChainFirstSegment(Context);
    return;
  }
  const TMadeSegment Last = Made.back();
  Made.pop_back();
  // Only the command's own step, and only while nothing came after it.
  if (Last.StepId == 0 || TopStepId(Context) != Last.StepId) {
    // The step on top is not the recorded one, so nothing is undone: the records go and the
    // command waits for a new start.
    Made.clear();
    S.CommandMadeCount = 0;
    S.CmdStep = S.CmdMode = 0;
    ShowChainStart(Context);
    return;
  }
  // The undo step takes the segment and its corner arc back together.
  Context.Host->UndoStep(true);
  S.CommandMadeCount = static_cast<int32_t>(Made.size());
  // The chain stands where it stood before that click.
  S.StartPoint = Last.Bend;
  // With clicks A, B, C the record made at C holds A and B; restoring them makes A to B pending
  // again.
  S.SecondPoint = Last.SegmentStart;
  S.AngleStepBase = FPointAngle(S.SecondPoint, S.StartPoint, 2);
  S.CmdMode = kChainMode;
  S.RubberMode = 1;
  ChainLineState().PlacedInStep = false;
  ShowChainNext(Context, true);
  Context.Host->NudgeCursor();
}
