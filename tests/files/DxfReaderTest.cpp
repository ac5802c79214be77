// The DXF reader: scale and origin from the header, layers, colours, line
// types, text kinds, and each entity kind of the ENTITIES section.
#include <gtest/gtest.h>

#include <map>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "DxfTestSupport.h"
#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkNumbers.h"
#include "core/MvkText.h"
#include "platform/Cp932.h"
#include "tests/support/ScriptedUi.h"

namespace {

using std::numbers::pi;

// Feeds small DXF texts, written as pairs of group code and value, to ReadDxfText and checks the
// document it fills. The helpers here make the pairs for a line and for the header's extents and
// limits; DxfFile joins them into a file, DxfTestDoc gives a fresh document at the scale 1/n, and
// EntitiesOf lists what was read. Positions come back in millimetres on the sheet, so at 1/100 the
// drawing unit 1000 lands at 10. Reads given no context are expected to keep the document's scale,
// while the scale tests pass one and expect the file to choose. Tests that index the texts
// directly rely on them standing in file order.
TDxfPairs LinePairs(double X1, double Y1, double X2, double Y2, const std::string& Layer = "0") {
  return {{0, "LINE"},
          {8, Layer},
          {10, DxfNumber(X1)},
          {20, DxfNumber(Y1)},
          {11, DxfNumber(X2)},
          {21, DxfNumber(Y2)}};
}

// The values are strings so that a case can hold what DxfNumber could not write from a double,
// such as 1e400, or corners in the wrong order. Code 9 names the variable, and the 10 and 20 after
// it belong to that variable, so the order of the pairs matters.
TDxfPairs Extents(const std::string& MinX, const std::string& MinY, const std::string& MaxX,
                  const std::string& MaxY) {
  return {{9, "$EXTMIN"}, {10, MinX}, {20, MinY}, {9, "$EXTMAX"}, {10, MaxX}, {20, MaxY}};
}

TDxfPairs Limits(const std::string& MinX, const std::string& MinY, const std::string& MaxX,
                 const std::string& MaxY) {
  return {{9, "$LIMMIN"}, {10, MinX}, {20, MinY}, {9, "$LIMMAX"}, {10, MaxX}, {20, MaxY}};
}

struct TScaleCase {
  const char* Name;
  TDxfPairs Header;
  // Scales are kept as a hundred times the denominator: 30000 is 1/300, 700 is 1/7, and the
  // document's own 1/100 is 10000.
  int32_t GroupScale;  // group 0 after the read (the document starts at 1/100)
  TFPoint Mapped;      // where the drawing point (1000, 2000) lands
  bool FromExtents;    // the scale came from the extents
};

TEST(DxfReader, ChoosesTheScaleFromUsableExtentsOnly) {
  // The width of the extents is divided by the 420 mm of A3, and the leading digit of the result
  // goes up by one: 84,000 gives 200 and so 1/300, 41,580 gives 99 and so 1/100. The origin case
  // shows that the lower corner is taken off first, as its width is 42,000 and its point (1000,
  // 2000) lands at (0, 0).
  const std::vector<TScaleCase> Cases = {
      {"84,000 units on A3: r 200 gives 1/300",
       Extents("0", "0", "84000", "50000"),
       30000,
       {1000 / 300.0f, 2000 / 300.0f},
       true},
      {"r 100 gives 1/200", Extents("0", "0", "42000", "1"), 20000, {5, 10}, true},
      {"r 99 gives 1/100", Extents("0", "0", "41580", "1"), 10000, {10, 20}, true},
      {"r 0.5 gives 1/1", Extents("0", "0", "210", "1"), 100, {1000, 2000}, true},
      {"origin subtracted", Extents("1000", "2000", "43000", "3000"), 20000, {0, 0}, true},
      // Extents that say nothing: the entities' extents (0, 0) - (1000, 2000)
      // choose by the same rule, taller than the sheet: 2000 x 420 / 297 / 420
      // gives 6, so 1/7.
      {"the ±1e20 of an empty drawing",
       Extents("1e20", "1e20", "-1e20", "-1e20"),
       700,
       {1000 / 7.0f, 2000 / 7.0f},
       true},
      {"huge but finite width", Extents("-1e20", "-1e20", "1e20", "1e20"), 700,
       {1000 / 7.0f, 2000 / 7.0f}, true},
      {"zero width", Extents("5", "5", "5", "9"), 700, {1000 / 7.0f, 2000 / 7.0f}, true},
      {"negative width", Extents("100", "0", "50", "9"), 700, {1000 / 7.0f, 2000 / 7.0f}, true},
      {"unreadable extents", Extents("0", "0", "1e400", "1"), 700, {1000 / 7.0f, 2000 / 7.0f},
       true},
      {"no $EXTMAX", {{9, "$EXTMIN"}, {10, "100"}, {20, "200"}}, 700, {1000 / 7.0f, 2000 / 7.0f},
       true},
      {"no header", {}, 700, {1000 / 7.0f, 2000 / 7.0f}, true},
      // AutoCAD's default limits are an A3 sheet at 1/1: only limits equal to
      // the extents name the sheet.
      {"limits other than the extents",
       Join({Extents("0", "0", "84000", "50000"), Limits("0", "0", "420", "297")}),
       30000,
       {1000 / 300.0f, 2000 / 300.0f},
       true},
      {"limits equal to the extents: the sheet, A3 at 1/100 exactly",
       Join({Extents("0", "0", "42000", "29700"), Limits("0", "0", "42000", "29700")}),
       10000,
       {10, 20},
       true},
  };
  for (const TScaleCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    auto Doc = DxfTestDoc(100);
    TDxfReadContext Ctx;
    // The one line serves twice: its start is the point whose landing place is checked, and its
    // box from (0, 0) to (1000, 2000) is what the cases without usable extents fall back on.
    // Moving either end changes the 1/7 those cases expect.
    ASSERT_EQ(ReadDxfText(DxfFile(C.Header, LinePairs(1000, 2000, 0, 0)), *Doc, Ctx), drOk);
    EXPECT_EQ(Doc->GroupScales[0], C.GroupScale);
    // This holds for the fallback cases too: a scale taken from the entities' own extents counts
    // as one from extents.
    EXPECT_EQ(Ctx.ScaleFromExtents, C.FromExtents);
    const auto Lines = EntitiesOf<TMvkLine>(*Doc, lkLines);
    ASSERT_EQ(Lines.size(), 1u);
    EXPECT_NEAR(Lines[0]->GetPos().X, C.Mapped.X, 1e-3);
    EXPECT_NEAR(Lines[0]->GetPos().Y, C.Mapped.Y, 1e-3);
    EXPECT_EQ(Doc->GroupScales[1], 10000) << "only group 0 takes the file's scale";
  }
}

// A drawing of nothing but one text far from the origin, its extents
// unset, lands with its corner at the sheet's origin at 1:1, the text its
// own size: a drawing narrower than the sheet.
TEST(DxfReader, ALoneTextFarAwayLandsAtTheSheetOrigin) {
  // The document starts at 1/100, so the 1/1 found at the end must have come from the read. With
  // one text as the whole drawing, its own corner becomes the origin, and (1000000, 2000000) lands
  // at (0, 0).
  auto Doc = DxfTestDoc(100);
  TDxfReadContext Ctx;
  const TDxfPairs Text = {{0, "TEXT"}, {8, "0"}, {10, "1000000"}, {20, "2000000"}, {40, "2.5"}, {1, "far"}};
  ASSERT_EQ(ReadDxfText(DxfFile(Extents("1e20", "1e20", "-1e20", "-1e20"), Text), *Doc, Ctx), drOk);
  const auto Texts = EntitiesOf<TMvkText>(*Doc, lkTexts);
  ASSERT_EQ(Texts.size(), 1u);
  EXPECT_NEAR(Texts[0]->GetPos().X, 0, 1e-3);
  EXPECT_NEAR(Texts[0]->GetPos().Y, 0, 1e-3);
  EXPECT_EQ(Doc->GroupScales[0], 100);
  // Heights of text kinds are in tenths of a millimetre: 2.5 units at 1/1 are 2.5 mm, stored as
  // 25.
  EXPECT_EQ(Doc->CharSets[Texts[0]->Kind].Height, 25);
}

// When the limits agree with the extents they are taken as the sheet itself, and the paper and the
// exact scale follow from both sides together. The rounding up to a leading digit used for bare
// extents does not apply here, which is why 1/50 and even 1/33.33 can come out.
TEST(DxfReader, ASheetInTheExtentsAndLimitsNamesItsPaperAndScale) {
  struct TCase {
    const char* Name;
    const char *Width, *Height;        // the extents, rounded
    const char *LimWidth, *LimHeight;  // the limits
    int Paper;
    int32_t GroupScale;
  };
  // Each side is the paper's side times the denominator: A2 is 594 by 420 mm, so 1/50 gives 29,700
  // by 21,000. A1 at 1/200 and 2A at 1/100 share the width 168,200, so the height alone tells them
  // apart. In the last case 297 and 210 times 33.33 give the limits 9899.01 and 6999.3, and the
  // extents, rounded to whole units, must still count as equal to them.
  const std::vector<TCase> Cases = {
      {"A2 at 1/50", "29700", "21000", "29700", "21000", 2, 5000},
      {"A1 at 1/200 (2A at 1/100 differs in height)", "168200", "119000", "168200", "119000", 1,
       20000},
      {"2A at 1/100", "168200", "118900", "168200", "118900", 5, 10000},
      {"A4 at 1/33.33, the extents rounded", "9899", "6999", "9899.01", "6999.3", 4, 3333},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    auto Doc = DxfTestDoc(100);
    TDxfReadContext Ctx;
    const TDxfPairs Header =
        Join({Extents("0", "0", C.Width, C.Height), Limits("0", "0", C.LimWidth, C.LimHeight)});
    ASSERT_EQ(ReadDxfText(DxfFile(Header, LinePairs(1000, 2000, 0, 0)), *Doc, Ctx), drOk);
    EXPECT_EQ(Doc->PaperSizeIndex, C.Paper);
    EXPECT_EQ(Doc->GroupScales[0], C.GroupScale);
    const auto Lines = EntitiesOf<TMvkLine>(*Doc, lkLines);
    ASSERT_EQ(Lines.size(), 1u);
    // The factor 100 undoes the hundredths in which the scale is kept: at 1/50 it is 1000 x 100 /
    // 5000, or 20 mm.
    EXPECT_NEAR(Lines[0]->GetPos().X, 1000 * 100.0 / C.GroupScale, 1e-3);
  }
}

TEST(DxfReader, ScaleForWidthKeepsTheLeadingDigitPlusOne) {
  // The width over 420 is cut to its leading digit, which goes up by one and keeps its power of
  // ten: 126,000 gives 300, so 400, and 4199 gives just under 10, whose digit 9 becomes 10, while
  // 4200 gives 10 and so 20. A ratio below one, as for 210, gives 1. Zero, negative and enormous
  // widths give 0, which means there is no scale to be had.
  const std::vector<std::pair<long double, long double>> Cases = {
      {42000, 200}, {41580, 100},  {210, 1}, {420, 2},  {4199, 10},
      {4200, 20},   {126000, 400}, {0, 0},   {-420, 0}, {1e30L, 0},
  };
  for (const auto& [Width, Want] : Cases)
    EXPECT_EQ(DxfScaleForWidth(Width, 420), Want) << (double)Width;
  // The paper index picks the long side in millimetres: 0 is A0 with 1189, and 8 is four times
  // that. The index 42 gives 420, the long side of A3.
  EXPECT_EQ(DxfPaperLongSide(0), 1189);
  EXPECT_EQ(DxfPaperLongSide(8), 4756);
  EXPECT_EQ(DxfPaperLongSide(42), 420);
}

TEST(DxfReader, MapsLayerNamesToTheFirstFifteenLayers) {
  // The table has seventeen names: three written out and L3 to L16, so that the number in a name
  // is also its place in the table. Places 0 to 14 become the layers of the same number, and layer
  // 15 gathers the rest. L14 and L15 therefore stand on either side of the boundary.
  TDxfPairs Table = {{0, "TABLE"}, {2, "LAYER"}, {70, "17"}};
  std::vector<std::string> Names = {"0", mvk::Utf8ToCp932("壁"), "LongLayerName"};
  for (int i = 3; i <= 16; ++i) Names.push_back("L" + std::to_string(i));
  for (const std::string& N : Names) Table.insert(Table.end(), {{0, "LAYER"}, {2, N}, {70, "0"}});
  Table.push_back({0, "ENDTAB"});
  // Each line ends at a different X, which is how a line is known again after the read. The last
  // one has no code 8 at all, which must not be treated like an unknown name: it goes to layer 0,
  // not 15.
  const TDxfPairs Entities = Join({LinePairs(0, 0, 1, 0, "0"),
                                   LinePairs(0, 0, 2, 0, Names[1]),
                                   LinePairs(0, 0, 3, 0, "L14"),
                                   LinePairs(0, 0, 4, 0, "L15"),
                                   LinePairs(0, 0, 5, 0, "nowhere"),
                                   {{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "600"}, {21, "0"}}});
  auto Doc = DxfTestDoc(100);
  ASSERT_EQ(ReadDxfText(DxfFile({}, Entities, Table), *Doc), drOk);
  std::vector<std::pair<float, int>> Got;  // end X in drawing units, layer
  for (const TMvkLine* L : EntitiesOf<TMvkLine>(*Doc, lkLines)) {
    // At 1/100 the end X is the drawing unit divided by 100. Multiplying back and rounding gives
    // whole numbers that can be compared exactly, such as 600 for the line without a layer.
    EXPECT_EQ(L->LayerGroup, 0);
    Got.emplace_back(std::round(L->GetEndPos().X * 100), L->Layer);
  }
  // Sorting by end X makes the comparison independent of the order in which the document lists its
  // lines.
  std::sort(Got.begin(), Got.end());
  const std::vector<std::pair<float, int>> Want = {{1, 0},  {2, 1},  {3, 14},
                                                   {4, 15}, {5, 15}, {600, 0}};
  EXPECT_EQ(Got, Want) << "the 16th name and an unknown name give 15; no name is layer 0";
  EXPECT_EQ(Doc->LayerNames[0][0], "0");
  EXPECT_EQ(Doc->LayerNames[0][1], mvk::Utf8ToCp932("壁"));
  // Names are cut to eight bytes, so thirteen letters become LongLaye. Layer 15 is left without a
  // name below, as it holds lines of several layers.
  EXPECT_EQ(Doc->LayerNames[0][2], "LongLaye");
  EXPECT_EQ(Doc->LayerNames[0][14], "L14");
  EXPECT_EQ(Doc->LayerNames[0][15], "");
}

TEST(DxfReader, NumbersColoursAndLineTypesInOrderOfFirstUse) {
  // File colours get numbers as they are met: 7 is 1, 1 is 2, 3 is 3, 4 is 4, 5 is 5, and 250 and
  // 8 share 6. The 7 that comes again in the third line shows that a known colour keeps its
  // number. The scale suffixes 2 and X2 do not hide the line type: PHANTOM2 is still a phantom
  // line and CENTERX2 a centre line, which shares number 5 with DASHDOT.
  const std::vector<std::pair<std::string, std::string>> Lines = {
      {"7", "PHANTOM2"}, {"1", "CENTERX2"}, {"7", "DASHED"},     {"3", "DOT"}, {"4", "DASHDOT"},
      {"5", "HIDDEN"},   {"250", ""},       {"8", "CONTINUOUS"}, {"", ""}};
  TDxfPairs Entities;
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    // The Y of each line is its index in the list, so the results can be put back in file order
    // below. The document is at 1/1, so Y comes back unchanged but for float rounding.
    TDxfPairs L = LinePairs(0, double(i), 1, double(i));
    if (!Lines[i].first.empty()) L.push_back({62, Lines[i].first});
    if (!Lines[i].second.empty()) L.push_back({6, Lines[i].second});
    Entities.insert(Entities.end(), L.begin(), L.end());
  }
  auto Doc = DxfTestDoc(1);
  ASSERT_EQ(ReadDxfText(DxfFile({}, Entities), *Doc), drOk);
  std::vector<std::pair<int, int>> Got(Lines.size());
  for (const TMvkLine* L : EntitiesOf<TMvkLine>(*Doc, lkLines)) {
    Got[static_cast<std::size_t>(std::lround(L->GetPos().Y))] = {L->Color, L->LineType};
  }
  // DOT, DASHDOT and HIDDEN are the printing dotted, chain and dashed
  // lines; the line without a colour takes its layer's (7 for a layer the
  // table leaves out), the first colour met.
  const std::vector<std::pair<int, int>> Want = {{1, 7}, {2, 5}, {1, 3}, {3, 2}, {4, 5},
                                                 {5, 3}, {6, 1}, {6, 1}, {1, 1}};
  EXPECT_EQ(Got, Want) << "the sixth and seventh new colours both give 6";
}

// The reader hands out text kinds 1 to 9 to new heights in the order it meets them and changes
// those kinds to fit; a further new height falls to kind 10, which keeps its own settings. Ten
// different heights fill the kinds and reach the last one.
TEST(DxfReader, GivesTextKindsByHeightAndFitsTheTexts) {
  TDxfPairs Entities;
  for (int i = 1; i <= 10; ++i) {
    Entities.insert(Entities.end(), {{0, "TEXT"},
                                     {8, "0"},
                                     {10, std::to_string(i * 10)},
                                     {20, "5"},
                                     {40, std::to_string(i)},
                                     {1, "AB"}});
  }
  // The height is written 2.0 where the earlier text had 2, so heights must be compared as numbers
  // for this text to find kind 2 again.
  Entities.insert(Entities.end(), {{0, "TEXT"},
                                   {8, "0"},
                                   {10, "0"},
                                   {20, "0"},
                                   {40, "2.0"},
                                   {50, "30"},
                                   {1, mvk::Utf8ToCp932("図面")}});
  Entities.insert(Entities.end(), {{0, "TEXT"}, {8, "0"}, {10, "0"}, {20, "0"}, {1, "no height"}});
  auto Doc = DxfTestDoc(1);
  // A copy taken before the read, since the check at the end compares kind 10 with what it was.
  const TCharSet Kind10 = Doc->CharSets[10];
  ASSERT_EQ(ReadDxfText(DxfFile({}, Entities), *Doc), drOk);
  const auto Texts = EntitiesOf<TMvkText>(*Doc, lkTexts);
  ASSERT_EQ(Texts.size(), 12u);
  for (int i = 1; i <= 10; ++i) {
    const TMvkText& T = *Texts[static_cast<std::size_t>(i - 1)];
    EXPECT_EQ(T.GetTextKind(), i) << "the tenth height gets kind 10";
    EXPECT_EQ(T.Color, 1) << "the text's own colour (by layer: 7, the first colour met), never its kind's";
  }
  for (int k = 1; k <= 9; ++k) {
    // A height of k units at 1/1 is k mm, stored as k x 10. Without a width factor the width
    // equals the height.
    EXPECT_EQ(Doc->CharSets[k].Height, k * 10);
    EXPECT_EQ(Doc->CharSets[k].Width, k * 10);
    EXPECT_EQ(Doc->CharSets[k].Spacing, 0);
  }
  EXPECT_EQ(Doc->CharSets[10], Kind10) << "kind 10 keeps its settings";
  const TMvkText& Angled = *Texts[10];
  EXPECT_EQ(Angled.GetTextKind(), 2) << "a height met before keeps its kind";
  EXPECT_EQ(Angled.Text, mvk::Utf8ToCp932("図面"));
  EXPECT_NEAR(Angled.Angle, pi / 6, 1e-6);
  // A second text with the same place, kind, string and angle is fitted by hand to kind 2, 20
  // tenths wide with no spacing, and must end at the same point. The last check, that the end lies
  // right of the start, rules out two texts that agree because neither has any length.
  TMvkText Fitted(Angled.GetPos(), 0, 2, Angled.Text, Angled.Angle, Angled.GetPos(), 0, 0, 0);
  Fitted.FitToString(20, 0);
  TFPoint GotEnd, WantEnd;
  Angled.GetEndPos(GotEnd);
  Fitted.GetEndPos(WantEnd);
  EXPECT_EQ(GotEnd, WantEnd) << "fitted to its kind's width and spacing";
  EXPECT_GT(GotEnd.X, Angled.GetPos().X);
  EXPECT_EQ(Texts[11]->GetTextKind(), 5) << "a text without height is of kind 5";
}

TEST(DxfReader, ReadsVerticalTextsByTheirStyle) {
  // A style is vertical when its flags in code 70 contain 4, as TATE's do; STANDARD has 0. Each
  // text names its style in code 7, so the two entities differ in little but that name.
  const TDxfPairs Tables = {{0, "TABLE"}, {2, "STYLE"}, {70, "2"},   {0, "STYLE"}, {2, "STANDARD"},
                            {70, "0"},    {0, "STYLE"}, {2, "TATE"}, {70, "4"},    {0, "ENDTAB"}};
  const TDxfPairs Entities = {{0, "TEXT"}, {8, "0"},    {10, "5"}, {20, "50"},  {40, "3"},
                              {1, "縦"},   {7, "TATE"}, {50, "0"}, {0, "TEXT"}, {8, "0"},
                              {10, "5"},   {20, "50"},  {40, "3"}, {1, "横"},   {7, "STANDARD"}};
  auto Doc = DxfTestDoc(1);
  ASSERT_EQ(ReadDxfText(DxfFile({}, Entities, Tables), *Doc), drOk);
  const auto Texts = EntitiesOf<TMvkText>(*Doc, lkTexts);
  ASSERT_EQ(Texts.size(), 2u);
  EXPECT_TRUE(Texts[0]->IsVertical());
  // The file gives the angle 0 in code 50, and the quarter turn down comes from the style.
  EXPECT_NEAR(Texts[0]->Angle, -pi / 2, 1e-6) << "a vertical text runs down its column";
  EXPECT_FALSE(Texts[1]->IsVertical());
  EXPECT_EQ(Texts[1]->Angle, 0.0f);
}

// The angles are those expected on the sheet, not the ones written in the file; for an arc drawn
// from below the two differ.
struct TArcCase {
  const char* Name;
  TDxfPairs Entity;
  bool Open;
  double Start, End;  // degrees, when open
};

TEST(DxfReader, ReadsCirclesAndArcs) {
  // Each case lands at (10, 20) with radius 5 at 1/100. A sweep of 0 to 360 is a full turn and
  // must not become an open arc. The last case has its extrusion pointing down, which mirrors X:
  // the centre -1000 becomes 1000, and an angle a becomes 180 - a. Its ends change places as well
  // so that the arc still runs counter-clockwise, and 0 to 90 turns into 90 to 180.
  const std::vector<TArcCase> Cases = {
      {"circle", {{0, "CIRCLE"}, {8, "0"}, {10, "1000"}, {20, "2000"}, {40, "500"}}, false, 0, 0},
      {"arc 0..360 stays whole",
       {{0, "ARC"}, {8, "0"}, {10, "1000"}, {20, "2000"}, {40, "500"}, {50, "0"}, {51, "360"}},
       false,
       0,
       0},
      {"arc 30..120",
       {{0, "ARC"}, {8, "0"}, {10, "1000"}, {20, "2000"}, {40, "500"}, {50, "30"}, {51, "120"}},
       true,
       30,
       120},
      {"arc across 0",
       {{0, "ARC"}, {8, "0"}, {10, "1000"}, {20, "2000"}, {40, "500"}, {50, "300"}, {51, "30"}},
       true,
       300,
       30},
      {"arc to 360",
       {{0, "ARC"}, {8, "0"}, {10, "1000"}, {20, "2000"}, {40, "500"}, {50, "90"}, {51, "360"}},
       true,
       90,
       0},
      {"drawn from below",
       {{0, "ARC"},
        {8, "0"},
        {10, "-1000"},
        {20, "2000"},
        {40, "500"},
        {50, "0"},
        {51, "90"},
        {230, "-1"}},
       true,
       90,
       180},
  };
  for (const TArcCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    auto Doc = DxfTestDoc(100);
    ASSERT_EQ(ReadDxfText(DxfFile({}, C.Entity), *Doc), drOk);
    const auto Arcs = EntitiesOf<TMvkArc>(*Doc, lkArcs);
    ASSERT_EQ(Arcs.size(), 1u);
    const TMvkArc& A = *Arcs[0];
    EXPECT_NEAR(A.GetPos().X, 10, 1e-5);
    EXPECT_NEAR(A.GetPos().Y, 20, 1e-5);
    EXPECT_NEAR(A.GetRadius(), 5, 1e-6);
    EXPECT_EQ(A.Flatness, 1.0f);
    EXPECT_EQ(A.IsOpenArc(), C.Open);
    // A whole circle has no ends to compare; its Start and End in the table are just zeros.
    if (!C.Open) continue;
    TFPoint S, E;
    A.GetStartPoint(S);
    A.GetEndPoint(E);
    // The end points are compared, not the angles, so an arc ending at 360 degrees agrees with one
    // ending at 0.
    EXPECT_NEAR(S.X, 10 + 5 * std::cos(C.Start * pi / 180), 1e-4);
    EXPECT_NEAR(S.Y, 20 + 5 * std::sin(C.Start * pi / 180), 1e-4);
    EXPECT_NEAR(E.X, 10 + 5 * std::cos(C.End * pi / 180), 1e-4);
    EXPECT_NEAR(E.Y, 20 + 5 * std::sin(C.End * pi / 180), 1e-4);
  }
}

struct TPolylineCase {
  const char* Name;
  TDxfPairs Entities;
  std::vector<int> Segments;  // segment count of each polyline made
  int Lines;                  // plain lines read besides
};

TEST(DxfReader, ReadsPolylinesAndSkipsEmptyOnes) {
  // Four vertices and the closed flag 1 in code 70 give four segments, the last one leading back
  // to the first vertex. Left open, the same vertices would give three.
  const TDxfPairs Square = {{0, "LWPOLYLINE"}, {8, "0"},   {90, "4"},  {70, "1"},
                            {10, "0"},         {20, "0"},  {10, "10"}, {20, "0"},
                            {10, "10"},        {20, "10"}, {10, "0"},  {20, "10"}};
  // A polyline needs two vertices to have a segment, so those with none or one leave nothing in
  // the document. The count in code 90 ends a light polyline: with a count of 2 the third vertex
  // (9, 9) is passed over and one segment remains. Where SEQEND is lost, the next entity closes
  // the polyline and must still be read itself, hence one line besides. In the mesh, flag 64 marks
  // the whole entity as no line to draw.
  const std::vector<TPolylineCase> Cases = {
      {"closed LWPOLYLINE of four vertices", Square, {4}, 0},
      {"LWPOLYLINE of no vertices", {{0, "LWPOLYLINE"}, {8, "0"}, {90, "0"}, {70, "1"}}, {}, 0},
      {"LWPOLYLINE ends at its count",
       {{0, "LWPOLYLINE"},
        {8, "0"},
        {90, "2"},
        {10, "0"},
        {20, "0"},
        {10, "5"},
        {20, "0"},
        {10, "9"},
        {20, "9"}},
       {1},
       0},
      {"POLYLINE with VERTEX and SEQEND, closed",
       {{0, "POLYLINE"}, {8, "0"},      {66, "1"}, {70, "1"},     {10, "0"},
        {20, "0"},       {0, "VERTEX"}, {8, "0"},  {10, "0"},     {20, "0"},
        {0, "VERTEX"},   {8, "0"},      {10, "5"}, {20, "0"},     {0, "VERTEX"},
        {8, "0"},        {10, "5"},     {20, "5"}, {0, "SEQEND"}, {8, "0"}},
       {3},
       0},
      {"POLYLINE without vertices", {{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {0, "SEQEND"}}, {}, 0},
      {"POLYLINE of one vertex",
       {{0, "POLYLINE"}, {8, "0"}, {0, "VERTEX"}, {10, "1"}, {20, "1"}, {0, "SEQEND"}},
       {},
       0},
      {"POLYLINE that lost its SEQEND",
       Join({{{0, "POLYLINE"},
              {8, "0"},
              {0, "VERTEX"},
              {10, "0"},
              {20, "0"},
              {0, "VERTEX"},
              {10, "5"},
              {20, "0"}},
             LinePairs(0, 0, 1, 1)}),
       {1},
       1},
      {"polyface mesh left out",
       {{0, "POLYLINE"},
        {8, "0"},
        {70, "64"},
        {0, "VERTEX"},
        {10, "0"},
        {20, "0"},
        {70, "192"},
        {0, "VERTEX"},
        {10, "5"},
        {20, "0"},
        {70, "192"},
        {0, "VERTEX"},
        {70, "128"},
        {71, "1"},
        {72, "2"},
        {0, "SEQEND"}},
       {},
       0},
  };
  for (const TPolylineCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    auto Doc = DxfTestDoc(1);
    ASSERT_EQ(ReadDxfText(DxfFile({}, C.Entities), *Doc), drOk);
    std::vector<int> Got;
    for (const TMvkCurve* P : EntitiesOf<TMvkCurve>(*Doc, lkCurves)) Got.push_back(P->Count());
    // Comparing the whole list checks the number of polylines and the segments of each at once; an
    // empty list means that none was made.
    EXPECT_EQ(Got, C.Segments);
    EXPECT_EQ(Doc->Lists[lkLines]->Count(), C.Lines);
  }
}

TEST(DxfReader, PolylineSegmentsJoinAndKeepThePolylinesLook) {
  const TDxfPairs Entities = {{0, "LWPOLYLINE"}, {8, "0"},  {62, "3"},  {6, "DASHED"},
                              {90, "3"},         {70, "1"}, {10, "0"},  {20, "0"},
                              {10, "10"},        {20, "0"}, {10, "10"}, {20, "10"}};
  auto Doc = DxfTestDoc(1);
  ASSERT_EQ(ReadDxfText(DxfFile({}, Entities), *Doc), drOk);
  const auto Curves = EntitiesOf<TMvkCurve>(*Doc, lkCurves);
  ASSERT_EQ(Curves.size(), 1u);
  const TMvkCurve& C = *Curves[0];
  ASSERT_EQ(C.Count(), 3);
  EXPECT_EQ(C.GetPos(), (TFPoint{0, 0}));
  for (int i = 0; i < C.Count(); ++i) {
    const TMvkLine& S = *C.GetItem(i);
    // Each segment must start exactly where the one before it ended, with no tolerance, and the
    // first at the curve's own position. The colour and line type are set on the polyline alone in
    // the file, so every segment has to take them over.
    EXPECT_EQ(S.GetPos(), i == 0 ? C.GetPos() : C.GetItem(i - 1)->GetEndPos());
    EXPECT_EQ(S.Color, 1);
    EXPECT_EQ(S.LineType, 3);
  }
  EXPECT_EQ(C.GetItem(2)->GetEndPos(), (TFPoint{0, 0})) << "the closing segment";
}

TEST(DxfReader, SplitsMTextIntoLinesAndPieces) {
  // Three texts at 1/100. The first has a font change in braces, which must vanish, and a \P,
  // which breaks the line. The second is split over codes 3 and 1, which have to be joined before
  // wrapping: ABCDEF in a 7 mm box breaks after ABCD, not at the seam after ABC. The third has the
  // direction (0, 1), so it runs upwards.
  const TDxfPairs Entities = {{0, "MTEXT"},
                              {8, "0"},
                              {10, "1000"},
                              {20, "2000"},
                              {40, "350"},
                              {1, "{\\fArial;AB}\\PCD"},
                              {0, "MTEXT"},
                              {8, "0"},
                              {10, "0"},
                              {20, "0"},
                              {40, "350"},
                              {41, "700"},
                              {3, "ABC"},
                              {1, "DEF"},
                              {0, "MTEXT"},
                              {8, "0"},
                              {10, "0"},
                              {20, "0"},
                              {40, "350"},
                              {41, "1050"},
                              {11, "0"},
                              {21, "1"},
                              {1, mvk::Utf8ToCp932("図面図面")}};
  auto Doc = DxfTestDoc(100);
  ASSERT_EQ(ReadDxfText(DxfFile({}, Entities), *Doc), drOk);
  std::vector<std::string> Got;
  std::vector<TFPoint> At;
  for (const TMvkText* T : EntitiesOf<TMvkText>(*Doc, lkTexts)) {
    Got.push_back(T->Text);
    At.push_back(T->GetPos());
  }
  const std::string Zu = mvk::Utf8ToCp932("図"), Men = mvk::Utf8ToCp932("面");
  const std::vector<std::string> Want = {"AB", "CD", "ABCD", "EF", Zu + Men + Zu, Men};
  ASSERT_EQ(Got, Want)
      << "4 half-width characters fill 7 mm of 3.5 mm characters; 3 wide ones 10.5 mm";
  EXPECT_NEAR(At[0].X, 10, 1e-5);
  // The insertion point is the top left corner, and a text is placed by its baseline, so the first
  // one lies one height of 3.5 mm below 20.
  EXPECT_NEAR(At[0].Y, 20 - 3.5, 1e-5) << "attached top left: the first line hangs below the point";
  EXPECT_NEAR(At[1].Y, 20 - 3.5 - 3.5 * 5 / 3, 1e-5) << "the next line 5/3 of the text height lower";
  EXPECT_NEAR(At[1].X, 10, 1e-5);
  // After a quarter turn, down the page becomes right: the first line stands 3.5 mm from the
  // point, and the second 5.83 mm further, at 9.33.
  EXPECT_NEAR(At[5].X, 3.5 + 3.5 * 5 / 3, 1e-5) << "turned by its direction, the lines step to the right";
  EXPECT_NEAR(At[5].Y, 0, 1e-5);
  for (std::size_t i = 4; i < Got.size(); ++i) {
    EXPECT_NEAR(EntitiesOf<TMvkText>(*Doc, lkTexts)[i]->Angle, pi / 2, 1e-6);
  }
}

// An MTEXT with a box width wraps as its program shows it: at a blank or
// beside a wide character, a word wider than the box cut at it.
TEST(DxfReader, MTextWrapsAtItsBoxWidth) {
  struct TCase {
    const char* Text;  // UTF-8
    double BoxMM;      // of 3.5 mm characters: 1.75 mm a half-width byte
    std::vector<const char*> Lines;
  };
  // A box holds its width over 1.75 bytes: 17.5 mm is ten, so "jumps over" just fits; 14 mm is
  // eight, too few for the nine of "brown fox". A wide character counts as two, so after ABC in a
  // box of four 図 no longer fits and starts a new line. Blanks at a break belong to neither line,
  // even when there are two of them, as in "AB  CD".
  const std::vector<TCase> Cases = {
      {"The quick brown fox jumps over", 17.5, {"The quick", "brown fox", "jumps over"}},
      {"The quick brown fox", 14, {"The", "quick", "brown", "fox"}},
      {"ABCDEFGHIJ", 7, {"ABCD", "EFGH", "IJ"}},
      {"図面を描く", 7, {"図面", "を描", "く"}},
      {"ABC図面", 7, {"ABC", "図面"}},
      {"AB  CD", 5.25, {"AB", "CD"}},
      {"fits whole", 100, {"fits whole"}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Text);
    const TDxfPairs Entities = {{0, "MTEXT"}, {8, "0"},  {10, "0"}, {20, "0"}, {40, "350"},
                                {41, DxfNumber(C.BoxMM * 100)}, {1, mvk::Utf8ToCp932(C.Text)}};
    auto Doc = DxfTestDoc(100);
    ASSERT_EQ(ReadDxfText(DxfFile({}, Entities), *Doc), drOk);
    std::vector<std::string> Got, Want;
    std::vector<float> Ys;
    for (const TMvkText* T : EntitiesOf<TMvkText>(*Doc, lkTexts)) Got.push_back(T->Text), Ys.push_back(T->GetPos().Y);
    for (const char* L : C.Lines) Want.push_back(mvk::Utf8ToCp932(L));
    EXPECT_EQ(Got, Want);
    // Rows must go down the page at an even step of 5.83 mm. A text of one row has no pair to
    // compare.
    for (std::size_t i = 1; i < Ys.size(); ++i) EXPECT_NEAR(Ys[i - 1] - Ys[i], 3.5 * 5 / 3, 1e-4);
  }
}

// A long MTEXT (its string in code 3 pieces that cut characters, far
// past what is converted at a time) reads as its lines: each one text,
// the same, 5/3 of the height apart, centred on the insertion point.
TEST(DxfReader, LongMTextReadsAsItsLines) {
  // The line is 15 bytes in CP932: the two wide characters take two each, and the half-width ｶﾅ
  // one each. With its \P it repeats every 17 bytes.
  const std::string Line = mvk::Utf8ToCp932("図面 word ｶﾅ 12");
  std::string Value;
  int Lines = 0;
  for (; Value.size() < 200'000; ++Lines) Value += (Lines ? "\\P" : "") + Line;
  TDxfPairs Entities = {{0, "MTEXT"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "350"}, {71, "5"}};
  for (std::size_t At = 0; At < Value.size(); At += 249) Entities.push_back({At + 249 < Value.size() ? 3 : 1, Value.substr(At, 249)});
  auto Doc = DxfTestDoc(100);
  ASSERT_EQ(ReadDxfText(DxfFile({}, Entities), *Doc), drOk);
  const auto Texts = EntitiesOf<TMvkText>(*Doc, lkTexts);
  ASSERT_EQ(Texts.size(), static_cast<std::size_t>(Lines));
  // The checks stop at the first wrong line, as one slip would otherwise be reported for thousands
  // of lines after it.
  for (std::size_t i = 0; i < Texts.size(); ++i) {
    ASSERT_EQ(Texts[i]->Text, Line) << i;
    // The tolerance is wider than in the short tests because the block of more than 11,000 lines
    // reaches about 34,000 mm from its centre, where neighbouring floats are already 0.004 apart.
    if (i > 0) ASSERT_NEAR(Texts[i - 1]->GetPos().Y - Texts[i]->GetPos().Y, 3.5 * 5 / 3, 1e-2) << i;
  }
  // For a block of height H centred on 0, the first baseline is at H/2 - 3.5 and the last at -H/2,
  // so their sum is -3.5 whatever H is.
  EXPECT_NEAR(Texts.front()->GetPos().Y + Texts.back()->GetPos().Y, -3.5, 0.1);
}

TEST(DxfReader, LongMTextLinesWrapRunsAlike) {
  // Lines of many runs, every other one red, of narrow and wide characters,
  // at random box widths: the texts hold the line's bytes in order, no wide
  // character halved, and each row fits the box unless it is one character.
  std::mt19937 Rng(20261217);
  // The second byte of this character in CP932 is 0x7D, the same as a closing brace, so a reader
  // that looked for braces byte by byte would end a coloured run in the middle of it.
  const std::string Wide = mvk::Utf8ToCp932("図");
  for (int Round = 0; Round < 40; ++Round) {
    // The box is one to nine half-width characters wide. At one, a wide character cannot fit at
    // all, which is where the exception for a row of one character comes from.
    const double Box = 1.75 * static_cast<double>(1 + Rng() % 9);
    std::vector<std::string> Runs(1 + Rng() % 30);
    std::string Value, All;
    for (std::size_t r = 0; r < Runs.size(); ++r) {
      // The runs hold small letters and the wide character but no blanks. A blank would be dropped
      // at a break, and the joined texts could then no longer equal the whole line.
      for (std::size_t n = 1 + Rng() % 12; n > 0; --n) Runs[r] += Rng() % 3 == 0 ? Wide : std::string(1, 'a' + Rng() % 26);
      Value += r % 2 ? "{\\C1;" + Runs[r] + "}" : Runs[r];
      All += Runs[r];
    }
    const TDxfPairs Entities = {{0, "MTEXT"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "350"},
                                {41, DxfNumber(Box * 100)}, {1, Value}};
    auto Doc = DxfTestDoc(100);
    mvk::TScopedScriptedUi Ui;
    ASSERT_EQ(ReadDxfText(DxfFile({}, Entities), *Doc), drOk);
    std::string Joined;
    // A row may be made of several texts, one for each run it crosses, and they are gathered by
    // their exact Y. The order runs from the top of the page down.
    std::map<float, std::string, std::greater<float>> Rows;
    for (const TMvkText* T : EntitiesOf<TMvkText>(*Doc, lkTexts)) {
      Joined += T->Text;
      Rows[T->GetPos().Y] += T->Text;
      // For a text that ends in the first byte of a wide character, the last boundary would lie
      // before its end.
      EXPECT_TRUE(mvk::Cp932BoundaryAtOrBefore(T->Text, T->Text.size()) == T->Text.size()) << T->Text;
    }
    EXPECT_EQ(Joined, All) << Value;
    for (const auto& [Y, Row] : Rows) {
      // Two bytes count as one character just when they are the wide one; a row of two letters
      // still has to fit its box.
      const bool OneCharacter = Row.size() == 1 || (Row.size() == 2 && Row.substr(0, 2) == Wide);
      if (!OneCharacter) {
        // The width 35 is in tenths of a millimetre, so a half-width byte measures 1.75 mm, the
        // unit in which the box was chosen.
        EXPECT_LE(TextLength(Row, 35, 0), Box + 1e-4) << Row;
      }
    }
  }
}

TEST(DxfReader, PointsKeepTheirColourAndPosition) {
  const TDxfPairs Entities = {{0, "POINT"}, {8, "0"}, {10, "100"}, {20, "-200"}, {62, "5"},
                              {0, "POINT"}, {8, "0"}, {10, "0"},   {20, "0"}};
  auto Doc = DxfTestDoc(100);
  ASSERT_EQ(ReadDxfText(DxfFile({}, Entities), *Doc), drOk);
  const auto Dots = EntitiesOf<TMvkDot>(*Doc, lkDots);
  ASSERT_EQ(Dots.size(), 2u);
  // The Y axis is not turned over: -200 at 1/100 stays below the origin, at -2.
  EXPECT_EQ(Dots[0]->GetPos(), (TFPoint{1, -2}));
  EXPECT_EQ(Dots[0]->Color, 1);
  // Without code 62 the point takes its layer's colour (7): the second colour met.
  EXPECT_EQ(Dots[1]->Color, 2);
  EXPECT_EQ(Doc->KindCounts[lkDots], 2);
}

TEST(DxfReader, ReadsJapaneseTextInEveryEncoding) {
  // The characters are chosen for what can go wrong with them: the second byte of ソ and 表 in CP932
  // is the backslash, which MTEXT uses for its codes, and ①, ㎡ and 髙 are in CP932 but not in the
  // basic JIS set.
  const std::string Japanese = "図面①㎡髙ソ表";
  const std::string Cp932 = mvk::Utf8ToCp932(Japanese);
  struct TCase {
    const char* Name;
    TDxfPairs Header;
    std::string Raw;
  };
  // The version decides before the code page does: AC1027 is read as UTF-8 although its header
  // names ANSI_1252. The older file with the same code page cannot hold Japanese directly and
  // spells the same seven characters as \U+ escapes.
  const std::vector<TCase> Cases = {
      {"R12 without $DWGCODEPAGE: CP932", {{9, "$ACADVER"}, {1, "AC1009"}}, Cp932},
      {"no header at all: CP932", {}, Cp932},
      {"R2000 with ANSI_932",
       {{9, "$ACADVER"}, {1, "AC1015"}, {9, "$DWGCODEPAGE"}, {3, "ANSI_932"}},
       Cp932},
      {"AC1027 UTF-8",
       {{9, "$ACADVER"}, {1, "AC1027"}, {9, "$DWGCODEPAGE"}, {3, "ANSI_1252"}},
       Japanese},
      {"R2000 in ANSI_1252 with \\U+ escapes",
       {{9, "$ACADVER"}, {1, "AC1015"}, {9, "$DWGCODEPAGE"}, {3, "ANSI_1252"}},
       "\\U+56F3\\U+9762\\U+2460\\U+33A1\\U+9AD9\\U+30BD\\U+8868"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const TDxfPairs Tables = {{0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, C.Raw}, {0, "ENDTAB"}};
    // One raw string serves as the layer's name, as a TEXT and as an MTEXT, so each of these ways
    // through the reader has to decode it to the same CP932 bytes.
    const TDxfPairs Entities = {{0, "TEXT"}, {8, C.Raw}, {10, "0"},    {20, "0"},
                                {40, "2.5"}, {1, C.Raw}, {0, "MTEXT"}, {8, C.Raw},
                                {10, "0"},   {20, "0"},  {40, "2.5"},  {1, C.Raw}};
    auto Doc = DxfTestDoc(1);
    ASSERT_EQ(ReadDxfText(DxfFile(C.Header, Entities, Tables), *Doc), drOk);
    const auto Texts = EntitiesOf<TMvkText>(*Doc, lkTexts);
    ASSERT_EQ(Texts.size(), 2u);
    EXPECT_EQ(Texts[0]->Text, Cp932);
    EXPECT_EQ(Texts[1]->Text, Cp932);
    EXPECT_EQ(Texts[0]->Layer, 0) << "the layer name is matched as the file spells it";
    // Eight bytes are four of these characters, so the cut falls between 図面①㎡ and the rest.
    EXPECT_EQ(Doc->LayerNames[0][0], mvk::Cp932Truncate(Cp932, 8));
  }
}

TEST(DxfReader, TextsLandWhereTheirAlignmentPutsThem) {
  // Texts "ABCD" 5 units high (kind width 5 mm at 1/1; half-width
  // characters take half: 10 mm long) whose alignment point is (100, 50).
  struct TCase {
    const char* Name;
    TDxfPairs Pairs;  // after the common pairs
    TFPoint Start;    // where the baseline starts
    double Angle;
  };
  const TDxfPairs Aligned = {{11, "100"}, {21, "50"}};
  // Puts the alignment codes after the second point, so a case shows just what sets it apart: 72
  // for the horizontal and 73 for the vertical alignment.
  auto With = [&](std::initializer_list<std::pair<int, std::string>> More) {
    TDxfPairs P = Aligned;
    P.insert(P.end(), More.begin(), More.end());
    return P;
  };
  // With a text 10 mm long and 5 mm high, the start follows from the alignment point (100, 50):
  // the centre takes 5 off X, the right end 10, the middle 2.5 off Y and the top 5. With plain
  // left alignment the first point (10, 10) is used as it stands. For the aligned text that point
  // is the start as well, and the angle is that of the way from it to the second point, 90 across
  // and 40 up.
  const std::vector<TCase> Cases = {
      {"left on the baseline: the first point", {}, {10, 10}, 0},
      {"centre", With({{72, "1"}}), {95, 50}, 0},
      {"right", With({{72, "2"}}), {90, 50}, 0},
      {"middle (centre both ways)", With({{72, "4"}}), {95, 47.5f}, 0},
      {"top right", With({{72, "2"}, {73, "3"}}), {90, 45}, 0},
      {"middle left", With({{72, "0"}, {73, "2"}}), {100, 47.5f}, 0},
      {"aligned: from the first point towards the second", With({{72, "3"}}), {10, 10},
       std::atan2(40.0, 90.0)},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TDxfPairs E = {{0, "TEXT"}, {8, "0"}, {10, "10"}, {20, "10"}, {40, "5"}, {1, "ABCD"}};
    E.insert(E.end(), C.Pairs.begin(), C.Pairs.end());
    auto Doc = DxfTestDoc(1);
    ASSERT_EQ(ReadDxfText(DxfFile({}, E), *Doc), drOk);
    const auto Texts = EntitiesOf<TMvkText>(*Doc, lkTexts);
    ASSERT_EQ(Texts.size(), 1u);
    EXPECT_NEAR(Texts[0]->GetPos().X, C.Start.X, 1e-4);
    EXPECT_NEAR(Texts[0]->GetPos().Y, C.Start.Y, 1e-4);
    EXPECT_NEAR(Texts[0]->Angle, C.Angle, 1e-6);
  }
}

TEST(DxfReader, MTextLinesHangFromTheirAttachmentPoint) {
  // Two lines "AB" / "CD", 5 mm high and wide, attached at (100, 50).
  struct TCase {
    int Attachment;
    TFPoint First, Second;  // baseline starts
  };
  // Each line is 5 mm long, so centring moves X back by 2.5 and right alignment by 5. For the
  // middle the box reaches 6.67 above 50, and the first baseline lies 5 below its top, at 51.67.
  // At the bottom the last baseline stands on 50 itself and the first 8.33 above it.
  const std::vector<TCase> Cases = {
      // Lines 5/3 of the height apart: a box 5 + 25/3 mm high.
      {1, {100, 45}, {100, 45 - 25.0f / 3}},                  // top left
      {5, {97.5f, 50 + 5.0f / 3}, {97.5f, 50 - 20.0f / 3}},  // middle centre
      {9, {95, 50 + 25.0f / 3}, {95, 50}},                    // bottom right
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Attachment);
    const TDxfPairs E = {{0, "MTEXT"}, {8, "0"},  {10, "100"}, {20, "50"},
                         {40, "5"},    {71, std::to_string(C.Attachment)}, {1, "AB\\PCD"}};
    auto Doc = DxfTestDoc(1);
    ASSERT_EQ(ReadDxfText(DxfFile({}, E), *Doc), drOk);
    const auto Texts = EntitiesOf<TMvkText>(*Doc, lkTexts);
    ASSERT_EQ(Texts.size(), 2u);
    EXPECT_NEAR(Texts[0]->GetPos().X, C.First.X, 1e-4);
    EXPECT_NEAR(Texts[0]->GetPos().Y, C.First.Y, 1e-4);
    EXPECT_NEAR(Texts[1]->GetPos().X, C.Second.X, 1e-4);
    EXPECT_NEAR(Texts[1]->GetPos().Y, C.Second.Y, 1e-4);
  }
}

TEST(DxfReader, TextsTurnControlCodesIntoCharactersAndKeepTheirWidth) {
  // The string runs through the codes: a degree sign, a diameter, plus-minus, a percent sign
  // written as three, underlining switched on and off, which leaves no character behind, and 065
  // for the character of that number, A. The MTEXT uses a capital D, so the letter's case must not
  // matter.
  const TDxfPairs E = {{0, "TEXT"},  {8, "0"},  {10, "0"}, {20, "0"}, {40, "5"},
                       {41, "0.8"},  {1, "45%%d %%c20 %%p1 100%%% %%uU%%u %%065"},
                       {0, "MTEXT"}, {8, "0"},  {10, "0"}, {20, "0"}, {40, "5"},
                       {1, "90%%D"}};
  auto Doc = DxfTestDoc(1);
  ASSERT_EQ(ReadDxfText(DxfFile({}, E), *Doc), drOk);
  const auto Texts = EntitiesOf<TMvkText>(*Doc, lkTexts);
  ASSERT_EQ(Texts.size(), 2u);
  EXPECT_EQ(mvk::Cp932ToUtf8(Texts[0]->Text), "45° φ20 ±1 100% U A");
  EXPECT_EQ(mvk::Cp932ToUtf8(Texts[1]->Text), "90°");
  EXPECT_EQ(Doc->CharSets[Texts[0]->GetTextKind()].Height, 50);
  EXPECT_EQ(Doc->CharSets[Texts[0]->GetTextKind()].Width, 40) << "width factor 0.8";
  EXPECT_EQ(Doc->CharSets[Texts[1]->GetTextKind()].Width, 50);
  // Both texts are 5 mm high, so a kind has to be looked up by its width as well as its height;
  // otherwise the second text would take over the narrow 40 of the first.
  EXPECT_NE(Texts[0]->GetTextKind(), Texts[1]->GetTextKind());
}

TEST(DxfReader, BulgesBecomeArcsAndArcsKeepTheirSweep) {
  struct TArc {
    TFPoint Centre;
    float Radius, Start, End;
  };
  struct TCase {
    const char* Name;
    TDxfPairs Entity;
    std::vector<TArc> Arcs;
    int Curves;  // straight runs left as polylines
  };
  const float P = static_cast<float>(pi);
  // A bulge is the tangent of a quarter of the sweep, positive when counter-clockwise. So 1 is a
  // half circle, and from (0, 0) to (10, 0) it runs below the line, from pi to 2 pi. The negative
  // tangent of pi/8 is a clockwise quarter from (10, 0) to (20, -10) about (10, -10); it is
  // expected turned round, as 0 to pi/2. The sweep of 450 degrees is a quarter once the full turn
  // is taken off, not a circle.
  const std::vector<TCase> Cases = {
      {"light polyline: a counter-clockwise half circle, then a straight segment",
       {{0, "LWPOLYLINE"}, {8, "0"}, {90, "3"}, {10, "0"}, {20, "0"}, {42, "1"},
        {10, "10"}, {20, "0"}, {10, "10"}, {20, "10"}},
       {{{5, 0}, 5, P, 2 * P}},
       1},
      {"polyline: a clockwise quarter between two straight runs",
       {{0, "POLYLINE"}, {8, "0"},  {66, "1"},         {0, "VERTEX"}, {8, "0"},
        {10, "0"},       {20, "0"}, {0, "VERTEX"},     {8, "0"},      {10, "10"},
        {20, "0"},       {42, DxfNumber(-std::tan(pi / 8))},
        {0, "VERTEX"},   {8, "0"},  {10, "20"},        {20, "-10"},   {0, "VERTEX"},
        {8, "0"},        {10, "30"}, {20, "-10"},      {0, "SEQEND"}},
       {{{10, -10}, 10, 0, P / 2}},
       2},
      {"an arc from -90 to 90 degrees", {{0, "ARC"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "2"},
                                         {50, "-90"}, {51, "90"}},
       {{{0, 0}, 2, 1.5f * P, P / 2}}, 0},
      {"an arc from 0 to 450 degrees", {{0, "ARC"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "2"},
                                        {50, "0"}, {51, "450"}},
       {{{0, 0}, 2, 0, P / 2}}, 0},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    auto Doc = DxfTestDoc(1);
    ASSERT_EQ(ReadDxfText(DxfFile({}, C.Entity), *Doc), drOk);
    const auto Arcs = EntitiesOf<TMvkArc>(*Doc, lkArcs);
    ASSERT_EQ(Arcs.size(), C.Arcs.size());
    for (std::size_t i = 0; i < Arcs.size(); ++i) {
      EXPECT_NEAR(Arcs[i]->GetPos().X, C.Arcs[i].Centre.X, 1e-4);
      EXPECT_NEAR(Arcs[i]->GetPos().Y, C.Arcs[i].Centre.Y, 1e-4);
      EXPECT_NEAR(Arcs[i]->GetRadius(), C.Arcs[i].Radius, 1e-4);
      // Directions compared a whole turn apart or not.
      EXPECT_NEAR(std::remainder(Arcs[i]->StartAngle - C.Arcs[i].Start, 2 * pi), 0, 1e-5);
      EXPECT_NEAR(std::remainder(Arcs[i]->EndAngle - C.Arcs[i].End, 2 * pi), 0, 1e-5);
    }
    // The straight parts on either side of an arc become polylines of their own: two where the arc
    // is in the middle, one where it comes first.
    EXPECT_EQ(Doc->Lists[lkCurves]->Count(), C.Curves);
  }
}

TEST(DxfReader, ElevationOnATiltedPlaneMovesTheEntitySideways) {
  // Extrusion (0.6, 0, 0.8): the plane's X axis is world Y, its Y axis
  // (-0.8, 0, 0.6); elevation 10 lies along the extrusion, 6 to the right.
  const TDxfPairs E = {{0, "LWPOLYLINE"}, {8, "0"},   {90, "2"},   {38, "10"}, {10, "1"},
                       {20, "2"},         {10, "3"},  {20, "2"},   {210, "0.6"},
                       {220, "0"},        {230, "0.8"}};
  auto Doc = DxfTestDoc(1);
  ASSERT_EQ(ReadDxfText(DxfFile({}, E), *Doc), drOk);
  const auto Curves = EntitiesOf<TMvkCurve>(*Doc, lkCurves);
  ASSERT_EQ(Curves.size(), 1u);
  // The vertex (1, 2) gives X = 2 x -0.8 + 10 x 0.6 = 4.4 and Y = 1. The second vertex (3, 2)
  // differs in the plane's X alone, so it moves along world Y, to 3. Were the elevation dropped, X
  // would be -1.6.
  EXPECT_NEAR(Curves[0]->Segments[0]->GetPos().X, -1.6 + 6, 1e-4);
  EXPECT_NEAR(Curves[0]->Segments[0]->GetPos().Y, 1, 1e-4);
  EXPECT_NEAR(Curves[0]->Segments[0]->GetEndPos().Y, 3, 1e-4);
}

TEST(DxfReader, NamesTheKindsItPassesOverInOneMessage) {
  TDxfPairs E = LinePairs(0, 0, 1, 1);
  // SPLINE comes first but HATCH is the more frequent, so a message in order of appearance would
  // not pass.
  for (const char* Kind : {"SPLINE", "HATCH", "SOLID", "HATCH", "SPLINE", "HATCH", "ATTDEF"}) {
    const TDxfPairs K = {{0, Kind}, {8, "0"}, {10, "0"}, {20, "0"}};
    E.insert(E.end(), K.begin(), K.end());
  }
  auto Doc = DxfTestDoc(1);
  mvk::TScopedScriptedUi Ui;
  // The answer has to be in place before the read, which puts its message up while it runs.
  Ui.AnswerMessage(mvk::mrOk);
  TDxfReadContext Ctx;
  ASSERT_EQ(ReadDxfText(DxfFile({}, E), *Doc, Ctx), drOk) << "reading still succeeds";
  EXPECT_EQ(Ui.Messages().join('|').toStdString(),
            "読み込めなかった図形: HATCH 3, SPLINE 2, SOLID 1")
      << "most frequent first; an attribute definition draws nothing and is not named";
  // Seven entities are passed over, but the ATTDEF is not counted, so the sum agrees with the 3, 2
  // and 1 of the message.
  EXPECT_EQ(Ctx.SkippedEntities, 6);
  EXPECT_EQ(Doc->Lists[lkLines]->Count(), 1);
}

TEST(DxfReader, TellsHowManyPolylinesLostTheirWidth) {
  // A constant width, a start width on the header, one on a vertex; and
  // widths of 0, which are no widths.
  const TDxfPairs E = {
      {0, "LWPOLYLINE"}, {8, "0"},       {90, "2"},     {43, "0.5"},        {10, "0"},     {20, "0"},
      {10, "10"},        {20, "0"},      {0, "LWPOLYLINE"}, {8, "0"},       {90, "2"},     {10, "0"},
      {20, "5"},         {40, "0"},      {41, "0"},     {10, "10"},         {20, "5"},     {0, "POLYLINE"},
      {8, "0"},          {66, "1"},      {40, "1"},     {0, "VERTEX"},      {8, "0"},      {10, "0"},
      {20, "9"},         {0, "VERTEX"},  {8, "0"},      {10, "5"},          {20, "9"},     {0, "SEQEND"},
      {0, "POLYLINE"},   {8, "0"},       {66, "1"},     {0, "VERTEX"},      {8, "0"},      {10, "0"},
      {20, "12"},        {41, "2"},      {0, "VERTEX"}, {8, "0"},           {10, "5"},     {20, "12"},
      {0, "SEQEND"}};
  auto Doc = DxfTestDoc(1);
  mvk::TScopedScriptedUi Ui;
  Ui.AnswerMessage(mvk::mrOk);
  ASSERT_EQ(ReadDxfText(DxfFile({}, E), *Doc), drOk);
  EXPECT_EQ(Doc->Lists[lkCurves]->Count(), 4) << "every polyline is read, as a line without width";
  EXPECT_EQ(Ui.Messages().join('|').toStdString(), "幅のあるポリライン 3 本は幅なしの線で読み込みました");
}

TEST(DxfReader, ReportsProgressByBytesUpToTheEnd) {
  TDxfPairs Entities;
  // The file has to be long enough for progress to be told in between and not just at the start
  // and the end.
  for (int i = 0; i < 8000; ++i) {
    const TDxfPairs L = LinePairs(i, 0, i, 1);
    Entities.insert(Entities.end(), L.begin(), L.end());
  }
  const std::string Text = DxfFile({}, Entities);
  const auto Bytes = static_cast<int32_t>(Text.size());
  std::vector<int32_t> Max, Progress;
  TDxfReadContext Ctx;
  Ctx.OnGaugeMaxValKnow = [&](int32_t V) { Max.push_back(V); };
  Ctx.OnGaugeProgress = [&](int32_t V) { Progress.push_back(V); };
  auto Doc = DxfTestDoc(1);
  ASSERT_EQ(ReadDxfText(Text, *Doc, Ctx), drOk);
  // The maximum is told exactly once, even though the file is gone through twice.
  EXPECT_EQ(Max, std::vector<int32_t>{Bytes});
  ASSERT_GT(Progress.size(), 2u);
  EXPECT_TRUE(std::is_sorted(Progress.begin(), Progress.end()))
      << "a second pass (no extents in the header) does not move the gauge back";
  EXPECT_EQ(Progress.back(), Bytes);
  // The pass that looks for the extents must not add to the count, or it would be 16,000.
  EXPECT_EQ(Ctx.EntityCount, 8000);
}

}  // namespace
