/*
 * Computes walks along circles and ellipses for the measuring command and keeps its list of
 * records. WalkCircle and WalkEllipse fill a TArcWalk, which WalkPreview turns into a dotted arc.
 * The record functions keep at least one entry in the list, so the panel has a last value to read.
 */
#include "operations/MeasureSteps.h"

#include <cmath>

#include "core/MvkArc.h"
#include "core/MvkGeometry.h"

namespace {

constexpr uint8_t kDottedType = 2;
constexpr uint8_t kPreviewColour = 9;
constexpr Extended kTurn = 2 * PiExt;

bool WalkIsFinite(const TArcWalk& W) {
  return std::isfinite(static_cast<double>(W.Length)) && std::isfinite(static_cast<double>(W.Sweep)) &&
         IsFinitePoint(W.End) && IsFinitePoint(W.RecordPoint) && IsFinitePoint(W.Middle);
}

}  // namespace

// The reference goes stale when the vector grows, so take it again after appending.
TSurveyValue& LastMeasure(TMeasureState& M) {
  if (M.MeasureValues.empty()) M.MeasureValues.emplace_back();
  return M.MeasureValues.back();
}

void CutMeasureValues(TMeasureState& M, bool Arcs) {
  // Also creates the first record when the list is empty, which makes front() valid.
  M.MeasureValues.resize(1);
  M.MeasureValues.front() = TSurveyValue{};
  M.MeasureTotal = 0;
  if (Arcs) M.ScratchList.clear();
  ShowLastMeasure(M);
}

void ShowLastMeasure(TMeasureState& M) { M.MeasureResult = LastMeasure(M); }

bool WalkCircle(TFPoint Centre, Extended Radius, TFPoint Start, TFPoint P, bool Right, TArcWalk& W) {
  // Bearings run clockwise: the turn from the first bearing back to the
  // second is the anticlockwise walk from the first point to the second.
  const TFPoint First = Right ? P : Start;
  const TFPoint Second = Right ? Start : P;
  Extended B1 = FPointAngle(Centre, First, 1);
  const Extended B2 = FPointAngle(Centre, Second, 1);
  // Bearings 30 and 300 degrees become 390 and 300, a sweep of 90. Without the added turn the
  // sweep would be negative.
  if (B2 > B1) B1 += kTurn;
  W.Sweep = B1 - B2;
  W.Length = ArcLengthOf(Radius, W.Sweep);
  W.End = P;
  PointTowards(Centre, W.End, Radius);
  W.RecordPoint = Right ? W.End : Start;
  // Uses the unwrapped bearing: (390 + 300) / 2 = 345 lies on the walk, while (30 + 300) / 2 = 165
  // would be opposite.
  PolarOffset(Centre, W.Middle, Radius, (B1 + B2) / 2);
  // The preview runs anticlockwise from the first point to the second.
  W.PreviewStart = FPointAngle(Centre, First, 2);
  W.PreviewEnd = FPointAngle(Centre, Second, 2);
  return Radius > 0 && WalkIsFinite(W);
}

bool WalkEllipse(const TMvkArc& Arc, TFPoint Start, TFPoint P, bool Right, TArcWalk& W) {
  const TFPoint Centre = Arc.GetPos();
  const Extended A1 = FPointAngle(Centre, Right ? P : Start, 2);
  const Extended A2 = FPointAngle(Centre, Right ? Start : P, 2);
  W.Sweep = 0;
  W.Length = Arc.LengthBetween(A1, A2);
  const TFPoint AtA1 = Arc.PointAt(Arc.ParamAngle(A1));
  const TFPoint AtA2 = Arc.PointAt(Arc.ParamAngle(A2));
  if (Right) {
    W.End = AtA1;
    W.RecordPoint = AtA2;
  } else {
    W.End = AtA2;
    Arc.PointAtLength(W.End, W.Length, A1);
    W.RecordPoint = AtA1;
  }
  // No halfway point is worked out for an ellipse; the end fills the field that WalkIsFinite
  // tests.
  W.Middle = W.End;
  W.PreviewStart = Arc.ParamAngle(A1);
  W.PreviewEnd = Arc.ParamAngle(A2);
  return WalkIsFinite(W);
}

std::unique_ptr<TMvkArc> WalkPreview(const TMvkArc& Arc, const TArcWalk& W) {
  // A circle's preview angles are world directions, so a tilt left on the arc must not turn them.
  const float Tilt = Arc.Flatness == 1.0f ? 0.0f : Arc.Tilt;
  return std::make_unique<TMvkArc>(Arc.GetPos(), 0, Tilt, FoldAngle(W.PreviewEnd), FoldAngle(W.PreviewStart),
                                   Arc.Flatness, Arc.GetRadius(), kDottedType, kPreviewColour, 0, 0, 0);
}
