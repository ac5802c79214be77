#include "operations/AngleInput.h"

#include <QString>
#include <algorithm>
#include <cmath>

#include "core/MvkGeometry.h"
#include "mainwindow/MenuPanel.h"
#include "operations/LineBand.h"
#include "operations/MvkOperations.h"

namespace {

constexpr int32_t kAngleBandMode = 32;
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

void Finish(TCommandContext& Context, int32_t Index) {
  Running() = false;
  Context.State.AngleInputState = 5;
  Context.State.CmdMode = 0;
  TMenuPanel& MenuP = Context.MenuP;
  // The angle also travels as the event's numbers, as a typed one would.
  const Extended Value = Index == 1000 ? AngleInputResult() : 0;
  if (MenuP.OnItemClick) MenuP.OnItemClick(&MenuP, Index, 0, Value, Value, std::string());
}

// Direction of P from V in (-pi, pi].
Extended Direction(TFPoint V, TFPoint P) { return FPointAngle(V, P, 3); }

}  // namespace

Extended& AngleInputResult() {
  static Extended Result = 0;
  return Result;
}

void AngleRubberBand(TMvkCanvasModel& Canvas, const TCommandState& S) {
  const TFPoint V = S.StartPoint;
  const TFPoint A = S.SecondEndPoint;
  const TFPoint Q = S.CurrentPoint;
  Canvas.Canvas.Pen.Color = kBandColour;
  Canvas.LineTool(A, V, 0, dmXorPreview);
  Canvas.Canvas.Pen.Color = kBandColour;
  Canvas.LineTool(V, Q, 0, dmXorPreview);
  const Extended R = std::min(FPointDistance(V, A), FPointDistance(V, Q));
  if (R > 0 && Q != V && A != V) {
    const Extended ToQ = Direction(V, Q);
    const Extended ToA = Direction(V, A);
    Canvas.Canvas.Pen.Color = kBandColour;
    if (ToQ < 0) {
      Canvas.ArcAnglesTool(V, dmXorPreview, ToA, ToQ, 1.0f, static_cast<float>(R));
    } else {
      Canvas.ArcAnglesTool(V, dmXorPreview, ToQ, ToA, 1.0f, static_cast<float>(R));
    }
  }
  Canvas.ScreenChanged();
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
      Extended D = (Direction(S.StartPoint, P) - Direction(S.StartPoint, S.SecondEndPoint)) * kToDegrees;
      if (D > 180) D -= 360;
      if (D < -180) D += 360;
      AngleInputResult() = D;
      Finish(Context, 1000);
      return;
    }
    case -1:
      Finish(Context, -1000);
      return;
    case -11: case -13:
      EraseBand(Canvas, S);
      S.CmdMode = 0;
      ShowLevel(MenuP, 1, "◆ﾏｳｽ角　原点◆ﾏｳｽ指示", true);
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
