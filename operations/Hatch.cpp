#include "operations/Hatch.h"

#include <algorithm>
#include <cmath>

#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkPaint.h"
#include "core/MvkWorkData.h"

namespace {

constexpr Extended kDegree = PiExt / 180;
// Pieces shorter than this are where a line only touches a vertex.
constexpr Extended kLeastPiece = 1e-4L;
// Brick joints shorter than this are not drawn.
constexpr Extended kLeastJoint = 0.001L;
// The most lines one family may have: a pitch at its least over the
// largest working area stays far below it.
constexpr Extended kMostLines = 2e6L;

struct TFrame {
  TFPoint Origin;
  Extended DX, DY;  // along the lines
  Extended NX, NY;  // across, the way the pattern advances
  Extended Along(TFPoint P) const { return (P.X - static_cast<Extended>(Origin.X)) * DX + (P.Y - static_cast<Extended>(Origin.Y)) * DY; }
  Extended Across(TFPoint P) const { return (P.X - static_cast<Extended>(Origin.X)) * NX + (P.Y - static_cast<Extended>(Origin.Y)) * NY; }
  TFPoint At(Extended U, Extended S) const {
    return {static_cast<float>(Origin.X + U * DX + S * NX), static_cast<float>(Origin.Y + U * DY + S * NY)};
  }
};

// Directions beyond a half turn are folded into (0, 180] degrees, as the
// lines have no way; 0 itself stays (the pattern then advances upwards).
Extended FoldDirection(Extended R) {
  if (R >= 0 && R <= 180) return R;
  R = std::fmod(R, 180.0L);
  if (R <= 0) R += 180;
  return R;
}

// Quarter turns are taken exactly, so that lines along the axes keep
// their coordinates to the last bit.
void DirectionOf(Extended Degrees, Extended& C, Extended& S) {
  const Extended Quarters = Degrees / 90;
  if (Quarters == std::floor(Quarters)) {
    static constexpr Extended kCos[4] = {1, 0, -1, 0};
    const long long Q = static_cast<long long>(Quarters);
    const int K = static_cast<int>(((Q % 4) + 4) % 4);
    C = kCos[K];
    S = kCos[(K + 3) % 4];
    return;
  }
  C = std::cos(Degrees * kDegree);
  S = std::sin(Degrees * kDegree);
}

TFrame FrameOf(TFPoint Base, Extended Degrees) {
  Extended C = 1, S = 0;
  DirectionOf(Degrees, C, S);
  return {Base, C, S, -S, C};
}

bool Finite(TFPoint P) { return std::isfinite(P.X) && std::isfinite(P.Y); }

struct TCrossing {
  Extended Along;  // position along the line
  TFPoint At;      // taken on the outline's part, so a vertex stays exact
};

// The crossings of the line Across = S with the outline, in order along
// the line. A vertex exactly on the line belongs to the side below it, so
// the two parts meeting at a vertex where the outline crosses the line give
// one crossing, and at a vertex where it only touches the line two or none.
std::vector<TCrossing> Crossings(const std::vector<THatchSegment>& Outline, const TFrame& F, Extended S) {
  std::vector<TCrossing> Out;
  for (const auto& [A, B] : Outline) {
    const Extended SA = F.Across(A) - S;
    const Extended SB = F.Across(B) - S;
    if ((SA > 0) == (SB > 0)) continue;
    const Extended T = SA / (SA - SB);
    const TFPoint P = T == 0 ? A : T == 1 ? B
                                          : TFPoint{static_cast<float>(A.X + T * (static_cast<Extended>(B.X) - A.X)),
                                                    static_cast<float>(A.Y + T * (static_cast<Extended>(B.Y) - A.Y))};
    const Extended UA = F.Along(A);
    Out.push_back({UA + T * (F.Along(B) - UA), P});
  }
  std::sort(Out.begin(), Out.end(), [](const TCrossing& L, const TCrossing& R) { return L.Along < R.Along; });
  return Out;
}

// A stretch of the hatch line, from one point on it to another further
// along; the points are the crossings or the outline's own vertices, so
// that the pieces end exactly where the outline does.
struct TStretch {
  TCrossing From, To;
};

// The stretches of the line Across = S that outline parts lie along,
// in order along the line.
std::vector<TStretch> SidesOnLine(const std::vector<THatchSegment>& Outline, const TFrame& F, Extended S) {
  std::vector<TStretch> Out;
  for (const auto& [P, Q] : Outline) {
    if (std::fabs(F.Across(P) - S) >= kLeastPiece || std::fabs(F.Across(Q) - S) >= kLeastPiece) continue;
    TCrossing A{F.Along(P), P}, B{F.Along(Q), Q};
    if (B.Along < A.Along) std::swap(A, B);
    if (B.Along - A.Along >= kLeastPiece) Out.push_back({A, B});
  }
  std::sort(Out.begin(), Out.end(), [](const TStretch& L, const TStretch& R) { return L.From.Along < R.From.Along; });
  return Out;
}

// The piece From-To without the stretches where it runs along a part of
// the outline: those are the outline itself, not hatch lines.
void AddPieceOffSides(TCrossing From, const TCrossing& To, const std::vector<TStretch>& Sides,
                      std::vector<THatchSegment>& Out) {
  for (const TStretch& Side : Sides) {
    if (Side.To.Along <= From.Along || Side.From.Along >= To.Along) continue;
    if (Side.From.Along - From.Along >= kLeastPiece) Out.emplace_back(From.At, Side.From.At);
    if (Side.To.Along > From.Along) From = Side.To;
  }
  if (To.Along - From.Along >= kLeastPiece) Out.emplace_back(From.At, To.At);
}

// The pieces of the line Across = S inside the outline: the crossings in
// order, taken in pairs.
void AddPieces(const std::vector<THatchSegment>& Outline, const TFrame& F, Extended S,
               std::vector<THatchSegment>& Out) {
  const std::vector<TCrossing> C = Crossings(Outline, F, S);
  if (C.size() < 2) return;
  const std::vector<TStretch> Sides = SidesOnLine(Outline, F, S);
  for (std::size_t i = 0; i + 1 < C.size(); i += 2) {
    if (C[i + 1].Along - C[i].Along < kLeastPiece) continue;
    AddPieceOffSides(C[i], C[i + 1], Sides, Out);
  }
}

// The range across the frame that both the outline and the area cover.
bool AcrossRange(const std::vector<THatchSegment>& Outline, const TFrame& F, const TFRect& Area, Extended& Low,
                 Extended& High) {
  Extended OL = INFINITY, OH = -INFINITY, AL = INFINITY, AH = -INFINITY;
  for (const auto& [A, B] : Outline) {
    for (const TFPoint P : {A, B}) {
      OL = std::min(OL, F.Across(P));
      OH = std::max(OH, F.Across(P));
    }
  }
  for (const TFPoint P : {TFPoint{Area.x1, Area.y1}, TFPoint{Area.x2, Area.y1}, TFPoint{Area.x1, Area.y2},
                          TFPoint{Area.x2, Area.y2}}) {
    AL = std::min(AL, F.Across(P));
    AH = std::max(AH, F.Across(P));
  }
  Low = std::max(OL, AL);
  High = std::min(OH, AH);
  return Low <= High;
}

// One family of lines at Period from the base point, each group with the
// lines at Offsets from its first.
void Family(const std::vector<THatchSegment>& Outline, const TFRect& Area, TFPoint Base, Extended Degrees,
            Extended Period, const std::vector<Extended>& Offsets, std::vector<THatchSegment>& Out) {
  const TFrame F = FrameOf(Base, FoldDirection(Degrees));
  Extended Low = 0, High = 0;
  if (!AcrossRange(Outline, F, Area, Low, High)) return;
  const Extended Reach = Offsets.empty() ? 0 : Offsets.back();
  const Extended First = std::ceil((Low - Reach) / Period);
  const Extended Last = std::floor(High / Period);
  if (!(Last - First < kMostLines)) return;
  for (Extended M = First; M <= Last; ++M) {
    for (const Extended Offset : Offsets) {
      const Extended S = M * Period + Offset;
      if (S >= Low && S <= High) AddPieces(Outline, F, S, Out);
    }
  }
}

int Parity(Extended N) {
  const long long K = static_cast<long long>(N);
  return static_cast<int>(((K % 2) + 2) % 2);
}

// The joints of the brick pattern: across the rows every Joint, the joints
// of neighbouring rows half a joint apart; each piece one row high.
void BrickJoints(const std::vector<THatchSegment>& Outline, const TFRect& Area, const THatchParams& P,
                 Extended RowDegrees, std::vector<THatchSegment>& Out) {
  const Extended Row = P.RowInterval;
  const Extended Joint = P.JointInterval;
  const TFrame Rows = FrameOf(P.Base, FoldDirection(RowDegrees));
  const TFrame F = FrameOf(P.Base, FoldDirection(RowDegrees + 90));
  Extended Low = 0, High = 0;
  if (!AcrossRange(Outline, F, Area, Low, High)) return;
  const Extended First = std::floor(Low / Joint) - 1;
  const Extended Last = std::ceil(High / Joint);
  if (!(2 * (Last - First) < kMostLines)) return;
  for (Extended M = First; M <= Last; ++M) {
    for (const int Half : {0, 1}) {
      const Extended S = M * Joint + Half * Joint / 2;
      if (S < Low || S > High) continue;
      std::vector<THatchSegment> Pieces;
      AddPieces(Outline, F, S, Pieces);
      for (const THatchSegment& Piece : Pieces) {
        // Named points, not a structured binding: the lambda below takes them.
        const TFPoint A = Piece.first, B = Piece.second;
        const Extended SA = Rows.Across(A), SB = Rows.Across(B);
        const Extended Lo = std::min(SA, SB), Hi = std::max(SA, SB);
        if (!(Hi - Lo > 0)) continue;
        for (Extended N = std::floor(Lo / Row); N * Row < Hi; ++N) {
          if (Parity(N) != Half) continue;
          const Extended From = std::max(Lo, N * Row), To = std::min(Hi, (N + 1) * Row);
          if (To - From <= kLeastJoint) continue;
          const auto At = [&](Extended Level) {
            const Extended T = (Level - SA) / (SB - SA);
            return TFPoint{static_cast<float>(A.X + T * (static_cast<Extended>(B.X) - A.X)),
                           static_cast<float>(A.Y + T * (static_cast<Extended>(B.Y) - A.Y))};
          };
          Out.emplace_back(At(From), At(To));
        }
      }
    }
  }
}

}  // namespace

THatchParams HatchParamsOf(const THatchValues& Values, TFPoint Base, bool RealUnits, Extended InvScale) {
  THatchParams P;
  const Extended Unit = RealUnits ? InvScale : 1;
  P.Kind = Values.Options[0] <= 5 ? Values.Options[0] : 0;
  P.Angle = Values.Values[0];
  P.Pitch = Values.Values[1] * Unit;
  P.LineInterval = Values.Values[2] * Unit;
  P.InnerAngle = Values.Values[3];
  P.RowInterval = Values.Values[4] * Unit;
  P.JointInterval = Values.Values[5] * Unit;
  P.PointCount = Values.Count;
  P.Base = Base;
  return P;
}

std::vector<THatchSegment> OutlineSegments(const TMvkPaint& Outline) {
  std::vector<THatchSegment> Segments;
  for (const auto& Part : Outline.Boundary) {
    const auto* Line = dynamic_cast<const TMvkLine*>(Part.get());
    if (Line == nullptr) continue;
    const TFPoint A = Line->GetPos(), B = Line->GetEndPos();
    if (Finite(A) && Finite(B)) Segments.emplace_back(A, B);
  }
  return Segments;
}

TFRect HatchWorkingArea(int PaperLength) {
  const Extended L = PaperLength;
  const Extended X0 = -(2.4545L * L - L) / 2;
  const Extended X1 = 2.4545L * L + X0;
  const Extended Root2 = std::sqrt(2.0L);
  return {static_cast<float>(X0), static_cast<float>(X0 / Root2), static_cast<float>(X1),
          static_cast<float>(X1 / Root2)};
}

bool HatchDistancesValid(const THatchParams& P) {
  const auto AtLeast = [](Extended V, Extended Least) { return std::isfinite(static_cast<double>(V)) && V >= Least; };
  switch (P.Kind) {
    case hkSingle: return AtLeast(P.Pitch, 0.1L);
    case hkDouble:
    case hkTriple:
    case hkCross: return AtLeast(P.Pitch, 0.1L) && AtLeast(P.LineInterval, 0.1L);
    case hkBrick: return AtLeast(P.RowInterval, 1) && AtLeast(P.JointInterval, 1);
    default: return P.PointCount > 0;
  }
}

std::vector<THatchSegment> HatchSegments(const std::vector<THatchSegment>& Outline, const THatchParams& P,
                                         const TFRect& Area) {
  std::vector<THatchSegment> Out;
  if (!HatchDistancesValid(P) || Outline.empty() || !Finite(P.Base)) return Out;
  switch (P.Kind) {
    case hkSingle: Family(Outline, Area, P.Base, P.Angle, P.Pitch, {0}, Out); break;
    case hkDouble:
    case hkTriple: {
      std::vector<Extended> Offsets;
      for (int j = 0; j <= P.Kind; ++j) Offsets.push_back(j * P.LineInterval);
      Family(Outline, Area, P.Base, P.Angle, P.Kind * P.LineInterval + P.Pitch, Offsets, Out);
      break;
    }
    case hkCross: {
      // The two families make the inner angle, symmetric about the
      // direction at right angles to the hatch angle.
      const Extended First = (180 - P.InnerAngle) / 2 + P.Angle;
      Family(Outline, Area, P.Base, First, P.Pitch, {0}, Out);
      Family(Outline, Area, P.Base, First + P.InnerAngle, P.Pitch, {0}, Out);
      break;
    }
    case hkBrick: {
      const Extended Rows = P.Angle == 0 ? 180 : P.Angle;
      Family(Outline, Area, P.Base, Rows, P.RowInterval, {0}, Out);
      BrickJoints(Outline, Area, P, Rows, Out);
      break;
    }
    default: break;
  }
  return Out;
}

std::vector<THatchSegment> LineInsidePieces(const std::vector<THatchSegment>& Outline, TFPoint P, Extended Angle) {
  std::vector<THatchSegment> Out;
  const TFrame F = FrameOf(P, Angle / kDegree);
  AddPieces(Outline, F, 0, Out);
  return Out;
}
