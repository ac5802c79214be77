#include "operations/AngleInput.h"

#include <QString>
#include <algorithm>
#include <cmath>

#include "core/MvkGeometry.h"
#include "core/MvkList.h"
#include "core/MvkUndoLog.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/AngleDimension.h"
#include "operations/LineBand.h"
#include "operations/MvkOperations.h"
#include "platform/UiServices.h"

namespace {

constexpr int32_t kAngleBandMode = 32;
constexpr int32_t kDimensionMadeMode = 38;
constexpr int32_t kMeasureCategory = 29;
// CmdStep in the angle dimension use: rays awaited, leader start awaited,
// arc position awaited.
constexpr int32_t kDimRays = 8;
constexpr int32_t kDimLeaderStart = 9;
constexpr int32_t kDimArcPosition = 10;
constexpr Extended kToDegrees = 180 / PiExt;

void ShowLevel(TMenuPanel& MenuP, int32_t Level, const char* Prompt, bool WithTwoRays = false) {
  std::vector<QString> Items;
  if (WithTwoRays) Items = {QString(), QString(), QStringLiteral("２点間")};
  // Every menu of the sub-mode has the "[ESC]" item and no input field.
  MenuP.SetMenu(Items, true, QString::fromUtf8(Prompt), {0, 0, 0}, Level);
}

// The point of a click: the free point (left) or one read from the drawing
// (right); false when the snap found none.
bool ReadPoint(TOperationService& Ops, TMvkCanvasModel& Canvas, const TCommandState& S, int32_t Index, TFPoint& P) {
  if (Index % 10 == 2) return Ops.SnapPoint(P, S.MousePixel, true);
  P = Canvas.ScreenToWorld(S.MousePixel);
  return true;
}

void EraseBand(TMvkCanvasModel& Canvas, TCommandState& S) {
  if (S.CmdMode == kAngleBandMode && S.RubberMode != 1) AngleRubberBand(Canvas, S);
  S.RubberMode = 1;
}

// The sub-mode is between its start and its end: a "２点間" chosen at
// level 1 continues it rather than starting it again.
bool& Running() {
  static bool Value = false;
  return Value;
}

// The sub-mode hands back to its host without an index.
void HandBack(TCommandContext& Context) {
  Running() = false;
  Context.State.AngleInputState = 5;
}

void Finish(TCommandContext& Context, int32_t Index) {
  HandBack(Context);
  Context.State.CmdMode = 0;
  TMenuPanel& MenuP = Context.MenuP;
  // The angle also travels as the event's numbers, as a typed one would.
  const Extended Value = Index == 1000 ? AngleInputResult() : 0;
  if (MenuP.OnItemClick) MenuP.OnItemClick(&MenuP, Index, 0, Value, Value, std::string());
}

// Esc in the measurement command leaves for its angle menu.
bool HandBackToMeasurement(TCommandContext& Context) {
  if (Context.Selection != kMeasureCategory) return false;
  HandBack(Context);
  ShowMeasureAngleMenu(Context.MenuP);
  return true;
}

TAngleDimensionValues DimensionValuesOf(TCommandContext& Context) {
  TAngleDimensionValues V;
  if (Context.Host == nullptr) return V;
  V.Settings = Context.Host->DimensionSettings();
  V.InvScale = Context.Host->InvScale();
  return V;
}

// Direction of P from V in (-pi, pi].
Extended Direction(TFPoint V, TFPoint P) { return FPointAngle(V, P, 3); }

// The turn from ray V->A to ray V->B in degrees, [-180, 180].
Extended TurnBetween(TFPoint V, TFPoint A, TFPoint B) { return SignedTurnDegrees(Direction(V, A), Direction(V, B)); }

}  // namespace

Extended& AngleInputResult() {
  static Extended Result = 0;
  return Result;
}

namespace {

// The arc of the band about V of radius R, counter-clockwise from the
// direction From to the direction To.
void BandArc(TMvkCanvasModel& Canvas, TFPoint V, Extended R, Extended From, Extended To) {
  if (!(R > 0)) return;
  Canvas.Canvas.Pen.Color = kBandColour;
  Canvas.ArcAnglesTool(V, dmXorPreview, To, From, 1.0f, static_cast<float>(R));
}

void BandLeg(TMvkCanvasModel& Canvas, TFPoint A, TFPoint B) {
  Canvas.Canvas.Pen.Color = kBandColour;
  Canvas.LineTool(A, B, 0, dmXorPreview);
}

// The dimension use: the arc through the pointer from ray A (or the
// leader start on it) towards ray B, and in the last step the extension
// lines out to it.
void DimensionBand(TMvkCanvasModel& Canvas, const TCommandState& S) {
  const TFPoint V = S.StartPoint;
  const TFPoint Ref = S.SecondEndPoint;
  const TFPoint Q = S.CurrentPoint;
  if (Ref == V) return;
  if (S.CmdStep == kDimRays) {
    if (Q != V) BandArc(Canvas, V, FPointDistance(V, Ref), Direction(V, Ref), Direction(V, Q));
    return;
  }
  const Extended B = FPointDistance(V, Q);
  BandArc(Canvas, V, B, Direction(V, Ref), S.AngleDimEndAngle);
  if (S.CmdStep != kDimArcPosition) return;
  TFPoint OnA, OnB;
  BearingOffset(V, OnA, B, S.AngleDimStartAngle);
  BearingOffset(V, OnB, B, S.AngleDimEndAngle);
  BandLeg(Canvas, Ref, OnA);
  BandLeg(Canvas, S.AngleDimPointB, OnB);
}

}  // namespace

void AngleRubberBand(TMvkCanvasModel& Canvas, const TCommandState& S) {
  if (S.CmdStep == kDimRays || S.CmdStep == kDimLeaderStart || S.CmdStep == kDimArcPosition) {
    DimensionBand(Canvas, S);
    Canvas.ScreenChanged();
    return;
  }
  const TFPoint V = S.StartPoint;
  const TFPoint A = S.SecondEndPoint;
  const TFPoint Q = S.CurrentPoint;
  BandLeg(Canvas, A, V);
  BandLeg(Canvas, V, Q);
  const Extended R = std::min(FPointDistance(V, A), FPointDistance(V, Q));
  if (R > 0 && Q != V && A != V) {
    const Extended ToQ = Direction(V, Q);
    const Extended ToA = Direction(V, A);
    if (ToQ < 0) {
      BandArc(Canvas, V, R, ToQ, ToA);
    } else {
      BandArc(Canvas, V, R, ToA, ToQ);
    }
  }
  Canvas.ScreenChanged();
}

namespace {

uint64_t NewestUndoStepId(TCommandContext& Context) {
  const TMvkUndoLog* Log = Context.Host != nullptr ? Context.Host->Canvas().UndoList : nullptr;
  return Log != nullptr ? Log->TopStepId() : 0;
}

// The dimension's undo step is remembered as the command's own, so that
// Esc takes back this dimension and never a step made before it or after
// it (the undo button, a step of an interrupt).
void CloseDimensionStep(TCommandContext& Context) {
  TCommandState& S = Context.State;
  S.CommittedStepId = 0;
  if (!Context.Host->CommitUndo(QStringLiteral("角度寸法作成"))) return;
  S.CommittedStepId = NewestUndoStepId(Context);
  ++S.CommandMadeCount;
}

// The window's undo gives the counters back what the step added.
void TakeBackDimensionStep(TCommandContext& Context) {
  TCommandState& S = Context.State;
  const uint64_t Own = S.CommittedStepId;
  S.CommittedStepId = 0;
  if (Own == 0 || Context.Host == nullptr || NewestUndoStepId(Context) != Own) return;
  Context.Host->UndoStep(true);
  if (S.CommandMadeCount > 0) --S.CommandMadeCount;
}

// The arc position was given: the dimension is made, one undo step, and
// the next dimension starts at its vertex.
void MakeDimension(TCommandContext& Context, TMvkCanvasModel& Canvas, TFPoint P) {
  TCommandState& S = Context.State;
  if (MakeAngleDimension(Canvas, S, DimensionValuesOf(Context), P, true, dkAngle) == nullptr) {
    // The arc through the vertex itself has no size: the step stays.
    mvk::Beep();
    S.RubberMode = 1;
    return;
  }
  if (Context.Host != nullptr) {
    CloseDimensionStep(Context);
    Context.Host->UpdateCounters(1, lkSizes);
  }
  S.CmdStep = kDimRays;
  ShowLevel(Context.MenuP, 13, "◆挟角測定◆原点指示　 任意(L) / 読取(R)");
  S.CmdMode = kDimensionMadeMode;
}

void EscAtVertex(TCommandContext& Context) {
  TCommandState& S = Context.State;
  if (S.CmdStep == kDimRays && S.CmdMode == kDimensionMadeMode) {
    // The dimension just made goes back; the next Esc leaves.
    TakeBackDimensionStep(Context);
    S.CmdMode = 0;
    return;
  }
  if (S.CmdStep == kDimRays) {
    S.CmdStep = 0;
    HandBack(Context);
    ShowDimensionAngleMenu(Context.MenuP, false);
    return;
  }
  if (HandBackToMeasurement(Context)) return;
  ShowLevel(Context.MenuP, 1, "◆ﾏｳｽ角　原点◆ﾏｳｽ指示", true);
}

}  // namespace

void ShowDimensionAngleMenu(TMenuPanel& MenuP, bool FromTopMenu) {
  MenuP.SetMenu({}, true,
                FromTopMenu ? QStringLiteral("◆角度寸法◆ ２線間(L) / 原点+２点指示(R)")
                            : QStringLiteral("◆角度寸法◆ ２線間(L)  /  原点+２点指示(R)"),
                {0, 0, 0}, 4);
}

void ShowMeasureAngleMenu(TMenuPanel& MenuP) {
  MenuP.SetMenu({QString(), QString(), QStringLiteral("角種別【数学系】"), QStringLiteral("挟角測定")}, true,
                QStringLiteral("◆角度測定◆原点指示　 任意(L) / 読取(R)"), {0, 0, 0}, 3);
}

void AngleInputStep(TOperationService& Ops, TMvkCanvasModel& Canvas, TCommandContext& Context, int32_t Index) {
  TCommandState& S = Context.State;
  TMenuPanel& MenuP = Context.MenuP;
  TFPoint P;
  switch (Index) {
    case 1: case 13:
      if (Index == 1 || !(Running() && MenuP.MenuLevel == 1)) S.AnglePoint = S.StartPoint;
      Running() = true;
      if (Index == 1) {
        ShowLevel(MenuP, 1, "◆ﾏｳｽ角　原点◆ﾏｳｽ指示", true);
      } else {
        ShowLevel(MenuP, 13, "◆挟角測定◆原点指示　 任意(L) / 読取(R)");
      }
      return;
    case 11: case 12:
      if (!ReadPoint(Ops, Canvas, S, Index, P)) return;
      S.StartPoint = S.CurrentPoint = P;
      ShowLevel(MenuP, 11, "◆ﾏｳｽ角Ｘ軸基準　角度点◆ﾏｳｽ指示");
      S.SecondEndPoint = TFPoint{P.X + static_cast<float>(Canvas.Width()), P.Y};
      S.CmdMode = kAngleBandMode;
      S.RubberMode = 1;
      return;
    case 111: case 112:
      EraseBand(Canvas, S);
      if (!ReadPoint(Ops, Canvas, S, Index, P)) return;
      AngleInputResult() = (Direction(S.StartPoint, P) - Canvas.CrossAngle) * kToDegrees;
      Finish(Context, 1000);
      return;
    case 131: case 132:
      if (!ReadPoint(Ops, Canvas, S, Index, P)) return;
      S.StartPoint = P;
      ShowLevel(MenuP, 131, "◆角度　Ａ点◆ﾏｳｽ指示");
      return;
    case 1311: case 1312:
      if (!ReadPoint(Ops, Canvas, S, Index, P)) return;
      ShowLevel(MenuP, 1311, "◆角度　Ｂ点◆ﾏｳｽ指示");
      S.SecondEndPoint = S.CurrentPoint = P;
      S.CmdMode = kAngleBandMode;
      S.RubberMode = 1;
      return;
    case 13111: case 13112: {
      EraseBand(Canvas, S);
      if (!ReadPoint(Ops, Canvas, S, Index, P)) return;
      S.AngleDimPointB = P;
      if (S.CmdStep != kDimRays) {
        AngleInputResult() = TurnBetween(S.StartPoint, S.SecondEndPoint, P);
        Finish(Context, 1000);
        return;
      }
      AngleInputResult() = SetAngleDimensionRays(S, S.SecondEndPoint, P);
      S.CmdStep = kDimLeaderStart;
      S.RubberMode = 1;
      ShowLevel(MenuP, 2, "◆角度寸法◆　引出線開始位置マウス指示");
      return;
    }
    case 21: case 22:
      if (S.CmdStep != kDimLeaderStart || !ReadPoint(Ops, Canvas, S, Index, P)) return;
      // The band changes its shape with the step: the old one comes off
      // first, and the next move draws the new one.
      EraseBand(Canvas, S);
      SetAngleDimensionLeaderStart(S, P);
      S.CmdStep = kDimArcPosition;
      ShowLevel(MenuP, 21, "◆角度寸法◆　引出線書込み位置マウス指示");
      return;
    case 211: case 212:
      if (S.CmdStep != kDimArcPosition) return;
      EraseBand(Canvas, S);
      if (!ReadPoint(Ops, Canvas, S, Index, P)) return;
      MakeDimension(Context, Canvas, P);
      return;
    case -1:
      Finish(Context, -1000);
      return;
    case -11:
      EraseBand(Canvas, S);
      S.CmdMode = 0;
      if (HandBackToMeasurement(Context)) return;
      ShowLevel(MenuP, 1, "◆ﾏｳｽ角　原点◆ﾏｳｽ指示", true);
      return;
    case -13:
      EscAtVertex(Context);
      return;
    case -131:
      ShowLevel(MenuP, 13, "◆ﾏｳｽ角　挟角原点◆ﾏｳｽ指示");
      return;
    case -1311:
      EraseBand(Canvas, S);
      S.CmdMode = 0;
      ShowLevel(MenuP, 131, "◆角度　Ａ点◆ﾏｳｽ指示");
      return;
    default:
      return;
  }
}
