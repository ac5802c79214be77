// The rectangle and regular polygon tools: closed figures drawn with the
// pen-position primitives and committed as one line per side.

#include <array>
#include <cmath>
#include <vector>

#include "core/MvkCanvasTools.h"
#include "core/MvkGeometry.h"
#include "core/MvkShapeCheck.h"

namespace {

TFPoint Offset(TFPoint P, Extended DX, Extended DY) {
  return TFPoint{static_cast<float>(P.X + DX), static_cast<float>(P.Y + DY)};
}

// Whether every side of the closed figure through Corners (the first
// repeated last) makes a line.
template <class TCorners>
bool AllSidesMakeShapes(const TCorners& Corners) {
  for (std::size_t i = 0; i + 1 < Corners.size(); ++i) {
    if (!MakesLine(Corners[i], Corners[i + 1])) return false;
  }
  return true;
}

// The point at distance D from From towards To; along the math angle
// Fallback when To coincides with From and so gives no direction.
TFPoint Towards(TFPoint From, TFPoint To, Extended D, Extended Fallback) {
  if (From == To) return Offset(From, D * std::cos(Fallback), D * std::sin(Fallback));
  PointTowards(From, To, D);
  return To;
}

}  // namespace

template <class TCorners>
void TMvkCanvasTools::DrawSides(const TCorners& Corners, int Mode) {
  // Committed sides end on their last pixel as a repaint draws the lines
  // (a figure smaller than a pixel is that pixel); a preview drawn twice in
  // XOR leaves it off, so that its joints cancel nowhere.
  if (Mode == dmCommit) {
    for (std::size_t i = 1; i < Corners.size(); ++i) DrawSegment(Corners[i - 1], Corners[i], Mode);
    return;
  }
  MoveToPoint(Corners[0]);
  for (std::size_t i = 1; i < Corners.size(); ++i) LineToPoint(Corners[i], Mode);
}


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
    // The four sides go in together or not at all: a side that vanishes on
    // the paper leaves no half rectangle.
    if (!AllSidesMakeShapes(C)) {
      ++RefusedNew;
      CurLineType = KeptLineType;
      return;
    }
    for (int i = 0; i < 4; ++i) {
      InsertNew(std::make_unique<TMvkLine>(C[i], 0, C[i + 1], CurLineType, CurColor, stNormal,
                                           CurLayer, CurGroup),
                lkLines);
    }
  }
  DrawSides(C, DrawMode);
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
  std::vector<TFPoint> Vertices(static_cast<std::size_t>(Count) + 1);
  for (int i = 0; i <= Count; ++i) {
    const Extended T = i == 0 ? G : i == Count ? G + TwoPi : G + i * Sigma;
    EllipsePoint(O, Vertices[static_cast<std::size_t>(i)], T, R, 0, 1);
  }
  // The sides go in together or not at all.
  if (Mode == dmCommit && !AllSidesMakeShapes(Vertices)) {
    ++RefusedNew;
    return true;
  }
  SetToolPen(Mode);
  if (Mode == dmCommit) {
    for (std::size_t i = 1; i < Vertices.size(); ++i) {
      InsertNew(std::make_unique<TMvkLine>(Vertices[i - 1], 0, Vertices[i], CurLineType, CurColor, stNormal,
                                           CurLayer, CurGroup),
                lkLines);
    }
  }
  DrawSides(Vertices, Mode);
  return true;
}
