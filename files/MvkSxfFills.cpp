// Fill areas: colour fills become paints bounded by their composite curve;
// hatching and the brick tile pattern become lines clipped to the curve.

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <variant>

#include "core/MvkArc.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkPaint.h"
#include "files/MvkSxfHandlers.h"

namespace {

// More lines than this in one hatch or brick pattern mean a spacing that
// is no pattern at all (or a hostile file): nothing is drawn.
constexpr double MaxPatternLines = 200000;

struct TStyle {
  uint8_t LineType, Colour, Layer, Group;
};

std::unique_ptr<TMvkData> Arc(TSxfReadState& S, double X, double Y, double Radius,
                              double Flatness, double Start, double End, double Tilt,
                              const TStyle& St) {
  const double R = Radius * S.Scale();
  if (!(R > 0) || !std::isfinite(R) || !std::isfinite(Flatness)) return nullptr;
  auto A = std::make_unique<TMvkArc>(S.FigurePoint(X, Y), 0, FoldAngle(Tilt), FoldAngle(End),
                                     FoldAngle(Start), static_cast<float>(Flatness),
                                     static_cast<float>(R), St.LineType, St.Colour, stNormal,
                                     St.Layer, St.Group);
  S.Place(*A);
  return A;
}

template <class TSink>
void AddSegments(TSxfReadState& S, const std::vector<sxf::TPoint2>& P, const TStyle& St, TSink& Out) {
  for (std::size_t i = 0; i + 1 < P.size(); ++i) {
    auto L = SxfPlacedLine(S, P[i].X, P[i].Y, P[i + 1].X, P[i + 1].Y, St.LineType, St.Colour,
                           St.Layer);
    L->LayerGroup = St.Group;
    Out(std::move(L));
  }
}

// The outline of a composite curve as placed entities, handed to Out one
// by one: polylines in their segments, lines, and circular and elliptic
// arcs.
template <class TSink>
void EachOutlinePart(TSxfReadState& S, const sxf::TCompositeCurve& C, const TStyle& St, TSink&& Out) {
  for (const sxf::TFeature& F : C.Features) {
    sxf::VisitFeature(
        [&](const auto& R) {
          using T = std::decay_t<decltype(R)>;
          if constexpr (std::is_same_v<T, sxf::TPolyline>) AddSegments(S, R.Points, St, Out);
          if constexpr (std::is_same_v<T, sxf::TLine>) {
            AddSegments(S, {{R.X1, R.Y1}, {R.X2, R.Y2}}, St, Out);
          }
          if constexpr (std::is_same_v<T, sxf::TArc>) {
            if (auto A = Arc(S, R.X, R.Y, R.Radius, 1, R.Start * SxfDegToRad, R.End * SxfDegToRad,
                             0, St)) {
              Out(std::move(A));
            }
          }
          if constexpr (std::is_same_v<T, sxf::TEllipseArc>) {
            if (R.RadiusX == 0) return;
            if (auto A = Arc(S, R.X, R.Y, R.RadiusX, R.RadiusY / R.RadiusX, R.Start * SxfDegToRad,
                             R.End * SxfDegToRad, R.Rotation * SxfDegToRad, St)) {
              Out(std::move(A));
            }
          }
        },
        F);
  }
}

std::vector<std::unique_ptr<TMvkData>> Outline(TSxfReadState& S, const sxf::TCompositeCurve& C,
                                               const TStyle& St) {
  std::vector<std::unique_ptr<TMvkData>> Out;
  EachOutlinePart(S, C, St, [&Out](std::unique_ptr<TMvkData> P) { Out.push_back(std::move(P)); });
  return Out;
}

// Puts a copy of an outline part into the drawing as a line or an arc.
void InsertOutlinePart(TSxfReadState& S, const TMvkData& Part, const TStyle& St) {
  auto Copy = Part.Clone();
  Copy->LineType = St.LineType;
  Copy->Color = St.Colour;
  Copy->Layer = St.Layer;
  Copy->LayerGroup = St.Group;
  const int List = dynamic_cast<TMvkArc*>(Copy.get()) ? lkArcs : lkLines;
  S.Insert(List, std::move(Copy));
}

void InsertOutline(TSxfReadState& S, const std::vector<std::unique_ptr<TMvkData>>& Parts,
                   const TStyle& St) {
  for (const auto& P : Parts) InsertOutlinePart(S, *P, St);
}

struct TSeg {
  double AX, AY, BX, BY;
};

// An outline part as straight pieces (arcs in short chords) for clipping.
void AddClipSegments(const TMvkData& P, std::vector<TSeg>& Out) {
  if (const auto* L = dynamic_cast<const TMvkLine*>(&P)) {
    const TFPoint A = L->GetPos(), B = L->GetEndPos();
    Out.push_back({A.X, A.Y, B.X, B.Y});
  } else if (const auto* A = dynamic_cast<const TMvkArc*>(&P)) {
    const Extended Sweep = A->IsOpenArc() ? A->Sweep() : TwoPi;
    const int N = std::max(8, static_cast<int>(std::ceil(static_cast<double>(Sweep) / TwoPi * 128)));
    TFPoint Prev = A->PointAt(A->StartAngle);
    for (int i = 1; i <= N; ++i) {
      const TFPoint Q = A->PointAt(A->StartAngle + Sweep * i / N);
      Out.push_back({Prev.X, Prev.Y, Q.X, Q.Y});
      Prev = Q;
    }
  }
}

// A family of parallel lines through Origin along direction (UX, UY),
// clipped to the outline: for the line at offset T across, the pieces
// inside, as distances along it.
struct TClipper {
  const std::vector<TSeg>& Segs;
  double OX, OY, UX, UY;  // origin and unit direction
  double NX() const { return -UY; }
  double NY() const { return UX; }
  double Across(double X, double Y) const { return (X - OX) * NX() + (Y - OY) * NY(); }
  double Along(double X, double Y) const { return (X - OX) * UX + (Y - OY) * UY; }

  void Range(double& Lo, double& Hi) const {
    Lo = HUGE_VAL;
    Hi = -HUGE_VAL;
    for (const TSeg& s : Segs) {
      for (double t : {Across(s.AX, s.AY), Across(s.BX, s.BY)}) {
        Lo = std::min(Lo, t);
        Hi = std::max(Hi, t);
      }
    }
  }
  // Crossings sorted along the line, paired from the first: each pair is
  // a piece inside. A vertex counts once (half-open rule).
  std::vector<double> Inside(double T) const {
    std::vector<double> X;
    for (const TSeg& s : Segs) {
      const double ta = Across(s.AX, s.AY), tb = Across(s.BX, s.BY);
      if (!((ta <= T && T < tb) || (tb <= T && T < ta))) continue;
      const double k = (T - ta) / (tb - ta);
      X.push_back(Along(s.AX + k * (s.BX - s.AX), s.AY + k * (s.BY - s.AY)));
    }
    std::sort(X.begin(), X.end());
    if (X.size() % 2) X.pop_back();
    return X;
  }
  TFPoint At(double Along, double Across) const {
    return {static_cast<float>(OX + Along * UX + Across * NX()),
            static_cast<float>(OY + Along * UY + Across * NY())};
  }
};

void AddPatternLine(TSxfReadState& S, TFPoint A, TFPoint B, uint8_t LineType, uint8_t Colour) {
  auto L = std::make_unique<TMvkLine>(A, 0, B, LineType, Colour, stNormal, S.PlacementLayer, S.G);
  L->SetSubKind(skHatching);
  S.Insert(lkLines, std::move(L));
}

// The lattice indices of lines spaced D across Clip's range; false when
// there would be too many, or the read's room is used up.
bool Lattice(TSxfReadState& S, const TClipper& Clip, double D, long long& First,
             long long& Last) {
  if (!S.ChargeTests(static_cast<int64_t>(Clip.Segs.size()))) return false;
  double Lo = 0, Hi = 0;
  Clip.Range(Lo, Hi);
  if (!(D > 0) || Lo > Hi) return false;
  const double F = std::ceil(Lo / D), L = std::floor(Hi / D);
  if (!std::isfinite(F) || !std::isfinite(L) || L - F > MaxPatternLines) return false;
  First = static_cast<long long>(F);
  Last = static_cast<long long>(L);
  return true;
}

void HatchSet(TSxfReadState& S, const std::vector<TSeg>& Segs, const sxf::THatchSet& H) {
  const TFPoint Start = S.DimensionPoint(H.X, H.Y);
  const double Alpha = S.Theta + H.Angle * SxfDegToRad;
  const TClipper Clip{Segs, Start.X, Start.Y, std::cos(Alpha), std::sin(Alpha)};
  const double D = H.Spacing * S.Scale();
  long long First = 0, Last = -1;
  if (!Lattice(S, Clip, D, First, Last)) return;
  const uint8_t LineType = S.MapLineType(H.LineType), Colour = S.MapColour(H.Colour);
  const auto Tests = static_cast<int64_t>(Segs.size());
  for (long long k = First; k <= Last && S.ChargeTests(Tests); ++k) {
    const std::vector<double> X = Clip.Inside(static_cast<double>(k) * D);
    for (std::size_t i = 0; i + 1 < X.size(); i += 2) {
      AddPatternLine(S, Clip.At(X[i], k * D), Clip.At(X[i + 1], k * D), LineType, Colour);
    }
  }
}

// Running bond: bed lines V apart, joints W apart, every second course
// shifted by half a brick.
void Bricks(TSxfReadState& S, const std::vector<TSeg>& Segs, const sxf::TTiles& F) {
  const double V = 100 * F.ScaleY * S.Scale(), W = 200 * F.ScaleX * S.Scale();
  const TFPoint Start = S.DimensionPoint(F.X, F.Y);
  const double Alpha = S.Theta + F.Angle * SxfDegToRad;
  const TClipper Bed{Segs, Start.X, Start.Y, std::cos(Alpha), std::sin(Alpha)};
  const uint8_t Colour = S.MapColour(F.Colour);
  long long First = 0, Last = -1;
  if (!Lattice(S, Bed, V, First, Last)) return;
  const auto Tests = static_cast<int64_t>(Segs.size());
  for (long long k = First; k <= Last && S.ChargeTests(Tests); ++k) {
    const std::vector<double> X = Bed.Inside(static_cast<double>(k) * V);
    for (std::size_t i = 0; i + 1 < X.size(); i += 2) {
      AddPatternLine(S, Bed.At(X[i], k * V), Bed.At(X[i + 1], k * V), 1, Colour);
    }
  }
  // Joints: lines across the beds, Along and Across exchanged.
  const TClipper Joint{Segs, Start.X, Start.Y, -std::sin(Alpha), std::cos(Alpha)};
  long long JFirst = 0, JLast = -1;
  if (!Lattice(S, Joint, W / 2, JFirst, JLast)) return;
  if ((Last - First + 2) * (JLast - JFirst + 1) > MaxPatternLines) return;
  for (long long j = JFirst; j <= JLast && S.ChargeTests(Tests); ++j) {
    // Joint line j (half-brick steps) stands across the courses whose
    // parity matches its own.
    const double At = -static_cast<double>(j) * W / 2;  // the joint's offset along the beds
    const std::vector<double> X = Joint.Inside(static_cast<double>(j) * W / 2);
    // Each course meets each piece of the joint line once.
    if (!S.ChargeTests((Last - First + 2) * static_cast<int64_t>(X.size() / 2))) break;
    for (long long k = First - 1; k <= Last; ++k) {
      if (((k + j) % 2 + 2) % 2 != 0) continue;
      const double Lo = static_cast<double>(k) * V, Hi = Lo + V;
      for (std::size_t i = 0; i + 1 < X.size(); i += 2) {
        const double A = std::max(Lo, X[i]), B = std::min(Hi, X[i + 1]);
        if (B - A > 0.001) AddPatternLine(S, Bed.At(At, A), Bed.At(At, B), 1, Colour);
      }
    }
  }
}

// The boundary of a hatching or tile pattern: drawn when the curve is
// visible, and in any case the outline the pattern is clipped to.
std::vector<TSeg> PatternBoundary(TSxfReadState& S, const sxf::TCompositeCurve& C,
                                  int32_t Layer) {
  const TStyle St{S.MapLineType(C.LineType), S.MapColour(C.Colour), S.MapLayer(Layer), S.G};
  // Part by part: a long boundary is never held whole as entities.
  std::vector<TSeg> Segs;
  EachOutlinePart(S, C, St, [&](std::unique_ptr<TMvkData> Part) {
    AddClipSegments(*Part, Segs);
    if (C.Visible == 1) InsertOutlinePart(S, *Part, St);
  });
  return Segs;
}

}  // namespace

void ReadSxfColourFill(TSxfReadState& S, const sxf::TColourFill& F) {
  const sxf::TCompositeCurve* C = S.CurveById(F.OuterId);
  TColor Fill = 0;
  if (!C || !S.ColourValue(F.Colour, Fill)) return;
  const uint8_t Layer = S.MapLayer(F.Layer);
  const TStyle Boundary{2, S.MapColour(C->Colour), 0, 0};
  auto Parts = Outline(S, *C, Boundary);
  if (Parts.empty()) return;
  if (C->Visible == 1) {
    InsertOutline(S, Parts, {S.MapLineType(C->LineType), Boundary.Colour, Layer, S.G});
  }
  const TFPoint At = Parts.front()->GetPos();
  auto Paint = std::make_unique<TMvkPaint>(At, 0, At, 0, Fill, stNormal, Layer, S.G);
  for (auto& P : Parts) Paint->AddBoundary(std::move(P));
  S.Insert(lkPaints, std::move(Paint));
}

void ReadSxfHatching(TSxfReadState& S, const sxf::THatching& F) {
  const sxf::TCompositeCurve* C = S.CurveById(F.OuterId);
  if (!C) return;
  const std::vector<TSeg> Segs = PatternBoundary(S, *C, F.Layer);
  for (const sxf::THatchSet& H : F.Sets) HatchSet(S, Segs, H);
}

void ReadSxfTiles(TSxfReadState& S, const sxf::TTiles& F) {
  const sxf::TCompositeCurve* C = S.CurveById(F.OuterId);
  if (!C) return;
  const std::vector<TSeg> Segs = PatternBoundary(S, *C, F.Layer);
  if (F.Pattern == "sxf_hatch_style_7_symbol") Bricks(S, Segs, F);
}
