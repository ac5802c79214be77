#include "operations/ShapeBand.h"

#include <QString>
#include <array>
#include <cmath>

#include "core/MvkGeometry.h"
#include "mainwindow/CommandState.h"
#include "platform/UiServices.h"

namespace {

constexpr Extended kDegree = PiExt / 180;

TFPoint Along(TFPoint P, Extended DX, Extended DY) {
  return TFPoint{static_cast<float>(P.X + DX), static_cast<float>(P.Y + DY)};
}

// A base position's point in the rectangle's own axes (bottom-left origin).
void BaseOffset(int Position, Extended W, Extended H, Extended& X, Extended& Y) {
  static constexpr std::array<std::array<Extended, 2>, 10> kFractions{{
      {0, 0}, {0, 0}, {0.5L, 0}, {1, 0}, {1, 0.5L}, {1, 1}, {0.5L, 1}, {0, 1}, {0, 0.5L}, {0.5L, 0.5L}}};
  const auto& F = kFractions[static_cast<std::size_t>(Position >= 0 && Position <= 9 ? Position : 0)];
  X = F[0] * W;
  Y = F[1] * H;
}

Extended SideAngle(const TMvkCanvasModel& Canvas, const TCommandState& S) {
  if (!(S.InputOptionFlags & 0x02)) return Canvas.CrossAngle;
  const Extended A = LineToolState().SpecifiedAngle * kDegree;
  return S.InputOptionFlags & 0x80 ? A : A + Canvas.CrossAngle;
}

QString Reading(Extended Value) { return QString::number(static_cast<double>(Value), 'f', 1); }

}  // namespace

TShapeToolState& ShapeToolState() {
  static TShapeToolState State;
  return State;
}

void RectangleBand(TMvkCanvasModel& Canvas, TCommandState& S, Extended InvScale, TFPoint P, TLineBandMode Mode,
                   TFPoint& Size) {
  TShapeToolState& Shape = ShapeToolState();
  const Extended A = SideAngle(Canvas, S);
  const bool Fixed = S.InputOptionFlags & 0x01;
  const Extended W = Shape.RectangleSize.X * InvScale;
  const Extended H = Shape.RectangleSize.Y * InvScale;
  const Extended UX = std::cos(A), UY = std::sin(A), VX = -UY, VY = UX;
  TFPoint P1 = S.StartPoint;
  TFPoint P2 = P;
  if (Fixed) {
    Extended BX = 0, BY = 0;
    BaseOffset(Shape.RectangleBasePosition, W, H, BX, BY);
    const TFPoint BottomLeft = Along(P, -BX * UX - BY * VX, -BX * UY - BY * VY);
    P1 = Along(BottomLeft, H * VX, H * VY);  // top-left
    P2 = Along(BottomLeft, W * UX, W * UY);  // bottom-right
  } else if (Shape.RectangleBasePosition == 9) {
    P1 = TFPoint{2 * S.StartPoint.X - P.X, 2 * S.StartPoint.Y - P.Y};
  }
  if (Mode == lbPreview) Canvas.Canvas.Pen.Color = kBandColour;
  TFPoint Sides;
  // The tool takes the side along the angle as its H and the one across as W.
  Canvas.RectangleTool(P1, P2, Sides, Mode == lbCreate ? dmCommit : dmXorPreview, Fixed, static_cast<float>(H),
                       static_cast<float>(W), A);
  Canvas.ScreenChanged();
  Size = InvScale != 0 ? TFPoint{static_cast<float>(Sides.X / InvScale), static_cast<float>(Sides.Y / InvScale)}
                       : TFPoint{};
  if (Mode == lbCreate) Shape.RectangleSize = Size;
  mvk::SetStatusText(1, QStringLiteral("辺長：") + Reading(Size.X) + QStringLiteral(" × ") + Reading(Size.Y));
}

Extended CircleBand(TMvkCanvasModel& Canvas, TCommandState& S, Extended InvScale, TFPoint P, TLineBandMode Mode) {
  TShapeToolState& Shape = ShapeToolState();
  TFPoint Centre = S.StartPoint;
  Extended R = FPointDistance(S.StartPoint, P);
  if (S.InputOptionFlags & 0x01) {
    R = Shape.CircleRadius * InvScale;
    Extended BX = 0, BY = 0;
    BaseOffset(Shape.CircleBasePosition, 2 * R, 2 * R, BX, BY);
    Centre = Along(P, R - BX, R - BY);
  } else if (Shape.CircleBasePosition == 0) {
    Centre = TFPoint{(S.StartPoint.X + P.X) / 2, (S.StartPoint.Y + P.Y) / 2};
    R /= 2;
  }
  if (Mode == lbPreview) Canvas.Canvas.Pen.Color = kBandColour;
  Canvas.CircleTool(Centre, Mode == lbCreate ? dmCommit : dmXorPreview, static_cast<float>(R));
  Canvas.ScreenChanged();
  const Extended Real = InvScale != 0 ? R / InvScale : 0;
  if (Mode == lbCreate) Shape.CircleRadius = Real;
  mvk::SetStatusText(1, QStringLiteral("半径：") + Reading(Real));
  return Real;
}
