#include "operations/PickTests.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/MvkArc.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkDot.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkText.h"

namespace {

// Widget pixels: on a high-density screen the canvas counts more.
constexpr int kPickPixels = 8;

}  // namespace

Extended PickTolerance(const TMvkCanvasModel& Canvas) {
  const Extended Zoom = Canvas.GetZoom();
  return Zoom > 0 ? Canvas.ScaledPixels(kPickPixels) / Zoom : 0;
}

bool FootInside(TFPoint P, TFPoint A, TFPoint B, Extended& H) {
  const Extended AB = FPointDistance(A, B);
  const Extended PA = FPointDistance(P, A);
  const Extended PB = FPointDistance(P, B);
  H = 0;
  if (AB == 0 || PA == 0 || PB == 0) return false;
  // The foot is inside when the angle facing the longer of PA and PB is
  // acute.
  const Extended Long = std::max(PA, PB);
  const Extended Short = std::min(PA, PB);
  const bool Inside = Long * Long < AB * AB + Short * Short;
  // The triangle's height over AB: twice its area over the base. The area
  // comes from the cross product rather than the half perimeter, which
  // loses the last digits for thin triangles and would let a point exactly
  // the tolerance away pass.
  const Extended Cross = (static_cast<Extended>(B.X) - A.X) * (static_cast<Extended>(P.Y) - A.Y) -
                         (static_cast<Extended>(B.Y) - A.Y) * (static_cast<Extended>(P.X) - A.X);
  H = std::fabs(Cross) / AB;
  return Inside;
}

bool PerpendicularTest(TFPoint P, TFPoint A, TFPoint B, Extended T, Extended& H) {
  return FootInside(P, A, B, H) && H < T;
}

bool PerpendicularTest(TFPoint P, TFPoint A, TFPoint B, Extended T) {
  Extended H = 0;
  return PerpendicularTest(P, A, B, T, H);
}

Extended SegmentDistance(TFPoint P, TFPoint A, TFPoint B) {
  Extended Distance = std::min(FPointDistance(P, A), FPointDistance(P, B));
  Extended H = 0;
  if (FootInside(P, A, B, H)) Distance = std::min(Distance, H);
  return Distance;
}

bool SegmentTest(TFPoint P, TFPoint A, TFPoint B, Extended T) { return SegmentDistance(P, A, B) < T; }

Extended PointDistance(const TMvkData& Data, TFPoint P) {
  const TFPoint Tip = Data.GetPos();
  const Extended ToTip = FPointDistance(P, Tip);
  const auto* Arrow = dynamic_cast<const TMvkArrow*>(&Data);
  if (Arrow == nullptr || Data.LineType != 10) return ToTip;
  TFPoint H1;
  TFPoint H2;
  Arrow->GetHeadPoint(1, H1);
  Arrow->GetHeadPoint(2, H2);
  return std::min({ToTip, SegmentDistance(P, Tip, H1), SegmentDistance(P, Tip, H2)});
}

bool PointTest(const TMvkData& Data, TFPoint P, Extended T) { return PointDistance(Data, P) < T; }

std::vector<TFPoint> ArcOutline(const TMvkArc& Arc, Extended StepDegrees) {
  const Extended Start = Arc.StartAngle;
  Extended End = Arc.EndAngle;
  if (End <= Start) End += TwoPi;
  std::vector<TFPoint> Points;
  // Angles read from a file may be anything: an outline never runs more
  // than one turn, and one without a finite span has no points.
  const Extended Span = std::min(End - Start, TwoPi);
  const Extended Step = StepDegrees * PiExt / 180;
  if (!std::isfinite(static_cast<double>(Span)) || !(Step > 0)) return Points;
  const int Steps = static_cast<int>(std::ceil(Span / Step));
  const TFPoint Centre = Arc.GetPos();
  const Extended Radius = Arc.GetRadius();
  for (int i = 0; i <= Steps; ++i) {
    TFPoint Q;
    EllipsePoint(Centre, Q, i == Steps ? Start + Span : Start + i * Step, Radius, Arc.Tilt, Arc.Flatness);
    Points.push_back(Q);
  }
  return Points;
}

Extended ArcWalkDistance(const TMvkArc& Arc, TFPoint P) {
  const std::vector<TFPoint> Points = ArcOutline(Arc, 5);
  Extended Distance = std::numeric_limits<Extended>::infinity();
  for (std::size_t i = 1; i < Points.size(); ++i) Distance = std::min(Distance, SegmentDistance(P, Points[i - 1], Points[i]));
  return Distance;
}

bool ArcWalkTest(const TMvkArc& Arc, TFPoint P, Extended T) { return ArcWalkDistance(Arc, P) < T; }

bool TextTest(const TMvkText& Text, TFPoint P, Extended HeightMm) {
  const TFPoint A = Text.GetPos();
  TFPoint B;
  Text.GetEndPos(B);
  Extended Turn = FPointAngle(A, P, 2) - FPointAngle(A, B, 2);
  while (Turn > PiExt) Turn -= TwoPi;
  while (Turn <= -PiExt) Turn += TwoPi;
  if (Turn <= 0) return false;
  Extended H = 0;
  return FootInside(P, A, B, H) && H < HeightMm;
}

Extended TextHeightMm(const TMvkCanvasModel& Canvas, const TMvkText& Text) {
  const uint8_t Kind = Text.GetTextKind();
  if (Kind == 0 || Kind >= Canvas.CharSets.size()) return Text.CharHeight / 10.0L;
  return Canvas.CharSets[Kind].Height / 10.0L;
}

Extended TallestTextKind(const TMvkCanvasModel& Canvas) {
  Extended Tallest = 0;
  for (std::size_t Kind = 1; Kind < Canvas.CharSets.size(); ++Kind) {
    Tallest = std::max<Extended>(Tallest, std::abs(Canvas.CharSets[Kind].Height) / 10.0L);
  }
  return Tallest;
}

Extended PickReach(const TMvkCanvasModel& Canvas, int ListKind, Extended T) {
  if (ListKind == lkTexts) return TallestTextKind(Canvas);
  if (ListKind == lkSizes) return std::max(T, TallestTextKind(Canvas));
  return T;
}

Extended LinePartDistance(const TMvkData* Part, TFPoint P) {
  if (const auto* Line = dynamic_cast<const TMvkLine*>(Part)) return SegmentDistance(P, Line->GetPos(), Line->GetEndPos());
  const auto* Arc = dynamic_cast<const TMvkArc*>(Part);
  return Arc != nullptr ? ArcWalkDistance(*Arc, P) : std::numeric_limits<Extended>::infinity();
}

bool LinePartTest(const TMvkData* Part, TFPoint P, Extended T) { return LinePartDistance(Part, P) < T; }

bool AngleOnArc(const TMvkArc& Arc, Extended Angle) {
  // A full circle holds every direction; its end of one turn, kept as a
  // single, may fold to just above its start.
  if (!Arc.IsOpenArc()) return true;
  auto Fold = [](Extended A) {
    A = std::fmod(A, TwoPi);
    return A < 0 ? A + TwoPi : A;
  };
  const Extended Start = Fold(Arc.StartAngle);
  const Extended End = Fold(Arc.EndAngle);
  const Extended A = Fold(Angle);
  if (Start < End) return A > Start && A < End;
  // The arc wraps through 0 (a full circle when the two are equal).
  const Extended D = TwoPi - Start;
  Extended Shifted = A + D;
  if (Shifted > TwoPi) Shifted -= TwoPi;
  return Shifted < D + End || Start == End;
}

bool IsNearLineOrArc(const TMvkData& Data, TFPoint P, Extended T) {
  if (const auto* Line = dynamic_cast<const TMvkLine*>(&Data)) {
    return PerpendicularTest(P, Line->GetPos(), Line->GetEndPos(), T);
  }
  const auto* Arc = dynamic_cast<const TMvkArc*>(&Data);
  if (Arc == nullptr) return false;
  const TFPoint Centre = Arc->GetPos();
  if (std::fabs(FPointDistance(P, Centre) - Arc->GetRadius()) >= T) return false;
  return AngleOnArc(*Arc, FPointAngle(Centre, P, 2));
}
