// The picks of survey point and parcel labels and of dimension parts: what
// lies under the pointer, only shown kinds, labels and layers, and the
// misses.

#include "core/MvkServey.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "tests/operations/OperationsFixture.h"

namespace {

class LabelPicksTest : public OperationsTest {
 protected:
  LabelPicksTest() { Host.Model.CharSets[1].Height = 30; }  // 3 mm

  // A text of kind 1 from (X, Y) along +X, 10 mm long.
  static std::unique_ptr<TMvkText> Label(float X, float Y) {
    return std::make_unique<TMvkText>(TFPoint{X, Y}, 0, 1, "L", 0.0f, TFPoint{X + 10, Y}, 0, 0, 0);
  }
  // A survey point of Kind with its label number Slot at (X, Y).
  TMvkServey* PutSurvey(uint8_t Kind, std::size_t Slot, float X, float Y) {
    auto Point = std::make_unique<TMvkServey>(TFPoint{X, Y}, "P", Kind, 10, 1, 0.0f, Y, X, 0, 0, 0);
    Point->Labels[Slot] = Label(X, Y);
    TMvkServey* Raw = Point.get();
    Host.Model.SurveyPoints->push_back(std::move(Point));
    return Raw;
  }
  // A dimension with extension lines at X = 10 and X = 30 (Y 0 to 10), its
  // line at Y = 10 in two parts, and its value text above it.
  TMvkSize* PutSize(int Group = 0, int Layer = 0) {
    auto Size = std::make_unique<TMvkSize>(TFPoint{10, 10}, 0, 0, 0, TFPoint{30, 10}, 1, 0,
                                           static_cast<uint8_t>(Layer), static_cast<uint8_t>(Group));
    Size->ExtLine1 = std::make_unique<TMvkLine>(TFPoint{10, 0}, 0, TFPoint{10, 10}, 1, 1, 0, 0, 0);
    Size->ExtLine2 = std::make_unique<TMvkLine>(TFPoint{30, 0}, 0, TFPoint{30, 10}, 1, 1, 0, 0, 0);
    Size->DimLine1 = std::make_unique<TMvkLine>(TFPoint{10, 10}, 0, TFPoint{20, 10}, 1, 1, 0, 0, 0);
    Size->DimLine2 = std::make_unique<TMvkLine>(TFPoint{20, 10}, 0, TFPoint{30, 10}, 1, 1, 0, 0, 0);
    Size->Label = Label(15, 12);
    TMvkSize* Raw = Size.get();
    Doc(lkSizes).InsertInLayer(Group, Layer, std::move(Size));
    return Raw;
  }
};

TEST_F(LabelPicksTest, SurveyLabelsCountOnlyWhereTheirKindAndLabelAreShown) {
  TMvkServey* Point = nullptr;
  EXPECT_EQ(Ops.PickSurveyLabel(Pixel(15, 11), Point), nullptr);  // no survey points at all
  TMvkServey* Hidden = PutSurvey(1, 1, 10, 10);                     // kind 1 is hidden by default
  TMvkServey* Shown = PutSurvey(2, 1, 10, 10);
  TMvkServey* Other = PutSurvey(3, 2, 40, 10);                       // label 2 is hidden by default
  ASSERT_EQ(Host.Model.SurveyKindShown[1], 0);
  EXPECT_EQ(Ops.PickSurveyLabel(Pixel(15, 11), Point), Shown->Labels[1].get());
  EXPECT_EQ(Point, Shown);
  // Below the baseline, beyond the height, and a hidden label: all misses
  // that also clear the point.
  for (TFPoint P : {TFPoint{15, 9}, TFPoint{15, 13.5f}, TFPoint{45, 11}}) {
    Point = Shown;
    EXPECT_EQ(Ops.PickSurveyLabel(Pixel(P.X, P.Y), Point), nullptr) << P.X << "," << P.Y;
    EXPECT_EQ(Point, nullptr);
  }
  Host.Model.SurveyLabelShown[2] = 1;
  EXPECT_EQ(Ops.PickSurveyLabel(Pixel(45, 11), Point), Other->Labels[2].get());
  Host.Model.SurveyKindShown[1] = 1;
  EXPECT_EQ(Ops.PickSurveyLabel(Pixel(15, 11), Point), Hidden->Labels[1].get());
  EXPECT_EQ(Ui.BeepCount(), 0);
}

TEST_F(LabelPicksTest, LotLabelsCountOnlyWhereTheirLabelIsShown) {
  auto Parcel = std::make_unique<TMvkKakuti>();
  Parcel->OwnerLabel = Label(10, 10);
  TMvkText* Owner = Parcel->OwnerLabel.get();
  Host.Model.Parcels->push_back(std::move(Parcel));
  EXPECT_EQ(Ops.PickLotLabel(Pixel(15, 11)), nullptr);
  Host.Model.ParcelLabelShown[2] = 1;
  EXPECT_EQ(Ops.PickLotLabel(Pixel(15, 11)), Owner);
  EXPECT_EQ(Ops.PickLotLabel(Pixel(15, 9)), nullptr);
  EXPECT_EQ(Ui.BeepCount(), 0);
}

TEST_F(LabelPicksTest, DimensionPartsByMode) {
  TMvkSize* Size = PutSize();
  struct Case {
    int Mode;
    TFPoint P;
    int Part;  // expected; 0 for a miss
  };
  const Case Cases[] = {
      {0, {10.5f, 5}, 1}, {0, {29.5f, 5}, 2}, {0, {20, 5}, 0},    // extension lines
      {1, {15, 10.5f}, 1}, {1, {25, 10.5f}, 2}, {1, {10.5f, 5}, 0},  // dimension-line parts
      {2, {15, 10.5f}, 0},                                        // no such mode
  };
  for (const Case& C : Cases) {
    int Index = -2;
    int Part = -1;
    TMvkSize* Found = Ops.PickDimensionPart(Pixel(C.P.X, C.P.Y), false, C.Mode, Index, Part);
    EXPECT_EQ(Found, C.Part != 0 ? Size : nullptr) << C.Mode << " " << C.P.X << "," << C.P.Y;
    if (C.Part != 0) {
      EXPECT_EQ(Part, C.Part);
      EXPECT_EQ(Index, 0);
    }
  }
  EXPECT_EQ(Size->State, 0);
  int Index = 0;
  int Part = 0;
  EXPECT_EQ(Ops.PickDimensionPart(Pixel(20, 13), true, 3, Index, Part), Size);
  EXPECT_EQ(Size->State, 1);
  EXPECT_EQ(Ui.BeepCount(), 0);
}

// An angle dimension's line is an arc: it is picked on its outline, as
// every other pick reads an arc, never on a line from its centre.
TEST_F(LabelPicksTest, AnArcDimensionLineIsPickedOnItsOutline) {
  TMvkSize* Size = PutSize();
  // A quarter circle of radius 10 about (40, 20), from 0 to 90 degrees.
  Size->DimLine1 = std::make_unique<TMvkArc>(TFPoint{40, 20}, 0, 0.0f, 1.5707964f, 0.0f, 1.0f, 10.0f, 1, 1, 0, 0, 0);
  Size->DimLine2.reset();
  for (const auto& [P, Found] : {std::pair{TFPoint{47.07f, 27.07f}, true},  // on the arc
                                 std::pair{TFPoint{20, 10}, false},          // where DimLine2 was
                                 std::pair{TFPoint{20, 10.5f}, false},       // towards the sheet's origin
                                 std::pair{TFPoint{30, 15}, false}}) {
    int Index = -2, Part = -1;
    EXPECT_EQ(Ops.PickDimensionPart(Pixel(P.X, P.Y), false, 1, Index, Part), Found ? Size : nullptr)
        << P.X << "," << P.Y;
    if (Found) {
      EXPECT_EQ(Part, 1);
    }
  }
}

TEST_F(LabelPicksTest, DimensionsOfHiddenLayersAreMissedAndAMissBeeps) {
  PutSize(0, 0);
  TMvkSize* Later = PutSize(1, 2);
  Later->State = 4;  // deleted ones are still found
  Host.Hidden.insert({0, 0});
  int Index = 0;
  int Part = 0;
  EXPECT_EQ(Ops.PickDimensionPart(Pixel(20, 13), true, 3, Index, Part), Later);
  EXPECT_EQ(Index, IndexOf(lkSizes, Later));
  Host.Hidden.insert({1, 2});
  EXPECT_EQ(Ops.PickDimensionPart(Pixel(20, 13), false, 3, Index, Part), nullptr);
  EXPECT_EQ(Ui.BeepCount(), 0);
  EXPECT_EQ(Ops.PickDimensionPart(Pixel(20, 13), true, 3, Index, Part), nullptr);
  EXPECT_EQ(Ui.BeepCount(), 1);
  EXPECT_EQ(Ui.StatusText(1), QStringLiteral("読み取り可能データ無し"));
}

TEST_F(LabelPicksTest, MarkingModeMarksEveryDimensionWhoseExtensionLinePasses) {
  TMvkSize* First = PutSize();
  TMvkSize* Second = PutSize();
  TMvkSize* Apart = PutSize();
  Apart->ExtLine1->Move(TFPoint{50, 0});
  Apart->ExtLine2->Move(TFPoint{50, 0});
  int Index = 0;
  int Part = 0;  // not -1: mark them all
  // The last marked in list order, the index at the last visited.
  TMvkSize* Last = IndexOf(lkSizes, First) > IndexOf(lkSizes, Second) ? First : Second;
  EXPECT_EQ(Ops.PickDimensionPart(Pixel(10.5f, 5), false, 0, Index, Part), Last);
  EXPECT_EQ(Part, 1);
  EXPECT_EQ(First->State, 6);
  EXPECT_EQ(Second->State, 6);
  EXPECT_EQ(Apart->State, 0);
  EXPECT_EQ(Index, 2);
  // Across both lines the second's mark stays.
  Apart->ExtLine1->Move(TFPoint{-50, 0});
  Apart->ExtLine2->Move(TFPoint{-70, 0});
  Part = 0;
  EXPECT_NE(Ops.PickDimensionPart(Pixel(10.5f, 5), false, 0, Index, Part), nullptr);
  EXPECT_EQ(Apart->State, 7);
}

}  // namespace
