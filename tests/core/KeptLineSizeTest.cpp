// The one rule of what the drawing file keeps of a line, shared by every
// door that makes one and every read: a line, or a line part of a polyline,
// a paint or a dimension, whose |dx| + |dy| as singles is not above 0.001
// mm is made by no door and left out, and counted, by every read.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkList.h"
#include "core/MvkPaint.h"
#include "core/MvkShapeCheck.h"
#include "core/MvkSize.h"

namespace {

std::unique_ptr<TMvkLine> KeptRuleLine(TFPoint A, TFPoint B) {
  return std::make_unique<TMvkLine>(A, 0, B, 1, 1, stNormal, 0, 0);
}

// The reader's own test, written out as the file's readers have always
// made it.
bool FileKeeps(TFPoint A, TFPoint B) { return std::fabs(A.X - B.X) + std::fabs(A.Y - B.Y) > 0.001f; }

// Ends d apart along X, along Y and on both axes, at the origin, at 10 mm
// and far out: just above, at and just below the size the file keeps, as
// the singles come out there.
struct TKeptCase {
  const char* Where;
  TFPoint A;
  TFPoint D;
  bool Kept;
};

}  // namespace

TEST(KeptLineSize, TheDoorsRuleIsTheReadersRuleAtTheBoundary) {
  const float Up = std::nextafter(0.001f, 1.0f), Down = std::nextafter(0.001f, 0.0f);
  const TKeptCase Cases[] = {
      {"origin, above", {0, 0}, {Up, 0}, true},
      {"origin, at", {0, 0}, {0.001f, 0}, false},
      {"origin, below", {0, 0}, {Down, 0}, false},
      {"origin, across, above", {0, 0}, {0, 0.0011f}, true},
      {"origin, half each way", {0, 0}, {0.0005f, 0.0005f}, false},
      {"origin, a little more each way", {0, 0}, {0.00051f, 0.00051f}, true},
      {"10 mm, typed 0.05 at 1:100", {10, 10}, {0.0005f, 0}, false},
      // At 10 mm the singles lie a millionth apart: 0.001 comes out a
      // little above the size, 0.000999 a little below.
      {"10 mm, typed 0.1 at 1:100", {10, 10}, {0.001f, 0}, true},
      {"10 mm, typed 0.0999 at 1:100", {10, 10}, {0.000999f, 0}, false},
      {"10 mm, typed 0.11 at 1:100", {10, 10}, {0.0011f, 0}, true},
      {"far, one single step", {1e6f, 0}, {0.0625f, 0}, true},
      {"no length", {3, 3}, {0, 0}, false},
  };
  for (const TKeptCase& C : Cases) {
    SCOPED_TRACE(C.Where);
    const TFPoint B{C.A.X + C.D.X, C.A.Y + C.D.Y};
    EXPECT_EQ(KeepsLineSize(C.A, B), C.Kept);
    EXPECT_EQ(FileKeeps(C.A, B), C.Kept);
    EXPECT_EQ(MakesLine(C.A, B), C.Kept);
    EXPECT_EQ(MakesShape(*KeptRuleLine(C.A, B)), C.Kept);
    EXPECT_EQ(KeepsShape(*KeptRuleLine(C.A, B)), C.Kept);
  }
  // Ends that are no number fail as the reader's sum fails.
  const float Nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(KeepsLineSize({Nan, 0}, {1, 0}));
  EXPECT_FALSE(FileKeeps({Nan, 0}, {1, 0}));
}

// Polylines, paints and dimensions are made only of parts the file keeps;
// a read takes out the parts it does not keep, counting each, and an entity
// left without its shape goes whole, counted once.
TEST(KeptLineSize, PartsOfCompositesAreJudgedAndTrimmedAsTheFileReadsThem) {
  const TFPoint Tiny{10.0005f, 10};
  auto Curve = std::make_unique<TMvkCurve>(TFPoint{0, 10}, 0, 1, 1, stNormal, 0, 0);
  Curve->Add(KeptRuleLine({0, 10}, {10, 10}));
  Curve->Add(KeptRuleLine({10, 10}, Tiny));
  Curve->Add(KeptRuleLine(Tiny, {20, 10}));
  EXPECT_FALSE(MakesShape(*Curve));
  EXPECT_FALSE(KeepsShape(*Curve));
  EXPECT_EQ(UnkeptParts(*Curve), 1);

  auto Paint = std::make_unique<TMvkPaint>(TFPoint{0, 0}, 0, TFPoint{10, 10}, 0, 0, stNormal, 0, 0);
  Paint->AppendBoundary(KeptRuleLine({0, 0}, {10, 0}));
  Paint->AppendBoundary(KeptRuleLine({10, 0}, {10, 0.0002f}));
  Paint->AppendBoundary(Curve->Clone());
  EXPECT_FALSE(MakesShape(*Paint));
  EXPECT_EQ(UnkeptParts(*Paint), 2);

  auto Dim = std::make_unique<TMvkSize>(TFPoint{5, 5}, 0, 0, 0, TFPoint{5, 5}, 7, stNormal, 0, 0);
  Dim->DimLine1 = KeptRuleLine({5, 8}, {5, 8});
  Dim->ExtLine1 = KeptRuleLine({5, 5}, {5, 9});
  EXPECT_FALSE(MakesShape(*Dim)) << "a dimension between one point";
  EXPECT_EQ(UnkeptParts(*Dim), 1);

  TMvkList Curves(lkCurves), Paints(lkPaints), Sizes(lkSizes);
  Curves.InsertInLayer(0, 0, std::move(Curve));
  auto Short = std::make_unique<TMvkCurve>(TFPoint{0, 0}, 0, 1, 1, stNormal, 0, 0);
  Short->Add(KeptRuleLine({0, 0}, {0, 0.0001f}));
  Curves.InsertInLayer(0, 0, std::move(Short));
  Paints.InsertInLayer(0, 0, std::move(Paint));
  Sizes.InsertInLayer(0, 0, std::move(Dim));
  EXPECT_EQ(CountUnkept(Curves), 2) << "a segment, and a polyline of nothing but it";
  EXPECT_EQ(DropUnkept(Curves), 2);
  ASSERT_EQ(Curves.Count(), 1);
  EXPECT_EQ(static_cast<const TMvkCurve*>(Curves.Item(0))->Count(), 2);
  EXPECT_EQ(CountUnkept(Curves), 0);
  EXPECT_EQ(DropUnkept(Paints), 2);
  ASSERT_EQ(Paints.Count(), 1);
  EXPECT_EQ(static_cast<const TMvkPaint*>(Paints.Item(0))->Count(), 2);
  EXPECT_TRUE(MakesShape(*Paints.Item(0)));
  EXPECT_EQ(DropUnkept(Sizes), 1);
  ASSERT_EQ(Sizes.Count(), 1);
  EXPECT_EQ(static_cast<const TMvkSize*>(Sizes.Item(0))->DimLine1, nullptr);
  EXPECT_TRUE(KeepsShape(*Sizes.Item(0)));
}

// The polyline a door makes through sampled points passes over a point
// too near the last kept one, and ends at the last point whatever.
TEST(KeptLineSize, PolylinesThroughPointsKeepEverySegment) {
  const TFPoint Points[] = {{0, 0}, {0.0002f, 0}, {5, 0}, {10, 0}, {10.0003f, 0}};
  const auto Curve = KeptPolylineThrough(Points, 1, 2, 3, 4);
  ASSERT_NE(Curve, nullptr);
  EXPECT_TRUE(MakesShape(*Curve));
  ASSERT_EQ(Curve->Count(), 2);
  EXPECT_EQ(Curve->Segments.back()->GetEndPos(), (TFPoint{10.0003f, 0}));
  EXPECT_EQ(Curve->GetPos(), (TFPoint{0, 0}));
  const TFPoint Near[] = {{1, 1}, {1.0001f, 1}, {1.0002f, 1}};
  EXPECT_EQ(KeptPolylineThrough(Near, 1, 1, 0, 0), nullptr);
  const TFPoint One[] = {{1, 1}};
  EXPECT_EQ(KeptPolylineThrough(One, 1, 1, 0, 0), nullptr);
}
