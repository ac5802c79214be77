// What a right click reads and what a pick takes is what lies under the
// pointer: on random drawings crowded at their corners (walls a few pixels
// thick), the read gives the nearest point of the first kind that offers
// one within the tolerance (points, then the drawing's lines and
// polylines, then texts), and the picks the nearest entity, each checked
// against a search of every candidate written out here.
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkText.h"
#include "operations/Picking.h"
#include "operations/Snapping.h"
#include "tests/operations/OperationsFixture.h"

namespace {

using Real = long double;

Real Distance(TFPoint A, TFPoint B) { return std::hypot(Real{A.X} - B.X, Real{A.Y} - B.Y); }

struct TSegment {
  TFPoint A;
  TFPoint B;
};

// The distance from P to the segment's line when its foot lies strictly
// inside the segment.
std::optional<Real> FootDistance(TFPoint P, const TSegment& S) {
  const Real DX = Real{S.B.X} - S.A.X, DY = Real{S.B.Y} - S.A.Y;
  const Real L2 = DX * DX + DY * DY;
  if (L2 == 0 || P == S.A || P == S.B) return std::nullopt;
  const Real U = ((Real{P.X} - S.A.X) * DX + (Real{P.Y} - S.A.Y) * DY) / L2;
  if (!(U > 0 && U < 1)) return std::nullopt;
  return std::fabs(DX * (Real{P.Y} - S.A.Y) - DY * (Real{P.X} - S.A.X)) / std::sqrt(L2);
}

Real SegmentDistanceOf(TFPoint P, const TSegment& S) {
  Real D = std::min(Distance(P, S.A), Distance(P, S.B));
  if (const auto H = FootDistance(P, S)) D = std::min(D, *H);
  return D;
}

// Where two segments cross, on both of them.
std::optional<TFPoint> Crossing(const TSegment& S, const TSegment& O) {
  const Real RX = Real{S.B.X} - S.A.X, RY = Real{S.B.Y} - S.A.Y;
  const Real QX = Real{O.B.X} - O.A.X, QY = Real{O.B.Y} - O.A.Y;
  const Real Den = RX * QY - RY * QX;
  if (Den == 0) return std::nullopt;
  const Real WX = Real{O.A.X} - S.A.X, WY = Real{O.A.Y} - S.A.Y;
  const Real T = (WX * QY - WY * QX) / Den;
  const Real U = (WX * RY - WY * RX) / Den;
  constexpr Real kSlack = 1e-6L;
  if (T < -kSlack || T > 1 + kSlack || U < -kSlack || U > 1 + kSlack) return std::nullopt;
  return TFPoint{static_cast<float>(S.A.X + T * RX), static_cast<float>(S.A.Y + T * RY)};
}

class NearestReadTest : public OperationsTest {
 protected:
  std::mt19937 Random{20261217u};
  const Real T = 1;  // the fixture's tolerance: 8 pixels at 8 pixels per millimetre

  float Between(float A, float B) { return std::uniform_real_distribution<float>(A, B)(Random); }
  int Below(int N) { return std::uniform_int_distribution<int>(0, N - 1)(Random); }
  uint8_t Bucket() { return static_cast<uint8_t>(Below(3)); }
  uint8_t State() { return static_cast<uint8_t>(Below(10) == 0 ? 4 : 0); }
  // Corners a few millimetres apart; what is drawn ends near them.
  std::vector<TFPoint> Corners;
  TFPoint NearCorner(float Reach) {
    const TFPoint C = Corners[static_cast<std::size_t>(Below(static_cast<int>(Corners.size())))];
    return {C.X + Between(-Reach, Reach), C.Y + Between(-Reach, Reach)};
  }

  template <class T>
  void Put(int Kind, std::unique_ptr<T> Data) {
    const int Group = Data->LayerGroup, Layer = Data->Layer;
    Doc(Kind).InsertInLayer(Group, Layer, std::move(Data));
  }

  void Draw() {
    Corners.clear();
    for (int i = 0; i < 6; ++i) Corners.push_back({Between(5, 45), Between(5, 33)});
    for (int i = 0; i < 14; ++i) {
      auto Line = std::make_unique<TMvkLine>(NearCorner(0.6f), 0, NearCorner(0.6f), 1, 1, State(), Bucket(), Bucket());
      Put(lkLines, std::move(Line));
    }
    for (int i = 0; i < 3; ++i) {
      auto Curve = std::make_unique<TMvkCurve>(NearCorner(0.6f), 0, 1, 1, State(), Bucket(), Bucket());
      TFPoint From = Curve->GetPos();
      for (int k = 0; k < 3; ++k) {
        const TFPoint To = NearCorner(0.6f);
        Curve->Add(std::make_unique<TMvkLine>(From, 0, To, 1, 1, 0, Curve->Layer, Curve->LayerGroup));
        From = To;
      }
      Put(lkCurves, std::move(Curve));
    }
    for (int i = 0; i < 4; ++i) {
      const TFPoint At = NearCorner(0.8f);
      auto Text = std::make_unique<TMvkText>(At, 0, 1, "ab", 0.0f, TFPoint{At.X + Between(0.3f, 3), At.Y}, State(),
                                             Bucket(), Bucket());
      Put(lkTexts, std::move(Text));
    }
    for (int Kind : {lkDots, lkAuxPoints}) {
      if (Below(3) != 0) continue;
      auto Dot = std::make_unique<TMvkDot>(NearCorner(1.0f), 0, 1, State(), Bucket(), Bucket());
      Put(Kind, std::move(Dot));
    }
    // A few buckets are neither shown nor pickable.
    Host.Hidden.clear();
    Host.Unpickable.clear();
    for (int i = 0; i < 2; ++i) {
      const std::pair<int, int> B{Bucket(), Bucket()};
      Host.Hidden.insert(B);
      Host.Unpickable.insert(B);
    }
  }

  void Clear() {
    for (int Kind : {lkLines, lkCurves, lkTexts, lkDots, lkAuxPoints}) ClearList(Kind);
  }

  bool Read(const TMvkData& Data) const {
    return Data.State != 4 && Host.LayerShown(Data.LayerGroup, Data.Layer);
  }

  // Every line and polyline segment of the read buckets.
  std::vector<TSegment> Segments() {
    std::vector<TSegment> Out;
    for (int i = 0; i < Doc(lkLines).Count(); ++i) {
      const auto& L = static_cast<const TMvkLine&>(*Doc(lkLines).Item(i));
      if (Read(L)) Out.push_back({L.GetPos(), L.GetEndPos()});
    }
    for (int i = 0; i < Doc(lkCurves).Count(); ++i) {
      const auto& C = static_cast<const TMvkCurve&>(*Doc(lkCurves).Item(i));
      if (!Read(C)) continue;
      for (const auto& S : C.Segments) Out.push_back({S->GetPos(), S->GetEndPos()});
    }
    return Out;
  }

  // The nearest of Candidates within the tolerance, by distance only.
  std::optional<Real> Nearest(TFPoint P, const std::vector<TFPoint>& Candidates) const {
    std::optional<Real> Best;
    for (const TFPoint& Q : Candidates) {
      const Real D = Distance(P, Q);
      if (D < T && (!Best || D < *Best)) Best = D;
    }
    return Best;
  }

  // How far from P the point the read should take lies, kind by kind.
  std::optional<Real> ExpectedRead(TFPoint P) {
    std::vector<TFPoint> Points;
    for (int Kind : {lkDots, lkAuxPoints}) {
      for (int i = 0; i < Doc(Kind).Count(); ++i) {
        if (Read(*Doc(Kind).Item(i))) Points.push_back(Doc(Kind).Item(i)->GetPos());
      }
    }
    if (const auto D = Nearest(P, Points)) return D;
    // Lines: their ends, and the crossings of every two that pass near the
    // pointer.
    const std::vector<TSegment> All = Segments();
    std::vector<TFPoint> Ends;
    std::vector<TSegment> Near;
    for (const TSegment& S : All) {
      Ends.push_back(S.A);
      Ends.push_back(S.B);
      if (const auto H = FootDistance(P, S); H && *H < T) Near.push_back(S);
    }
    for (std::size_t i = 0; i < Near.size(); ++i) {
      for (std::size_t j = i + 1; j < Near.size(); ++j) {
        if (const auto X = Crossing(Near[i], Near[j])) Ends.push_back(*X);
      }
    }
    if (const auto D = Nearest(P, Ends)) return D;
    std::vector<TFPoint> TextEnds;
    for (int i = 0; i < Doc(lkTexts).Count(); ++i) {
      const TMvkData& Text = *Doc(lkTexts).Item(i);
      if (!Read(Text)) continue;
      TFPoint End;
      Text.GetEndPos(End);
      TextEnds.push_back(Text.GetPos());
      TextEnds.push_back(End);
    }
    return Nearest(P, TextEnds);
  }

  // The least distance of a pickable, undeleted line from P, and the same
  // for polylines.
  std::optional<Real> NearestLine(TFPoint P, int Kind) {
    std::optional<Real> Best;
    for (int i = 0; i < Doc(Kind).Count(); ++i) {
      const TMvkData& Data = *Doc(Kind).Item(i);
      if (Data.State == 4 || !Host.LayerPickable(Data.LayerGroup, Data.Layer)) continue;
      std::vector<TSegment> Parts;
      if (Kind == lkLines) {
        TFPoint B;
        Data.GetEndPos(B);
        Parts.push_back({Data.GetPos(), B});
      } else {
        for (const auto& S : static_cast<const TMvkCurve&>(Data).Segments) Parts.push_back({S->GetPos(), S->GetEndPos()});
      }
      for (const TSegment& S : Parts) {
        const Real D = SegmentDistanceOf(P, S);
        if (D < T && (!Best || D < *Best)) Best = D;
      }
    }
    return Best;
  }

  Real PickedDistance(TFPoint P, int Kind, int Index, int Part) {
    const TMvkData& Data = *Doc(Kind).Item(Index);
    if (Kind == lkLines) {
      TFPoint B;
      Data.GetEndPos(B);
      return SegmentDistanceOf(P, {Data.GetPos(), B});
    }
    const TMvkLine& S = *static_cast<const TMvkCurve&>(Data).Segments[static_cast<std::size_t>(Part)];
    return SegmentDistanceOf(P, {S.GetPos(), S.GetEndPos()});
  }
};

TEST_F(NearestReadTest, TheReadTakesTheNearestPointOfTheFirstKindThatHasOne) {
  int Reads = 0;
  for (int Drawing = 0; Drawing < 60; ++Drawing) {
    Clear();
    Draw();
    for (int Try = 0; Try < 40; ++Try) {
      const TFPoint Pointer = NearCorner(1.2f);
      const QPoint At = Host.Model.WorldToScreen(Pointer);
      const TFPoint P = Host.Model.ScreenToWorld(At);
      const std::optional<Real> Expected = ExpectedRead(P);
      TFPoint Got{-1, -1};
      const bool Found = Ops.SnapPoint(Got, At, false);
      ASSERT_EQ(Found, Expected.has_value()) << "drawing " << Drawing << " at (" << P.X << "," << P.Y << ")";
      if (!Found) continue;
      ++Reads;
      // The crossing of nearly parallel lines comes out a few 1e-5 mm
      // apart between the program's singles and the long doubles here.
      EXPECT_NEAR(static_cast<double>(Distance(P, Got)), static_cast<double>(*Expected), 1e-3)
          << "drawing " << Drawing << " at (" << P.X << "," << P.Y << "), read (" << Got.X << "," << Got.Y << ")";
    }
  }
  // The crowded corners give reads, not misses.
  EXPECT_GT(Reads, 1500);
}

TEST_F(NearestReadTest, PicksTakeTheNearestLine) {
  int Picks = 0;
  for (int Drawing = 0; Drawing < 60; ++Drawing) {
    Clear();
    Draw();
    for (int Try = 0; Try < 40; ++Try) {
      const QPoint At = Host.Model.WorldToScreen(NearCorner(1.5f));
      const TFPoint P = Host.Model.ScreenToWorld(At);
      for (int Kind : {lkLines, lkCurves}) {
        int Part = 0;
        const int Index = Ops.PickInLayers(At, Kind, false, Part);
        const std::optional<Real> Expected = NearestLine(P, Kind);
        ASSERT_EQ(Index >= 0, Expected.has_value()) << "drawing " << Drawing << " kind " << Kind;
        if (Index < 0) continue;
        ++Picks;
        EXPECT_NEAR(static_cast<double>(PickedDistance(P, Kind, Index, Part)), static_cast<double>(*Expected), 1e-5)
            << "drawing " << Drawing << " kind " << Kind;
      }
    }
  }
  EXPECT_GT(Picks, 1500);
}

}  // namespace
