// Files of the older versions, built byte by byte from the documented
// layouts, read with the defaults that stand in for what they lack.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "NativeTestDocs.h"
#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkImage.h"
#include "core/MvkServey.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "files/MvkBinaryStream.h"
#include "files/MvkNativeFormat.h"
#include "tests/support/Fixtures.h"

namespace {

// Writes one file of a given version. Field by field as the layout tables
// give them; nothing here is shared with the writer under test.
class TOldFile {
 public:
  // The constructor writes the whole file in layout order: 16 bytes of magic, 4 characters of
  // version, then the sections. The calls can't be reordered, since the format is read by
  // position.
  TOldFile(int Version, const char* VersionText) : V(Version), Out(Bytes) {
    Out.Raw(std::string_view("morvek(c)dataMVK"));
    Out.Raw(std::string_view(VersionText, 4));
    Header();
    Block();
    Tail();
    Counts();
    Records();
  }
  std::vector<uint8_t> Take() {
    // Flush hands over what the writer may still hold; without it the copy returned below could
    // lack the end of the file.
    Out.Flush();
    return Bytes;
  }

 private:
  const int V;
  // Bytes is declared before Out because members are initialised in that order and Out is built on
  // Bytes.
  std::vector<uint8_t> Bytes;
  TMvkBinaryWriter Out;

  // Writes a field of fixed width N. S must not be longer than N, or the unsigned subtraction
  // wraps round to a huge fill.
  void Name(const std::string& S, std::size_t N) {
    Out.Raw(S);
    Out.Fill(N - S.size());
  }

  void Header() {
    Out.Fill(43);
    for (uint8_t B : {3, 2, 1, 4, 0}) Out.U8(B);
    Name("old memo", 64);
    // Both branches write 63 bytes (4 + 4 + 1 + 54), so the header has one length in every version
    // and older files simply have filler where the print settings are.
    if (V >= 150) {
      Out.F32(12.5f);
      Out.F32(25.0f);
      Out.U8(4);
      Out.Fill(54);
    } else {
      Out.Fill(63);
    }
  }

  void Block() {
    // Group 0 is active (3), group 7 is hidden (0) and the others have state 2. The layer states
    // further down use the same values.
    for (int g = 0; g < 16; ++g) Out.U8(g == 0 ? 3 : g == 7 ? 0 : 2);
    for (int g = 0; g < 16; ++g) Name("G" + std::to_string(g), 16);
    // The same numbers are written for every version, but before 1.60 the reader multiplies them
    // by ten: 1003 for group 3 becomes 10030.
    for (int g = 0; g < 16; ++g) Out.I32(1000 + g);
    Out.Fill(16);
    Out.Fill(96, '*');
    Out.Fill(64);
    for (int g = 0; g < 16; ++g) {
      for (int l = 0; l < 16; ++l) Out.U8(g == 2 && l == 3 ? 0 : (g == 0 && l == 0 ? 3 : 2));
    }
    for (int g = 0; g < 16; ++g) {
      for (int l = 0; l < 16; ++l) Name("L" + std::to_string(g) + "-" + std::to_string(l), 8);
    }
    Out.Fill(256);
    Out.Fill(1280, '*');
    for (int s = 0; s < 16; ++s) {
      // The flags are characters here but bits in the document. Print set 0 has groups 0 and 15,
      // which gives bits 0 and 15, or 0x8001.
      for (int g = 0; g < 16; ++g) Out.U8(s == 0 && (g == 0 || g == 15) ? '1' : '0');
    }
    for (int s = 0; s < 16; ++s) Name("P" + std::to_string(s), 16);
    // Grid, with its display byte as a character.
    Out.U8('1');
    Out.U8(2);
    for (float F : {10.0f, 10.0f, 0.0f, 0.0f}) Out.F32(F);
    Out.U8(1);
    Out.Fill(3);
    Out.U32(0x00808080);
    // Kind 3 gets colour 3, height 35 and "Font3". The checks use these again where older files
    // take the dimension text or a text colour from kind 3.
    for (int k = 1; k <= 10; ++k)
      TextKind(k % 7, 10 * k + 5, 10 * k, k, "Font" + std::to_string(k));
    Out.U8(7);
    for (int16_t O = 1; O <= 6; ++O) Out.I16(O);
    Out.U8(1);
    for (int16_t O : {10, 20, 30}) Out.I16(O);
    Out.U8(2);
    Out.U8(3);
    for (float F : {1.0f, 2.0f, 2.5f, 15.0f}) Out.F32(F);
    // Dimension bytes 16..27; byte 26 is above its limit.
    for (uint8_t B : {3, 2, 3, 2, 1, 0, 1, 0, 3, 2, 5, 1}) Out.U8(B);
    // The dimension text kind takes 56 bytes and 70 of filler follow, as many as the 126 bytes of
    // filler in files before 1.60.
    if (V >= 160) {
      TextKind(7, 77, 66, 5, "DimFont");
      Out.Fill(70);
    } else {
      Out.Fill(126);
    }
    // Files before 1.60 have six pens. The seventh then reads back with width 2 and dot size 4 in
    // place of the 7 and 17 written here.
    const int Pens = V >= 160 ? 7 : 6;
    for (int i = 1; i <= Pens; ++i) Out.U8(i);
    for (int i = 1; i <= Pens; ++i) Out.U8(10 + i);
    // Colours run by group and then by pen, so the last one, group 15 and pen 6, has index 15 * 6
    // + 5 = 95 and the value 0x0F0006.
    for (int g = 0; g < 16; ++g) {
      for (int p = 1; p <= 6; ++p) Out.U32(0x010000u * g + p);
    }
    Out.Fill(640);
    // The values count up from 1, so a pitch read back tells which position in the file it came
    // from.
    for (int16_t P = 1; P <= (V >= 118 ? 18 : 10); ++P) Out.I16(P);
    for (int k = 0; k < 10; ++k) Out.U8(k % 2 ? '0' : '1');
    Out.U8(4);
    for (char F : {'1', '1', '0', '1'}) Out.U8(F);
    for (uint8_t K : {1, 2, 3, 4}) Out.U8(K);
    for (int k = 0; k < 10; ++k) Name("K" + std::to_string(k), 8);
    Out.F32(1.0f);
    Out.F32(2.0f);
    Out.F64(100.5);
    Out.F64(200.25);
    Out.U8(0);
    Out.U8(3);
    Out.U8(1);
    // Files before 1.50 end the block without these eight bytes, and the parcel labels then
    // default to shown (1) with kind 2.
    if (V >= 150) {
      for (char F : {'0', '1', '0', '1'}) Out.U8(F);
      for (uint8_t K : {5, 6, 7, 8}) Out.U8(K);
    }
  }

  // One text kind is 56 bytes: four 16-bit numbers, a font name of 33 and 15 of filler.
  void TextKind(int Colour, int Height, int Width, int Spacing, const std::string& Font) {
    Out.U16(static_cast<uint16_t>(Colour));
    Out.I16(static_cast<int16_t>(Height));
    Out.I16(static_cast<int16_t>(Width));
    Out.I16(static_cast<int16_t>(Spacing));
    Name(Font, 33);
    Out.Fill(15);
  }

  // From 1.60 the tail ends at byte 7114: 195 bytes up to the end of the header, 6834 in the block
  // and 85 here. The counts start there.
  void Tail() {
    // Before 1.50 the first two numbers must not be used: the file says 10 and -20, and the
    // document has to keep 36 and -23.45.
    Out.F64(V >= 150 ? 35.0 : 10.0);
    Out.F64(-20.0);
    Out.F64(1.5);
    if (V >= 150) {
      Out.F32(0.25f);
      Out.Fill(57);
    } else {
      Out.Fill(73);
    }
  }

  // One auxiliary point, point, line, polyline, arc and picture, two texts,
  // one survey point; from 1.50 a parcel, from 1.60 a dimension.
  void Counts() {
    if (V >= 160) {
      for (int32_t N : {1, 1, 1, 1, 1, 0, 1, 2, 1, 1, 1, 0}) Out.I32(N);
      return;
    }
    // Before 1.60 the counts open with an extra zero and have no entry for dimensions or OLE
    // objects. With the parcel count of 1.50 that makes 10, 11 or 12 numbers, depending on the
    // version.
    for (int32_t N : {0, 1, 1, 1, 1, 1, 0, 1, 2, 1}) Out.I32(N);
    if (V >= 150) Out.I32(1);
  }

  void Point(float X, float Y, uint8_t Colour, uint8_t Group, uint8_t Layer) {
    Out.F32(X);
    Out.F32(Y);
    for (uint8_t B : {Colour, uint8_t(0), uint8_t(0), Group, Layer}) Out.U8(B);
  }

  // A line takes 22 bytes. Its group is 1 and its layer 4, and the same record serves as a segment
  // of the polyline and as a part of the dimension.
  void LineRecord(float X1, float Y1, float X2, float Y2, uint8_t Type) {
    for (float F : {X1, Y1, X2, Y2}) Out.F32(F);
    for (uint8_t B : {uint8_t(2), Type, uint8_t(0), uint8_t(0), uint8_t(1), uint8_t(4)}) Out.U8(B);
  }

  void Text(uint8_t Kind, uint8_t Colour, const std::string& S, float Angle, uint8_t SubKind = 0) {
    Out.F32(1.0f);
    Out.F32(2.0f);
    Out.F32(30.0f);
    // The y of the end position and the angle changed places in 1.50. Both orders must read back
    // as end (30, 9) with the angle that was passed in.
    if (V >= 150) {
      Out.F32(9.0f);
      Out.F32(Angle);
    } else {
      Out.F32(Angle);
      Out.F32(9.0f);
    }
    // The length is a single byte, so S can have at most 255 characters.
    Out.U8(static_cast<uint8_t>(S.size()));
    Out.U8(Kind);
    Out.U8(0);
    Out.U8(Colour);
    for (int16_t Size : {40, 35, 2}) Out.I16(Size);
    Name("Mincho", 33);
    if (V >= 150) {
      for (uint8_t B : {0xD0, 16, 0, 0}) Out.U8(B);  // style 13; anchor 6 with the fill
    } else {
      // Style 13 is 1 + 4 + 8, the first, third and fourth flags. Both forms must give this style
      // and the fill, though the anchor reads back as 6 from 1.50 and as 1 before.
      for (uint8_t B : {1, 0, 1, 11}) Out.U8(B);  // bold, third and fourth flags, fill
    }
    Out.U8(SubKind);
    Out.U8(0);
    Out.U8(0);
    Out.U8(0);
    Out.Raw(S);
    Out.U8(0);
  }

  void Records() {
    Point(1, 1, 9, 0, 0);
    Point(2, 2, 3, 1, 1);
    LineRecord(0, 0, 10, 0, 3);
    Out.F32(0.0f);
    Out.F32(5.0f);
    for (uint8_t B : {2, 8}) Out.U8(B);
    // The number of segments, here 1. That many line records have to follow the polyline's own
    // fields.
    Out.U16(1);
    for (uint8_t B : {0, 0, 0, 2}) Out.U8(B);
    Out.Fill(2);
    LineRecord(0, 5, 5, 5, 8);
    for (float F : {50.0f, 50.0f, 5.0f, 1.0f, 0.5f, 2.0f, 0.0f}) Out.F32(F);
    for (uint8_t B : {1, 1, 1, 0, 0, 0, 0}) Out.U8(B);
    // Picture: rotation code 1 (a quarter turn), and a single that only
    // version 2.60 reads.
    for (float F : {10.0f, 80.0f, 40.0f, 60.0f}) Out.F32(F);
    for (int B : {int('1'), 0, 1, 0, 1}) Out.U8(static_cast<uint8_t>(B));
    const std::string Path = "C:\\plan\\a.bmp";
    Out.U8(static_cast<uint8_t>(Path.size()));
    Out.Fill(2);
    // If an older file were read with the 2.60 layout, the picture would come out turned by 45
    // degrees and not by the 90 of the rotation code.
    Out.F32(45.0f);
    Out.Fill(4);
    Out.Raw(Path);
    Out.U8(0);
    // The first text has kind 3 and colour 5, so a file before 1.16 shows colour 3. The second has
    // kind 0 and keeps its own colour 2 in every version.
    Text(3, 5, "Title", 0.5f);
    Text(0, 2, "Own", 0.25f);
    if (V >= 160) {
      for (float F : {0.0f, 0.0f, 10.0f, 0.0f}) Out.F32(F);
      for (uint8_t B : {0, 0, 0, 0, 1, 0}) Out.U8(B);
      // A tag byte goes before each part of the dimension: 1 for the first extension line, 13 for
      // an arc as dimension line, 5 for an arrow and 7 for the label.
      Out.U8(1);
      LineRecord(0, 0, 0, 5, 1);
      Out.U8(13);
      for (float F : {5.0f, 0.0f, 5.0f, 1.0f, 0.0f, 3.0f, 0.0f}) Out.F32(F);
      for (uint8_t B : {7, 1, 0, 0, 0, 0, 0}) Out.U8(B);
      Out.U8(5);
      Out.F32(0.0f);
      Out.F32(0.0f);
      for (uint8_t B : {7, 0, 10, 0, 0}) Out.U8(B);
      for (float F : {2.5f, 0.3f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f}) Out.F32(F);
      Out.U8(7);
      Text(11, 7, "10", 0.0f);
    }
    SurveyPoint();
    if (V >= 150) {
      Out.Fill(8);
      Out.F64(55.5);
      Out.I32(3);
      Out.Fill(12);
      // The parcel refers to points 1, 7 and 9 although the file holds just point 7. The list must
      // come through as it is.
      for (int32_t N : {1, 7, 9}) Out.I32(N);
      for (const char* L : {"Lot", "Field", "Owner", "55.5"}) Text(0, 1, L, 0.0f);
    }
    if (V >= 200) {
      // A separator and the number of registered states, then for each state a length byte, its
      // caption and 16 + 256 bytes of states.
      Out.U8(10);
      Out.U8(1);
      Out.U8(3);
      Out.Raw(std::string_view("Reg"));
      Out.Fill(16, 1);
      Out.Fill(256, 2);
    }
  }

  void SurveyPoint() {
    Out.F32(70.0f);
    Out.F32(80.0f);
    // Both layouts fill 37 bytes between the position and the name. From 1.15 the coordinates come
    // first; before that a byte and three of filler precede them.
    if (V >= 115) {
      Out.F64(1234.5);
      Out.F64(-678.25);
      for (uint8_t B : {3, 6, 20, 4, 3}) Out.U8(B);
      Out.Fill(3);
      Out.F32(0.0f);
      Out.Fill(9);
    } else {
      Out.U8(3);
      Out.Fill(3);
      Out.F64(1234.5);
      Out.F64(-678.25);
      for (uint8_t B : {6, 20, 4, 3}) Out.U8(B);
      Out.Fill(13);
    }
    Out.Raw(std::string_view("BM1"));
    Out.U8(0);
    // The first label carries the number of the point, so this one is stored at index 7. The third
    // gives the elevation of 12.5, over the 0 that the record itself holds.
    for (const char* L : {"7", "BM1", "12.5", "Pin"}) Text(0, 1, L, 0.0f);
  }
};

std::vector<uint8_t> OldFile(int Version, const char* Text) {
  return TOldFile(Version, Text).Take();
}

struct TVersion {
  int V;
  const char* Text;
};

class NativeOlderVersions : public ::testing::TestWithParam<TVersion> {};

TEST_P(NativeOlderVersions, ReadWithTheDocumentedDefaults) {
  const int V = GetParam().V;
  auto Doc = NewDoc();
  // These two values show whether the reader leaves a setting alone when the file lacks it: before
  // 1.50 both must still be there afterwards.
  Doc->PrintFrameSize = 99;
  Doc->SurveyAxisAngle = -1.0f;
  ASSERT_EQ(ReadBytes(OldFile(V, GetParam().Text), *Doc), NativeReadOk);

  // Header and tail.
  EXPECT_EQ(Doc->PaperSizeIndex, 3);
  EXPECT_EQ(Doc->CharTypeIndex, 4);
  EXPECT_EQ(Doc->DrawingMemo, "old memo");
  EXPECT_EQ(Doc->PrintFrameSize, V >= 150 ? 4 : 99);
  EXPECT_EQ(Doc->SurveyAxisAngle, V >= 150 ? 0.25f : -1.0f);
  EXPECT_EQ(Doc->ShadowLatitude, V >= 150 ? 35.0 : 36.0);
  EXPECT_EQ(Doc->ShadowDeclination, V >= 150 ? -20.0 : -23.45);

  // The layer-table block.
  EXPECT_EQ(Doc->GroupScales[3], V >= 160 ? 1003 : 10030);
  EXPECT_EQ(Doc->GroupStates[7], 0);
  EXPECT_EQ(Doc->LayerNames[15][15], "L15-15");
  EXPECT_EQ(Doc->LayerStates[2][3], 0);
  EXPECT_EQ(static_cast<uint16_t>(Doc->PrintSetMasks[0]), 0x8001);
  EXPECT_EQ(Doc->PrintSetNames[15], "P15");
  EXPECT_EQ(Doc->Grid.Display, 1);
  EXPECT_EQ(Doc->Grid.Color, 0x00808080u);
  EXPECT_EQ(Doc->CharSets[10].FontName, "Font10");
  EXPECT_EQ(Doc->TextAnchor, 7);
  EXPECT_EQ(Doc->LeaderColors[1], 3);
  EXPECT_EQ(Doc->DimensionSettings.FullWidthDigits, 0);  // 5 is above its limit
  EXPECT_EQ(Doc->DimensionSettings.Decimals, 3);
  const TCharSet& Dim = Doc->CharSets[11];
  EXPECT_EQ(Dim.Color, 7);
  EXPECT_EQ(Dim.Height, V >= 160 ? 77 : 35);  // else a copy of kind 3
  EXPECT_EQ(Dim.FontName, V >= 160 ? "DimFont" : "Font3");
  EXPECT_EQ(Doc->PrintSetting.LineW[6], V >= 160 ? 7 : 2);
  EXPECT_EQ(Doc->PrintSetting.DotS[6], V >= 160 ? 17 : 4);
  EXPECT_EQ(Doc->PrintSetting.LColor[95], 0x0F0006u);
  using A2 = std::array<int16_t, 2>;
  using A3 = std::array<int16_t, 3>;
  // From 1.18 there are eighteen pitches, before that ten. The short form holds one dash-dot-dot
  // pattern, 8 9 10, which serves for both DashDotDotPich and DashDotDotPich2.
  if (V >= 118) {
    EXPECT_EQ(Doc->PrintSetting.DashPich2, (A2{5, 6}));
    EXPECT_EQ(Doc->PrintSetting.DashDotDotPich2, (A3{16, 17, 18}));
  } else {
    EXPECT_EQ(Doc->PrintSetting.DashPich2, (A2{3, 4}));
    EXPECT_EQ(Doc->PrintSetting.DashDotPich2, (A3{5, 6, 7}));
    EXPECT_EQ(Doc->PrintSetting.DashDotDotPich, (A3{8, 9, 10}));
    EXPECT_EQ(Doc->PrintSetting.DashDotDotPich2, (A3{8, 9, 10}));
  }
  EXPECT_EQ(Doc->SurveyKindShown[0], 1);
  EXPECT_EQ(Doc->SurveyKindShown[1], 0);
  EXPECT_EQ(Doc->SurveyKindNames[9], "K9");
  EXPECT_EQ(Doc->SurveyOriginY, 200.25);
  EXPECT_EQ(Doc->SurveyGroup, 3);
  using F4 = std::array<uint8_t, 4>;
  EXPECT_EQ(Doc->ParcelLabelShown, V >= 150 ? (F4{0, 1, 0, 1}) : (F4{1, 1, 1, 1}));
  EXPECT_EQ(Doc->ParcelLabelKind, V >= 150 ? (F4{5, 6, 7, 8}) : (F4{2, 2, 2, 2}));

  // Entities.
  EXPECT_EQ(Doc->Lists[lkAuxPoints]->Count(), 1);
  EXPECT_EQ(Doc->Lists[lkDots]->Item(0)->LayerGroup, 1);
  const auto* L = dynamic_cast<const TMvkLine*>(Doc->Lists[lkLines]->Item(0));
  ASSERT_NE(L, nullptr);
  EXPECT_EQ(L->LineType, 3);
  EXPECT_EQ(L->LayerGroup, 1);
  EXPECT_EQ(L->Layer, 4);
  const auto* C = dynamic_cast<const TMvkCurve*>(Doc->Lists[lkCurves]->Item(0));
  ASSERT_NE(C, nullptr);
  EXPECT_EQ(C->LineType, 8);
  EXPECT_EQ(C->Count(), 1);
  EXPECT_EQ(Doc->Lists[lkArcs]->Count(), 1);
  const auto* Image = dynamic_cast<const TMvkImage*>(Doc->Lists[lkImages]->Item(0));
  ASSERT_NE(Image, nullptr);
  EXPECT_EQ(Image->Rotation, 90.0f);
  EXPECT_EQ(Image->FileName, "C:\\plan\\a.bmp");

  const auto* Title = dynamic_cast<const TMvkText*>(Doc->Lists[lkTexts]->Item(0));
  ASSERT_NE(Title, nullptr);
  EXPECT_EQ(Title->Text, "Title");
  EXPECT_FLOAT_EQ(Title->Angle, 0.5f);
  EXPECT_EQ(Title->EndPos, (TFPoint{30, 9}));
  EXPECT_EQ(Title->Color, V >= 116 ? 5 : 3);  // before 1.16 the colour of text kind 3
  EXPECT_EQ(Title->FontStyle, 13);
  EXPECT_EQ(Title->FillBack, 1);
  EXPECT_EQ(Title->Anchor, V >= 150 ? 6 : 1);
  EXPECT_EQ(Title->CharWidth, 35);
  EXPECT_EQ(dynamic_cast<const TMvkText*>(Doc->Lists[lkTexts]->Item(1))->Color, 2);

  ASSERT_EQ(Doc->Lists[lkSizes]->Count(), V >= 160 ? 1 : 0);
  if (V >= 160) {
    const auto* S = dynamic_cast<const TMvkSize*>(Doc->Lists[lkSizes]->Item(0));
    EXPECT_NE(S->ExtLine1, nullptr);
    EXPECT_NE(dynamic_cast<const TMvkArc*>(S->DimLine1.get()), nullptr);
    EXPECT_NE(dynamic_cast<const TMvkArrow*>(S->Mark1.get()), nullptr);
    EXPECT_EQ(S->Label->Text, "10");
  }

  // The vector is indexed by point number, so a single point numbered 7 makes it eight long.
  ASSERT_EQ(Doc->SurveyPoints.size(), 8u);
  const TMvkServey* P = Doc->SurveyPoints[7].get();
  ASSERT_NE(P, nullptr);
  EXPECT_EQ(P->Name, "BM1");
  EXPECT_EQ(P->SurveyX, 1234.5);
  EXPECT_EQ(P->SurveyY, -678.25);
  EXPECT_EQ(P->Symbol, 6);
  EXPECT_EQ(P->SymbolSize, 20);
  EXPECT_EQ(P->PointKind, 4);
  EXPECT_EQ(P->Labels[2]->LineType, 3);
  EXPECT_FLOAT_EQ(P->Elevation, 12.5f);  // shown by the third label

  ASSERT_EQ(Doc->Parcels.size(), V >= 150 ? 1u : 0u);
  if (V >= 150) {
    EXPECT_EQ(Doc->Parcels[0]->Points, (std::vector<int32_t>{1, 7, 9}));
  }
  EXPECT_EQ(Doc->LayerPatterns[0].Caption, V >= 200 ? "Reg" : "");
}

// The versions sit on both sides of the layout changes: 1.15 and 1.16, 1.17 and 1.18, 1.49 and
// 1.50, 1.59 and 1.60. Test names take the number, because GoogleTest allows no dot in them.
INSTANTIATE_TEST_SUITE_P(Versions, NativeOlderVersions,
                         ::testing::Values(TVersion{100, "1.00"}, TVersion{115, "1.15"},
                                           TVersion{116, "1.16"}, TVersion{117, "1.17"},
                                           TVersion{118, "1.18"}, TVersion{149, "1.49"},
                                           TVersion{150, "1.50"}, TVersion{159, "1.59"},
                                           TVersion{160, "1.60"}, TVersion{200, "2.00"},
                                           TVersion{250, "2.50"}),
                         [](const auto& Info) { return "v" + std::to_string(Info.param.V); });

// The stored fixtures: hand-built older files and a current file of every
// kind, whose bytes the writer must reproduce after reading it.
TEST(NativeFixtures, StoredFilesRead) {
  const struct {
    const char* Name;
    int Version;
  } Files[] = {{"mvk/old-v100.mvk", 100}, {"mvk/old-v150.mvk", 150}, {"mvk/old-v200.mvk", 200}};
  for (const auto& F : Files) {
    std::ifstream In(FixturePath(F.Name), std::ios::binary);
    ASSERT_TRUE(In) << F.Name;
    // The empty braces are the end-of-stream iterator, so the whole file is read. Binary mode
    // keeps line-end bytes as they are.
    const std::vector<uint8_t> Bytes((std::istreambuf_iterator<char>(In)), {});
    auto Doc = NewDoc();
    TNativeReadContext Ctx;
    EXPECT_EQ(ReadBytes(Bytes, *Doc, NativeModeOpen, Ctx), NativeReadOk) << F.Name;
    EXPECT_EQ(Ctx.Version, F.Version);
    EXPECT_EQ(Doc->SurveyPoints.size(), 8u) << F.Name;
  }
  std::ifstream In(FixturePath("mvk/every-kind-v260.mvk"), std::ios::binary);
  ASSERT_TRUE(In);
  const std::vector<uint8_t> Current((std::istreambuf_iterator<char>(In)), {});
  auto Doc = NewDoc();
  ASSERT_EQ(ReadBytes(Current, *Doc), NativeReadOk);
  // A stored file also catches a layout change made alike in reader and writer, which a round trip
  // in memory would not notice.
  EXPECT_EQ(WriteBytes(*Doc), Current);
}

}  // namespace
