// Writing Jw_cad drawings, and reading them back.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include <QBuffer>
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/MvkGeometry.h"
#include "files/MvkJwcDecode.h"
#include "files/MvkJwcFormat.h"
#include "files/MvkJwcLosses.h"
#include "files/MvkJwcReader.h"
#include "files/MvkJwcWriter.h"
#include "platform/Cp932.h"
#include "tests/files/JwTestSupport.h"

using namespace jwtest;

namespace {

// Tests the Jw_cad writer by building drawings in memory, turning them into bytes with WriteJwc,
// and checking either the raw bytes or the drawing that ReadBack makes from them. The byte checks
// rest on a fixed layout: a head of Head bytes, then the entity records, with the names block
// counted in the size. Raw offsets such as Head + 8 therefore mean the first record only if the
// drawing holds nothing written ahead of it. The round trips compare descriptions of entities,
// because the file's order need not be the list's order.
constexpr std::size_t Head = JwcHeadSize;

// A failed read is reported with the reader's message but does not stop the test, and the document
// is returned either way. Callers that index a list therefore assert its count first where it may
// be short.
std::unique_ptr<TMvkWorkData> ReadBack(const TBytes& Bytes, int Mode = JwcModeOpen) {
  auto Doc = MakeDoc();
  TJwcReadContext Ctx;
  EXPECT_EQ(ReadJwcDrawing(Bytes, *Doc, Mode, Ctx), JwcReadOk) << Ctx.ErrorText.toStdString();
  return Doc;
}

// Ownership goes to the document. The cast back to T holds because the object handed in was made
// as a T.
template <class T>
T& Add(TMvkWorkData& Doc, int Kind, std::unique_ptr<T> D) {
  return static_cast<T&>(AddTo(Doc, Kind, std::move(D)));
}

// N points make N - 1 segments, each starting where the one before ended. At least one point is
// required, since P[0] is read unconditionally.
std::unique_ptr<TMvkCurve> Polyline(std::initializer_list<TFPoint> Points, uint8_t Group,
                                    uint8_t Layer) {
  const TFPoint* P = Points.begin();
  auto C = std::make_unique<TMvkCurve>(P[0], 0, 2, 4, 0, Layer, Group);
  for (std::size_t i = 1; i < Points.size(); ++i) {
    C->Add(std::make_unique<TMvkLine>(P[i - 1], 0, P[i], 2, 4, 0, Layer, Group));
  }
  return C;
}

// Kind may carry VerticalFlag; the remainder takes it off again to find the character set, so 10 +
// VerticalFlag uses set 10. The second point is passed as P because the extent depends on the
// set's width and spacing, which FitToString gets last.
std::unique_ptr<TMvkText> Text(const TMvkWorkData& Doc, TFPoint P, uint8_t Kind, float Angle,
                               const std::string& S, uint8_t Group, uint8_t Layer) {
  auto T = std::make_unique<TMvkText>(P, 0, Kind, mvk::Utf8ToCp932(S), Angle, P, 0, Layer, Group);
  const TCharSet& K = Doc.CharSets[Kind % TMvkText::VerticalFlag];
  T->SetAttr(1, K.Color);
  T->FitToString(K.Width, K.Spacing);
  return T;
}

// A drawing with one of everything the format holds.
std::unique_ptr<TMvkWorkData> SampleDoc() {
  auto Doc = MakeDoc();
  TMvkWorkData& D = *Doc;
  Add(D, lkLines, std::make_unique<TMvkLine>(TFPoint{0, 0}, 0, TFPoint{420, 0}, 1, 1, 0, 0, 0));
  // Gives one line a sub kind of its own, so a round trip that dropped it would show up beside the
  // plain line above.
  auto Hatch = std::make_unique<TMvkLine>(TFPoint{10, 10}, 0, TFPoint{20, 30}, 3, 5, 0, 5, 2);
  Hatch->SetSubKind(skHatching);
  Add(D, lkLines, std::move(Hatch));
  // Whole circles and ellipses run from 0 to 2 pi, as the commands make them.
  const auto Round = static_cast<float>(TwoPi);
  // The end angle comes before the start angle in this constructor: Round, then 0.0. Flatness and
  // radius follow, here 1.0 and 20.
  Add(D, lkArcs,
      std::make_unique<TMvkArc>(TFPoint{100, 100}, 0, 0.0f, Round, 0.0f, 1.0f, 20.0f, 1, 2, 0, 0,
                                1));
  Add(D, lkArcs,
      std::make_unique<TMvkArc>(TFPoint{50, 60}, 0, 0.0f, 2.0f, 0.5f, 1.0f, 15.0f, 2, 3, 0, 1, 1));
  Add(D, lkArcs,
      std::make_unique<TMvkArc>(TFPoint{80, 40}, 0, 0.3f, Round, 0.0f, 0.5f, 30.0f, 1, 4, 0, 2, 3));
  Add(D, lkArcs,
      std::make_unique<TMvkArc>(TFPoint{80, 40}, 0, 0.3f, 4.0f, 1.0f, 0.25f, 12.0f, 1, 4, 0, 2, 3));
  Add(D, lkDots, std::make_unique<TMvkDot>(TFPoint{5, 6}, 0, 3, 0, 4, 0));
  // Group 15 is the last of the sixteen, which tests the upper end of the group number.
  Add(D, lkDots, std::make_unique<TMvkDot>(TFPoint{7, 8}, 0, 6, 0, 0, 15));
  Add(D, lkAuxPoints, std::make_unique<TMvkDot>(TFPoint{33, 44}, 0, 9, 0, 2, 1));
  Add(D, lkCurves, Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 3, 7));
  // Two points give a single segment, which the file holds as a plain line. Tests that compare
  // lines or curves must allow for this one changing lists.
  Add(D, lkCurves, Polyline({{50, 50}, {60, 55}}, 4, 8));
  Add(D, lkTexts, Text(D, {30, 40}, 1, 0.0f, "平面図", 0, 0));
  Add(D, lkTexts, Text(D, {30, 60}, 5, 0.5f, "ABC", 1, 2));
  Add(D, lkTexts, Text(D, {60, 60}, 10 + TMvkText::VerticalFlag, -1.5707964f, "縦書き", 2, 3));
  // Scales are kept in hundredths, so 25000 means 1:250.
  D.GroupScales[1] = 25000;
  D.LayerNames[0][0] = mvk::Utf8ToCp932("壁");
  D.LayerNames[3][7] = "ABCDEFGH";
  D.GroupNames[1] = mvk::Utf8ToCp932("1階平面図");
  D.DrawingMemo = mvk::Utf8ToCp932("メモ：計画案");
  return Doc;
}

}  // namespace

TEST(JwcWriter, StoresCoordinatesInFileUnitsOfThePaper) {
  // On A3 the paper's 420 mm long side is 518 file units.
  auto Doc = MakeDoc();
  Add(*Doc, lkLines, std::make_unique<TMvkLine>(TFPoint{0, 0}, 0, TFPoint{420, 0}, 1, 1, 0, 0, 0));
  const TBytes B = WriteJwc(*Doc);
  // The exact size proves that the line is the only record, which the offsets below depend on. Its
  // ends are four singles at 0, 4, 8 and 12.
  ASSERT_EQ(B.size(), Head + JwcLineSize + JwcNamesSize);
  EXPECT_EQ(F32At(B, Head + 0), 0.0f);
  EXPECT_EQ(F32At(B, Head + 4), 0.0f);
  EXPECT_NEAR(F32At(B, Head + 8), 518.0f, 1e-3);
  EXPECT_EQ(F32At(B, Head + 12), 0.0f);
  EXPECT_EQ(std::string(B.begin(), B.begin() + 13), "jw_cad(c)data");
  EXPECT_EQ(B[22], 'f');
  EXPECT_EQ(B[199], '\n');
  EXPECT_EQ(B[399], '\n');
  EXPECT_EQ(ParamText(B, 1),
            "1,0,0,0,0,1,3,2,3,100,0,3,0,0,0,0,5,10,0,1,1,2,2,3,3,5,5,0,0,0,518,0");
  // With no text in the drawing the two pointers of the text area are both zero.
  EXPECT_EQ(ParamText(B, 3).substr(0, 20), "0000:0000,0000:0000,");

  // The same line on 3A (2378 mm) with another divisor.
  Doc->PaperSizeIndex = 6;
  // RefSize is the number of file units along the paper's long side, so 420 mm becomes 420 x 1000
  // / 2378, about 176.6 units.
  Doc->RefSize = 1000;
  const TBytes B2 = WriteJwc(*Doc);
  EXPECT_NEAR(F32At(B2, Head + 8), 420.0f * 1000.0f / 2378.0f, 1e-3);
  // Putting a value into a field that already holds it leaves the text unchanged, so this compares
  // one field alone. Fields count from 1: the twelfth is 3 for A3 in the full text above, and
  // paper index 6 gives 9.
  EXPECT_EQ(WithField(ParamText(B2, 1), 12, "9"), ParamText(B2, 1));
}

TEST(JwcWriter, EmptyDrawingHasHeadAndNamesOnly) {
  auto Doc = MakeDoc();
  const TBytes B = WriteJwc(*Doc);
  EXPECT_EQ(B.size(), 4725u);
  EXPECT_EQ(EstimateJwcSize(*Doc), 4725);
  auto Sample = SampleDoc();
  // The estimate may be too large but must not fall short of what is written.
  EXPECT_GE(EstimateJwcSize(*Sample), static_cast<int64_t>(WriteJwc(*Sample).size()));
}

TEST(JwcWriter, MarksPolylineSegmentsAsJwCadDoes) {
  auto Doc = MakeDoc();
  Add(*Doc, lkCurves, Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 0, 0));
  Add(*Doc, lkCurves, Polyline({{50, 50}, {60, 55}}, 0, 1));
  const TBytes B = WriteJwc(*Doc);
  // Written from the last polyline to the first: the single segment first, as a plain line.
  std::vector<int> Flags;
  // Byte 20 of each line record holds the mark. In written order 0 is a line on its own, 64 opens
  // a polyline, 128 carries it on and 192 closes it.
  for (std::size_t i = 0; i < 4; ++i) Flags.push_back(B.at(Head + i * JwcLineSize + 20));
  EXPECT_EQ(Flags, (std::vector<int>{0, 64, 128, 192}));

  auto Back = ReadBack(B);
  // The three marked records must join into one curve again, while the unmarked one must stay out
  // of it.
  ASSERT_EQ(Back->Lists[lkCurves]->Count(), 1);
  EXPECT_EQ(static_cast<TMvkCurve*>(Back->Lists[lkCurves]->Item(0))->Count(), 3);
  ASSERT_EQ(Back->Lists[lkLines]->Count(), 1);
  EXPECT_EQ(Describe(*Back->Lists[lkLines]->Item(0)),
            "g0 l1 c4 t2 s0 line (50.000 50.000)(60.000 55.000)");
}

TEST(JwcRoundTrip, EntitiesComeBackAsTheyWere) {
  auto Doc = SampleDoc();
  auto Back = ReadBack(WriteJwc(*Doc));

  // The one-segment polyline comes back as its line.
  std::vector<std::string> Lines = Entities(*Doc, lkLines);
  Lines.push_back("g4 l8 c4 t2 s0 line (50.000 50.000)(60.000 55.000)");
  // The extra line was appended at the end, so the list is sorted again to match the order in
  // which Entities gives its descriptions.
  std::sort(Lines.begin(), Lines.end());
  EXPECT_EQ(Entities(*Back, lkLines), Lines);
  const auto Curves = Entities(*Back, lkCurves);
  ASSERT_EQ(Curves.size(), 1u);
  EXPECT_EQ(Curves[0], Entities(*Doc, lkCurves)[0]);  // the three-segment one
  for (int Kind : {lkArcs, lkDots, lkTexts, lkAuxPoints}) {
    EXPECT_EQ(Entities(*Back, Kind), Entities(*Doc, Kind)) << "list " << Kind;
  }
  EXPECT_EQ(Back->GroupScales[1], 25000);
  EXPECT_EQ(Back->LayerNames[0][0], Doc->LayerNames[0][0]);
  EXPECT_EQ(Back->LayerNames[3][7], "ABCDEFGH");
  EXPECT_EQ(Back->GroupNames[1], Doc->GroupNames[1]);
  EXPECT_EQ(Back->DrawingMemo, Doc->DrawingMemo);
  // Only the text "ABC" uses character set 5.
  EXPECT_EQ(Back->CharSets[5].UseCount, 1);
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(Back->CharSets[i].Height, Doc->CharSets[i].Height);
    EXPECT_EQ(Back->CharSets[i].Color, Doc->CharSets[i].Color);
  }
  EXPECT_EQ(Back->ShadowLatitude, 35.5);
  EXPECT_EQ(Back->ShadowDeclination, -23.45);
  // Two lines of the sample and the one-segment polyline make three.
  EXPECT_EQ(Back->KindCounts[lkLines], 3);
}

TEST(JwcRoundTrip, FullCircleIsWrittenWithEndAngleZero) {
  auto Doc = MakeDoc();
  Add(*Doc, lkArcs,
      std::make_unique<TMvkArc>(TFPoint{0, 0}, 0, 0.0f, static_cast<float>(TwoPi), 0.0f, 1.0f, 5.0f,
                                1, 1, 0, 0, 0));
  const TBytes B = WriteJwc(*Doc);
  // An end angle of 2 pi goes out as 0, so both angle fields are equal. The reader must take that
  // as a whole circle and not as an arc of no length, which the check for an open arc settles.
  EXPECT_EQ(I32At(B, Head + 14), 0);
  EXPECT_EQ(I32At(B, Head + 18), 0);
  auto Back = ReadBack(B);
  EXPECT_FALSE(static_cast<TMvkArc*>(Back->Lists[lkArcs]->Item(0))->IsOpenArc());
}

TEST(JwcRoundTrip, VeryFlatEllipseKeepsItsOutline) {
  // A flatness beyond 16 bits x 10000 is written about the other axis.
  auto Doc = MakeDoc();
  Add(*Doc, lkArcs,
      std::make_unique<TMvkArc>(TFPoint{100, 100}, 0, 0.2f, 2.5f, 0.5f, 5.0f, 4.0f, 1, 1, 0, 0, 0));
  auto Back = ReadBack(WriteJwc(*Doc));
  const auto& A = *static_cast<TMvkArc*>(Doc->Lists[lkArcs]->Item(0));
  const auto& R = *static_cast<TMvkArc*>(Back->Lists[lkArcs]->Item(0));
  // Flatness 5 would be stored as 50000, more than the 32767 of a signed 16-bit field. Taking the
  // other axis as the radius gives 4 x 5 = 20 and a flatness of 1 / 5 = 0.2.
  EXPECT_NEAR(R.GetRadius(), 20.0f, 1e-3);
  EXPECT_NEAR(R.Flatness, 0.2f, 1e-4);
  for (Extended T : {0.5L, 1.0L, 2.0L, 2.5L}) {
    const TFPoint P = A.PointAt(T);
    // Changing axes turns the ellipse's own angle by a quarter turn, so the same point of the
    // outline lies at T - pi / 2. The values of T include both ends of the arc, 0.5 and 2.5.
    const TFPoint Q = R.PointAt(T - HalfPi);
    EXPECT_NEAR(P.X, Q.X, 2e-3);
    EXPECT_NEAR(P.Y, Q.Y, 2e-3);
  }
}

TEST(JwcRoundTrip, TextAnchorsAndPapers) {
  struct TCase {
    uint8_t Anchor;
    int H, V;
  };
  // Anchors 1 to 8 run round the edge of a 3 x 3 grid and 9 is its centre. H and V are the column
  // and row, stored in fields 18 and 19.
  for (const TCase& C :
       {TCase{1, 0, 0}, TCase{2, 1, 0}, TCase{3, 2, 0}, TCase{4, 2, 1}, TCase{5, 2, 2},
        TCase{6, 1, 2}, TCase{7, 0, 2}, TCase{8, 0, 1}, TCase{9, 1, 1}}) {
    auto Doc = MakeDoc();
    Doc->TextAnchor = C.Anchor;
    Doc->PaperSizeIndex = static_cast<uint8_t>(C.Anchor - 1);  // A0 .. 5A
    const TBytes B = WriteJwc(*Doc);
    const std::string R2 = ParamText(B, 2);
    EXPECT_EQ(WithField(WithField(R2, 18, std::to_string(C.H)), 19, std::to_string(C.V)), R2);
    // Paper indexes 0 to 4 are their own codes, and later ones are moved up by 3. Anchor 5 has
    // index 4 and code 4; anchor 6 has index 5 and code 8.
    const int Code = C.Anchor - 1 > 4 ? C.Anchor + 2 : C.Anchor - 1;
    EXPECT_EQ(WithField(ParamText(B, 1), 12, std::to_string(Code)), ParamText(B, 1));
    auto Back = ReadBack(B);
    EXPECT_EQ(Back->TextAnchor, C.Anchor);
    EXPECT_EQ(Back->PaperSizeIndex, C.Anchor - 1);
  }
}

TEST(JwcRoundTrip, GroupScaleIsStoredAsTheDenominator) {
  auto Doc = MakeDoc();
  Doc->GroupScales[1] = 25000;
  // Uses each of the four state values, with the single 3 on the group whose write layer is set
  // below.
  Doc->GroupStates = {0, 1, 2, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
  Doc->LayerStates[3][4] = 0;
  Doc->LayerStates[3][5] = 1;
  Doc->GroupWriteLayers[3] = 9;
  const TBytes B = WriteJwc(*Doc);
  // The scales are singles of four bytes, so + 4 is group 1; 25000 hundredths are written as
  // 250.0.
  EXPECT_EQ(F32At(B, JwcGroupScalesAt + 4), 250.0f);
  auto Back = ReadBack(B);
  EXPECT_EQ(Back->GroupScales[1], 25000);
  // Group 3 is the write group of the file (field 11 = 3 x 16 + 9).
  EXPECT_EQ(Back->GroupStates, Doc->GroupStates);
  EXPECT_EQ(Back->LayerStates[3][4], 0);
  EXPECT_EQ(Back->LayerStates[3][5], 1);
  EXPECT_EQ(Back->GroupWriteLayers[3], 9);
}

// A scale goes through the file's single as the hundredths kept: the
// single nearest 1.15 reads back as 1.14 once cut, 0.01 as nothing (1:1),
// so the writer takes the single that reads back as the scale. Beyond
// what a single holds to the hundredth the nearest goes, and the save's
// losses say so. Every hundredth to 1:999.99 runs through the
// window's formats in tests/mainwindow/GroupScaleTripsTest.cpp.
TEST(JwcRoundTrip, EveryScaleASingleHoldsComesBackToTheHundredth) {
  const int32_t Largest = std::numeric_limits<int32_t>::max();
  for (const int32_t Kept : {1, 115, 201, 29, 1234, 99999, 8388608, 13107199, 13107202, 16777216, Largest}) {
    SCOPED_TRACE(Kept);
    auto Doc = MakeDoc();
    Doc->GroupScales[1] = Kept;
    const bool Holds = JwcKeepsScale(Kept);
    // Just below 131072 neighbouring singles lie 1/128 apart, closer than a hundredth. From 131072
    // on they lie 1/64 apart, so some hundredths have no single of their own.
    EXPECT_EQ(Holds, Kept < 13107200) << "a single holds every hundredth below 1:131072";
    auto Back = ReadBack(WriteJwc(*Doc));
    if (Holds) {
      EXPECT_EQ(Back->GroupScales[1], Kept);
    } else {
      // The tolerance covers the rounding and the cut. 131072.02 has 131072.015625 as its nearest
      // single, which cuts to 13107201: one off, with 1.31 allowed.
      EXPECT_NEAR(Back->GroupScales[1], Kept, Kept * 1e-7);
    }
    const auto Losses = ListJwcLosses(*Doc);
    const bool Named = std::any_of(Losses.begin(), Losses.end(), [](const TJwcLoss& L) { return L.Kind == TJwcLossKind::GroupScales; });
    EXPECT_EQ(Named, !Holds);
  }
}

// The dimension sizes travel as text: one decimal where it holds the
// single, as Jw_cad writes them, else the whole value.
TEST(JwcRoundTrip, DimensionSizesComeBackWhole) {
  auto Doc = MakeDoc();
  TDimensionSettings& D = Doc->DimensionSettings;
  D.TextGap = 1.25f;
  D.ExtensionOver = 2.0f;
  D.ArrowLength = 2.35f;
  D.ArrowAngle = 12.34f;
  const TBytes B = WriteJwc(*Doc);
  EXPECT_EQ(ParamText(B, 2).substr(0, 20), "1.25,2.0,2.35,12.34,");
  // The document is held in a variable because Back refers into it; a reference taken from the
  // temporary would outlive it.
  const auto Doc2 = ReadBack(B);
  const TDimensionSettings& Back = Doc2->DimensionSettings;
  EXPECT_EQ(Back.TextGap, D.TextGap);
  EXPECT_EQ(Back.ExtensionOver, D.ExtensionOver);
  EXPECT_EQ(Back.ArrowLength, D.ArrowLength);
  EXPECT_EQ(Back.ArrowAngle, D.ArrowAngle);
}

TEST(JwcWriter, DimensionSettingsAreNormalised) {
  auto Doc = MakeDoc();
  Doc->CharSets[11].Height = 42;  // kind 4 is 40, kind 5 is 45: kind 4 is nearer
  Doc->DimensionSettings.TextKind = 0;
  Doc->DimensionSettings.Pen = 7;
  Doc->DimensionSettings.SecondPen = 0;
  const std::string R1 = ParamText(WriteJwc(*Doc), 1);
  // Height 42 is 2 from kind 4 and 3 from kind 5, hence 4 in field 7. Pens 7 and 0 both come out
  // as 1 in fields 8 and 9.
  EXPECT_EQ(WithField(WithField(WithField(R1, 7, "4"), 8, "1"), 9, "1"), R1);
  Doc->CharSets[11].Height = 35;  // kind 3 exactly
  // Changes the document itself, so the settings can be checked without writing a file.
  NormaliseJwcSettings(*Doc);
  EXPECT_EQ(Doc->DimensionSettings.TextKind, 3);
  EXPECT_EQ(Doc->DimensionSettings.Pen, 1);
  EXPECT_EQ(Doc->DimensionSettings.SecondPen, 1);
}

TEST(JwcWriter, NearestTextKindPrefersTheLowerOnATie) {
  auto Doc = MakeDoc();
  // Puts the ten sets at one height first, so that only sets 4 and 7 compete for small heights.
  for (int i = 1; i <= 10; ++i) Doc->CharSets[static_cast<std::size_t>(i)].Height = 100;
  Doc->CharSets[4].Height = 10;
  Doc->CharSets[7].Height = 30;
  // 20 is 10 away from both 10 and 30, so the lower kind wins; 21 is 11 and 9 away, so set 7 does.
  // At 90 the sets left at 100 tie, and the lowest of them is 1.
  EXPECT_EQ(NearestJwcTextKind(*Doc, 20), 4);
  EXPECT_EQ(NearestJwcTextKind(*Doc, 21), 7);
  EXPECT_EQ(NearestJwcTextKind(*Doc, 90), 1);
}

TEST(JwcWriter, ArrowsAndDimensionsBecomeTheirParts) {
  auto Doc = MakeDoc();
  Add(*Doc, lkDots, std::make_unique<TMvkArrow>(TFPoint{10, 10}, 0.0f, 0.3f, 3.0f, 2, 0, 1, 0));
  // The parts below are made on layer 0 of group 0, but the dimension is on layer 2 of group 1.
  // The layer counts further down show that the parts are written where the dimension is.
  auto Size = std::make_unique<TMvkSize>(TFPoint{0, 0}, 0, 0, 0, TFPoint{30, 0}, 7, 0, 2, 1);
  Size->ExtLine1 = std::make_unique<TMvkLine>(TFPoint{0, 0}, 0, TFPoint{0, 5}, 1, 7, 0, 0, 0);
  Size->DimLine1 = std::make_unique<TMvkLine>(TFPoint{0, 4}, 0, TFPoint{30, 4}, 1, 7, 0, 0, 0);
  Size->Mark1 = std::make_unique<TMvkArrow>(TFPoint{0, 4}, 1.5707964f, 0.3f, 2.0f, 7, 0, 0, 0);
  Size->Mark2 = std::make_unique<TMvkDot>(TFPoint{30, 4}, 0, 7, 0, 0, 0);
  Size->Label =
      std::make_unique<TMvkText>(TFPoint{10, 5}, 0, 11, "30", 0.0f, TFPoint{14, 5}, 0, 0, 0);
  Add(*Doc, lkSizes, std::move(Size));
  // A label of a kind of its own keeps it.
  auto Second = std::make_unique<TMvkSize>(TFPoint{0, 50}, 0, 0, 0, TFPoint{30, 50}, 7, 0, 2, 1);
  Second->DimLine1 = std::make_unique<TMvkLine>(TFPoint{0, 50}, 0, TFPoint{30, 50}, 1, 5, 0, 0, 0);
  Second->Label = std::make_unique<TMvkText>(TFPoint{10, 51}, 0, 2, "40", 0.0f, TFPoint{14, 51}, 0, 0, 0);
  Add(*Doc, lkSizes, std::move(Second));
  auto Back = ReadBack(WriteJwc(*Doc));
  // Two head lines of the arrow, then the extension lines, the dimension lines and two head lines.
  ASSERT_EQ(Back->Lists[lkLines]->Count(), 7);
  EXPECT_EQ(Back->Lists[lkLines]->LayerCount(0, 1), 2);
  EXPECT_EQ(Back->Lists[lkLines]->LayerCount(1, 2), 5);
  std::multiset<int> Pens;
  for (int i = 0; i < Back->Lists[lkLines]->Count(); ++i) Pens.insert(Back->Lists[lkLines]->Item(i)->Color);
  EXPECT_EQ(Pens, (std::multiset<int>{2, 2, 5, 7, 7, 7, 7})) << "each part keeps its own pen";
  EXPECT_EQ(Back->Lists[lkDots]->Count(), 1);  // the dot end mark; the arrow is gone
  EXPECT_EQ(Back->Lists[lkDots]->Item(0)->Color, 7);
  ASSERT_EQ(Back->Lists[lkTexts]->Count(), 2);
  // Looks the kinds up by text, so the test does not depend on the order of the two labels in the
  // file.
  std::map<std::string, int> Kinds;
  for (int i = 0; i < 2; ++i) {
    const auto& T = *static_cast<TMvkText*>(Back->Lists[lkTexts]->Item(i));
    Kinds[T.Text] = T.Kind;
  }
  // Kind 11 is the dimensions' own set and is replaced by the nearest of kinds 1 to 10, whereas
  // the 2 of the other label is kept.
  EXPECT_EQ(Kinds["30"], NearestJwcTextKind(*Doc, Doc->CharSets[11].Height));
  EXPECT_EQ(Kinds["40"], 2);
  EXPECT_EQ(Back->Lists[lkSizes]->Count(), 0);
}

TEST(JwcWriter, KeepsTheNewestHundredAuxiliaryPoints) {
  auto Doc = MakeDoc();
  for (int i = 0; i < 105; ++i) {
    Add(*Doc, lkAuxPoints, std::make_unique<TMvkDot>(TFPoint{float(i), 0}, 0, 9, 0, 0, 0));
  }
  const TBytes B = WriteJwc(*Doc);
  EXPECT_EQ(WithField(ParamText(B, 1), 5, "100"), ParamText(B, 1));
  auto Back = ReadBack(B);
  ASSERT_EQ(Back->Lists[lkAuxPoints]->Count(), 100);
  // X is the order in which a point was added, so 5 to 104 are the newest hundred. They come back
  // newest first, with 0 to 4 dropped.
  EXPECT_NEAR(Back->Lists[lkAuxPoints]->Item(0)->GetPos().X, 104.0f, 1e-4);
  EXPECT_NEAR(Back->Lists[lkAuxPoints]->Item(99)->GetPos().X, 5.0f, 1e-4);
}

TEST(JwcRoundTrip, TextAreaBeyondSixtyFourKilobytes) {
  // Pointers past 64 KiB are written as segment:offset pairs, as Jw_cad keeps them.
  auto Doc = MakeDoc();
  for (int i = 0; i < 300; ++i) {
    const std::string S(255, static_cast<char>('A' + i % 26));
    Add(*Doc, lkTexts,
        std::make_unique<TMvkText>(TFPoint{float(i), 0}, 0, 1, S, 0.0f, TFPoint{float(i) + 10, 0},
                                   0, 0, 0));
  }
  const TBytes B = WriteJwc(*Doc);
  // 300 strings of 255 bytes and a zero end at 0x12C00: segment 0x12C0, offset 0.
  EXPECT_EQ(ParamText(B, 3).substr(0, 20), "0000:0000,12C0:0000,");
  auto Back = ReadBack(B);
  ASSERT_EQ(Back->Lists[lkTexts]->Count(), 300);
  for (int i = 0; i < 300; ++i) {
    const auto& T = *static_cast<TMvkText*>(Back->Lists[lkTexts]->Item(i));
    // The list order may differ after the trip, so X tells which string this was and which letter
    // it must hold.
    const long Index = std::lround(T.GetPos().X);
    EXPECT_EQ(T.Text, std::string(255, static_cast<char>('A' + Index % 26))) << i;
  }
}
