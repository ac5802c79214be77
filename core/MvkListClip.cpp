// Clip copies: the copy command copies an entity that lies partly inside the
// selection window only as far as it is inside. Lines, polylines, circles,
// arcs and ellipses are cut at the window's edges; every piece is moved by
// the offset and put last in its bucket with tag 0 and the given state.

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"

namespace {

// The window: corners upper-left, lower-left, lower-right, upper-right, and
// the first again, so that edge k runs from W[k] to W[k + 1].
using TWindow = std::array<TFPoint, 5>;

struct TXY {
  Extended X;
  Extended Y;
};


Extended Cross(TXY O, TXY A, TXY B) {
  return (A.X - O.X) * (B.Y - O.Y) - (A.Y - O.Y) * (B.X - O.X);
}

// Inside a convex quadrilateral given in either turning sense; the edges
// count as inside.
bool InsideQuad(const std::array<TXY, 4>& Q, TXY P) {
  bool Left = false, Right = false;
  for (int k = 0; k < 4; ++k) {
    const Extended C = Cross(Q[k], Q[(k + 1) % 4], P);
    if (C > 0) Left = true;
    if (C < 0) Right = true;
  }
  return !(Left && Right);
}

std::array<TXY, 4> Corners(const TWindow& W) {
  std::array<TXY, 4> Q;
  for (int k = 0; k < 4; ++k) Q[k] = TXY{W[k].X, W[k].Y};
  return Q;
}

bool InsideWindow(const TWindow& W, TFPoint P) { return InsideQuad(Corners(W), TXY{P.X, P.Y}); }

bool SamePoint(TFPoint A, TFPoint B) { return FPointDistance(A, B) < 1e-5L; }

// Where the segment A-B crosses the window's edges (intersections lying on
// both), at most two distinct points, in edge order.
int EdgeCrossings(const TWindow& W, TFPoint A, TFPoint B, TFPoint (&X)[2]) {
  int N = 0;
  for (int k = 0; k < 4 && N < 2; ++k) {
    TFPoint P;
    if (LineIntersection(P, W[k], W[k + 1], A, B) != 0) continue;
    if (N == 1 && SamePoint(P, X[0])) continue;  // a corner lies on two edges
    X[N++] = P;
  }
  return N;
}

// The crossing of A-B with the first edge it crosses; Fallback when none.
TFPoint FirstCrossing(const TWindow& W, TFPoint A, TFPoint B, TFPoint Fallback) {
  TFPoint X[2];
  return EdgeCrossings(W, A, B, X) > 0 ? X[0] : Fallback;
}

// ------------------------------------------------------------------ lines

// The inside stretch of a line, in the line's direction.
void ClipLineEnds(const TWindow& W, TFPoint& P1, TFPoint& P2) {
  TFPoint X[2];
  bool HaveY = false;
  TFPoint Y;
  int N = 0;
  for (int k = 0; k < 4 && N < 2; ++k) {
    TFPoint P;
    const uint8_t R = LineIntersection(P, W[k], W[k + 1], P1, P2);
    if (R == 0) {
      if (N == 1 && SamePoint(P, X[0])) continue;
      X[N++] = P;
    } else if (R == 2) {
      // The line meets this edge beyond the segment: the far side of the
      // window along the line, on the side of the inside end.
      Y = P;
      HaveY = true;
    }
  }
  if (N == 1) {
    const bool CutFirst =
        HaveY ? FPointDistance(Y, P1) > FPointDistance(Y, P2) : !InsideWindow(W, P1);
    (CutFirst ? P1 : P2) = X[0];
  } else if (N == 2) {
    const bool SecondNearer = FPointDistance(X[0], P1) >= FPointDistance(X[1], P1);
    P1 = SecondNearer ? X[1] : X[0];
    P2 = SecondNearer ? X[0] : X[1];
  }
}

// --------------------------------------------------------------- polylines

// One polyline piece being built.
class TPieceBuilder {
 public:
  TPieceBuilder(const TMvkCurve& Source, uint8_t State, uint8_t Layer, uint8_t Group,
                TFPoint Offset)
      : Source(Source), State(State), Layer(Layer), Group(Group), Offset(Offset) {}

  bool IsOpen() const { return Piece != nullptr; }
  void Open(TFPoint Start, uint8_t LineType, uint8_t Colour) {
    Piece =
        std::make_unique<TMvkCurve>(FPointPlus(Start, Offset), 0, LineType, Colour, State, Layer, Group);
  }
  void OpenAsSource(TFPoint Start) { Open(Start, Source.LineType, Source.Color); }
  void Add(TFPoint A, TFPoint B, const TMvkLine& Like) {
    Piece->Add(std::make_unique<TMvkLine>(FPointPlus(A, Offset), 0, FPointPlus(B, Offset), Like.LineType,
                                          Like.Color, State, Layer, Group));
  }
  std::unique_ptr<TMvkCurve> Close() { return std::move(Piece); }

 private:
  const TMvkCurve& Source;
  uint8_t State, Layer, Group;
  TFPoint Offset;
  std::unique_ptr<TMvkCurve> Piece;
};

std::vector<std::unique_ptr<TMvkData>> ClipCurve(const TMvkCurve& S, const TWindow& W,
                                                 uint8_t State, uint8_t Layer, uint8_t Group,
                                                 TFPoint Offset) {
  std::vector<std::unique_ptr<TMvkData>> Pieces;
  TPieceBuilder B(S, State, Layer, Group, Offset);
  for (const auto& Segment : S.Segments) {
    const TFPoint A = Segment->GetPos();
    const TFPoint E = Segment->GetEndPos();
    switch (Segment->PolygonRelation(W)) {
      case prInside:
        if (!B.IsOpen()) B.Open(A, Segment->LineType, Segment->Color);
        B.Add(A, E, *Segment);
        break;
      case prSecondInside:
        // Coming in; with a piece open the segments do not join up, and
        // this one is left out.
        if (!B.IsOpen()) {
          const TFPoint X = FirstCrossing(W, A, E, A);
          B.OpenAsSource(X);
          B.Add(X, E, *Segment);
        }
        break;
      case prFirstInside: {
        // Going out. A polyline that starts inside has no piece open yet.
        if (!B.IsOpen()) B.OpenAsSource(A);
        const TFPoint X = FirstCrossing(W, A, E, E);
        B.Add(A, X, *Segment);
        Pieces.push_back(B.Close());
        break;
      }
      case prCrossing: {
        // Both ends outside, passing through: the stretch inside stands alone.
        TFPoint X[2];
        if (EdgeCrossings(W, A, E, X) < 2) break;
        const bool Swap = FPointDistance(X[0], A) > FPointDistance(X[1], A);
        TPieceBuilder Through(S, State, Layer, Group, Offset);
        Through.OpenAsSource(Swap ? X[1] : X[0]);
        Through.Add(Swap ? X[1] : X[0], Swap ? X[0] : X[1], *Segment);
        Pieces.push_back(Through.Close());
        break;
      }
      default:
        break;
    }
  }
  if (B.IsOpen()) Pieces.push_back(B.Close());
  return Pieces;
}

// -------------------------------------------------- circles, arcs, ellipses

constexpr Extended AngleEps = 1e-6L;

Extended Fold(Extended A) {
  A = std::fmod(A, TwoPi);
  return A < 0 ? A + TwoPi : A;
}

// Maps world points into the frame where the outline is the unit circle and
// a point's polar angle is its outline parameter. The map is affine, so
// straight edges stay straight and inside stays inside.
class TUnitFrame {
 public:
  explicit TUnitFrame(const TMvkArc& A)
      : Z(A.GetPos()),
        R(A.GetRadius()),
        F(A.Flatness),
        C(std::cos(static_cast<Extended>(A.Tilt))),
        S(std::sin(static_cast<Extended>(A.Tilt))) {}

  bool Valid() const { return std::isfinite(R * F) && R != 0 && F != 0; }
  TXY Map(TFPoint P) const {
    const Extended Dx = P.X - Z.X, Dy = P.Y - Z.Y;
    return TXY{(Dx * C + Dy * S) / R, (-Dx * S + Dy * C) / (F * R)};
  }

 private:
  TFPoint Z;
  Extended R, F, C, S;
};

// Outline parameters where the unit circle meets the segment A-B.
void UnitCircleCrossings(TXY A, TXY B, std::vector<Extended>& Params) {
  const Extended Dx = B.X - A.X, Dy = B.Y - A.Y;
  const Extended Qa = Dx * Dx + Dy * Dy;
  const Extended Qb = 2 * (A.X * Dx + A.Y * Dy);
  const Extended Qc = A.X * A.X + A.Y * A.Y - 1;
  const Extended Disc = Qb * Qb - 4 * Qa * Qc;
  if (Qa == 0 || Disc < 0) return;
  const Extended Root = std::sqrt(Disc);
  for (const Extended U : {(-Qb - Root) / (2 * Qa), (-Qb + Root) / (2 * Qa)}) {
    if (U < -1e-12L || U > 1 + 1e-12L) continue;
    Params.push_back(std::atan2(A.Y + U * Dy, A.X + U * Dx));
  }
}

struct TRun {
  Extended From;  // relative to the start parameter
  Extended To;
};

// The stretches of the sweep, measured from the start, whose points lie
// inside the window.
std::vector<TRun> InsideRuns(const TMvkArc& A, const TUnitFrame& Frame, const TWindow& W) {
  std::array<TXY, 4> Q;
  for (int k = 0; k < 4; ++k) Q[k] = Frame.Map(W[k]);
  std::vector<Extended> Params;
  for (int k = 0; k < 4; ++k) UnitCircleCrossings(Q[k], Q[(k + 1) % 4], Params);

  const Extended Start = A.StartAngle;
  const Extended Sweep = A.Sweep();
  std::vector<Extended> Cuts{0, Sweep};
  for (const Extended T : Params) {
    const Extended Rel = Fold(T - Start);
    if (Rel > AngleEps && Rel < Sweep - AngleEps) Cuts.push_back(Rel);
  }
  std::sort(Cuts.begin(), Cuts.end());

  std::vector<TRun> Runs;
  for (std::size_t i = 0; i + 1 < Cuts.size(); ++i) {
    const Extended From = Cuts[i], To = Cuts[i + 1];
    if (To - From <= AngleEps) continue;
    const Extended Mid = Start + (From + To) / 2;
    if (!InsideQuad(Q, TXY{std::cos(Mid), std::sin(Mid)})) continue;
    if (!Runs.empty() && From - Runs.back().To <= AngleEps) {
      Runs.back().To = To;
    } else {
      Runs.push_back(TRun{From, To});
    }
  }
  // On a closed figure the start is no end: the stretches on either side of
  // it are one.
  if (!A.IsOpenArc() && Runs.size() > 1 && Runs.front().From <= AngleEps &&
      Runs.back().To >= Sweep - AngleEps) {
    Runs.front().From = Runs.back().From - Sweep;
    Runs.pop_back();
  }
  return Runs;
}

std::vector<std::unique_ptr<TMvkData>> ClipArc(const TMvkArc& S, const TWindow& W, uint8_t State,
                                               uint8_t Layer, uint8_t Group, TFPoint Offset) {
  std::vector<std::unique_ptr<TMvkData>> Pieces;
  const TUnitFrame Frame(S);
  if (!Frame.Valid()) return Pieces;
  const Extended Sweep = S.Sweep();
  for (const TRun& Run : InsideRuns(S, Frame, W)) {
    float StartAngle = S.StartAngle, EndAngle = S.EndAngle;  // the whole outline
    if (Run.From > AngleEps || Run.To < Sweep - AngleEps) {
      StartAngle = FoldAngle(S.StartAngle + Run.From);
      EndAngle = FoldAngle(S.StartAngle + Run.To);
    }
    Pieces.push_back(std::make_unique<TMvkArc>(FPointPlus(S.GetPos(), Offset), 0, S.Tilt, EndAngle,
                                               StartAngle, S.Flatness, S.GetRadius(), S.LineType,
                                               S.Color, State, Layer, Group));
  }
  return Pieces;
}

}  // namespace

int TMvkList::ClipCopy(int Group, int Layer, bool KeepOwnLayer, uint8_t State, TFPoint Offset,
                       const TMvkData& Source, std::span<const TFPoint> Points) {
  if (Points.size() < 4) return 0;
  // The window is the caller's; every entity is cut by the same corners.
  const TWindow W{Points[0], Points[1], Points[2], Points[3], Points[0]};
  if (KeepOwnLayer) {
    Group = Source.LayerGroup;
    Layer = Source.Layer;
  }
  const auto G = static_cast<uint8_t>(std::clamp(Group, 0, BucketCount - 1));
  const auto L = static_cast<uint8_t>(std::clamp(Layer, 0, BucketCount - 1));

  std::vector<std::unique_ptr<TMvkData>> Pieces;
  if (ListKind == lkLines) {
    if (const auto* Line = dynamic_cast<const TMvkLine*>(&Source)) {
      TFPoint P1 = Line->GetPos(), P2 = Line->GetEndPos();
      ClipLineEnds(W, P1, P2);
      Pieces.push_back(std::make_unique<TMvkLine>(FPointPlus(P1, Offset), 0, FPointPlus(P2, Offset),
                                                  Line->LineType, Line->Color, State, L, G));
    }
  } else if (ListKind == lkCurves) {
    if (const auto* Curve = dynamic_cast<const TMvkCurve*>(&Source))
      Pieces = ClipCurve(*Curve, W, State, L, G, Offset);
  } else if (ListKind == lkArcs) {
    if (const auto* Arc = dynamic_cast<const TMvkArc*>(&Source))
      Pieces = ClipArc(*Arc, W, State, L, G, Offset);
  }
  for (auto& Piece : Pieces) AddCopy(G, L, std::move(Piece));
  return static_cast<int>(Pieces.size());
}
