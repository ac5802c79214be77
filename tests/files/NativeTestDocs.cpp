/*
 * Builds the sample drawings for the native format tests and gives them short ways to write, read,
 * compare and patch the resulting bytes. EveryKindDoc joins the pieces: a new document gets its
 * settings first and its entities second, because one text is fitted with a character set from
 * those settings. WriteBytes and ReadBytes then carry a document to a byte vector and back, and
 * ExpectStoredSettingsEqual compares the settings of two documents. The literals used here are
 * expected again in the tests, as values, counts and file offsets, so changing one means changing
 * the other.
 */
#include "NativeTestDocs.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkImage.h"
#include "core/MvkLine.h"
#include "core/MvkObj.h"
#include "core/MvkPaint.h"
#include "core/MvkServey.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "files/MvkNativeWriter.h"
#include "platform/Cp932.h"

// Every call gives a separate document, so a value found after reading into it cannot be left over
// from the source drawing.
std::unique_ptr<TMvkWorkData> NewDoc() {
  return std::make_unique<TMvkWorkData>("t.mvk", "/tmp/t.mvk");
}

// The end point lies 5 to the right of P however long the text is. The label stays in group 0,
// layer 0 even when it becomes part of a dimension in another layer.
std::unique_ptr<TMvkText> Label(const std::string& Text, TFPoint P) {
  return std::make_unique<TMvkText>(P, 0, 2, Text, 0.0f, TFPoint{P.X + 5, P.Y}, stNormal, 0, 0);
}

// Hands the entity over to the list. Group and layer are given twice, here and in the entity's
// constructor, and the callers keep both the same; the order differs, as the constructors take the
// layer first.
void Put(TMvkWorkData& Doc, int Kind, int Group, int Layer, std::unique_ptr<TMvkData> Entity) {
  Doc.Lists[static_cast<std::size_t>(Kind)]->AppendInLayer(Group, Layer, std::move(Entity));
}

// Takes group before layer, like Put, and swaps them for the constructor. Both are uint8_t, so the
// compiler would not notice a mix-up.
std::unique_ptr<TMvkLine> Line(TFPoint A, TFPoint B, uint8_t LineType, uint8_t Colour,
                               uint8_t Group, uint8_t Layer) {
  return std::make_unique<TMvkLine>(A, 0, B, LineType, Colour, stNormal, Layer, Group);
}

// Gives many neighbouring fields different values, so that a reader or writer that swaps two of
// them fails the comparison. A setting added to the file format needs a value here and a line in
// ExpectStoredSettingsEqual.
void FillStoredSettings(TMvkWorkData& D) {
  D.PaperSizeIndex = 3;
  D.CurColorNo = 4;
  D.CurLineType = 5;
  D.CharTypeIndex = 2;
  D.DrawingMemo = mvk::Utf8ToCp932("配置図メモ");
  D.PrintFrameOrigin = {12.5f, -7.25f};
  D.PrintFrameSize = 6;
  for (int g = 0; g < 16; ++g) {
    D.GroupStates[g] = static_cast<uint8_t>(g % 3);
    D.GroupNames[g] = "Group" + std::to_string(g);
    // Runs from 5000 for group 0 to 80000 for group 15; from group 13 on (70000) the scale no
    // longer fits in 16 bits.
    D.GroupScales[g] = 100 * (g + 1) * 50;
    for (int l = 0; l < 16; ++l) {
      D.LayerStates[g][l] = static_cast<uint8_t>((g + l) % 4);
      D.LayerNames[g][l] = "L" + std::to_string(g) + "-" + std::to_string(l);
    }
    // Flips one bit of 0x8001 per set: set 0 gives 0x8000, set 3 gives 0x8009, set 15 gives
    // 0x0001. All but the last have the top bit on and are negative as int16_t, which tests the
    // sign as well.
    D.PrintSetMasks[g] = static_cast<int16_t>(0x8001 ^ (1 << g));
    D.PrintSetNames[g] = "Set" + std::to_string(g);
  }
  // The loop gives only 0, 1 and 2, so this adds the fourth value, 3. The header test looks for it
  // in the written bytes.
  D.GroupStates[1] = 3;
  D.GroupNames[2] = "0123456789ABCDEF";             // a full field has no terminator
  D.LayerNames[3][4] = mvk::Utf8ToCp932("壁芯線");  // 6 bytes
  D.LayerNames[3][5] = "ABCDEFGH";
  // Filled by position, as are the dimension settings below, so reordering the struct's members
  // would silently move the values.
  D.Grid = {2, 1, 10.0f, 12.5f, -3.0f, 4.0f, 2, 0x00102030};
  // Character sets are used from 1 to 11. Entry 0 is left alone here and is skipped in the
  // comparison too.
  for (int k = 1; k <= 11; ++k) {
    TCharSet& C = D.CharSets[k];
    C.Color = static_cast<uint8_t>(k % 7);
    C.Height = static_cast<int16_t>(25 + k);
    C.Width = static_cast<int16_t>(20 + k);
    C.Spacing = static_cast<int16_t>(k);
    C.FontName = mvk::Utf8ToCp932("ＭＳ ゴシック");
  }
  // Replaces the 4 that the loop gives (11 % 7), since a remainder by 7 never reaches 7 itself.
  D.CharSets[11].Color = 7;
  D.CharSets[10].FontName = std::string(32, 'F');
  D.TextAnchor = 5;
  D.TextAnchorOffsets = {1, -2, 3, -4, 5, -6};
  D.LeaderType = 1;
  D.LeaderOffsets = {10, 20, 30};
  D.LeaderColors = {3, 4};
  D.DimensionSettings = {1.0f, 2.0f, 2.5f, 15.0f, 3, 2, 5, 2, 1, 1, 1, 1, 3, 2, 1, 1};
  for (std::size_t i = 0; i < 7; ++i) {
    D.PrintSetting.LineW[i] = static_cast<uint8_t>(i + 1);
    D.PrintSetting.DotS[i] = static_cast<uint8_t>(10 + i);
  }
  // Entry 1 is 0x010203, with three different bytes, so a wrong byte order shows. The largest,
  // entry 95, is 0x5FBF1D and still fits in 24 bits.
  for (std::size_t i = 0; i < 96; ++i)
    D.PrintSetting.LColor[i] = 0x010203u * static_cast<uint32_t>(i);
  D.PrintSetting.DotPich = {1, 2};
  D.PrintSetting.DashPich = {3, 4};
  D.PrintSetting.DashPich2 = {5, 6};
  D.PrintSetting.DashDotPich = {7, 8, 9};
  D.PrintSetting.DashDotPich2 = {10, 11, 12};
  D.PrintSetting.DashDotDotPich = {13, 14, 15};
  D.PrintSetting.DashDotDotPich2 = {16, 17, 18};
  D.SurveyKindShown = {1, 0, 1, 0, 1, 1, 0, 0, 1, 1};
  D.SurveyMarkColor = 4;
  D.SurveyLabelShown = {1, 1, 0, 1};
  D.SurveyLabelKind = {1, 2, 3, 0};
  for (int k = 0; k < 10; ++k) D.SurveyKindNames[k] = "Kind" + std::to_string(k);
  D.SurveyOriginPoint = {100.0f, 50.0f};
  // Neither origin value is exact in a float, so storing one in fewer bits than a double would
  // fail the exact comparison.
  D.SurveyOriginX = -12345.678;
  D.SurveyOriginY = 98765.4321;
  D.SurveyGroup = 3;
  D.SurveyLabelFill = 1;
  D.ParcelLabelShown = {0, 1, 1, 0};
  D.ParcelLabelKind = {4, 5, 6, 7};
  D.ShadowLatitude = 35.25;
  D.ShadowDeclination = -10.5;
  D.ShadowPlaneHeight = 1.5;
  D.SurveyAxisAngle = 0.125f;
}

namespace {

// Goes 10 to the right and then 5 up in y, the second segment starting where the first ends: from
// (4, 20) by way of (14, 20) to (14, 25). Curve and segments get the same line type, colour and
// layer.
std::unique_ptr<TMvkCurve> TwoSegmentPolyline(uint8_t LineType, TFPoint Start, uint8_t Group, uint8_t Layer) {
  auto C = std::make_unique<TMvkCurve>(Start, 0, LineType, 3, stNormal, Layer, Group);
  C->Add(Line(Start, {Start.X + 10, Start.Y}, LineType, 3, Group, Layer));
  C->Add(Line({Start.X + 10, Start.Y}, {Start.X + 10, Start.Y + 5}, LineType, 3, Group, Layer));
  return C;
}

// Puts the arguments in another order than the constructor, which wants tilt, end, start, flatness
// and then radius. Most of them are floats, so a swap would compile without complaint.
std::unique_ptr<TMvkArc> Arc(TFPoint C, float R, float Flat, float Start, float End, float Tilt,
                             uint8_t Group = 0, uint8_t Layer = 0) {
  return std::make_unique<TMvkArc>(C, 0, Tilt, End, Start, Flat, R, 1, 2, stNormal, Layer, Group);
}

void AddPointsAndLines(TMvkWorkData& D) {
  Put(D, lkAuxPoints, 0, 1, std::make_unique<TMvkDot>(TFPoint{1, 2}, 0, 9, stNormal, 1, 0));
  Put(D, lkAuxPoints, 4, 2, std::make_unique<TMvkDot>(TFPoint{-1, -2}, 0, 9, stNormal, 2, 4));
  auto Dot = std::make_unique<TMvkDot>(TFPoint{3, 4}, 0, 2, stNormal, 0, 0);
  Dot->SetSubKind(skSymbol);
  Put(D, lkDots, 0, 0, std::move(Dot));
  Put(D, lkDots, 1, 2,
      std::make_unique<TMvkArrow>(TFPoint{5, 6}, 0.5f, 0.3f, 2.5f, 1, stNormal, 2, 1));
  Put(D, lkLines, 0, 0, Line({0, 0}, {10, 0}));
  auto Aux = Line({0, 5}, {10, 15}, 9, 8, 3, 4);
  Aux->SetSubKind(skHatching);
  Put(D, lkLines, 3, 4, std::move(Aux));
  // Each curve starts at an x equal to its line type, which ties position and type together if the
  // order ever goes wrong.
  for (uint8_t Type : {4, 6, 8, 9}) {
    Put(D, lkCurves, 0, 1, TwoSegmentPolyline(Type, {static_cast<float>(Type), 20}, 0, 1));
  }
  // Three shapes of arc: equal start and end angles, a plain part of a circle, and one with
  // flatness 0.5 and a tilt in another layer.
  Put(D, lkArcs, 0, 0, Arc({50, 50}, 5, 1, 0, 0, 0));
  Put(D, lkArcs, 0, 0, Arc({60, 50}, 4, 1, 0.5f, 2.0f, 0));
  Put(D, lkArcs, 2, 3, Arc({70, 50}, 6, 0.5f, 0.25f, 5.5f, 0.3f, 2, 3));
}

// The first paint mixes a line, a polyline and an arc in its boundary, so the kind of each item
// must be stored along with its order. The other two have one line each, the last in group 2,
// layer 1.
void AddPaints(TMvkWorkData& D) {
  auto P1 = std::make_unique<TMvkPaint>(TFPoint{0, 0}, 0, TFPoint{20, 20}, 2, 0x00FF8040u, stNormal,
                                        0, 0);
  P1->AppendBoundary(Line({0, 0}, {20, 0}));
  P1->AppendBoundary(TwoSegmentPolyline(1, {20, 0}, 0, 0));
  auto Back = Arc({10, 10}, 10, 1, 0.2f, 3.0f, 0);
  // Has to be set before the move below, which gives the arc to the paint and leaves Back null.
  Back->Reversed = 1;
  P1->AppendBoundary(std::move(Back));
  P1->SetSubKind(skHatching);
  Put(D, lkPaints, 0, 0, std::move(P1));
  auto P2 =
      std::make_unique<TMvkPaint>(TFPoint{1, 1}, 0, TFPoint{2, 2}, 0, 0x000000FFu, stNormal, 0, 0);
  P2->AppendBoundary(Line({1, 1}, {2, 1}));
  Put(D, lkPaints, 0, 0, std::move(P2));
  auto P3 =
      std::make_unique<TMvkPaint>(TFPoint{5, 5}, 0, TFPoint{6, 6}, 7, 0x0000FF00u, stNormal, 1, 2);
  P3->AppendBoundary(Line({5, 5}, {6, 5}, 1, 1, 2, 1));
  Put(D, lkPaints, 2, 1, std::move(P3));
}

// The texts are added out of layer order: the height text comes last but belongs to group 0, layer
// 0.
void AddPicturesAndTexts(TMvkWorkData& D) {
  auto Image = std::make_unique<TMvkImage>(TFPoint{10, 80}, 90.0f, "/tmp/morvek-nowhere/site.bmp",
                                           stNormal, 1, 0);
  Image->SetEndPos({40, 60});
  Put(D, lkImages, 0, 1, std::move(Image));

  auto Plain = std::make_unique<TMvkText>(TFPoint{0, 100}, 0, 3, mvk::Utf8ToCp932("平面図"), 0.25f,
                                          TFPoint{30, 107}, stNormal, 0, 0);
  Plain->SetAttr(1, 5);
  Put(D, lkTexts, 0, 0, std::move(Plain));
  auto Own = std::make_unique<TMvkText>(TFPoint{0, 110}, 0, 0, "Own style", 1.5f, TFPoint{3, 140},
                                        stNormal, 2, 1);
  Own->SetVertical(true);
  Own->SetAttr(1, 6);
  // Attribute 2 is the one the test reads back as CharHeight.
  Own->SetAttr(2, 35);
  Own->SetAttr(3, 30);
  Own->SetAttr(4, 2);
  Own->SetFontName(mvk::Utf8ToCp932("ＭＳ 明朝"));
  Own->SetFontStyle(0x0B);
  Own->Anchor = 5;
  Own->FillBack = 1;
  Put(D, lkTexts, 1, 2, std::move(Own));
  Put(D, lkTexts, 1, 2,
      std::make_unique<TMvkText>(TFPoint{0, 120}, 0, 4, std::string(200, 'x'), 0.0f,
                                 TFPoint{200, 120}, stNormal, 2, 1));
  Put(D, lkTexts, 1, 2,
      std::make_unique<TMvkText>(TFPoint{0, 130}, 0, 4, std::string(), 0.0f, TFPoint{0, 130},
                                 stNormal, 2, 1));
  auto Height = std::make_unique<TMvkHeight>(TFPoint{50, 130}, 2, "12.500", 0.0f, TFPoint{60, 130},
                                             stNormal, 0, 0);
  Height->InsertPos = {48, 128};
  Height->SetSubKind(skElevationLabel);
  // Uses width 22 and spacing 2 once FillStoredSettings has run. In a document without it the
  // defaults apply, and the text may be fitted differently.
  Height->FitToString(D.CharSets[2].Width, D.CharSets[2].Spacing);
  Put(D, lkTexts, 0, 0, std::move(Height));
}

// The two dimensions use different parts. The first has extension lines, one straight dimension
// line and arrows, with DimLine2 left null; the second has two arcs and dots and no extension
// lines. Together they cover present and absent parts and both kinds of line and mark.
void AddDimensions(TMvkWorkData& D) {
  auto S = std::make_unique<TMvkSize>(TFPoint{0, 0}, 0, 1, 2, TFPoint{100, 0}, 7, stNormal, 0, 0);
  S->ExtLine1 = Line({0, 0}, {0, 10}, 1, 7);
  S->ExtLine2 = Line({100, 0}, {100, 10}, 1, 7);
  S->DimLine1 = Line({0, 8}, {100, 8}, 1, 7);
  S->Mark1 = std::make_unique<TMvkArrow>(TFPoint{0, 8}, 1.5708f, 0.26f, 2.5f, 7, stNormal, 0, 0);
  S->Mark2 = std::make_unique<TMvkArrow>(TFPoint{100, 8}, -1.5708f, 0.26f, 2.5f, 7, stNormal, 0, 0);
  S->Label = Label("1,000", {45, 9});
  Put(D, lkSizes, 0, 0, std::move(S));
  auto R = std::make_unique<TMvkSize>(TFPoint{50, 50}, 0, 4, 7, TFPoint{60, 50}, 7, stNormal, 3, 1);
  R->SetSubKind(skShape);
  R->DimLine1 = Arc({50, 50}, 10, 1, 0, 1, 0, 1, 3);
  R->DimLine2 = Arc({50, 50}, 10, 1, 2, 3, 0, 1, 3);
  R->Mark1 = std::make_unique<TMvkDot>(TFPoint{60, 50}, 0, 7, stNormal, 3, 1);
  R->Mark2 = std::make_unique<TMvkDot>(TFPoint{40, 50}, 0, 7, stNormal, 3, 1);
  R->Label = Label("R10", {52, 52});
  Put(D, lkSizes, 1, 3, std::move(R));
}

// Derives everything from the number: 5 gives position (50, 5), the name BM5 and the coordinates
// 205 and 105. Third is the text of the third label, passed in because it need not match the
// elevation, as with point 2.
std::unique_ptr<TMvkServey> SurveyPoint(int Number, float Elevation, const std::string& Third) {
  const TFPoint P{static_cast<float>(Number * 10), 5.0f};
  auto S = std::make_unique<TMvkServey>(P, "BM" + std::to_string(Number), 2, 30, 4, Elevation,
                                        200.0 + Number, 100.0 + Number, stNormal, 0, 0);
  S->Labels[0] = Label(std::to_string(Number), P);
  S->Labels[1] = Label(S->Name, P);
  S->Labels[2] = Label(Third, P);
  S->Labels[2]->LineType = 2;
  S->Labels[3] = Label(mvk::Utf8ToCp932("境界杭"), P);
  return S;
}

void AddSurveyAndObjects(TMvkWorkData& D) {
  // The new slots are null, and only 1, 2 and 5 are filled, so each point's number is also its
  // index. The parcel's list below relies on these three.
  D.SurveyPoints.resize(6);
  D.SurveyPoints[1] = SurveyPoint(1, 12.5f, "12.500");
  D.SurveyPoints[2] = SurveyPoint(2, 0.0f, " ");
  D.SurveyPoints[5] = SurveyPoint(5, -3.25f, "-3.250");
  auto K = std::make_unique<TMvkKakuti>();
  K->Points = {1, 2, 5};
  K->Area = 123.45;
  K->NameLabel = Label("Lot 1");
  K->CategoryLabel = Label(mvk::Utf8ToCp932("宅地"));
  K->OwnerLabel = Label("Owner");
  K->AreaLabel = Label("123.45");
  D.Parcels.push_back(std::move(K));

  auto Obj = std::make_unique<TMvkObj>(TFPoint{10, 40}, stNormal, 2, 1);
  Obj->SetEndPos({60, 10});
  Obj->SetObject(1, {0xD0, 0xCF, 0x11, 0xE0, 1, 2, 3, 4, 5, 6, 7, 8});
  Put(D, lkObjects, 1, 2, std::move(Obj));

  D.LayerPatterns[0].Caption = mvk::Utf8ToCp932("平面");
  D.LayerPatterns[0].GroupStates.fill(2);
  D.LayerPatterns[0].LayerStates[3][4] = 1;
  // Entry 1 keeps an empty caption, so this one is stored second and comes back as entry 1. The
  // documents therefore differ in position here while their bytes agree.
  D.LayerPatterns[2].Caption = std::string(200, 'c');
  D.LayerPatterns[2].GroupStates[5] = 3;
}

}  // namespace

// Within one layer the order of these calls and of the Put calls inside them fixes the order in
// the lists, which the tests index by number.
void AddEveryKind(TMvkWorkData& Doc) {
  AddPointsAndLines(Doc);
  AddPaints(Doc);
  AddPicturesAndTexts(Doc);
  AddDimensions(Doc);
  AddSurveyAndObjects(Doc);
}

std::unique_ptr<TMvkWorkData> EveryKindDoc() {
  auto D = NewDoc();
  FillStoredSettings(*D);
  AddEveryKind(*D);
  return D;
}

// Uses EXPECT because the ASSERT macros return without a value and cannot stand in a function that
// returns one. After a failed write the test goes on with whatever Bytes holds.
std::vector<uint8_t> WriteBytes(const TMvkWorkData& Doc) {
  std::vector<uint8_t> Bytes;
  QString Error;
  EXPECT_TRUE(WriteNativeDrawing(Bytes, Doc, {}, &Error)) << Error.toStdString();
  return Bytes;
}

// Hands back the reader's result unchecked, so tests can also expect failures.
int ReadBytes(const std::vector<uint8_t>& Bytes, TMvkWorkData& Doc, int Mode,
              TNativeReadContext& Ctx) {
  return ReadNativeDrawing(std::span<const uint8_t>(Bytes), Doc, Mode, Ctx);
}

// The context is dropped on return; a test that wants to set it or look at it afterwards needs the
// other overload.
int ReadBytes(const std::vector<uint8_t>& Bytes, TMvkWorkData& Doc, int Mode) {
  TNativeReadContext Ctx;
  return ReadBytes(Bytes, Doc, Mode, Ctx);
}

// Counts only what is in Lists, which makes 25 for EveryKindDoc. Survey points and parcels are
// kept in vectors of their own and are not included.
int EntityCount(const TMvkWorkData& Doc) {
  int N = 0;
  for (const auto& L : Doc.Lists) N += L->Count();
  return N;
}

// Compares floating values exactly, as storing them must not change a single bit. Entities and
// registered layer states are not looked at. Every check is an EXPECT, so one run shows all
// differing fields.
void ExpectStoredSettingsEqual(const TMvkWorkData& A, const TMvkWorkData& B) {
  EXPECT_EQ(A.PaperSizeIndex, B.PaperSizeIndex);
  EXPECT_EQ(A.CurColorNo, B.CurColorNo);
  EXPECT_EQ(A.CurLineType, B.CurLineType);
  EXPECT_EQ(A.CharTypeIndex, B.CharTypeIndex);
  EXPECT_EQ(A.DrawingMemo, B.DrawingMemo);
  EXPECT_EQ(A.PrintFrameOrigin, B.PrintFrameOrigin);
  EXPECT_EQ(A.PrintFrameSize, B.PrintFrameSize);
  EXPECT_EQ(A.GroupStates, B.GroupStates);
  EXPECT_EQ(A.GroupNames, B.GroupNames);
  EXPECT_EQ(A.GroupScales, B.GroupScales);
  EXPECT_EQ(A.LayerStates, B.LayerStates);
  EXPECT_EQ(A.LayerNames, B.LayerNames);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(A.PrintSetMasks[i], B.PrintSetMasks[i]) << i;
  EXPECT_EQ(A.PrintSetNames, B.PrintSetNames);
  EXPECT_EQ(A.Grid, B.Grid);
  for (int k = 1; k <= 11; ++k) EXPECT_EQ(A.CharSets[k], B.CharSets[k]) << "text kind " << k;
  EXPECT_EQ(A.TextAnchor, B.TextAnchor);
  EXPECT_EQ(A.TextAnchorOffsets, B.TextAnchorOffsets);
  EXPECT_EQ(A.LeaderType, B.LeaderType);
  EXPECT_EQ(A.LeaderOffsets, B.LeaderOffsets);
  EXPECT_EQ(A.LeaderColors, B.LeaderColors);
  EXPECT_EQ(A.DimensionSettings, B.DimensionSettings);
  EXPECT_EQ(A.PrintSetting, B.PrintSetting);
  EXPECT_EQ(A.SurveyKindShown, B.SurveyKindShown);
  EXPECT_EQ(A.SurveyMarkColor, B.SurveyMarkColor);
  EXPECT_EQ(A.SurveyLabelShown, B.SurveyLabelShown);
  EXPECT_EQ(A.SurveyLabelKind, B.SurveyLabelKind);
  EXPECT_EQ(A.SurveyKindNames, B.SurveyKindNames);
  EXPECT_EQ(A.SurveyOriginPoint, B.SurveyOriginPoint);
  EXPECT_EQ(A.SurveyOriginX, B.SurveyOriginX);
  EXPECT_EQ(A.SurveyOriginY, B.SurveyOriginY);
  EXPECT_EQ(A.SurveyGroup, B.SurveyGroup);
  EXPECT_EQ(A.SurveyLabelFill, B.SurveyLabelFill);
  EXPECT_EQ(A.ParcelLabelShown, B.ParcelLabelShown);
  EXPECT_EQ(A.ParcelLabelKind, B.ParcelLabelKind);
  EXPECT_EQ(A.ShadowLatitude, B.ShadowLatitude);
  EXPECT_EQ(A.ShadowDeclination, B.ShadowDeclination);
  EXPECT_EQ(A.ShadowPlaneHeight, B.ShadowPlaneHeight);
  EXPECT_EQ(A.SurveyAxisAngle, B.SurveyAxisAngle);
}

void PokeU8(std::vector<uint8_t>& Bytes, std::size_t At, uint8_t V) { Bytes.at(At) = V; }

// Stores the low byte first: 10 becomes 0A 00 00 00 and -1 becomes four bytes FF. at() throws past
// the end instead of writing there, though bytes before that point are already changed.
void PokeI32(std::vector<uint8_t>& Bytes, std::size_t At, int32_t V) {
  const auto U = static_cast<uint32_t>(V);
  for (int i = 0; i < 4; ++i) Bytes.at(At + i) = static_cast<uint8_t>(U >> (8 * i));
}

// Reverses PokeI32: starting from the highest byte, each round shifts the earlier ones up by eight
// bits, so 05 00 00 00 gives 5.
int32_t PeekI32(const std::vector<uint8_t>& Bytes, std::size_t At) {
  uint32_t U = 0;
  for (int i = 3; i >= 0; --i) U = (U << 8) | Bytes.at(At + i);
  return static_cast<int32_t>(U);
}
