// The rectangle and regular polygon tools: closed figures drawn with the
// pen-position primitives and committed as one line per side.

#include <array>
#include <cmath>

#include "core/MvkCanvasTools.h"
#include "core/MvkGeometry.h"

namespace {

TFPoint Offset(TFPoint P, Extended DX, Extended DY) {
  return TFPoint{static_cast<float>(P.X + DX), static_cast<float>(P.Y + DY)};
}

// The point at distance D from From towards To; along the math angle
// Fallback when To coincides with From and so gives no direction.
TFPoint Towards(TFPoint From, TFPoint To, Extended D, Extended Fallback) {
  if (From == To) return Offset(From, D * std::cos(Fallback), D * std::sin(Fallback));
  PointTowards(From, To, D);
  return To;
}

}  // namespace

void TMvkCanvasTools::RectangleTool(TFPoint P1, TFPoint P2, TFPoint& Size, int Mode, bool Fixed,
                                    float W, float H, Extended Angle) {
  const uint8_t KeptLineType = CurLineType;
  int DrawMode = Mode;
  if (Mode == 6) {
    // The auxiliary preview: a plain teal XOR line whatever the line type.
    SetToolPen(dmXorPreview);
    Canvas.Pen.Color = ToolTeal;
    Canvas.Pen.Style = psSolid;
    CurLineType = 1;
    DrawMode = dmXorPreview;
  } else {
    SetToolPen(Mode);
  }
  const Extended S = std::cos(Angle - FPointAngle(P1, P2, 3)) * FPointDistance(P1, P2);
  const Extended SX = S * std::cos(Angle);
  const Extended SY = S * std::sin(Angle);
  std::array<TFPoint, 5> C{P1, Offset(P1, SX, SY), P2, Offset(P2, -SX, -SY), P1};
  if (Fixed) {
    C[1] = Towards(C[0], C[1], H, Angle);
    C[3] = Towards(C[0], C[3], W, Angle + HalfPi);
    C[2] = Offset(C[3], Extended(C[1].X) - C[0].X, Extended(C[1].Y) - C[0].Y);
    Size = TFPoint{H, W};
  } else {
    Size = TFPoint{static_cast<float>(FPointDistance(C[3], C[2])),
                   static_cast<float>(FPointDistance(C[1], C[2]))};
  }
  if (Mode == dmCommit) {
    for (int i = 0; i < 4; ++i) {
      InsertNew(std::make_unique<TMvkLine>(C[i], 0, C[i + 1], CurLineType, CurColor, stNormal,
                                           CurLayer, CurGroup),
                lkLines);
    }
  }
  MoveToPoint(C[0]);
  for (int i = 1; i <= 4; ++i) LineToPoint(C[i], DrawMode);
  CurLineType = KeptLineType;
}

bool TMvkCanvasTools::PolygonTool(TFPoint P1, TFPoint P2, int Mode, float Size, Extended Angle,
                                  bool Fixed, int Type, int Kind, int Count) {
  // Fewer than three sides make no polygon (and two would halve the turn).
  if (Count < 3 || Type < 0 || Type > 3) return false;
  if (Type != 0 && (Kind < 0 || Kind > 2)) return false;
  const Extended Sigma = TwoPi / Count;
  const Extended HalfStep = Sigma / 2;
  const bool Even = Count % 2 == 0;
  TFPoint O;
  TFPoint First;
  Extended R = 0;
  if (Type == 0) {
    O = P1;
    if (Kind == 2) {
      R = FPointDistance(P1, P2) / std::cos(HalfStep);
      PolarFromDirection(P1, P2, First, R, HalfStep);
    } else {
      R = FPointDistance(P1, P2);
      First = P2;
    }
  } else {
    // Directions here are bearings, as the polar constructions take them.
    R = Type == 1   ? Extended(Size)
        : Type == 2 ? Size / std::cos(HalfStep)
                    : (Size / 2.0L) / std::sin(HalfStep);
    const Extended A = -Angle;
    if (Kind == 0) {
      O = P2;
      const Extended D = Type == 3 ? A + (Even ? HalfStep : 0) : A + HalfStep + PiExt;
      PolarOffset(O, First, R, D);
    } else if (Kind == 1) {
      First = P2;
      PolarOffset(P2, O, R, A + HalfStep);
    } else {
      PolarOffset(P2, O, R * std::cos(HalfStep), A);
      PolarOffset(O, First, R, A + (Even ? HalfStep : 0));
    }
  }
  if (!std::isfinite(static_cast<double>(R))) return false;
  const Extended G =
      Type == 0 && Fixed ? Angle + HalfPi + (Even ? HalfStep : 0) : FPointAngle(O, First, 2);
  SetToolPen(Mode);
  TFPoint Previous;
  EllipsePoint(O, Previous, G, R, 0, 1);
  MoveToPoint(Previous);
  for (int i = 1; i <= Count; ++i) {
    const Extended T = i == Count ? G + TwoPi : G + i * Sigma;
    TFPoint Vertex;
    EllipsePoint(O, Vertex, T, R, 0, 1);
    LineToPoint(Vertex, Mode);
    if (Mode == dmCommit) {
      InsertNew(std::make_unique<TMvkLine>(Previous, 0, Vertex, CurLineType, CurColor, stNormal,
                                           CurLayer, CurGroup),
                lkLines);
    }
    Previous = Vertex;
  }
  return true;
}
