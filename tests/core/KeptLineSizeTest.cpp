// The one rule of what the drawing file keeps of a line, shared by every
// door that makes one and every read: a line, or a line part of a polyline,
// a paint or a dimension, whose |dx| + |dy| as singles is not above 0.001
// mm is made by no door and left out, and counted, by every read. (The
// boundary asked of the native file itself: tests/files/KeptLineSizeReadTest.)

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

}  // namespace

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
