// The selection filter: scopes, filters, exclusions and the colour and
// line-type masks, and entities dropped by one filter coming back with the
// next.
#include <string>
#include <vector>

#include "ToolFixture.h"

namespace {

// One selected entity of each kind the filter tells apart.
enum TWho { Dot, Hatch, ShapeLine, SymbolArc, Paint, Dimension, Text, WhoCount };

// Seeds the canvas with one selected entity for each TWho value, spread over buckets, colours and
// line types so that every criterion drops a recognisable subset. A test calls C.FilterSelection
// and then reads the surviving letters from Kept().
class SelectFilter : public ToolCanvas {
 protected:
  // Indexed by TWho. Put hands the entity to a document list and gives back the pointer kept here.
  std::array<TMvkData*, WhoCount> E{};
  std::array<bool, 6> NoExclusion{};
  std::array<bool, 10> AllColours{};
  std::array<bool, 9> AllTypes{};

  // The base SetUp has to run before any Put. A value-initialised bool array is all false, which
  // as a mask would let nothing through, so both masks are filled with true here, while
  // NoExclusion is meant to stay all false.
  void SetUp() override {
    ToolCanvas::SetUp();
    AllColours.fill(true);
    AllTypes.fill(true);
    // The current bucket is (0, 0); the others lie in (1, 2).
    E[Dot] = Put(lkDots, std::make_unique<TMvkDot>(TFPoint{5, 5}, 0, 1, stSelected, 0, 0));
    E[Hatch] = Put(lkLines, MakeLine({5, 10}, {20, 10}, 0, 0, stSelected, 2, 1));
    E[Hatch]->SetSubKind(skHatching);
    E[ShapeLine] = Put(lkLines, MakeLine({5, 15}, {20, 15}, 1, 2, stSelected, 3, 2));
    E[ShapeLine]->SetSubKind(skShape);
    E[SymbolArc] = Put(lkArcs, std::make_unique<TMvkArc>(TFPoint{30, 20}, 0, 0, 6, 0, 1, 3, 9, 1,
                                                         stSelected, 2, 1));
    E[SymbolArc]->SetSubKind(skSymbol);
    auto P =
        std::make_unique<TMvkPaint>(TFPoint{5, 25}, 0, TFPoint{9, 29}, 0, clRed, stSelected, 0, 0);
    E[Paint] = Put(lkPaints, std::move(P));
    E[Dimension] = Put(lkSizes, std::make_unique<TMvkSize>(TFPoint{5, 30}, 0, 0, 0, TFPoint{20, 30},
                                                           1, stSelected, 2, 1));
    E[Text] = Put(lkTexts, std::make_unique<TMvkText>(TFPoint{30, 5}, 0, 3, "A", 0.0f,
                                                      TFPoint{33, 5}, stSelected, 0, 0));
  }

  // The entities left selected, as a string of their initials.
  std::string Kept() const {
    // One letter per TWho value in the same order, with M for the dimension because D already
    // stands for the dot. A new TWho value needs its letter at the same position.
    static const char Initials[] = "DHLAPMT";
    std::string S;
    for (int i = 0; i < WhoCount; ++i) {
      if (E[i]->State == stSelected) S += Initials[i];
      // A filter may only switch entities between these two states, so any third state fails the
      // test even when the string happens to match.
      EXPECT_TRUE(E[i]->State == stSelected || E[i]->State == stFiltered);
    }
    return S;
  }
};

struct TFilterCase {
  const char* Name;
  // 0 takes every bucket, 1 the current one, 2 all the others.
  int Scope;
  // 0 accepts every kind; 1 to 6 keep only hatching, shapes, symbols, points, paints or
  // dimensions. Excluded uses the same order counted from 0, so hatching is filter 1 but exclusion
  // 0.
  int Filter;
  int Excluded;   // index into Exclude, -1 none
  int ColourOff;  // colour number taken out of the mask, 0 none
  int TypeOff;    // line type taken out of the mask, 0 none
  const char* Kept;
};

class SelectFilterCases : public SelectFilter, public ::testing::WithParamInterface<TFilterCase> {};

// Each row starts from a fresh SetUp, so all seven entities are selected before its filter runs.
TEST_P(SelectFilterCases, KeepsExactlyWhatPasses) {
  const TFilterCase& K = GetParam();
  std::array<bool, 6> Exclude = NoExclusion;
  if (K.Excluded >= 0) Exclude[static_cast<std::size_t>(K.Excluded)] = true;
  std::array<bool, 10> Colours = AllColours;
  // Colour and line type numbers start at 1 and the masks at 0: taking out line type 9 clears
  // Types[8].
  if (K.ColourOff > 0) Colours[static_cast<std::size_t>(K.ColourOff - 1)] = false;
  std::array<bool, 9> Types = AllTypes;
  if (K.TypeOff > 0) Types[static_cast<std::size_t>(K.TypeOff - 1)] = false;
  C.FilterSelection(K.Scope, K.Filter, Exclude, Colours, Types);
  EXPECT_EQ(Kept(), K.Kept);
  // A filter that accepts everything brings the dropped ones back.
  C.FilterSelection(0, 0, NoExclusion, AllColours, AllTypes);
  EXPECT_EQ(Kept(), "DHLAPMT");
}

// Scope and filter must both pass. For OnlyPointsOutside, scope 2 leaves L, A and M, and filter 4
// wants the dot, which lies in bucket (0, 0), so the string is empty.
const TFilterCase FilterCases[] = {
    {"Everything", 0, 0, -1, 0, 0, "DHLAPMT"},
    {"CurrentBucket", 1, 0, -1, 0, 0, "DHPT"},
    {"OtherBuckets", 2, 0, -1, 0, 0, "LAM"},
    {"NoHatching", 0, 0, 0, 0, 0, "DLAPMT"},
    {"NoShapes", 0, 0, 1, 0, 0, "DHAPMT"},
    {"NoSymbols", 0, 0, 2, 0, 0, "DHLPMT"},
    {"NoPoints", 0, 0, 3, 0, 0, "HLAPMT"},
    {"NoPaints", 0, 0, 4, 0, 0, "DHLAMT"},
    {"NoDimensions", 0, 0, 5, 0, 0, "DHLAPT"},
    {"OnlyHatching", 0, 1, -1, 0, 0, "H"},
    {"OnlyShapes", 0, 2, -1, 0, 0, "L"},
    {"OnlySymbols", 0, 3, -1, 0, 0, "A"},
    {"OnlyPoints", 0, 4, -1, 0, 0, "D"},
    {"OnlyPaints", 0, 5, -1, 0, 0, "P"},
    {"OnlyDimensions", 0, 6, -1, 0, 0, "M"},
    {"OnlyShapesOutside", 2, 2, -1, 0, 0, "L"},
    {"OnlyPointsOutside", 2, 4, -1, 0, 0, ""},
    // Colours judge lists 1 to 4, line types lists 2 to 4.
    {"WithoutColourOne", 0, 0, -1, 1, 0, "HLPMT"},
    {"WithoutLineTypeNine", 0, 0, -1, 0, 9, "DHLPMT"},
    {"WithoutLineTypeOne", 0, 0, -1, 0, 1, "DLAPMT"},
};

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Select, SelectFilterCases, ::testing::ValuesIn(FilterCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(SelectFilter, DroppedEntitiesComeBackWithALaterFilterAndAreRedrawn) {
  C.FilterSelection(0, 4, NoExclusion, AllColours, AllTypes);
  EXPECT_EQ(Kept(), "D");
  // Colour 2 is the hatch line's own; its pixels show that dropping it also repainted it out of
  // the selection red.
  EXPECT_GT(Count(C.Colors[2]), 0) << "dropped lines drawn in their own colour";
  // The hatch line is stFiltered at this point, so it can only come back if the filter judges
  // dropped entities as well as selected ones.
  C.FilterSelection(0, 1, NoExclusion, AllColours, AllTypes);
  EXPECT_EQ(Kept(), "H");
  EXPECT_GT(Count(clRed), 0) << "the selected line drawn red";
}

TEST_F(SelectFilter, UnselectedEntitiesAndUnknownFiltersAreLeftAlone) {
  E[Dot]->SetState(stNormal);
  E[Text]->SetState(stRemembered);
  // Filter 5 would keep only the paint, but the dot and the text are neither selected nor
  // filtered, so it must pass them by.
  C.FilterSelection(0, 5, NoExclusion, AllColours, AllTypes);
  EXPECT_EQ(E[Dot]->State, stNormal);
  EXPECT_EQ(E[Text]->State, stRemembered);
  // 7 lies past the last kind. The states of the previous call have to survive: the paint would be
  // dropped if 7 matched nothing, and the hatch line would return if 7 meant everything.
  C.FilterSelection(0, 7, NoExclusion, AllColours, AllTypes);
  EXPECT_EQ(E[Paint]->State, stSelected);
  EXPECT_EQ(E[Hatch]->State, stFiltered);
}

}  // namespace
