/*
 * Works out the shape figures from the points in TCommandState, the pointer and the remembered
 * values in ShapeToolState, and passes them to the canvas tools. Each band finds its geometry in
 * paper units, refuses a figure without size, stops there for lbCompute, and otherwise draws in
 * XOR or commits. Remembered sizes are multiplied by InvScale on the way in, and reported sizes
 * divided by it on the way out. Creating a rectangle or circle stores its size for later
 * fixed-size figures; the circle's radius also serves the ellipse and the arc.
 */
#include "operations/ShapeBand.h"

#include <QString>
#include <array>
#include <cmath>

#include "core/MvkGeometry.h"
#include "mainwindow/CommandState.h"
#include "platform/UiServices.h"

namespace {

// Sizes below this (paper mm) are no size: single-precision points hold
// nothing finer, and a fixed direction across the pointer leaves a rest.
constexpr Extended kNoSize = 1e-6L;

TFPoint Along(TFPoint P, Extended DX, Extended DY) {
  return TFPoint{static_cast<float>(P.X + DX), static_cast<float>(P.Y + DY)};
}

// A base position's point in the rectangle's own axes (bottom-left origin).
void BaseOffset(int Position, Extended W, Extended H, Extended& X, Extended& Y) {
  static constexpr std::array<std::array<Extended, 2>, 10> kFractions{{
      {0, 0}, {0, 0}, {0.5L, 0}, {1, 0}, {1, 0.5L}, {1, 1}, {0.5L, 1}, {0, 1}, {0, 0.5L}, {0.5L, 0.5L}}};
  // A position outside 0 to 9 is read as 0, which has the same fractions as the bottom-left
  // corner.
  const auto& F = kFractions[static_cast<std::size_t>(Position >= 0 && Position <= 9 ? Position : 0)];
  X = F[0] * W;
  Y = F[1] * H;
}

Extended SideAngle(const TMvkCanvasModel& Canvas, const TCommandState& S) {
  if (!(S.InputOptionFlags & 0x02)) return Canvas.CrossAngle;
  const Extended A = LineToolState().SpecifiedAngle * RadiansPerDegree;
  // SpecifiedAngle counts from the crosshair axis unless bit 0x80 makes it absolute: 30 degrees on
  // axes turned by 10 gives 40, or 30 with the bit.
  return S.InputOptionFlags & 0x80 ? A : A + Canvas.CrossAngle;
}

QString Reading(Extended Value) { return QString::number(static_cast<double>(Value), 'f', 1); }

// The bands return on lbCompute before they ask for a tool mode, so that mode never gets drawn as
// a preview.
int ToolMode(TLineBandMode Mode) { return Mode == lbCreate ? dmCommit : dmXorPreview; }

void UseBandPen(TMvkCanvasModel& Canvas, TLineBandMode Mode) {
  if (Mode == lbPreview) Canvas.Canvas.Pen.Color = kBandColour;
}

void ShowRadius(Extended Radius, Extended InvScale) {
  mvk::SetStatusText(1, QStringLiteral("半径：") + Reading(InvScale != 0 ? Radius / InvScale : 0));
}

// The cross product of B - A and C - A, small against the lengths for three
// points on one line (a circle through them would be huge or undefined).
bool OnOneLine(TFPoint A, TFPoint B, TFPoint C) {
  const Extended UX = Extended(B.X) - A.X, UY = Extended(B.Y) - A.Y;
  const Extended VX = Extended(C.X) - A.X, VY = Extended(C.Y) - A.Y;
  const Extended Cross = UX * VY - UY * VX;
  // The limit grows with the squared lengths, so the test does not depend on the figure's size.
  // For a chord of 100 and a point over its middle it is about 1.25e-5 against a cross product of
  // 100 times the height, so heights up to about 1.25e-7 count as on the line. Coinciding points
  // give 0 and count too.
  return std::fabs(Cross) <= 1e-9L * (UX * UX + UY * UY + VX * VX + VY * VY) || !std::isfinite(static_cast<double>(Cross));
}

// The distance of P from the line through A and B (A != B).
Extended DistanceFromChord(TFPoint P, TFPoint A, TFPoint B) {
  const Extended UX = Extended(B.X) - A.X, UY = Extended(B.Y) - A.Y;
  const Extended VX = Extended(P.X) - A.X, VY = Extended(P.Y) - A.Y;
  return std::fabs(UX * VY - UY * VX) / std::sqrt(UX * UX + UY * UY);
}

// The circle through three points not on one line.
void CircleThrough(TFPoint A, TFPoint B, TFPoint C, TFPoint& Centre, Extended& Radius) {
  const Extended BX = Extended(B.X) - A.X, BY = Extended(B.Y) - A.Y;
  const Extended CX = Extended(C.X) - A.X, CY = Extended(C.Y) - A.Y;
  // With A moved to the origin the centre solves two linear equations. D is twice the cross
  // product OnOneLine tests, so that test must come first. For (0,0), (2,0), (0,2): D = 8, centre
  // (1,1), radius 1.414.
  const Extended D = 2 * (BX * CY - BY * CX);
  const Extended B2 = BX * BX + BY * BY, C2 = CX * CX + CY * CY;
  const Extended UX = (CY * B2 - BY * C2) / D;
  const Extended UY = (BX * C2 - CX * B2) / D;
  Centre = Along(A, UX, UY);
  Radius = std::sqrt(UX * UX + UY * UY);
}

}  // namespace

TShapeToolState& ShapeToolState() {
  // One state for the whole program, made with its defaults on the first call; callers change it
  // through the reference.
  static TShapeToolState State;
  return State;
}

bool RectangleBand(TMvkCanvasModel& Canvas, TCommandState& S, Extended InvScale, TFPoint P, TLineBandMode Mode,
                   TFPoint& Size) {
  TShapeToolState& Shape = ShapeToolState();
  const Extended A = SideAngle(Canvas, S);
  const bool Fixed = S.InputOptionFlags & 0x01;
  const Extended W = Shape.RectangleSize.X * InvScale;
  const Extended H = Shape.RectangleSize.Y * InvScale;
  // U is the unit vector along the sides' angle and V the one a quarter turn counter-clockwise
  // from it.
  const Extended UX = std::cos(A), UY = std::sin(A), VX = -UY, VY = UX;
  TFPoint P1 = S.StartPoint;
  TFPoint P2 = P;
  if (Fixed) {
    Extended BX = 0, BY = 0;
    BaseOffset(Shape.RectangleBasePosition, W, H, BX, BY);
    // Steps back from P by the base position's offset. At angle 0 with W = 20, H = 10, position 5
    // and P = (100, 50), the bottom-left is (80, 40), P1 (80, 50) and P2 (100, 40).
    const TFPoint BottomLeft = Along(P, -BX * UX - BY * VX, -BX * UY - BY * VY);
    P1 = Along(BottomLeft, H * VX, H * VY);  // top-left
    P2 = Along(BottomLeft, W * UX, W * UY);  // bottom-right
  } else if (Shape.RectangleBasePosition == 9) {
    // The start point is the centre, so the first corner is the pointer mirrored through it: start
    // (10, 10) and P (15, 12) give (5, 8).
    P1 = TFPoint{2 * S.StartPoint.X - P.X, 2 * S.StartPoint.Y - P.Y};
  }
  if (!Fixed) {
    // Corners on one side's line make no rectangle.
    const Extended DX = Extended(P2.X) - P1.X, DY = Extended(P2.Y) - P1.Y;
    // The diagonal is measured along U and V rather than X and Y, so a turned rectangle is also
    // refused when one of its own sides vanishes.
    if (std::fabs(DX * UX + DY * UY) < 1e-6L || std::fabs(DX * VX + DY * VY) < 1e-6L) {
      Size = TFPoint{};
      return false;
    }
  } else if (W <= 0 || H <= 0) {
    Size = TFPoint{};
    return false;
  }
  if (Mode == lbCompute) return true;
  UseBandPen(Canvas, Mode);
  TFPoint Sides;
  // The tool takes the side along the angle as its H and the one across as W.
  Canvas.RectangleTool(P1, P2, Sides, Mode == lbCreate ? dmCommit : dmXorPreview, Fixed, static_cast<float>(H),
                       static_cast<float>(W), A);
  Canvas.ScreenChanged();
  Size = InvScale != 0 ? TFPoint{static_cast<float>(Sides.X / InvScale), static_cast<float>(Sides.Y / InvScale)}
                       : TFPoint{};
  if (Mode == lbCreate) Shape.RectangleSize = Size;
  mvk::SetStatusText(1, QStringLiteral("辺長：") + Reading(Size.X) + QStringLiteral(" × ") + Reading(Size.Y));
  return true;
}

Extended CircleBand(TMvkCanvasModel& Canvas, TCommandState& S, Extended InvScale, TFPoint P, TLineBandMode Mode) {
  TShapeToolState& Shape = ShapeToolState();
  TFPoint Centre = S.StartPoint;
  Extended R = FPointDistance(S.StartPoint, P);
  if (S.InputOptionFlags & 0x01) {
    R = Shape.CircleRadius * InvScale;
    Extended BX = 0, BY = 0;
    BaseOffset(Shape.CircleBasePosition, 2 * R, 2 * R, BX, BY);
    // The base position refers to the square around the circle: position 9 puts the centre on P,
    // position 1 puts it at P + (R, R), with the square's corner on P.
    Centre = Along(P, R - BX, R - BY);
  } else if (Shape.CircleBasePosition == 0) {
    Centre = TFPoint{(S.StartPoint.X + P.X) / 2, (S.StartPoint.Y + P.Y) / 2};
    R /= 2;
  }
  // The negated comparison refuses NaN as well as 0; the cast also refuses a radius too large for
  // a double.
  if (!(R > 0) || !std::isfinite(static_cast<double>(R))) return 0;
  if (Mode == lbCompute) return R / (InvScale != 0 ? InvScale : 1);
  UseBandPen(Canvas, Mode);
  Canvas.CircleTool(Centre, Mode == lbCreate ? dmCommit : dmXorPreview, static_cast<float>(R));
  Canvas.ScreenChanged();
  const Extended Real = InvScale != 0 ? R / InvScale : 0;
  if (Mode == lbCreate) Shape.CircleRadius = Real;
  mvk::SetStatusText(1, QStringLiteral("半径：") + Reading(Real));
  return Real;
}

bool PolygonBand(TMvkCanvasModel& Canvas, TCommandState& S, Extended InvScale, TFPoint P, TLineBandMode Mode) {
  const TShapeToolState& Shape = ShapeToolState();
  const int Kind = Shape.PolygonSizeKind;
  const Extended Size = Shape.PolygonSize * InvScale;
  if (Shape.PolygonSides < 3 || Shape.PolygonSides > kMaxPolygonSides) return false;
  // By the mouse only a pointer off the start point is needed, as it gives both size and
  // direction; the other kinds need a positive remembered size.
  if (Kind == 0 ? P == S.StartPoint : !(Size > 0)) return false;
  if (Mode == lbCompute) return true;
  const bool FixedAngle = S.InputOptionFlags & 0x02;
  const Extended Angle = FixedAngle ? LineToolState().SpecifiedAngle * RadiansPerDegree : 0;
  UseBandPen(Canvas, Mode);
  const bool Drawn = Canvas.PolygonTool(S.StartPoint, P, ToolMode(Mode), static_cast<float>(Size), Angle, FixedAngle,
                                        Kind, S.CmdOption, Shape.PolygonSides);
  Canvas.ScreenChanged();
  return Drawn;
}

bool EllipseBand(TMvkCanvasModel& Canvas, TCommandState& S, Extended InvScale, TFPoint P, TLineBandMode Mode) {
  const TShapeToolState& Shape = ShapeToolState();
  const TFPoint C = S.StartPoint;
  Extended DX = Extended(P.X) - C.X, DY = Extended(P.Y) - C.Y;
  if (S.InputOptionFlags & 0x02) {
    const Extended T = Shape.EllipseTilt * RadiansPerDegree;
    // Projects the pointer onto the tilted axis: with a tilt of 90 degrees, (30, 40) from the
    // centre becomes about (0, 40). The sign is kept, so a pointer behind the centre turns the
    // axis direction round.
    const Extended Along = DX * std::cos(T) + DY * std::sin(T);
    DX = Along * std::cos(T);
    DY = Along * std::sin(T);
  }
  Extended R = std::sqrt(DX * DX + DY * DY);
  // Tested before a fixed radius replaces R, because the direction still comes from the pointer. A
  // pointer straight across a fixed axis projects to a tiny rounding rest, which kNoSize catches.
  if (!(R > kNoSize) || !(Shape.EllipseRatio > 0)) return false;
  const Extended Tilt = std::atan2(DY, DX);
  if (S.InputOptionFlags & 0x01) R = Shape.CircleRadius * InvScale;
  if (!(R > 0) || !std::isfinite(static_cast<double>(R))) return false;
  if (Mode == lbCompute) return true;
  UseBandPen(Canvas, Mode);
  Canvas.EllipseTool(C, ToolMode(Mode), static_cast<float>(Tilt), static_cast<float>(Shape.EllipseRatio),
                     static_cast<float>(R));
  Canvas.ScreenChanged();
  return true;
}

bool ArcBand(TMvkCanvasModel& Canvas, TCommandState& S, Extended InvScale, TFPoint P, TLineBandMode Mode) {
  const TShapeToolState& Shape = ShapeToolState();
  TFPoint Centre;
  TFPoint A;
  TFPoint B;
  Extended R = 0;
  Extended Flatness = 1;
  if (Shape.ArcThreePoints) {
    const TFPoint End1 = S.SecondPoint;
    const TFPoint End2 = S.SecondEndPoint;
    // Needed for the half circle and half ellipse too: a pointer on the chord's line does not
    // choose a side.
    if (End1 == End2 || OnOneLine(End1, End2, P)) return false;
    // Clockwise from the direction toward the first end to that toward P,
    // seen from the second end: below a half turn P lies on the side that
    // the counter-clockwise run from the second end to the first passes.
    Extended Turn = FPointAngle(End2, End1, 2) - FPointAngle(End2, P, 2);
    // fmod keeps the sign, so a negative turn gets a full turn added. With the first end to the
    // right of the second and P up at 45 degrees, -45 becomes 315, and the arc runs from the first
    // end to the second.
    Turn = std::fmod(Turn, TwoPi);
    if (Turn < 0) Turn += TwoPi;
    A = Turn < PiExt ? End2 : End1;
    B = Turn < PiExt ? End1 : End2;
    // Either bit centres the arc on the chord with half its length as radius; 0x10 also sets the
    // flatness, even when 0x01 is set.
    if (S.InputOptionFlags & 0x11) {
      Centre = TFPoint{(End1.X + End2.X) / 2, (End1.Y + End2.Y) / 2};
      R = FPointDistance(End1, End2) / 2;
      // A chord of 100 with P 20 away from it gives R = 50 and a flatness of 0.4.
      if (S.InputOptionFlags & 0x10) Flatness = DistanceFromChord(P, End1, End2) / R;
    } else {
      CircleThrough(End1, End2, P, Centre, R);
    }
  } else {
    Centre = S.StartPoint;
    A = S.SecondPoint;
    B = P;
    // An end on the centre has no direction, so the arc would have no start or finish.
    if (A == Centre || B == Centre) return false;
    R = S.InputOptionFlags & 0x01 ? Shape.CircleRadius * InvScale : FPointDistance(Centre, P);
  }
  if (!(R > 0) || !(Flatness > 0) || !std::isfinite(static_cast<double>(R * Flatness))) return false;
  if (Mode == lbCompute) return true;
  UseBandPen(Canvas, Mode);
  Canvas.ArcPointsTool(Centre, A, ToolMode(Mode), B, static_cast<float>(Flatness), static_cast<float>(R));
  Canvas.ScreenChanged();
  ShowRadius(R, InvScale);
  return true;
}
