// Survey points (the point, its survey coordinates and its four labels) and
// land parcels (outlines of survey point numbers).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/MvkDot.h"
#include "core/MvkServey.h"
#include "core/MvkText.h"
#include "platform/Cp932.h"
#include "platform/Region.h"
#include "tests/core/CoreTestShapes.h"

namespace {

// The tests build a small survey point or parcel, apply one operation to it and compare the
// outcome with hand-worked values. The label and point builders supply fresh objects for each
// case, and the ExpectSame helpers compare a copy with its source while insisting that labels are
// separate objects. Most tests run a table of named cases whose name goes into the failure
// message, so a new case is usually just one more row. The parcel tests need no survey points,
// since an outline is a plain list of numbers.
std::unique_ptr<TMvkText> LabelText(TFPoint P, const std::string& Text) {
  return std::make_unique<TMvkText>(P, 0, 1, Text, 0.0f, TFPoint{P.X + 4, P.Y}, 0, 3, 4);
}

// Point 12 at (30, 20) with the labels number, name, elevation and kind.
std::unique_ptr<TMvkServey> Labelled() {
  // After the name come point kind 2, symbol size 30, symbol 5 and elevation 12.5, then survey Y
  // (-200.25) before survey X (1500.75), then state 0, layer 3 and layer group 4. Swapping the two
  // survey values would still compile.
  auto S = std::make_unique<TMvkServey>(TFPoint{30, 20}, mvk::Utf8ToCp932("境界杭"), 2, 30, 5,
                                        12.5f, -200.25, 1500.75, 0, 3, 4);
  S->Labels[0] = LabelText({31, 21}, "12");
  S->Labels[1] = LabelText({31, 18}, mvk::Utf8ToCp932("境界杭"));
  S->Labels[2] = LabelText({25, 21}, "12.500");
  S->Labels[3] = LabelText({25, 18}, "K");
  return S;
}

// The constructor leaves the four label slots null, so a test fills just the slots it needs.
std::unique_ptr<TMvkServey> Unlabelled() {
  return std::make_unique<TMvkServey>(TFPoint{30, 20}, "P", 0, 10, 1, 0.0f, 2.0, 1.0, 0, 0, 0);
}

// The addresses are compared first because one label shared by two points would pass every check
// below it. The end position is read through GetEndPos into locals, as it comes back by reference.
void ExpectSameLabel(const TMvkText& Actual, const TMvkText& Expected, const std::string& What) {
  EXPECT_NE(&Actual, &Expected) << What << " is shared";
  EXPECT_EQ(Actual.Text, Expected.Text) << What;
  EXPECT_EQ(Actual.State, Expected.State) << What;
  ExpectPosNear(Actual.GetPos(), Expected.GetPos(), What + " pos");
  TFPoint A, E;
  Actual.GetEndPos(A);
  Expected.GetEndPos(E);
  ExpectPosNear(A, E, What + " end");
}

// Each label slot of Actual holds its own copy of Expected's (or both are empty).
void ExpectSameLabels(const TMvkServey& Actual, const TMvkServey& Expected,
                      const std::string& What) {
  for (std::size_t I = 0; I < TMvkServey::LabelCount; ++I) {
    const std::string Slot = What + " label " + std::to_string(I);
    // Both slots must agree on being empty before either is dereferenced. ASSERT_EQ leaves this
    // helper at the first mismatch, which keeps the next line from following a null Expected
    // label; the calling test still goes on.
    ASSERT_EQ(Actual.Labels[I] == nullptr, Expected.Labels[I] == nullptr) << Slot;
    if (Actual.Labels[I]) ExpectSameLabel(*Actual.Labels[I], *Expected.Labels[I], Slot);
  }
}

// Pos, ScaleFactor and DataTag are left out because a correct copy may differ in them: a source at
// (30, 20) with factor 2 yields a copy at (60, 40) with factor 1, and a clone starts with tag 0.
// Callers check those themselves.
void ExpectSameFields(const TMvkServey& Actual, const TMvkServey& Expected) {
  EXPECT_EQ(Actual.SurveyX, Expected.SurveyX);
  EXPECT_EQ(Actual.SurveyY, Expected.SurveyY);
  EXPECT_EQ(Actual.Elevation, Expected.Elevation);
  EXPECT_EQ(Actual.Symbol, Expected.Symbol);
  EXPECT_EQ(Actual.SymbolSize, Expected.SymbolSize);
  EXPECT_EQ(Actual.PointKind, Expected.PointKind);
  EXPECT_EQ(Actual.Name, Expected.Name);
  EXPECT_EQ(Actual.State, Expected.State);
  EXPECT_EQ(Actual.Layer, Expected.Layer);
  EXPECT_EQ(Actual.LayerGroup, Expected.LayerGroup);
}

// ------------------------------------------------------------- survey point

TEST(MvkServey, ConstructorTakesArgumentsInOrderWithoutLabels) {
  // Nearly all the values differ from one another, so two arguments swapped in the constructor
  // show up as a failed comparison.
  TMvkServey S(TFPoint{1, 2}, "A-1", 7, 25, 3, 4.5f, 200.0, 100.0, 1, 17, 5);
  EXPECT_EQ(S.Pos, (TFPoint{1, 2}));
  EXPECT_EQ(S.Name, "A-1");
  EXPECT_EQ(S.PointKind, 7);
  EXPECT_EQ(S.SymbolSize, 25);
  EXPECT_EQ(S.Symbol, 3);
  EXPECT_EQ(S.Elevation, 4.5f);
  EXPECT_EQ(S.SurveyY, 200.0);
  EXPECT_EQ(S.SurveyX, 100.0);
  EXPECT_EQ(S.State, 1);
  // Layer 17 was passed and 15 is kept: the layer is capped at 15. Masking to four bits would have
  // given 1 instead.
  EXPECT_EQ(S.Layer, 15);
  EXPECT_EQ(S.LayerGroup, 5);
  EXPECT_EQ(S.DataTag, 0);
  for (const auto& L : S.Labels) EXPECT_EQ(L, nullptr);
}

TEST(MvkServey, DPointIsInDrawingOrientation) {
  TMvkServey S(TFPoint{}, "", 0, 0, 0, 0.0f, 200.0, 100.0, 0, 0, 0);
  TDPoint P;
  S.GetDPoint(P);
  // The first component is SurveyY (200) and the second SurveyX (100), so the survey axes trade
  // places on the way to the drawing.
  EXPECT_EQ(P, (TDPoint{200.0, 100.0}));
}

TEST(MvkServey, NumberComesFromTheFirstLabelOrIsAbsent) {
  const struct {
    const char* Name;
    std::optional<std::string> Text;  // the first label's text, or no label
    // Zero and negative numbers are valid results, so a missing number needs an empty optional
    // rather than a special value. Apart from surrounding blanks, the whole text must be one
    // number that fits 32 bits: 2147483647 is accepted, 2147483648 is not.
    std::optional<int32_t> Expected;
  } Cases[] = {
      {"plain", "12", 12},
      {"zero", "0", 0},
      {"leading zeros", "007", 7},
      {"signs", "-3", -3},
      {"plus sign", "+5", 5},
      {"blanks round it", "  42 \t", 42},
      {"largest", "2147483647", 2147483647},
      {"no label", std::nullopt, std::nullopt},
      {"empty", "", std::nullopt},
      {"blanks only", "   ", std::nullopt},
      {"sign only", "-", std::nullopt},
      {"two signs", "+-5", std::nullopt},
      {"letters after", "12a", std::nullopt},
      {"letters", "No.12", std::nullopt},
      {"fraction", "1.5", std::nullopt},
      {"too large", "2147483648", std::nullopt},
      {"blank inside", "1 2", std::nullopt},
      {"full-width digits", mvk::Utf8ToCp932("１２"), std::nullopt},
  };
  for (const auto& C : Cases) {
    auto S = Unlabelled();
    if (C.Text) S->Labels[0] = LabelText({0, 0}, *C.Text);
    EXPECT_EQ(S->GetNumber(), C.Expected) << C.Name;
  }
  // Only the first label counts.
  auto S = Unlabelled();
  S->Labels[1] = LabelText({0, 0}, "9");
  EXPECT_EQ(S->GetNumber(), std::nullopt);
}

TEST(MvkServey, SetStateReachesThePresentLabels) {
  auto S = Labelled();
  // An empty slot in the middle makes SetState step over a null label and still reach label 3
  // after it.
  S->Labels[2].reset();
  S->SetState(stSelected);
  EXPECT_EQ(S->State, stSelected);
  for (std::size_t I : {0u, 1u, 3u}) EXPECT_EQ(S->Labels[I]->State, stSelected) << I;
  // Through the base class only the point changes.
  static_cast<TMvkData&>(*S).SetState(stGrey);
  EXPECT_EQ(S->State, stGrey);
  // The call through TMvkData& is bound to the base version, so SetState does not dispatch
  // virtually. Code that holds only a base reference leaves the labels in their old state.
  EXPECT_EQ(S->Labels[0]->State, stSelected);
}

struct PointTransform {
  const char* Name;
  // Taking the base class lets the same call run on the point and on each of its labels.
  std::function<void(TMvkData&)> Apply;
  TFPoint Expected;     // the point (30, 20) afterwards
  bool LabelsFollow;    // whether the labels get the same call
};

// Starting from (30, 20), Scale gives (30*2, 20*3) = (60, 60), and the quarter turn about the
// origin maps (x, y) to (-y, x), hence (-20, 30). Mirror takes two points on its axis.
const std::vector<PointTransform> PointTransforms = {
    {"move", [](TMvkData& E) { E.Move({5, -5}); }, {35, 15}, false},
    {"scale", [](TMvkData& E) { E.Scale(2, 3); }, {60, 60}, true},
    {"mirror about the x axis", [](TMvkData& E) { E.Mirror({0, 0}, {1, 0}); }, {30, -20}, false},
    {"mirror on the axis", [](TMvkData& E) { E.Mirror({0, 20}, {1, 20}); }, {30, 20}, false},
    {"rotate a quarter turn", [](TMvkData& E) { E.Rotate(std::numbers::pi_v<float> / 2); }, {-20, 30}, false},
};

// The labels stay where the survey commands put them, except under Scale;
// absent labels are skipped (a point with only some labels can be scaled).
TEST(MvkServey, TransformsMoveThePointAndScaleTheLabels) {
  const struct {
    const char* Name;
    std::vector<std::size_t> Present;
  } LabelSets[] = {{"all labels", {0, 1, 2, 3}}, {"labels 0 and 2", {0, 2}}, {"no labels", {}}};
  for (const auto& Set : LabelSets) {
    for (const PointTransform& T : PointTransforms) {
      const std::string What = std::string(Set.Name) + ", " + T.Name;
      auto S = Labelled();
      for (std::size_t I = 0; I < TMvkServey::LabelCount; ++I) {
        if (std::find(Set.Present.begin(), Set.Present.end(), I) == Set.Present.end())
          S->Labels[I].reset();
      }
      // The expected copy is taken after the slots are thinned out and before the transform, so it
      // holds the labels as they stood. Clone returns a base pointer; release hands the object to
      // a pointer of the derived type, leaving a single owner.
      auto Expected = std::unique_ptr<TMvkServey>(static_cast<TMvkServey*>(S->Clone().release()));
      // Only the labels of the expected copy are transformed. Its Pos stays as it was, which is
      // why the point is checked against the table instead.
      if (T.LabelsFollow) {
        for (auto& L : Expected->Labels)
          if (L) T.Apply(*L);
      }
      T.Apply(*S);
      ExpectPosNear(S->Pos, T.Expected, What);
      ExpectSameLabels(*S, *Expected, What);
    }
  }
}

TEST(MvkServey, HitTestsAreThoseOfAPointAtTheDrawingPosition) {
  const struct {
    const char* Name;
    TFPoint C1, C2;
    uint8_t Mode;
    TFPoint Offset;
    bool Expected;
  } Cases[] = {
      {"inside", {25, 15}, {35, 25}, 0, {}, true},
      {"inside, corners reversed", {35, 25}, {25, 15}, 0, {}, true},
      {"on the edge", {30, 15}, {35, 25}, 0, {}, false},
      {"on the edge, touch mode", {30, 15}, {35, 25}, 1, {}, true},
      {"touch mode needs lower-left first", {35, 25}, {25, 15}, 1, {}, false},
      {"outside", {0, 0}, {10, 10}, 1, {}, false},
      {"offset brings it in", {0, 0}, {10, 10}, 0, {-25, -15}, true},
  };
  for (const auto& C : Cases) {
    auto S = Labelled();
    // A plain dot at the same place runs through the same cases, tying the survey point's hit test
    // to that of TMvkDot. In the offset case (-25, -15) brings (30, 20) to (5, 5), inside the box
    // from 0 to 10.
    const TMvkDot Dot(S->Pos, 0, 0, 0, 0, 0);
    EXPECT_EQ(S->InRect(C.C1, C.C2, C.Mode, C.Offset), C.Expected) << C.Name;
    EXPECT_EQ(Dot.InRect(C.C1, C.C2, C.Mode, C.Offset), C.Expected) << C.Name << " (point)";
  }
  // The labels never count, and the scale factor does.
  auto S = Labelled();
  // This box starts just right of the point at x = 30 but covers the anchors of labels 0 and 1, at
  // (31, 21) and (31, 18).
  EXPECT_FALSE(S->InRect({30.5f, 17}, {40, 23}, 1, {}));
  S->SetScaleFactor(2);
  // With factor 2 the point is tested at (60, 40), the middle of this box.
  EXPECT_TRUE(S->InRect({55, 35}, {65, 45}, 0, {}));
}

TEST(MvkServey, PolygonRelationIsInsideOrOutside) {
  const std::vector<TFPoint> Square = {{25, 25}, {25, 15}, {35, 15}, {35, 25}};
  const std::vector<TFPoint> Away = {{0, 10}, {0, 0}, {10, 0}, {10, 10}};
  // A turned square whose box holds the point but which does not.
  const std::vector<TFPoint> Diamond = {{29, 26}, {36, 19}, {43, 26}, {36, 33}};
  const struct {
    const char* Name;
    const std::vector<TFPoint>* Outline;
    uint8_t Expected;
  } Cases[] = {
      {"inside", &Square, prInside},
      {"away", &Away, prOutside},
      {"turned square", &Diamond, prOutside},
  };
  for (const auto& C : Cases) {
    // The diamond has its centre at (36, 26) and reaches 7 along each axis. The point is 6 + 6 =
    // 12 away when both axes are added, so it lies outside although the bounding box, 29 to 43 by
    // 19 to 33, contains it.
    EXPECT_EQ(Labelled()->PolygonRelation(*C.Outline), C.Expected) << C.Name;
  }
  EXPECT_EQ(Labelled()->PolygonRelation(std::span<const TFPoint>(Square).first(3)), prOutside)
      << "outline too short";
}

// Pixels of a canvas 100 rows high at zoom 2: column 2x, row 100 - 2y.
TEST(MvkServey, InRegionTestsThePixelOfThePoint) {
  // The point falls on column 2*30 = 60 and row 100 - 2*20 = 60. A region's right and bottom
  // bounds are exclusive, so (60, 60, 61, 61) is that single pixel and starting at column 61
  // already misses it. The offset (-30, -20) moves the point to column 0, row 100.
  const struct {
    const char* Name;
    mvk::TRegion Region;
    TFPoint Offset;
    bool Expected;
  } Cases[] = {
      {"its pixel", mvk::TRegion(60, 60, 61, 61), {}, true},
      {"the next pixel", mvk::TRegion(61, 60, 62, 61), {}, false},
      // The labels lie around (31..37, 21); they do not count.
      {"over the labels only", mvk::TRegion(62, 0, 200, 100), {}, false},
      {"offset brings it in", mvk::TRegion(0, 100, 1, 101), {-30, -20}, true},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(Labelled()->InRegion(C.Region, 100, 2, C.Offset), C.Expected) << C.Name;
  }
}

// The extent is the point's own box, whatever the rectangle held before.
TEST(MvkServey, ExtentIsThePoint) {
  TFRect R{1, 2, 3, 4};
  Labelled()->GetExtent(R);
  EXPECT_EQ(R, (TFRect{30, 20, 30, 20}));
}

TEST(MvkServey, EndPointSlotsDoNothing) {
  auto S = Labelled();
  S->SetEndPos({5, 5});
  // The variable holds a recognisable value beforehand, so a GetEndPos that wrote anything else
  // would be noticed.
  TFPoint P{7, 7};
  S->GetEndPos(P);
  EXPECT_EQ(P, (TFPoint{7, 7}));
  EXPECT_EQ(S->Pos, (TFPoint{30, 20}));
}

// ------------------------------------------------------------------- copies

TEST(MvkServey, CloneCopiesFieldsAndPresentLabels) {
  for (bool WithLabels : {true, false}) {
    SCOPED_TRACE(WithLabels ? "labelled" : "unlabelled");
    auto S = WithLabels ? Labelled() : Unlabelled();
    // One slot is emptied so that the clone has to reproduce a mix of present and absent labels.
    if (WithLabels) S->Labels[1].reset();
    S->DataTag = 9;
    S->SetState(stSelected);
    auto Copy = S->Clone();
    auto& C = dynamic_cast<TMvkServey&>(*Copy);
    ExpectSameFields(C, *S);
    EXPECT_EQ(C.Pos, S->Pos);
    // The source carries tag 9, yet the clone starts at 0: the tag belongs to one object and is
    // not copied.
    EXPECT_EQ(C.DataTag, 0);
    ExpectSameLabels(C, *S, "clone");
    // The copy lives on alone: a shared label would be used after free.
    S.reset();
    C.Scale(2, 2);
    C.SetState(stNormal);
  }
}

TEST(MvkServey, CloneOfAScaledPointHoldsTheScaledPosition) {
  auto S = Labelled();
  S->SetScaleFactor(2);
  auto Copy = S->Clone();
  // The factor is folded into the position, (30*2, 20*2) = (60, 40), and goes back to 1. Keeping
  // the factor 2 as well would scale the copy twice.
  EXPECT_EQ(Copy->ScaleFactor, 1.0f);
  EXPECT_EQ(Copy->Pos, (TFPoint{60, 40}));
}

TEST(MvkServey, AssignMakesTheLabelsEqualToTheSources) {
  // Presence of each label slot on the target and on the source.
  const bool TargetHas[] = {true, false, true, false};
  // Together the two rows cover each combination: slot 0 on both sides, slot 1 on the source only,
  // slot 2 on the target only and slot 3 on neither. Slot 2 must therefore end up empty on the
  // target.
  const bool SourceHas[] = {true, true, false, false};
  auto Target = Unlabelled();
  auto Source = Labelled();
  Source->SetScaleFactor(2);
  Source->SetState(stRemembered);
  for (std::size_t I = 0; I < TMvkServey::LabelCount; ++I) {
    if (TargetHas[I]) Target->Labels[I] = LabelText({0, 0}, "old");
    if (!SourceHas[I]) Source->Labels[I].reset();
  }
  // Kept only to compare addresses after the assignment; the target still owns the label.
  const TMvkText* KeptLabel = Target->Labels[0].get();
  Target->Assign(*Source);
  ExpectSameFields(*Target, *Source);
  EXPECT_EQ(Target->Pos, (TFPoint{60, 40}));
  EXPECT_EQ(Target->ScaleFactor, 1.0f);
  ExpectSameLabels(*Target, *Source, "assigned");
  // A label both had is assigned in place.
  EXPECT_EQ(Target->Labels[0].get(), KeptLabel);
  // The source goes first, so the scaling that follows would reach freed memory if any label were
  // still shared.
  Source.reset();
  Target->Scale(2, 2);
}

TEST(MvkServey, AssignToItselfChangesNothing) {
  auto S = Labelled();
  S->SetScaleFactor(2);
  S->Assign(*S);
  // GetPos is compared rather than Pos, so the check holds whether the factor is still separate or
  // already folded in. The position must come out as (60, 40), not scaled a second time.
  EXPECT_EQ(S->GetPos(), (TFPoint{60, 40}));
  for (const auto& L : S->Labels) EXPECT_NE(L, nullptr);
}

TEST(MvkServey, AssignFromAnotherClassTakesOnlyTheSharedFields) {
  auto S = Labelled();
  const TMvkDot Dot({1, 2}, 3, 4, 1, 5, 6);
  S->Assign(Dot);
  EXPECT_EQ(S->Pos, (TFPoint{1, 2}));
  EXPECT_EQ(S->Color, 4);
  EXPECT_EQ(S->LayerGroup, 6);
  // A dot has no survey coordinates or labels to give, so those from Labelled must survive the
  // assignment.
  EXPECT_EQ(S->SurveyX, 1500.75);
  EXPECT_EQ(S->Labels[0]->Text, "12");
}

// ---------------------------------------------------------------- parcels

TEST(MvkKakuti, StartsEmptyAndActive) {
  TMvkKakuti K;
  EXPECT_EQ(K.State, 0);
  EXPECT_TRUE(K.Points.empty());
  EXPECT_EQ(K.NameLabel, nullptr);
  EXPECT_EQ(K.CategoryLabel, nullptr);
  EXPECT_EQ(K.OwnerLabel, nullptr);
  EXPECT_EQ(K.AreaLabel, nullptr);
  EXPECT_EQ(K.Area, 0.0);
  EXPECT_EQ(K.Active, 1);
}

TEST(MvkKakuti, AddPointRefusesNumbersAlreadyInTheOutline) {
  const struct {
    int32_t Number;
    bool Added;
  } Steps[] = {{5, true}, {7, true}, {5, false}, {-1, true}, {7, false}, {0, true}};
  // One parcel takes all the steps in order, since a refusal depends on what was added before: the
  // second 5 and the second 7 are turned away, while -1 and 0 count as ordinary numbers.
  TMvkKakuti K;
  for (const auto& S : Steps) EXPECT_EQ(K.AddPoint(S.Number), S.Added) << S.Number;
  EXPECT_EQ(K.Points, (std::vector<int32_t>{5, 7, -1, 0}));
}

TEST(MvkKakuti, InsertPointPlacesBeforeTheIndex) {
  const struct {
    const char* Name;
    int Index;
    int32_t Number;
    bool Inserted;
    std::vector<int32_t> Expected;
  } Cases[] = {
      {"at the start", 0, 9, true, {9, 1, 2, 3}},
      {"in the middle", 2, 9, true, {1, 2, 9, 3}},
      {"at the end", 3, 9, true, {1, 2, 3, 9}},
      {"a number already there", 1, 3, true, {1, 3, 2, 3}},
      {"before the start", -1, 9, false, {1, 2, 3}},
      {"past the end", 4, 9, false, {1, 2, 3}},
  };
  for (const auto& C : Cases) {
    TMvkKakuti K;
    K.Points = {1, 2, 3};
    // The number comes first and the index second, the reverse of the table's columns. Valid
    // indices run from 0 to the size inclusive, so 3 appends to three points and 4 is refused.
    // Unlike AddPoint, a number already in the outline is accepted.
    EXPECT_EQ(K.InsertPoint(C.Number, C.Index), C.Inserted) << C.Name;
    EXPECT_EQ(K.Points, C.Expected) << C.Name;
  }
}

TEST(MvkKakuti, DeletePointKeepsThreePoints) {
  const struct {
    const char* Name;
    std::vector<int32_t> Start;
    int Index;
    bool Deleted;
    std::vector<int32_t> Expected;
  } Cases[] = {
      {"three points", {1, 2, 3}, 0, false, {1, 2, 3}},
      {"first of four", {1, 2, 3, 4}, 0, true, {2, 3, 4}},
      {"inner of four", {1, 2, 3, 4}, 2, true, {1, 2, 4}},
      {"last of four", {1, 2, 3, 4}, 3, true, {1, 2, 3}},
      {"index past the end", {1, 2, 3, 4}, 4, false, {1, 2, 3, 4}},
      {"negative index", {1, 2, 3, 4}, -1, false, {1, 2, 3, 4}},
      {"fewer than three", {1, 2}, 0, false, {1, 2}},
  };
  for (const auto& C : Cases) {
    TMvkKakuti K;
    K.Points = C.Start;
    // Deletion needs more than three points and an index from 0 to size - 1. A refused call
    // returns false and leaves the outline as it was.
    EXPECT_EQ(K.DeletePoint(C.Index), C.Deleted) << C.Name;
    EXPECT_EQ(K.Points, C.Expected) << C.Name;
  }
}

TEST(MvkKakuti, FreesItsLabels) {
  // Only two of the four labels are set, so the destructor meets both owned and null labels.
  auto K = std::make_unique<TMvkKakuti>();
  K->NameLabel = LabelText({0, 0}, "1-23");
  K->AreaLabel = LabelText({0, 5}, mvk::Utf8ToCp932("123.45㎡"));
  K.reset();  // the leak checker reports labels left behind
}

}  // namespace
