#include "core/MvkArc.h"

#include <algorithm>
#include <cmath>

#include "core/MvkGeometry.h"
#include "core/MvkNumbers.h"

namespace {

constexpr Extended Degree = PiExt / 180.0L;
constexpr Extended LengthStep = Degree / 10.0L;  // chord sums and the coarse ray walk
constexpr Extended FineStep = Degree * 0.0008L;  // fine ray walk
constexpr Extended TestStep = Degree * 5.0L;     // containment and selection samples
constexpr Extended TouchStep = Degree * 10.0L;   // touch-mode window test

// Samples the outline from parameter From to To in steps of Step, the last
// step shortened to land exactly on To, and hands each sample after the first
// to Visit(point, parameter). Returns false as soon as Visit does.
// The outline repeats after a turn, so a walk takes at most one; where the
// parameter is so large that a step no longer moves it (a damaged file's
// angles), it goes straight to To.
template <class Visit>
bool WalkOutline(const TMvkArc& Arc, Extended From, Extended To, Extended Step, Visit visit) {
  To = std::min(To, From + TwoPi);
  Extended t = From;
  while (t < To) {
    const Extended Next = t + Step;
    t = Next > t ? std::min(Next, To) : To;
    if (!visit(Arc.PointAt(t), t)) return false;
  }
  return true;
}

// Sum of the chords between samples LengthStep apart from From to To.
Extended ChordLength(const TMvkArc& Arc, Extended From, Extended To) {
  Extended sum = 0;
  TFPoint prev = Arc.PointAt(From);
  WalkOutline(Arc, From, To, LengthStep, [&](TFPoint P, Extended) {
    sum += FPointDistance(prev, P);
    prev = P;
    return true;
  });
  return sum;
}

TFPoint Shifted(TFPoint P, TFPoint Offset) { return {P.X + Offset.X, P.Y + Offset.Y}; }

// The single every value within Bound of V rounds to, when there is one:
// rounding is monotonic, so the two ends of that span settle it. Not a
// zero, whose sign they cannot tell.
bool SingleWithin(double V, double Bound, float& Out) {
  const auto Low = static_cast<float>(V - Bound);
  Out = Low;
  return Low != 0 && Low == static_cast<float>(V + Bound);
}

}  // namespace

TMvkArc::TMvkArc(TFPoint Centre, int16_t Tag, float Tilt, float EndAngle, float StartAngle,
                 float Flatness, float Radius, uint8_t LineType, uint8_t Colour, uint8_t State,
                 uint8_t Layer, uint8_t Group)
    : TMvkData(Centre, State, Layer, Group),
      Radius(Radius),
      Flatness(Flatness),
      StartAngle(StartAngle),
      EndAngle(EndAngle),
      Tilt(Tilt) {
  this->LineType = LineType;
  Color = Colour;
  DataTag = Tag;
}

void TMvkArc::SetField(int Which, float Value) {
  switch (Which) {
    case 1: Radius = Value; break;
    case 2: Flatness = Value; break;
    case 3: StartAngle = Value; break;
    case 4: EndAngle = Value; break;
    case 5: Tilt = Value; break;
    default: break;
  }
}

TPenStyle TMvkArc::GetPenStyle() const { return LineTypeToPenStyle(LineType); }

float TMvkArc::GetRadius() const { return Radius * ScaleFactor; }

bool TMvkArc::IsOpenArc() const {
  const Extended d = static_cast<Extended>(EndAngle) - StartAngle;
  return !(std::fabs(d - TwoPi) < AngleTolerance || std::fabs(d) < AngleTolerance);
}

TFPoint TMvkArc::PointAt(Extended T) const {
  // EllipsePoint worked out in double, where its extended sines and cosines
  // cost dozens of times as much. Every term of a coordinate is within Size;
  // the double result strays from the extended one by a few units in the
  // last place of Size and of the terms scaled by the parameter's size (the
  // rounding of T to double). Bound allows several times that; a coordinate
  // whose span reaches a rounding edge of single is left to EllipsePoint.
  const TFPoint Centre = GetPos();
  const double R = GetRadius();
  const double FR = double(Flatness) * R;
  const auto D = static_cast<double>(T);
  const double Cos = std::cos(D), Sin = std::sin(D);
  const double CT = Tilt == 0 ? 1.0 : std::cos(double(Tilt));
  const double ST = Tilt == 0 ? double(Tilt) : std::sin(double(Tilt));
  const double Reach = std::fabs(R) + std::fabs(FR);
  const double Size = std::fabs(Centre.X) + std::fabs(Centre.Y) + Reach;
  const double Bound = Size * 0x1p-46 + Reach * std::fabs(D) * 0x1p-50;
  TFPoint P;
  if (SingleWithin(Centre.X + R * Cos * CT - FR * Sin * ST, Bound, P.X) &&
      SingleWithin(Centre.Y + FR * Sin * CT + R * Cos * ST, Bound, P.Y)) {
    return P;
  }
  EllipsePoint(Centre, P, T, GetRadius(), Tilt, Flatness);
  return P;
}

void TMvkArc::GetStartPoint(TFPoint& P) const { P = PointAt(StartAngle); }

void TMvkArc::GetEndPoint(TFPoint& P) const { P = PointAt(EndAngle); }

Extended TMvkArc::Sweep() const {
  Extended e = EndAngle;
  if (EndAngle <= StartAngle) e += TwoPi;
  return e - StartAngle;
}

Extended TMvkArc::GetLength() const {
  if (Flatness == 1.0f) return ArcLengthOf(Radius, Sweep());
  return ChordLength(*this, StartAngle, StartAngle + Sweep());
}

Extended TMvkArc::ParamAngle(Extended Angle) const {
  // The ray must pass the outline wherever it lies. Ending it on the longer
  // semi-axis would put the crossing at the very tip of the ray, where
  // rounding alone decides whether it counts; twice that length leaves a
  // clear margin and still crosses the closed outline only once.
  Extended reach = 2 * GetRadius();
  if (Flatness > 1.0f) reach *= Flatness;
  const TFPoint centre = GetPos();
  const TFPoint rayEnd{static_cast<float>(centre.X + reach * std::cos(Angle)),
                       static_cast<float>(centre.Y + reach * std::sin(Angle))};
  auto crosses = [&](TFPoint Q, TFPoint N) {
    TFPoint X;
    return LineIntersection(X, Q, N, centre, rayEnd) == 0;
  };

  Extended t = 0;
  TFPoint q = PointAt(t);
  while (t < TwoPi) {
    t = std::min(t + LengthStep, TwoPi);
    const TFPoint n = PointAt(t);
    if (crosses(q, n)) {
      // Refine within the chord that the ray crossed.
      const Extended limit = t;
      t -= LengthStep;
      q = PointAt(t);
      while (t < limit) {
        t = std::min(t + FineStep, limit);
        const TFPoint m = PointAt(t);
        if (crosses(q, m)) return t - FineStep / 2;
        q = m;
      }
      return t;
    }
    q = n;
  }
  return t;
}

Extended TMvkArc::LengthBetween(Extended A1, Extended A2) const {
  const Extended t1 = ParamAngle(A1);
  Extended t2 = ParamAngle(A2);
  if (t2 <= t1) t2 += TwoPi;
  if (Flatness == 1.0f) return ArcLengthOf(Radius, t2 - t1);
  return ChordLength(*this, t1, t2);
}

void TMvkArc::PointAtLength(TFPoint& P, Extended Length, Extended From) const {
  const Extended limit = static_cast<Extended>(EndAngle) + TwoPi;
  const Extended t = ParamAngle(From);
  Extended sum = 0;
  TFPoint prev = PointAt(t);
  WalkOutline(*this, t, limit, LengthStep, [&](TFPoint N, Extended) {
    sum += FPointDistance(prev, N);
    if (sum > Length) {
      TFPoint back = prev;
      PointTowards(N, back, sum - Length);
      P = back;
      return false;
    }
    if (sum == Length) {
      P = N;
      return false;
    }
    prev = N;
    return true;
  });
}

void TMvkArc::Scale(Extended SX, Extended SY) {
  TMvkData::Scale(SX, SY);
  Radius = static_cast<float>(Radius * SX);
}

void TMvkArc::Mirror(TFPoint A, TFPoint B) {
  TMvkData::Mirror(A, B);
  const Extended theta = FPointAngle(A, B, 2);
  const bool circle = IsPlainCircle();
  if (IsOpenArc()) {
    const Extended sweep = Sweep();
    // A mirror reverses the sense of travel: the old end becomes the start.
    // A circle's angles are world directions and reflect about the mirror
    // line; an ellipse's are parameters, which the reflection negates once
    // the tilt has been reflected as well.
    const Extended start = circle ? 2 * theta - EndAngle : -static_cast<Extended>(EndAngle);
    StartAngle = FoldAngle(start);
    EndAngle = FoldAngle(static_cast<Extended>(StartAngle) + sweep);
  }
  // A full ellipse keeps its parameters but its axes still turn.
  if (!circle) Tilt = FoldAngle(2 * theta - Tilt);
}

void TMvkArc::Rotate(Extended Angle) {
  TMvkData::Rotate(Angle);
  if (!IsOpenArc() && Flatness == 1.0f) return;
  if (Tilt != 0.0f || Flatness != 1.0f) {
    Tilt = FoldAngle(Tilt + Angle);
  } else {
    StartAngle = FoldAngle(StartAngle + Angle);
    EndAngle = FoldAngle(EndAngle + Angle);
  }
}

bool TMvkArc::TouchSampleNear(Extended T, Extended& Sample) const {
  const Extended from = StartAngle, to = from + Sweep();
  if (!(from < to)) return false;
  // Samples lie a step apart but the last, which the walk shortens.
  const Extended Steps = std::round((T - from) / TouchStep);
  const int K = Steps >= 1 ? static_cast<int>(std::min<Extended>(Steps, 64)) : 1;
  Extended t = from;
  for (int k = 0; k < K && t < to; ++k) t = std::min(t + TouchStep, to);
  Sample = t;
  return true;
}

bool TMvkArc::InRect(TFPoint C1, TFPoint C2, uint8_t Mode, TFPoint Offset) const {
  const float minX = std::min(C1.X, C2.X), maxX = std::max(C1.X, C2.X);
  const float minY = std::min(C1.Y, C2.Y), maxY = std::max(C1.Y, C2.Y);
  const Extended from = StartAngle, to = from + Sweep();
  TFPoint start;
  GetStartPoint(start);
  start = Shifted(start, Offset);

  if (Mode == 0) {
    auto within = [&](TFPoint P) {
      return minX <= P.X && P.X <= maxX && minY <= P.Y && P.Y <= maxY;
    };
    if (!within(start)) return false;
    // The end sample is tested too: an arc whose last few degrees leave the
    // window is not wholly inside it.
    return WalkOutline(*this, from, to, TestStep,
                       [&](TFPoint P, Extended) { return within(Shifted(P, Offset)); });
  }

  auto strictlyIn = [&](TFPoint P) { return minX < P.X && P.X < maxX && minY < P.Y && P.Y < maxY; };
  if (strictlyIn(start)) return true;
  // A chord counts when it passes the window's centre closer than half the
  // diagonal with the foot of the perpendicular on the chord.
  const TFPoint centre{(C1.X + C2.X) / 2, (C1.Y + C2.Y) / 2};
  const Extended halfDiagonal = FPointDistance(C1, centre);
  TFPoint prev = start;
  const bool missed = WalkOutline(*this, from, to, TouchStep, [&](TFPoint P, Extended) {
    P = Shifted(P, Offset);
    if (strictlyIn(P)) return false;
    Extended h;
    const bool footOnChord = TriangleHeight(h, FPointDistance(prev, P), FPointDistance(P, centre),
                                            FPointDistance(centre, prev));
    if (footOnChord && h < halfDiagonal) return false;
    prev = P;
    return true;
  });
  return !missed;
}

uint8_t TMvkArc::PolygonRelation(std::span<const TFPoint> Points) const {
  if (Points.size() < 4) return prOutside;
  TFPoint start;
  GetStartPoint(start);
  const bool startIn = PointInPolygon(start, Points);
  const bool same =
      WalkOutline(*this, StartAngle, StartAngle + Sweep(), TestStep,
                  [&](TFPoint P, Extended) { return PointInPolygon(P, Points) == startIn; });
  if (!same) return prCrossing;
  return startIn ? prInside : prOutside;
}

bool TMvkArc::InRegion(const mvk::TRegion& Region, int Height, Extended Zoom,
                       TFPoint Offset) const {
  TFPoint start;
  GetStartPoint(start);
  if (!PointInRegion(Region, start, Height, Zoom, Offset)) return false;
  return WalkOutline(*this, StartAngle, StartAngle + Sweep(), TestStep, [&](TFPoint P, Extended) {
    return PointInRegion(Region, P, Height, Zoom, Offset);
  });
}

void TMvkArc::GetExtent(TFRect& R) const {
  TFPoint s, e;
  GetStartPoint(s);
  GetEndPoint(e);
  R = {std::min(s.X, e.X), std::min(s.Y, e.Y), std::max(s.X, e.X), std::max(s.Y, e.Y)};
  // The outline is extreme in X and in Y at two parameters each (half a turn
  // apart); those the arc sweeps over widen the box of its ends.
  const Extended c = std::cos(static_cast<Extended>(Tilt));
  const Extended sn = std::sin(static_cast<Extended>(Tilt));
  const Extended tx = std::atan2(-Flatness * sn, c);
  const Extended ty = std::atan2(Flatness * c, sn);
  const bool full = !IsOpenArc();
  const Extended sweep = Sweep();
  for (Extended t : {tx, tx + PiExt, ty, ty + PiExt}) {
    Extended along = std::fmod(t - StartAngle, TwoPi);
    if (along < 0) along += TwoPi;
    if (full || along <= sweep) WidenRect(R, PointAt(t));
  }
}

std::unique_ptr<TMvkData> TMvkArc::Clone() const {
  auto copy = std::make_unique<TMvkArc>(GetPos(), DataTag, Tilt, EndAngle, StartAngle, Flatness,
                                        GetRadius(), LineType, Color, State, Layer, LayerGroup);
  copy->Reversed = Reversed;
  return copy;
}

void TMvkArc::Assign(const TMvkData& Source) {
  TMvkData::Assign(Source);
  const auto* arc = dynamic_cast<const TMvkArc*>(&Source);
  if (arc == nullptr) return;
  Radius = arc->GetRadius();
  Flatness = arc->Flatness;
  StartAngle = arc->StartAngle;
  EndAngle = arc->EndAngle;
  Tilt = arc->Tilt;
  Reversed = arc->Reversed;
}
