#include "operations/AngleDimension.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "core/MvkArc.h"
#include "core/MvkDot.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkShapeCheck.h"
#include "core/MvkNumbers.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "core/MvkUndoLog.h"
#include "operations/AngleInput.h"
#include "operations/DimensionValue.h"

namespace {

constexpr uint8_t kDimensionColour = 7;
constexpr uint8_t kSolid = 1;
constexpr int kDimensionTextKind = 11;
constexpr int kBottomCentre = 2;
constexpr Extended kQuarter = PiExt / 2;

// The point R from V in the direction A (radians, counter-clockwise from +X).
TFPoint Polar(TFPoint V, Extended R, Extended A) {
  TFPoint P;
  BearingOffset(V, P, R, A);
  return P;
}

struct TPartMaker {
  const TMvkCanvasModel& Canvas;
  const TAngleDimensionValues& Values;

  std::unique_ptr<TMvkLine> Line(TFPoint A, TFPoint B) const {
    return std::make_unique<TMvkLine>(A, 0, B, kSolid, kDimensionColour, stNormal, Canvas.CurLayer,
                                      Canvas.CurGroup);
  }
  // The extension line from Start to the overshoot beyond End, along
  // Start->End; when the two meet, along Radial instead.
  std::unique_ptr<TMvkLine> Extension(TFPoint Start, TFPoint End, Extended Radial) const {
    const Extended Over = Values.Settings.ExtensionOver;
    const Extended A = Start == End ? Radial : FPointAngle(Start, End, 2);
    const TFPoint Far = Polar(End, Over, A);
    // None where it would have no length the file keeps.
    if (!MakesLine(Start, Far)) return nullptr;
    return Line(Start, Far);
  }
  // A dot, or an arrow whose shaft leaves the tip along Bearing.
  std::unique_ptr<TMvkDot> Mark(TFPoint At, Extended Bearing) const {
    const TDimensionSettings& D = Values.Settings;
    if (D.EndMark == 0) {
      return std::make_unique<TMvkDot>(At, 0, kDimensionColour, stNormal, Canvas.CurLayer, Canvas.CurGroup);
    }
    return std::make_unique<TMvkArrow>(At, FoldAngle(Bearing), static_cast<float>(D.ArrowAngle * PiExt / 180),
                                       D.ArrowLength, kDimensionColour, stNormal, Canvas.CurLayer,
                                       Canvas.CurGroup);
  }
};

// Reach: how far the measured arc reaches from the sheet's origin.
std::string ValueText(Extended Degrees, Extended Radians, Extended Reach, uint8_t Kind,
                      const TAngleDimensionValues& V) {
  std::string Text;
  if (Kind == dkAngle) {
    AngleToDMSText(Text, Degrees);
    if (V.Settings.FullWidthDigits == 1) ToFullWidthAngle(Text);
    return Text;
  }
  return FormatDimensionLength({Radians * V.ArcRadius, Reach}, V.InvScale, V.Settings);
}

}  // namespace

Extended SignedTurnDegrees(Extended From, Extended To) {
  Extended D = (To - From) * 180 / PiExt;
  if (D > 180) D -= 360;
  if (D < -180) D += 360;
  return D;
}

Extended SetAngleDimensionRays(TCommandState& S, TFPoint A, TFPoint B) {
  S.AngleDimStartAngle = FPointAngle(S.StartPoint, A, 3);
  S.AngleDimEndAngle = FPointAngle(S.StartPoint, B, 3);
  return SignedTurnDegrees(S.AngleDimStartAngle, S.AngleDimEndAngle);
}

void SetAngleDimensionLeaderStart(TCommandState& S, TFPoint P) {
  const Extended R = FPointDistance(S.StartPoint, P);
  S.AngleDimPointB = Polar(S.StartPoint, R, S.AngleDimEndAngle);
  S.SecondEndPoint = Polar(S.StartPoint, R, S.AngleDimStartAngle);
}

TMvkSize* MakeAngleDimension(TMvkCanvasModel& Canvas, TCommandState& S, const TAngleDimensionValues& Values,
                             TFPoint P, bool WithExtensionLines, uint8_t Kind) {
  const TFPoint V = S.StartPoint;
  const Extended Radius = FPointDistance(V, P);
  if (Radius <= 0) return nullptr;
  const TPartMaker Make{Canvas, Values};
  auto Dim = std::make_unique<TMvkSize>(V, 0, 0, Kind, S.DimPoint2, kDimensionColour, stNormal, Canvas.CurLayer,
                                        Canvas.CurGroup);
  auto Arc = std::make_unique<TMvkArc>(V, 0, 0.0f, FoldAngle(S.AngleDimEndAngle), FoldAngle(S.AngleDimStartAngle), 1.0f,
                                       static_cast<float>(Radius), kSolid, kDimensionColour, stNormal,
                                       Canvas.CurLayer, Canvas.CurGroup);
  TFPoint E1, E2;
  Arc->GetStartPoint(E1);
  Arc->GetEndPoint(E2);
  Dim->DimLine1 = std::move(Arc);
  if (WithExtensionLines) {
    Dim->ExtLine1 = Make.Extension(S.SecondEndPoint, E1, S.AngleDimStartAngle);
    Dim->ExtLine2 = Make.Extension(S.AngleDimPointB, E2, S.AngleDimEndAngle);
  }
  // The shafts run along the arc, away from its ends.
  Dim->Mark1 = Make.Mark(E1, FPointAngle(V, E1, 1) - kQuarter);
  Dim->Mark2 = Make.Mark(E2, FPointAngle(V, E2, 1) + kQuarter);

  // The swept angle counter-clockwise from ray A to ray B.
  Extended& Degrees = AngleInputResult();
  if (!WithExtensionLines) Degrees = (S.AngleDimEndAngle - S.AngleDimStartAngle) * 180 / PiExt;
  if (Degrees < 0) Degrees += 360;
  const Extended Sweep = Degrees * PiExt / 180;
  if (S.AngleDimStartAngle > 0 && S.AngleDimEndAngle < 0) S.AngleDimEndAngle += TwoPi;
  const Extended Middle = S.AngleDimStartAngle + Sweep / 2;

  std::array<TFPoint, 2> Box;
  const int Gap = static_cast<int>(std::lround(10 * Values.Settings.TextGap));
  const Extended Reach = std::max(std::fabs(V.X), std::fabs(V.Y)) + std::fabs(Values.ArcRadius);
  Canvas.TextTool(Polar(V, Radius, Middle), ValueText(Degrees, Sweep, Reach, Kind, Values), kDimensionTextKind, 0,
                  kBottomCentre, {0, Gap}, -1.0f, static_cast<float>(Middle - kQuarter), 1, 2, false, Box);
  Dim->Label = std::move(Canvas.ToolText);
  if (Dim->Label) Dim->Label->Color = kDimensionColour;

  // An arc of no size on the paper, or a part the file would not give
  // back, makes no dimension; the engine says so after the step.
  if (!Canvas.AdmitNew(*Dim, lkSizes)) return nullptr;
  TMvkSize* Made = Dim.get();
  Canvas.DrawData(*Made, dmNormal);
  Canvas.DocLists[lkSizes]->InsertInLayer(Canvas.CurGroup, Canvas.CurLayer, std::move(Dim));
  Canvas.LogChange(Made, ckAdded, lkSizes);
  Canvas.ScreenChanged();
  return Made;
}
