// Dimensions: the definition points and the owned parts moving, testing and
// copying as one entity.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "platform/Region.h"
#include "tests/core/CoreTestShapes.h"

namespace {

// Each side is compared separately within kPos, so a box with swapped corners fails even if it
// covers the same area. What is added to each failure message to tell the cases of a loop apart.
void ExpectRectNear(const TFRect& Actual, const TFRect& Expected, const std::string& What = "") {
  EXPECT_NEAR(Actual.x1, Expected.x1, kPos) << What;
  EXPECT_NEAR(Actual.y1, Expected.y1, kPos) << What;
  EXPECT_NEAR(Actual.x2, Expected.x2, kPos) << What;
  EXPECT_NEAR(Actual.y2, Expected.y2, kPos) << What;
}

// Part builders; the parts carry the colour 4 and layer 1 of group 2.
std::unique_ptr<TMvkLine> SizePartLine(TFPoint P1, TFPoint P2) {
  // The fifth argument is the colour and the last two are the layer and its group; the 0 before
  // them leaves the state normal, so a transform moves both ends.
  return std::make_unique<TMvkLine>(P1, 0, P2, 1, 4, 0, 1, 2);
}

// Direction is in radians. Linear() passes a quarter turn and three quarters, so its two arrows
// point opposite ways.
std::unique_ptr<TMvkArrow> Arrow(TFPoint P, float Direction) {
  return std::make_unique<TMvkArrow>(P, Direction, 0.3f, 2.0f, 4, 0, 1, 2);
}

// P1 and P2 become the ends of the label's box. Linear() gives both the same y, so its label has a
// box without height: {22, 21, 28, 21}.
std::unique_ptr<TMvkText> PartLabel(TFPoint P1, TFPoint P2, const std::string& Text) {
  return std::make_unique<TMvkText>(P1, 0, 11, Text, 0.0f, P2, 0, 1, 2);
}

// Leaves all seven part slots empty; the builders below and some tests then fill just the slots
// they need. Colour 3 differs from the parts' 4, and the tag is 7, which the clone test relies on.
std::unique_ptr<TMvkSize> Bare(TFPoint P1, TFPoint P2) {
  return std::make_unique<TMvkSize>(P1, 7, 2, 1, P2, 3, 0, 1, 2);
}

// A horizontal dimension from (10, 10) to (40, 10) with its line at y = 20,
// split round the label, arrows at both ends.
std::unique_ptr<TMvkSize> Linear() {
  auto D = Bare({10, 10}, {40, 10});
  // The extension lines start 2 above the definition points and end at y = 22, 2 past the
  // dimension line. The box of the parts therefore runs from y = 12 to 22 and does not contain the
  // definition points at y = 10.
  D->ExtLine1 = SizePartLine({10, 12}, {10, 22});
  D->ExtLine2 = SizePartLine({40, 12}, {40, 22});
  D->DimLine1 = SizePartLine({10, 20}, {20, 20});
  D->DimLine2 = SizePartLine({30, 20}, {40, 20});
  D->Mark1 = Arrow({10, 20}, std::numbers::pi_v<float> / 2);
  D->Mark2 = Arrow({40, 20}, 3 * std::numbers::pi_v<float> / 2);
  D->Label = PartLabel({22, 21}, {28, 21}, "30");
  return D;
}

// An arc-length dimension round the origin from (20, 0) to (0, 20): one
// arc of radius 30 as its line, points as end marks.
std::unique_ptr<TMvkSize> ArcLength() {
  // DimLine2 stays empty because one arc spans both ends, so tests that run over Samples also meet
  // a missing part. The label is the arc's length: 30 * pi / 2 = 47.12.
  auto D = Bare({20, 0}, {0, 20});
  D->ExtLine1 = SizePartLine({22, 0}, {32, 0});
  D->ExtLine2 = SizePartLine({0, 22}, {0, 32});
  D->DimLine1 =
      std::make_unique<TMvkArc>(TFPoint{0, 0}, 0, 0.0f, std::numbers::pi_v<float> / 2, 0.0f, 1.0f, 30.0f, 1, 4, 0, 1, 2);
  D->Mark1 = std::make_unique<TMvkDot>(TFPoint{30, 0}, 0, 4, 0, 1, 2);
  D->Mark2 = std::make_unique<TMvkDot>(TFPoint{0, 30}, 0, 4, 0, 1, 2);
  D->Label = PartLabel({18, 18}, {24, 24}, "47.12");
  return D;
}

// Make builds a new dimension at each call, so a test can transform or strip its object without
// affecting the next case.
struct SizeSample {
  const char* Name;
  std::function<std::unique_ptr<TMvkSize>()> Make;
};

const std::vector<SizeSample> Samples = {{"linear", Linear}, {"arc length", ArcLength}};

// What a part looks like from outside: its class, points and box.
struct Shot {
  std::string Class;
  // End starts at a point no sample uses. If a part's GetEndPos writes nothing, both shots keep
  // (-999, -999) and still compare equal.
  TFPoint Pos, End{-999, -999};
  TFRect Extent;
};

// Reads the part through its getters, not its fields. The getters apply the scale factor, so a
// part at factor 2 and a copy holding doubled values at factor 1 give the same shot.
Shot ShotOf(const TMvkData& E) {
  Shot S;
  // typeid on a reference to a polymorphic object names its dynamic class, so an arc copied as a
  // plain line would be noticed.
  S.Class = typeid(E).name();
  S.Pos = E.GetPos();
  E.GetEndPos(S.End);
  E.GetExtent(S.Extent);
  return S;
}

void ExpectSameShot(const TMvkData& Actual, const TMvkData& Expected, const std::string& What) {
  const Shot A = ShotOf(Actual), E = ShotOf(Expected);
  EXPECT_EQ(A.Class, E.Class) << What;
  ExpectPosNear(A.Pos, E.Pos, What + " pos");
  ExpectPosNear(A.End, E.End, What + " end");
  ExpectRectNear(A.Extent, E.Extent, What + " extent");
}

// Must follow the order in which Parts() lists the slots, since ExpectSameParts pairs the two by
// index.
const char* const PartNames[TMvkSize::PartCount] = {"ExtLine1", "ExtLine2", "DimLine1", "DimLine2",
                                                    "Mark1",    "Mark2",    "Label"};

// Every slot of Actual holds its own copy of the part in the same slot of
// Expected (or both are empty).
void ExpectSameParts(const TMvkSize& Actual, const TMvkSize& Expected, const std::string& What) {
  const auto A = Actual.Parts(), E = Expected.Parts();
  for (std::size_t I = 0; I < TMvkSize::PartCount; ++I) {
    const std::string Slot = What + " " + PartNames[I];
    // An ASSERT, because the lines below dereference both pointers once A[I] is known to be set.
    // It leaves only this helper; the calling test carries on.
    ASSERT_EQ(A[I] == nullptr, E[I] == nullptr) << Slot;
    if (A[I] == nullptr) continue;
    // Compares addresses, not values: equal pointers would mean that two dimensions hold the same
    // part object.
    EXPECT_NE(A[I], E[I]) << Slot << " is shared";
    ExpectSameShot(*A[I], *E[I], Slot);
  }
}

// ------------------------------------------------------------ construction

TEST(MvkSize, ConstructorTakesArgumentsInOrderAndStartsWithoutParts) {
  TMvkSize D(TFPoint{1, 2}, -5, 6, 9, TFPoint{3, 4}, 7, 1, 16, 3);
  EXPECT_EQ(D.Pos, (TFPoint{1, 2}));
  EXPECT_EQ(D.EndPos, (TFPoint{3, 4}));
  EXPECT_EQ(D.DataTag, -5);
  EXPECT_EQ(D.DimOption, 6);
  EXPECT_EQ(D.DimKind, 9);
  EXPECT_EQ(D.Color, 7);
  EXPECT_EQ(D.LineType, 1);
  EXPECT_EQ(D.State, 1);
  // Layer 16 was passed and 15 is held: the layer is capped at 15, not wrapped round to 0.
  EXPECT_EQ(D.Layer, 15);
  EXPECT_EQ(D.LayerGroup, 3);
  for (const TMvkData* Part : D.Parts()) EXPECT_EQ(Part, nullptr);
}

// The limit lies between 9, which is kept, and 10, which is not. A colour too high falls back to 0
// instead of being capped at 9.
TEST(MvkSize, ColourOfTenOrMoreBecomesZero) {
  const struct {
    uint8_t Given, Held;
  } Cases[] = {{0, 0}, {9, 9}, {10, 0}, {12, 0}, {255, 0}};
  for (const auto& C : Cases) {
    EXPECT_EQ(TMvkSize({}, 0, 0, 0, {}, C.Given, 0, 0, 0).Color, C.Held) << int(C.Given);
  }
}

// ExpectSameParts and the slot names in its messages depend on this order, so a change to Parts()
// has to be matched in PartNames.
TEST(MvkSize, PartsAreVisitedInSlotOrder) {
  auto D = Linear();
  const auto P = D->Parts();
  const TMvkData* Expected[] = {D->ExtLine1.get(), D->ExtLine2.get(), D->DimLine1.get(),
                                D->DimLine2.get(), D->Mark1.get(),    D->Mark2.get(),
                                D->Label.get()};
  for (std::size_t I = 0; I < TMvkSize::PartCount; ++I) EXPECT_EQ(P[I], Expected[I]) << I;
}

// ---------------------------------------------------------------- transforms

struct SizeTransform {
  const char* Name;
  // Takes the base class, so the same call can be applied to a whole dimension or to one part on
  // its own; TransformsReachEveryPresentPart needs both.
  std::function<void(TMvkData&)> Apply;
  TFPoint LinearPos, LinearEnd;  // the definition points of Linear() afterwards
};

// The expected points start from (10, 10) and (40, 10). Scaling by (2, 3) gives (80, 30) for the
// second; mirroring in x = 40 sends the first to 2 * 40 - 10 = 70; a quarter turn maps (x, y) to
// (-y, x), so (40, 10) becomes (-10, 40).
const std::vector<SizeTransform> SizeTransforms = {
    {"move", [](TMvkData& E) { E.Move({5, -5}); }, {15, 5}, {45, 5}},
    {"scale", [](TMvkData& E) { E.Scale(2, 3); }, {20, 30}, {80, 30}},
    {"mirror about the x axis", [](TMvkData& E) { E.Mirror({0, 0}, {1, 0}); }, {10, -10}, {40, -10}},
    // The second definition point lies on the axis: it stays, the parts
    // (ExtLine2 along the axis included) are still mirrored.
    {"mirror through the second point",
     [](TMvkData& E) { E.Mirror({40, 0}, {40, 100}); },
     {70, 10},
     {40, 10}},
    {"rotate a quarter turn", [](TMvkData& E) { E.Rotate(std::numbers::pi_v<float> / 2); }, {-10, 10}, {-10, 40}},
};

TEST(MvkSize, TransformsMoveTheDefinitionPoints) {
  for (const SizeTransform& T : SizeTransforms) {
    SCOPED_TRACE(T.Name);
    auto D = Linear();
    T.Apply(*D);
    ExpectPosNear(D->Pos, T.LinearPos, "first");
    ExpectPosNear(D->EndPos, T.LinearEnd, "end");
  }
}

// Each present part gets the very call the dimension got: compare it with a
// copy of the part transformed on its own.
TEST(MvkSize, TransformsReachEveryPresentPart) {
  for (const SizeSample& S : Samples) {
    for (const SizeTransform& T : SizeTransforms) {
      const std::string What = std::string(S.Name) + ", " + T.Name;
      auto D = S.Make();
      // The copy is taken before D is transformed, so both start from the same parts. Clone
      // returns a base pointer; release() hands the object over to the typed pointer, which then
      // owns it.
      auto Expected = std::unique_ptr<TMvkSize>(static_cast<TMvkSize*>(D->Clone().release()));
      // Only the parts of Expected are transformed, each on its own. Its definition points stay
      // where they were, which does no harm because just the parts are compared.
      for (TMvkData* Part : Expected->Parts())
        if (Part) T.Apply(*Part);
      T.Apply(*D);
      ExpectSameParts(*D, *Expected, What);
    }
  }
}

// The quarter turn takes the arc's start from (30, 0) to (0, 30) and its end from (0, 30) to (-30,
// 0). The definition points, at radius 20, turn with it. The cast to a reference throws if the
// part is not an arc, which fails the test.
TEST(MvkSize, ArcPartTurnsWithTheDimension) {
  auto D = ArcLength();
  D->Rotate(std::numbers::pi_v<float> / 2);
  const auto& Arc = dynamic_cast<const TMvkArc&>(*D->DimLine1);
  TFPoint Start, End;
  Arc.GetStartPoint(Start);
  Arc.GetEndPoint(End);
  ExpectPosNear(Start, {0, 30}, "arc start");
  ExpectPosNear(End, {-30, 0}, "arc end");
  ExpectPosNear(D->Pos, {0, 20}, "first");
  ExpectPosNear(D->EndPos, {-20, 0}, "end");
}

// The dimension's own state never holds a definition point back; a part
// line whose state marks a dragged end stretches only that end.
TEST(MvkSize, StretchStatesActOnTheirOwnPartOnly) {
  // ExtLine2 runs from (40, 12) to (40, 22) and the move is 5 to the right. With stDragStart on
  // the part only its start reaches x = 45; with stDragEnd only its end does. The same states on
  // the dimension change nothing.
  const struct {
    const char* Name;
    uint8_t DimState, ExtState;
    TFPoint ExtPos, ExtEnd;
  } Cases[] = {
      {"normal", stNormal, stNormal, {45, 12}, {45, 22}},
      {"dimension in state 6", stDragStart, stNormal, {45, 12}, {45, 22}},
      {"dimension in state 7", stDragEnd, stNormal, {45, 12}, {45, 22}},
      {"part start dragged", stNormal, stDragStart, {45, 12}, {40, 22}},
      {"part end dragged", stNormal, stDragEnd, {40, 12}, {45, 22}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    auto D = Linear();
    D->State = C.DimState;
    D->ExtLine2->State = C.ExtState;
    D->Move({5, 0});
    ExpectPosNear(D->Pos, {15, 10}, "first");
    ExpectPosNear(D->EndPos, {45, 10}, "end");
    ExpectPosNear(D->ExtLine2->Pos, C.ExtPos, "ExtLine2 first");
    ExpectPosNear(D->ExtLine2->EndPos, C.ExtEnd, "ExtLine2 end");
    // The neighbouring part keeps its normal state, so it moves in full from (10, 22) whatever
    // ExtLine2 does.
    ExpectPosNear(D->ExtLine1->EndPos, {15, 22}, "ExtLine1 end");
  }
  // Scaling follows the same rule.
  auto D = Linear();
  // The end (10, 22) doubles to (20, 44) while the start stays at (10, 12). The dimension's own
  // end still scales, from (40, 10) to (80, 20).
  D->ExtLine1->State = stDragEnd;
  D->Scale(2, 2);
  ExpectPosNear(D->ExtLine1->Pos, {10, 12}, "scaled part, start kept");
  ExpectPosNear(D->ExtLine1->EndPos, {20, 44}, "scaled part, end scaled");
  ExpectPosNear(D->EndPos, {80, 20}, "scaled end");
}

TEST(MvkSize, TransformsSkipAbsentParts) {
  for (const SizeTransform& T : SizeTransforms) {
    SCOPED_TRACE(T.Name);
    auto D = Bare({10, 10}, {40, 10});
    // One slot is filled and six are empty, so each transform has to pass over null slots before
    // and after a real part.
    D->DimLine1 = SizePartLine({10, 20}, {40, 20});
    T.Apply(*D);
    ExpectPosNear(D->Pos, T.LinearPos, "first");
    EXPECT_EQ(D->ExtLine1, nullptr);
    EXPECT_EQ(D->Label, nullptr);
  }
}

// ----------------------------------------------------------- scale factor

TEST(MvkSize, ScaleFactorReachesThePartsAndIgnoresNonPositiveValues) {
  auto D = Linear();
  D->SetScaleFactor(2);
  // Zero and negative factors must leave the earlier 2 in force, in the dimension and in its parts
  // alike.
  for (float Bad : {0.0f, -1.0f}) D->SetScaleFactor(Bad);
  EXPECT_EQ(D->ScaleFactor, 2.0f);
  // Reads the parts without a null test, which works because Linear() fills all seven slots.
  for (const TMvkData* Part : D->Parts()) EXPECT_EQ(Part->ScaleFactor, 2.0f);
  // Coordinate 1 is x and 2 is y: the end (40, 10) reads as (80, 20) at factor 2. The extent below
  // is {10, 12, 40, 22} doubled.
  EXPECT_EQ(D->GetEndCoord(1), 80.0f);
  EXPECT_EQ(D->GetEndCoord(2), 20.0f);
  TFRect R;
  D->GetExtent(R);
  ExpectRectNear(R, {20, 24, 80, 44});
}

TEST(MvkSize, CloneOfAScaledDimensionHoldsScaledValuesAtFactorOne) {
  auto D = Linear();
  D->SetScaleFactor(2);
  auto Copy = D->Clone();
  auto& C = dynamic_cast<TMvkSize&>(*Copy);
  // The factor is worked into the coordinates and then set back to 1; keeping 2 as well would
  // scale the copy twice. ExtLine1 thus starts at (10, 12) * 2 = (20, 24).
  EXPECT_EQ(C.ScaleFactor, 1.0f);
  ExpectPosNear(C.Pos, {20, 20});
  ExpectPosNear(C.EndPos, {80, 20});
  for (const TMvkData* Part : C.Parts()) EXPECT_EQ(Part->ScaleFactor, 1.0f);
  ExpectPosNear(C.ExtLine1->Pos, {20, 24}, "ExtLine1");
  ExpectPosNear(C.Label->EndPos, {56, 42}, "Label end");
}

// ---------------------------------------------------------------- hit tests

struct RectCase {
  // Prepare alters a fresh Linear() before the test. Offset shifts the dimension, not the
  // rectangle: with (100, 0) its parts span x 110 to 140 and fall inside 100 to 150.
  const char* Name;
  std::function<void(TMvkSize&)> Prepare;
  TFPoint C1, C2, Offset;
  bool Whole, Touch;  // answers in mode 0 and mode 1
};

TEST(MvkSize, InRectAsksEveryPresentPart) {
  const auto None = [](TMvkSize&) {};
  // Mode 0 needs each present part to lie inside; mode 1 needs just one to be touched. That is why
  // a dimension without parts answers true in mode 0 and false in mode 1. A rectangle equal to the
  // extent fails mode 0, and mode 1 finds nothing when the upper-right corner comes first.
  const std::vector<RectCase> Cases = {
      {"around everything", None, {0, 0}, {50, 30}, {}, true, true},
      {"around everything, upper-right first", None, {50, 30}, {0, 0}, {}, true, false},
      {"on the outermost points", None, {10, 12}, {40, 22}, {}, false, true},
      {"extension lines stick out", None, {0, 0}, {50, 21.5f}, {}, false, true},
      {"around the label alone", None, {21, 20.5f}, {29, 21.5f}, {}, false, true},
      {"far away", None, {100, 100}, {110, 110}, {}, false, false},
      {"offset brings it in", None, {100, 0}, {150, 30}, {100, 0}, true, true},
      {"the label far off still counts",
       [](TMvkSize& D) { D.Label->Move({100, 0}); },
       {0, 0},
       {50, 30},
       {},
       false,
       true},
      // The definition points are not parts: only the present parts answer.
      {"line, marks and label only",
       [](TMvkSize& D) {
         D.ExtLine1.reset();
         D.ExtLine2.reset();
       },
       {5, 19},
       {45, 23},
       {},
       true,
       true},
      {"without parts",
       [](TMvkSize& D) {
         // The pointers in one braced list must have the same type, so only slots of one type can
         // share a loop.
         for (auto* Slot : {&D.ExtLine1, &D.ExtLine2}) Slot->reset();
         for (auto* Slot : {&D.DimLine1, &D.DimLine2}) Slot->reset();
         for (auto* Slot : {&D.Mark1, &D.Mark2}) Slot->reset();
         D.Label.reset();
       },
       {0, 0},
       {50, 30},
       {},
       true,
       false},
  };
  for (const RectCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    auto D = Linear();
    C.Prepare(*D);
    EXPECT_EQ(D->InRect(C.C1, C.C2, 0, C.Offset), C.Whole) << "mode 0";
    EXPECT_EQ(D->InRect(C.C1, C.C2, 1, C.Offset), C.Touch) << "mode 1";
  }
}

// The first side is ExtLine1, DimLine1 and Mark1, the second is ExtLine2, DimLine2 and Mark2. A
// side counts as inside when none of its present parts is outside, so an empty side is inside by
// default. The outline from (5, 5) to (25, 25) holds the first side, at x 10 to 20, but not the
// second, which reaches x = 40.
TEST(MvkSize, PolygonRelationJudgesEachSide) {
  struct Case {
    const char* Name;
    std::function<std::unique_ptr<TMvkSize>()> Make;
    std::vector<TFPoint> Outline;
    uint8_t Expected;
  };
  const auto NoParts = [] { return Bare({10, 10}, {40, 10}); };
  const auto FarLabel = [] {
    auto D = Linear();
    D->Label->Move({0, 100});
    return D;
  };
  // Clears all three slots of the second side. Only the first side is left to test, so an outline
  // round that one alone gives prInside.
  const auto NoSecondSide = [] {
    auto D = Linear();
    D->ExtLine2.reset();
    D->DimLine2.reset();
    D->Mark2.reset();
    return D;
  };
  // In the arc cases, an outline round the first end holds ExtLine1 and Mark1 but not the arc,
  // which runs on to (0, 30), so the first side fails too. Round the second end, ExtLine2 and
  // Mark2 are enough because DimLine2 is empty.
  const std::vector<Case> Cases = {
      {"both sides inside", Linear, Quad(0, 0, 50, 30), prInside},
      {"first side inside", Linear, Quad(5, 5, 25, 25), prFirstInside},
      {"second side inside", Linear, Quad(25, 5, 45, 25), prSecondInside},
      {"neither side", Linear, Quad(100, 100, 110, 110), prOutside},
      {"extension lines cut off", Linear, Quad(0, 0, 50, 21), prOutside},
      {"closed outline", Linear,
       std::vector<TFPoint>{{0, 30}, {0, 0}, {50, 0}, {50, 30}, {0, 30}}, prInside},
      {"the label is not tested", FarLabel, Quad(0, 0, 50, 30), prInside},
      {"an empty second side counts as inside", NoSecondSide, Quad(5, 5, 25, 25), prInside},
      {"without parts", NoParts, Quad(100, 100, 110, 110), prInside},
      {"outline too short", Linear, std::vector<TFPoint>{{0, 30}, {0, 0}}, prOutside},
      {"arc, all inside", ArcLength, Quad(-1, -1, 35, 35), prInside},
      // The arc runs to the second side but belongs to the first.
      {"arc, around the first end only", ArcLength, Quad(15, -5, 35, 10), prOutside},
      {"arc, around the second end only", ArcLength, Quad(-5, 15, 10, 35), prSecondInside},
  };
  for (const Case& C : Cases) {
    EXPECT_EQ(C.Make()->PolygonRelation(C.Outline), C.Expected) << C.Name;
  }
}

// Pixels of a canvas 100 rows high at zoom 1: column x, row 100 - y.
TEST(MvkSize, InRegionNeedsEveryPartButTheLabel) {
  struct Case {
    const char* Name;
    std::function<std::unique_ptr<TMvkSize>()> Make;
    mvk::TRegion Region;
    TFPoint Offset;
    bool Expected;
  };
  // The moved label covers columns 122 to 128, beyond the region's right edge at 60, and the
  // answer must still be true.
  const auto FarLabel = [] {
    auto D = Linear();
    D->Label->Move({100, 0});
    return D;
  };
  // The hole covers world x 15..27, y 14..28: only the arc passes it.
  mvk::TRegion Holed(-5, 60, 40, 105);
  // Halfway round, the arc is at about (21.2, 21.2), which is column 21, row 79, inside the hole.
  // The label lies in the hole too but is not asked, so the false answer comes from the arc.
  Holed.Subtract(mvk::TRegion(15, 72, 28, 86));
  const std::vector<Case> Cases = {
      {"all inside", Linear, mvk::TRegion(0, 0, 60, 100), {}, true},
      {"second extension line outside", Linear, mvk::TRegion(0, 0, 35, 100), {}, false},
      {"label outside", FarLabel, mvk::TRegion(0, 0, 60, 100), {}, true},
      {"offset brings it in", Linear, mvk::TRegion(100, 0, 160, 100), {100, 0}, true},
      {"without parts", [] { return Bare({500, 500}, {600, 600}); }, mvk::TRegion(0, 0, 1, 1), {},
       true},
      {"arc inside", ArcLength, mvk::TRegion(-5, 60, 40, 105), {}, true},
      {"arc through a hole", ArcLength, Holed, {}, false},
  };
  for (const Case& C : Cases) {
    EXPECT_EQ(C.Make()->InRegion(C.Region, 100, 1, C.Offset), C.Expected) << C.Name;
  }
}

// ------------------------------------------------------------------ extent

TEST(MvkSize, ExtentIsTheUnionOfThePresentParts) {
  struct Case {
    const char* Name;
    std::function<std::unique_ptr<TMvkSize>()> Make;
    TFRect Expected;
  };
  // The box comes from the parts: the linear one begins at y = 12, not at the definition points'
  // 10, and the arc one reaches 32 through its extension lines although the radius is 30. Only
  // without parts do the definition points count, and then their corners are put in order.
  const std::vector<Case> Cases = {
      {"linear", Linear, {10, 12, 40, 22}},
      {"arc length", ArcLength, {0, 0, 32, 32}},
      {"label sticking out",
       [] {
         auto D = Linear();
         D->Label->Move({0, -30});
         return D;
       },
       {10, -9, 40, 22}},
      {"label alone",
       [] {
         auto D = Bare({10, 10}, {40, 10});
         D->Label = PartLabel({22, 21}, {28, 21}, "30");
         return D;
       },
       {22, 21, 28, 21}},
      {"without parts: the definition points", [] { return Bare({40, 10}, {10, 30}); },
       {10, 10, 40, 30}},
  };
  for (const Case& C : Cases) {
    // Begins as an inverted box, so a GetExtent that wrote nothing would fail the comparison.
    TFRect R{999, 999, -999, -999};
    C.Make()->GetExtent(R);
    ExpectRectNear(R, C.Expected, C.Name);
  }
}

// ------------------------------------------------------------------- copies

TEST(MvkSize, CloneCopiesFieldsAndEveryPart) {
  for (const SizeSample& S : Samples) {
    SCOPED_TRACE(S.Name);
    auto D = S.Make();
    // Set to something other than the normal state so that a copy which dropped the state would
    // show.
    D->State = stSelected;
    auto Copy = D->Clone();
    auto& C = dynamic_cast<TMvkSize&>(*Copy);
    // The source has the tag 7 from Bare(); a clone does not take it over.
    EXPECT_EQ(C.DataTag, 0);
    EXPECT_EQ(C.DimKind, D->DimKind);
    EXPECT_EQ(C.DimOption, D->DimOption);
    EXPECT_EQ(C.Color, D->Color);
    EXPECT_EQ(C.LineType, 1);
    EXPECT_EQ(C.State, stSelected);
    EXPECT_EQ(C.Layer, D->Layer);
    EXPECT_EQ(C.LayerGroup, D->LayerGroup);
    EXPECT_EQ(C.Pos, D->Pos);
    EXPECT_EQ(C.EndPos, D->EndPos);
    ExpectSameParts(C, *D, "clone");
    // The copy lives on alone: any shared part would be used after free.
    D.reset();
    C.Move({1, 1});
    TFRect R;
    C.GetExtent(R);
  }
}

// Clone must not dereference an empty slot, nor fill one in the copy. ExpectSameParts also checks
// that the two sets of empty slots match.
TEST(MvkSize, CloneLeavesAbsentPartsAbsent) {
  auto D = Linear();
  D->ExtLine2.reset();
  D->DimLine2.reset();
  auto Copy = D->Clone();
  auto& C = dynamic_cast<TMvkSize&>(*Copy);
  EXPECT_EQ(C.ExtLine2, nullptr);
  EXPECT_EQ(C.DimLine2, nullptr);
  ExpectSameParts(C, *D, "clone");
}

TEST(MvkSize, CloneKeepsAColourTheConstructorWouldNotTake) {
  auto D = Linear();
  // Written straight to the field, past the constructor that would turn 10 into 0. Clone therefore
  // has to copy the field itself and cannot rely on passing the colour to the constructor.
  D->Color = 10;
  EXPECT_EQ(D->Clone()->Color, 10);
}

// The scaled sources here carry point marks: an arrow's heads do not follow a
// scale factor set after they were computed, so its copy differs from it.
TEST(MvkSize, AssignReplacesThePartsWithCopiesOfTheSources) {
  auto Target = Linear();
  auto Source = ArcLength();
  // ArcLength() already lacks DimLine2; with ExtLine2 gone as well, the source has two empty slots
  // where the target holds parts.
  Source->ExtLine2.reset();
  Source->DimKind = 4;
  Source->DimOption = 5;
  Source->SetScaleFactor(2);
  Target->Assign(*Source);
  EXPECT_EQ(Target->ScaleFactor, 1.0f);
  // The source's (20, 0) at factor 2 arrives as (40, 0) at factor 1, as it does in a clone.
  ExpectPosNear(Target->Pos, {40, 0});
  ExpectPosNear(Target->EndPos, {0, 40});
  EXPECT_EQ(Target->DimKind, 4);
  EXPECT_EQ(Target->DimOption, 5);
  EXPECT_EQ(Target->DataTag, Source->DataTag);
  // Its own ExtLine2 and DimLine2 are gone with the source's absent ones.
  EXPECT_EQ(Target->ExtLine2, nullptr);
  EXPECT_EQ(Target->DimLine2, nullptr);
  // The source is still at factor 2 and the target at 1. They match because the shots use the
  // scaled values from the getters.
  ExpectSameParts(*Target, *Source, "assigned");
  for (const TMvkData* Part : Target->Parts()) {
    if (Part) {
      EXPECT_EQ(Part->ScaleFactor, 1.0f);
    }
  }
  // Each keeps and frees only its own parts.
  Source.reset();
  // Runs after the source is freed, so a part borrowed from it would be touched here. Freeing
  // Target before the last GetExtent checks the second assignment in the same way.
  Target->Rotate(1);
  auto Other = Linear();
  Other->Assign(*Target);
  Target.reset();
  TFRect R;
  Other->GetExtent(R);
}

// An Assign that emptied its slots before reading the source would destroy the very parts it has
// to copy. The extent stays at 32 * 2 = 64, so the factor is neither lost nor applied twice.
TEST(MvkSize, AssignToItselfChangesNothing) {
  auto D = ArcLength();
  D->SetScaleFactor(2);
  auto Before = D->Clone();
  D->Assign(*D);
  TFRect R;
  D->GetExtent(R);
  ExpectRectNear(R, {0, 0, 64, 64});
  ExpectPosNear(D->GetEndPos(), {0, 40});
  ExpectSameParts(*D, dynamic_cast<TMvkSize&>(*Before), "self");
}

TEST(MvkSize, AssignFromAnotherClassTakesOnlyTheSharedFields) {
  auto D = Linear();
  // The line has an end point of its own, (3, 4), but the dimension keeps (40, 10) and its parts:
  // from another class only fields such as position, colour and layer group are taken.
  TMvkLine L({1, 2}, 9, {3, 4}, 2, 5, 1, 6, 7);
  D->Assign(L);
  EXPECT_EQ(D->Pos, (TFPoint{1, 2}));
  EXPECT_EQ(D->Color, 5);
  EXPECT_EQ(D->LayerGroup, 7);
  EXPECT_EQ(D->EndPos, (TFPoint{40, 10}));
  auto Intact = Linear();
  ExpectSameParts(*D, *Intact, "kept");
}

}  // namespace
