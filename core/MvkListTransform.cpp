// Geometry handed from one list's entities to another's at the same index:
// the shape browser's floating copy is set back to its source's geometry,
// and a copy list is turned about the origin as a whole. The two entities
// of a pair are copies of one entity (the same class and parts); where they
// are not, the pair is left alone.

#include <algorithm>
#include <cmath>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkPaint.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"

namespace {

// What happens to the geometry on its way: nothing (a plain copy), or a
// scale about the origin followed by a counter-clockwise turn.
struct TGeometryMap {
  bool Plain = true;
  Extended SX = 1;
  Extended SY = 1;
  Extended Angle = 0;

  // The point at bearing (bearing of P - Angle) from the origin, at the
  // distance of P scaled.
  TFPoint Point(TFPoint P) const {
    if (Plain) return P;
    const Extended R = std::hypot(std::fabs(P.X * SX), std::fabs(P.Y * SY));
    TFPoint Q;
    PolarPoint(Q, R, FPointAngle(TFPoint{0, 0}, P, 1) - Angle);
    return Q;
  }
};

template <class T>
T* Pair(const TMvkData& S, TMvkData& Target, const T*& Source) {
  Source = dynamic_cast<const T*>(&S);
  return Source ? dynamic_cast<T*>(&Target) : nullptr;
}

void MapEntity(const TMvkData& S, TMvkData& T, const TGeometryMap& M);

// Source and target may be one entity: every value is read before any is written.

void MapArrow(const TMvkArrow& S, TMvkArrow& T, const TGeometryMap& M) {
  const float Direction = M.Plain ? S.Direction : FoldAngle(S.Direction - M.Angle);
  const float Length = M.Plain ? S.HeadLength : static_cast<float>(S.HeadLength * M.SX);
  const TFPoint P = M.Point(S.GetPos());
  T.SetDirection(Direction, Length);
  T.SetPos(P);  // brings the heads into line
}

void MapLine(const TMvkLine& S, TMvkLine& T, const TGeometryMap& M) {
  const TFPoint P1 = M.Point(S.GetPos());
  const TFPoint P2 = M.Point(S.GetEndPos());
  T.SetPos(P1);
  T.SetEndPos(P2);
}

void MapCurve(const TMvkCurve& S, TMvkCurve& T, const TGeometryMap& M) {
  T.SetPos(M.Point(S.GetPos()));
  const int N = std::min(S.Count(), T.Count());
  for (int i = 0; i < N; ++i) MapLine(*S.GetItem(i), *T.GetItem(i), M);
}

// A circle's start and end are world directions: a turn goes into them and
// the tilt stays 0, so a turned circle stays a circle. An ellipse's are
// parameters along its axes: only the tilt turns.
void MapArc(const TMvkArc& S, TMvkArc& T, const TGeometryMap& M) {
  const TFPoint Centre = M.Point(S.GetPos());
  float Radius = S.GetRadius(), Tilt = S.Tilt, Start = S.StartAngle, End = S.EndAngle;
  if (!M.Plain) {
    Radius = static_cast<float>(Radius * M.SX);
    if (S.Flatness == 1.0f) {
      const Extended Turn = static_cast<Extended>(S.Tilt) + M.Angle;
      Start = FoldAngle(S.StartAngle + Turn);
      End = FoldAngle(S.EndAngle + Turn);
      Tilt = 0.0f;
    } else {
      Tilt = FoldAngle(S.Tilt + M.Angle);
    }
  }
  T.SetPos(Centre);
  T.SetField(1, Radius);
  T.SetField(5, Tilt);
  T.SetField(3, Start);
  T.SetField(4, End);
}

void MapText(const TMvkText& S, TMvkText& T, const TGeometryMap& M) {
  TFPoint P2;
  S.GetEndPos(P2);
  const TFPoint P1 = M.Point(S.GetPos());
  P2 = M.Point(P2);
  const float Angle = M.Plain ? S.Angle : FoldAngle(S.Angle + M.Angle);
  T.SetPos(P1);
  T.SetEndPos(P2);
  T.SetAngle(Angle);
}

// The second point of a paint is only kept: it does not follow transforms.
void MapPaint(const TMvkPaint& S, TMvkPaint& T, const TGeometryMap& M) {
  T.SetPos(M.Point(S.GetPos()));
  const int N = std::min(S.Count(), T.Count());
  for (int i = 0; i < N; ++i) MapEntity(*S.GetItem(i), *T.GetItem(i), M);
}

void MapSize(const TMvkSize& S, TMvkSize& T, const TGeometryMap& M) {
  const TFPoint P1 = M.Point(S.GetPos());
  const TFPoint P2 = M.Point(S.GetEndPos());
  T.SetPos(P1);
  T.SetEndPos(P2);
  const auto From = S.Parts();
  const auto To = T.Parts();
  for (std::size_t i = 0; i < TMvkSize::PartCount; ++i) {
    if (From[i] && To[i]) MapEntity(*From[i], *To[i], M);
  }
}

void MapEntity(const TMvkData& S, TMvkData& T, const TGeometryMap& M) {
  const TMvkArrow* Arrow = nullptr;
  const TMvkDot* Dot = nullptr;
  const TMvkLine* Line = nullptr;
  const TMvkCurve* Curve = nullptr;
  const TMvkArc* Arc = nullptr;
  const TMvkText* Text = nullptr;
  const TMvkPaint* Paint = nullptr;
  const TMvkSize* Size = nullptr;
  if (auto* To = Pair(S, T, Arrow)) {
    MapArrow(*Arrow, *To, M);
  } else if (auto* ToDot = Pair(S, T, Dot)) {
    ToDot->SetPos(M.Point(Dot->GetPos()));
  } else if (auto* ToLine = Pair(S, T, Line)) {
    MapLine(*Line, *ToLine, M);
  } else if (auto* ToCurve = Pair(S, T, Curve)) {
    MapCurve(*Curve, *ToCurve, M);
  } else if (auto* ToArc = Pair(S, T, Arc)) {
    MapArc(*Arc, *ToArc, M);
  } else if (auto* ToText = Pair(S, T, Text)) {
    MapText(*Text, *ToText, M);
  } else if (auto* ToPaint = Pair(S, T, Paint)) {
    MapPaint(*Paint, *ToPaint, M);
  } else if (auto* ToSize = Pair(S, T, Size)) {
    MapSize(*Size, *ToSize, M);
  }
}

// Pictures, OLE objects and auxiliary points do not take part.
bool KindTakesPart(uint8_t Kind) {
  return Kind != lkAuxPoints && Kind != lkImages && Kind != lkObjects && Kind <= lkSizes;
}

}  // namespace

void TMvkList::CopyPositionsTo(const TMvkList& Source) {
  if (!KindTakesPart(ListKind)) return;
  Touch();
  const int N = std::min(LayerCount(0, 0), Source.Count());
  const TGeometryMap Plain;
  for (int i = 0; i < N; ++i) MapEntity(*Source.Item(i), *Item(i), Plain);
}

void TMvkList::TransformFrom(const TMvkList& Source, TFPoint Scale, Extended Angle) {
  if (!KindTakesPart(ListKind)) return;
  Touch();
  const int N = std::min(Count(), Source.Count());
  const TGeometryMap Turn{false, Scale.X, Scale.Y, Angle};
  for (int i = 0; i < N; ++i) MapEntity(*Source.Item(i), *Item(i), Turn);
}

// Each item is read through its own factor and divided by it again, so its
// stored, unscaled values turn in place and the factor stays.
void TMvkList::SetRotation(Extended Angle) {
  if (Empty()) return;
  Touch();
  if (KindTakesPart(ListKind)) {
    for (int Group = 0; Group < BucketCount; ++Group) {
      ForEachInGroup(Group, [&](TMvkData& D) {
        const float Factor = D.ScaleFactor;
        const Extended S = (Factor > 0.0f && std::isfinite(Factor)) ? 1.0L / Factor : 1.0L;
        MapEntity(D, D, TGeometryMap{false, S, S, Angle - Rotation});
      });
    }
  }
  Rotation = static_cast<float>(Angle);
}
