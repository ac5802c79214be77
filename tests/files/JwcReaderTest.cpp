// Reading Jw_cad drawings: files as Jw_cad writes them, damaged records,
// refused files and the reader modes.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "files/MvkJwcFormat.h"
#include "files/MvkJwcReader.h"
#include "platform/Cp932.h"
#include "tests/files/JwTestSupport.h"
#include "tests/support/ScriptedUi.h"

using namespace jwtest;

namespace {

constexpr float K3 = 420.0f / 518.0f;  // A3, divisor 518

QString Utf(const char* S) { return QString::fromUtf8(S); }

int Read(const TBytes& B, TMvkWorkData& Doc, int Mode, TJwcReadContext& Ctx) {
  return ReadJwcDrawing(std::span<const uint8_t>(B), Doc, Mode, Ctx);
}

// A drawing with a line, an arc, two texts and a point in groups 0 and 2.
TBytes SmallDrawing() {
  // The bytes come from the project's own writer, so the tests using them also depend on it. The
  // offset constants below follow from the number of entities here and the lengths of the texts; a
  // change to either must be carried over to them.
  auto Doc = MakeDoc();
  auto Add = [&](int Kind, std::unique_ptr<TMvkData> D) { AddTo(*Doc, Kind, std::move(D)); };
  Add(lkLines, std::make_unique<TMvkLine>(TFPoint{0, 0}, 0, TFPoint{10, 0}, 1, 1, 0, 0, 0));
  Add(lkArcs,
      std::make_unique<TMvkArc>(TFPoint{5, 5}, 0, 0.0f, 1.0f, 0.0f, 1.0f, 3.0f, 1, 2, 0, 1, 2));
  Add(lkTexts, std::make_unique<TMvkText>(TFPoint{1, 1}, 0, 2, "AB", 0.0f, TFPoint{5, 1}, 0, 0, 0));
  Add(lkTexts,
      std::make_unique<TMvkText>(TFPoint{1, 9}, 0, 3, "CDE", 0.0f, TFPoint{5, 9}, 0, 3, 2));
  Add(lkDots, std::make_unique<TMvkDot>(TFPoint{2, 3}, 0, 4, 0, 0, 2));
  return WriteJwc(*Doc);
}

// Offsets of the records of SmallDrawing.
constexpr std::size_t LineAt = JwcHeadSize;
// Records lie in the order lines, arcs, texts, text area, points. With one line and one arc, each
// offset is the one before plus one record; the two texts take two.
constexpr std::size_t ArcAt = LineAt + JwcLineSize;
constexpr std::size_t TextAt = ArcAt + JwcArcSize;
constexpr std::size_t AreaAt = TextAt + 2 * JwcTextSize;
// The 7 is 4 bytes for CDE and its zero byte plus 3 for AB and its zero byte.
constexpr std::size_t PointAt = AreaAt + 7;  // "CDE\0AB\0": written from the last text

// The bit pattern is copied rather than converted, so a NaN arrives in the bytes as it is, and
// PutI32 stores it low byte first on any host.
void PutF32(TBytes& B, std::size_t At, float V) {
  uint32_t U;
  std::memcpy(&U, &V, 4);
  PutI32(B, At, static_cast<int32_t>(U));
}

}  // namespace

TEST(JwcReader, ReadsAnOldDosDrawing) {
  const TBytes B = LoadFixture("dos_old.jwc");
  // LoadFixture returns no bytes when the file cannot be opened; stopping here tells that apart
  // from a reader that refuses the drawing.
  ASSERT_FALSE(B.empty());
  auto Doc = MakeDoc();
  Doc->TextAnchor = 6;
  // Like the anchor 6 above, 2.5 is set apart from MakeDoc's state, so that the checks below can
  // tell a kept value from one reset by the reader.
  Doc->DimensionSettings.ArrowLength = 2.5f;
  mvk::TScopedScriptedUi Ui;
  Ui.AnswerMessage(mvk::mrOk);
  TJwcReadContext Ctx;
  ASSERT_EQ(Read(B, *Doc, JwcModeOpen, Ctx), JwcReadOk) << Ctx.ErrorText.toStdString();
  // The point of colour 0 is left out and reported.
  EXPECT_EQ(Ui.Messages(), QStringList{Utf("1個の異常点データ整理")});

  EXPECT_EQ(Doc->DrawingMemo, mvk::Utf8ToCp932("DOS図面のメモ"));
  EXPECT_EQ(Doc->RefSize, 518);  // record 1 ends before the divisor
  EXPECT_EQ(Doc->PaperSizeIndex, 3);
  EXPECT_EQ(Doc->CharTypeIndex, 1);
  // Record 2 holds one number: the rest keep the document's values.
  EXPECT_EQ(Doc->DimensionSettings.TextGap, 5.0f);
  EXPECT_EQ(Doc->DimensionSettings.ArrowLength, 2.5f);
  EXPECT_EQ(Doc->TextAnchor, 6);
  EXPECT_EQ(Doc->ShadowLatitude, 35.5);
  EXPECT_EQ(Doc->ShadowPlaneHeight, 2.5);
  // 16-bit scales; a scale of 0 is 1:1.
  EXPECT_EQ(Doc->GroupScales[0], 10000);
  // Scales are held as a hundred times the denominator: 100 is 1:1, 5000 is 1/50 and MakeDoc's
  // 10000 is 1/100.
  EXPECT_EQ(Doc->GroupScales[1], 100);
  EXPECT_EQ(Doc->GroupScales[2], 5000);
  // Edit byte 3 is editable; group 1 is the write group (field 11 = 18).
  EXPECT_EQ(Doc->GroupStates[0], 2);
  // The group is the field divided by 16: 18 / 16 gives 1. State 3 marks the write group, and
  // group 0, which MakeDoc had given that state, drops to 2.
  EXPECT_EQ(Doc->GroupStates[1], 3);
  EXPECT_EQ(Doc->GroupStates[2], 1);
  EXPECT_EQ(Doc->LayerStates[5][1], 2);
  EXPECT_EQ(Doc->LayerStates[5][2], 1);
  EXPECT_EQ(Doc->GroupWriteLayers[7], 7);
  // Names: junk after the zero byte ignored, a cut double-byte character dropped.
  EXPECT_EQ(Doc->LayerNames[0][0], mvk::Utf8ToCp932("壁"));
  EXPECT_EQ(Doc->LayerNames[0][1], "ABCDEFG");
  EXPECT_EQ(Doc->GroupNames[0], mvk::Utf8ToCp932("1階"));
  EXPECT_EQ(Doc->GroupNames[1], mvk::Utf8ToCp932("配置図"));

  // Only the three counted auxiliary points, not the stale slots.
  EXPECT_EQ(Entities(*Doc, lkAuxPoints),
            (std::vector<std::string>{"g0 l0 c9 t0 s0 dot (24.324 32.432)",
                                      "g1 l2 c9 t0 s0 dot (8.108 16.216)",
                                      "g2 l1 c9 t0 s0 dot (-4.054 6.081)"}));
  // The polyline ended with 160; line type 0x12 is type 2; the one-segment polyline is a line.
  EXPECT_EQ(Entities(*Doc, lkCurves),
            (std::vector<std::string>{"g0 l1 c1 t1 s0 curve (0.000 0.000) [g0 l1 c1 t1 s0 line "
                                      "(0.000 0.000)(81.081 0.000)] [g0 l1 c1 t1 s0 line (81.081 "
                                      "0.000)(81.081 40.541)]"}));
  // Positions are sized by paper width over divisor, 420 / 518 for A3: 10 in the file becomes
  // 8.108 and 50 becomes 40.541.
  EXPECT_EQ(Entities(*Doc, lkLines),
            (std::vector<std::string>{"g0 l2 c2 t2 s0 line (0.000 8.108)(40.541 8.108)",
                                      "g1 l3 c4 t3 s0 line (4.054 4.054)(4.865 4.865)"}));
  // The circle's tilt went into its ends.
  const auto& Circle = *static_cast<TMvkArc*>(Doc->Lists[lkArcs]->Item(0));
  EXPECT_EQ(Circle.Tilt, 0.0f);
  EXPECT_NEAR(Circle.StartAngle, HalfPi, 1e-6);
  // Both ends took up the tilt, so the sweep is unchanged and the circle still counts as closed.
  EXPECT_FALSE(Circle.IsOpenArc());
  // Strings found through the DOS program's far pointers.
  ASSERT_EQ(Doc->Lists[lkTexts]->Count(), 2);
  const auto& T1 = *static_cast<TMvkText*>(Doc->Lists[lkTexts]->Item(0));
  const auto& T2 = *static_cast<TMvkText*>(Doc->Lists[lkTexts]->Item(1));
  EXPECT_EQ(T1.Text, "ABC");
  EXPECT_EQ(T1.Color, 1);
  EXPECT_EQ(T2.Text, mvk::Utf8ToCp932("日本語"));
  // Vertical writing is a flag added to the kind number. It must be taken off before the kind is
  // used as an index: the use count of kind 2 below includes this text.
  EXPECT_EQ(T2.Kind, 2 + TMvkText::VerticalFlag);
  EXPECT_EQ(T2.LayerGroup, 0);
  EXPECT_EQ(T2.Layer, 1);
  EXPECT_NEAR(T2.Angle, -HalfPi, 1e-6);
  EXPECT_EQ(Doc->CharSets[2].UseCount, 1);
  EXPECT_EQ(Doc->CharSets[2].Color, 2);
  // MakeDoc sets this height to 20 + 5 * 10 = 70, so 100 shows that the size was taken from the
  // file.
  EXPECT_EQ(Doc->CharSets[10].Height, 100);
  EXPECT_EQ(Entities(*Doc, lkDots), std::vector<std::string>{"g0 l0 c3 t0 s0 dot (0.811 1.622)"});
  // The count per kind must agree with the list, so the point left out is not counted here either.
  EXPECT_EQ(Doc->KindCounts[lkDots], 1);
}

TEST(JwcReader, ReadsAWindowsDrawing) {
  const TBytes B = LoadFixture("win.jwc");
  ASSERT_FALSE(B.empty());
  auto Doc = MakeDoc();
  TJwcReadContext Ctx;
  ASSERT_EQ(Read(B, *Doc, JwcModeOpen, Ctx), JwcReadOk) << Ctx.ErrorText.toStdString();
  EXPECT_EQ(Doc->PaperSizeIndex, 6);  // paper code 9: 3A
  EXPECT_EQ(Doc->RefSize, 518);       // field 31 is 0
  EXPECT_EQ(Doc->GroupScales[1], 25000);
  EXPECT_EQ(Doc->TextAnchor, 4);
  EXPECT_EQ(Doc->TextAnchorOffsets, (std::array<int16_t, 6>{5, 10, 15, 20, 25, 30}));
  EXPECT_EQ(Doc->DimensionSettings.ArrowAngle, 15.0f);
  EXPECT_EQ(Doc->DimensionSettings.Unit, 1);
  EXPECT_EQ(Doc->DimensionSettings.Decimals, 2);
  ASSERT_EQ(Doc->Lists[lkCurves]->Count(), 1);
  EXPECT_EQ(static_cast<TMvkCurve*>(Doc->Lists[lkCurves]->Item(0))->Count(), 3);
  ASSERT_EQ(Doc->Lists[lkTexts]->Count(), 2);
  // A 256-byte string ends at its zero byte; a text holds 255 bytes of it.
  const auto& Long = *static_cast<TMvkText*>(Doc->Lists[lkTexts]->Item(0));
  std::string Expected;
  // Each character takes two bytes, so 127 of them fill 254 of the 255 bytes. A 128th would need
  // byte 256 and is dropped whole instead of being cut in half.
  for (int i = 0; i < 127; ++i) Expected += mvk::Utf8ToCp932("あ");
  EXPECT_EQ(Long.Text, Expected);
  // The second string is found although the first was shortened, so cutting a text must not shift
  // where the next one is read.
  EXPECT_EQ(static_cast<TMvkText*>(Doc->Lists[lkTexts]->Item(1))->Text, "end");
}

TEST(JwcReader, DamagedRecordsAreLeftOutWithTheirMessages) {
  struct TCase {
    const char* Name;
    std::size_t At;  // a single to make NaN
    const char* Message;
    int Kind;
  };
  const float NaN = std::numeric_limits<float>::quiet_NaN();
  // Offset 8 is the third single of the line and arc records; the point is hit in its first. The
  // message for lines carries no count, unlike the other two.
  for (const TCase& C : {TCase{"line", LineAt + 8, "異常線データ整理", lkLines},
                         TCase{"arc", ArcAt + 8, "1個の異常円データ整理", lkArcs},
                         TCase{"point", PointAt, "1個の異常点データ整理", lkDots}}) {
    // Each round starts from fresh bytes, so one message and one emptied list belong to one
    // damaged record.
    TBytes B = SmallDrawing();
    PutF32(B, C.At, NaN);
    auto Doc = MakeDoc();
    mvk::TScopedScriptedUi Ui;
    Ui.AnswerMessage(mvk::mrOk);
    TJwcReadContext Ctx;
    EXPECT_EQ(Read(B, *Doc, JwcModeOpen, Ctx), JwcReadOk) << C.Name;
    EXPECT_EQ(Ui.Messages(), QStringList{Utf(C.Message)}) << C.Name;
    // SmallDrawing holds one entity of each of these kinds, so leaving out the damaged record
    // empties its list while the read still succeeds.
    EXPECT_EQ(Doc->Lists[static_cast<std::size_t>(C.Kind)]->Count(), 0) << C.Name;
    EXPECT_EQ(Doc->Lists[lkTexts]->Count(), 2) << C.Name;  // the rest is read
  }
  // A point record of colour 0.
  TBytes B = SmallDrawing();
  B.at(PointAt + 9) = 0;
  auto Doc = MakeDoc();
  mvk::TScopedScriptedUi Ui;
  Ui.AnswerMessage(mvk::mrOk);
  TJwcReadContext Ctx;
  EXPECT_EQ(Read(B, *Doc, JwcModeOpen, Ctx), JwcReadOk);
  EXPECT_EQ(Ui.Messages(), QStringList{Utf("1個の異常点データ整理")});
  // The context keeps the number as well, so a caller can learn it without the message.
  EXPECT_EQ(Ctx.DamagedPoints, 1);
}

TEST(JwcReader, RefusesBadValuesAndLeavesTheDocumentAlone) {
  struct TCase {
    const char* Name;
    std::function<void(TBytes&)> Damage;
    int Result;
    const char* Message;
  };
  const auto Field = [](int Record, int I, const char* V) {
    // The inner lambda captures by value because it runs after Field has returned. It reads the
    // record from the bytes it is given, so the other fields keep their values.
    return [=](TBytes& B) { SetParamText(B, Record, WithField(ParamText(B, Record), I, V)); };
  };
  // Many rows take the first value outside a range: 256 / 16 is group 16 of 0 to 15, 101 is one
  // over 100 auxiliary points, and 0 and 11 enclose text kinds 1 to 10. Pointer 7 is one past the
  // area's offsets 0 to 6, and 0x00010000 has segment 1 in its high half. Counts and areas that
  // the file's length cannot cover give JwcReadTruncated, other bad values JwcReadBadValue.
  const std::vector<TCase> Cases = {
      {"active group 16", Field(1, 11, "256"), JwcReadBadValue, JwcMsgBadActiveGroup},
      {"active group negative", Field(1, 11, "-1"), JwcReadBadValue, JwcMsgBadActiveGroup},
      {"paper code 12", Field(1, 12, "12"), JwcReadBadValue, JwcMsgBadPaper},
      {"paper code missing", Field(1, 12, ""), JwcReadBadValue, JwcMsgBadPaper},
      {"text kind field 0", Field(1, 6, "0"), JwcReadBadValue, JwcMsgBadTextKind},
      {"text kind field 11", Field(1, 6, "11"), JwcReadBadValue, JwcMsgBadTextKind},
      {"aux count 101", Field(1, 5, "101"), JwcReadBadValue, JwcMsgBadCount},
      {"negative count", Field(1, 1, "-1"), JwcReadBadValue, JwcMsgBadCount},
      {"count not a number", Field(1, 2, "x"), JwcReadBadValue, JwcMsgBadCount},
      {"negative divisor", Field(1, 31, "-518"), JwcReadBadValue, JwcMsgBadParameter},
      {"anchor position 3", Field(2, 19, "3"), JwcReadBadValue, JwcMsgBadParameter},
      {"huge line count", Field(1, 1, "100000000"), JwcReadTruncated, JwcMsgCountTooLarge},
      {"text count past the file", Field(1, 3, "200"), JwcReadTruncated, JwcMsgCountTooLarge},
      {"text area end before start", Field(3, 1, "0000:0100"), JwcReadBadValue, JwcMsgBadTextArea},
      {"text area beyond the file", Field(3, 2, "0100:0000"), JwcReadTruncated,
       JwcMsgCountTooLarge},
      {"text kind 11 in a record", [](TBytes& B) { B.at(TextAt + 20) = 11; }, JwcReadBadValue,
       JwcMsgBadTextKind},
      {"text kind 0 in a record", [](TBytes& B) { B.at(TextAt + 20) = 0; }, JwcReadBadValue,
       JwcMsgBadTextKind},
      {"pointer past the area", [](TBytes& B) { PutI32(B, TextAt + 16, 7); }, JwcReadBadValue,
       JwcMsgBadTextPointer},
      {"pointer in another segment", [](TBytes& B) { PutI32(B, TextAt + 16, 0x00010000); },
       JwcReadBadValue, JwcMsgBadTextPointer},
      {"not a Jw_cad file", [](TBytes& B) { B[0] = 'J'; }, JwcReadNotJwc, ""},
  };
  for (const TCase& C : Cases) {
    TBytes B = SmallDrawing();
    C.Damage(B);
    auto Doc = MakeDoc();
    Doc->Lists[lkLines]->AppendInLayer(
        0, 0, std::make_unique<TMvkLine>(TFPoint{1, 1}, 0, TFPoint{2, 2}, 1, 1, 0, 0, 0));
    const std::string Before = JwSnapshot(*Doc);
    TJwcReadContext Ctx;
    EXPECT_EQ(Read(B, *Doc, JwcModeOpen, Ctx), C.Result) << C.Name;
    EXPECT_EQ(Ctx.ErrorText, Utf(C.Message)) << C.Name;
    // Bad text kinds and pointers lie far behind the head, so the reader may not store head values
    // in the document until the records have been checked too.
    EXPECT_EQ(JwSnapshot(*Doc), Before) << C.Name;
  }
}

TEST(JwcReader, TruncatedFileIsRefusedAtEveryLength) {
  const TBytes Full = LoadFixture("dos_old.jwc");
  ASSERT_FALSE(Full.empty());
  // One document serves all lengths and modes, and its snapshot is taken once; this works because
  // no refused read may change it.
  auto Doc = MakeDoc();
  Doc->Lists[lkTexts]->AppendInLayer(
      0, 0, std::make_unique<TMvkText>(TFPoint{1, 1}, 0, 1, "kept", 0.0f, TFPoint{5, 1}, 0, 0, 0));
  const std::string Before = JwSnapshot(*Doc);
  // The full length is left out, as it is the one that reads.
  for (std::size_t N = 0; N < Full.size(); ++N) {
    const TBytes Cut(Full.begin(), Full.begin() + static_cast<std::ptrdiff_t>(N));
    for (int Mode : {JwcModeOpen, JwcModePreview, JwcModeMerge}) {
      TJwcReadContext Ctx;
      const int Result = Read(Cut, *Doc, Mode, Ctx);
      ASSERT_NE(Result, JwcReadOk) << N;
      // A cut inside the magic bytes cannot be recognised as a drawing at all; from the full magic
      // on, the file is known but too short.
      ASSERT_EQ(Result, N < JwcMagic.size() ? JwcReadNotJwc : JwcReadTruncated) << N;
      ASSERT_EQ(JwSnapshot(*Doc), Before) << N;
    }
  }
}

TEST(JwcReader, PreviewKeepsShownLayersOnGroupZero) {
  TBytes B = SmallDrawing();
  // Hide layer (2, 3), where the second text lies; group 1 stays shown.
  const std::size_t LayerEditAt = JwcGroupEditAt + 16;
  // The layout skipped here is 16 group edit bytes, 256 layer edit bytes and 16 group shown bytes.
  // Layer (2, 3) is then byte 2 * 16 + 3 = 35 of both layer blocks, and both are cleared.
  const std::size_t LayerShownAt = LayerEditAt + 256 + 16;
  B.at(LayerEditAt + 2 * 16 + 3) = 0;
  B.at(LayerShownAt + 2 * 16 + 3) = 0;
  auto Doc = MakeDoc();
  TJwcReadContext Ctx;
  ASSERT_EQ(Read(B, *Doc, JwcModePreview, Ctx), JwcReadOk);
  ASSERT_EQ(Doc->Lists[lkTexts]->Count(), 1);
  EXPECT_EQ(static_cast<TMvkText*>(Doc->Lists[lkTexts]->Item(0))->Text, "AB");
  // Kept entities all go to group 0, layer 0.
  EXPECT_EQ(Doc->Lists[lkArcs]->LayerCount(0, 0), 1);
  // The point was stored on group 2, layer 0: hiding layer 3 does not hide the rest of its group.
  EXPECT_EQ(Doc->Lists[lkDots]->LayerCount(0, 0), 1);
  // The layer states are still taken from the file by their stored group, although the entities
  // were moved to group 0.
  EXPECT_EQ(Doc->LayerStates[2][3], 0);
}

TEST(JwcReader, MergeMovesEachStoredGroupToAFreeGroup) {
  const TBytes B =
      SmallDrawing();  // groups 0 (line, text) and 2 (arc... group 2 layer 1; text; point)
  auto Doc = MakeDoc();
  // The document uses groups 0 and 1: the file's groups go to 2 and 3 in reading order.
  Doc->Lists[lkLines]->AppendInLayer(
      0, 0, std::make_unique<TMvkLine>(TFPoint{}, 0, TFPoint{1, 1}, 1, 1, 0, 0, 0));
  // This point makes group 1 count as used, which leaves 2 as the first free group.
  Doc->Lists[lkDots]->AppendInLayer(1, 0, std::make_unique<TMvkDot>(TFPoint{}, 0, 1, 0, 0, 1));
  Doc->GroupNames[2] = "old";
  const TMvkWorkData& Ref = *Doc;
  const std::string Memo = Ref.DrawingMemo;
  TJwcReadContext Ctx;
  ASSERT_EQ(Read(B, *Doc, JwcModeMerge, Ctx), JwcReadOk);
  // Targets are given out as groups first appear: the line brings group 0, which gets 2, then the
  // arc brings group 2, which gets 3. Layers are kept, so the text of layer 3 ends up on (3, 3).
  EXPECT_EQ(Ctx.GroupTargets[0], 2);  // the line comes first
  EXPECT_EQ(Ctx.GroupTargets[2], 3);
  EXPECT_EQ(Doc->Lists[lkLines]->LayerCount(2, 0), 1);
  EXPECT_EQ(Doc->Lists[lkArcs]->LayerCount(3, 1), 1);
  EXPECT_EQ(Doc->Lists[lkTexts]->LayerCount(3, 3), 1);
  EXPECT_EQ(Doc->GroupNames[2], "");  // the file's name of its group 0
  EXPECT_EQ(Doc->RefSize, 518);
  EXPECT_EQ(Doc->DrawingMemo, Memo);  // the head stays out of a merge

  // Into the active group: everything on group 1, layers kept.
  auto Doc2 = MakeDoc();
  // MakeDoc makes group 0 the write group, so it is lowered first to leave group 1 as the one in
  // state 3.
  Doc2->GroupStates[0] = 2;
  Doc2->GroupStates[1] = 3;
  TJwcReadContext Ctx2;
  ASSERT_EQ(Read(B, *Doc2, JwcModeActiveGroup, Ctx2), JwcReadOk);
  EXPECT_EQ(Doc2->Lists[lkArcs]->LayerCount(1, 1), 1);
  // The texts came from groups 0 and 2 and now share group 1.
  EXPECT_EQ(Doc2->Lists[lkTexts]->GroupCount(1), 2);

  // Adding keeps the stored groups.
  auto Doc3 = MakeDoc();
  TJwcReadContext Ctx3;
  ASSERT_EQ(Read(B, *Doc3, JwcModeAdd, Ctx3), JwcReadOk);
  EXPECT_EQ(Doc3->Lists[lkArcs]->LayerCount(2, 1), 1);
  EXPECT_EQ(Doc3->Lists[lkDots]->LayerCount(2, 0), 1);
}

TEST(JwcReader, TextAreaStringsStopAtTheNextString) {
  // A string whose zero byte is lost ends where the next one starts.
  TBytes B = SmallDrawing();
  // Offset 3 is the zero byte of CDE, and AB starts at offset 4. Reading on to the next zero byte
  // would give CDEXAB; stopping at 4 gives CDEX.
  B.at(AreaAt + 3) = 'X';  // "CDE\0AB\0" -> "CDEXAB\0"
  auto Doc = MakeDoc();
  TJwcReadContext Ctx;
  ASSERT_EQ(Read(B, *Doc, JwcModeOpen, Ctx), JwcReadOk);
  std::vector<std::string> Texts;
  for (int i = 0; i < 2; ++i)
    Texts.push_back(static_cast<TMvkText*>(Doc->Lists[lkTexts]->Item(i))->Text);
  // Sorting frees the check from the list order, which the writer reverses.
  std::sort(Texts.begin(), Texts.end());
  EXPECT_EQ(Texts, (std::vector<std::string>{"AB", "CDEX"}));
}

TEST(JwcReader, ReportsProgress) {
  const TBytes B = SmallDrawing();
  auto Doc = MakeDoc();
  std::vector<int32_t> Max, Pos;
  TJwcReadContext Ctx;
  Ctx.OnGaugeMaxValKnow = [&](int32_t V) { Max.push_back(V); };
  Ctx.OnGaugeProgress = [&](int32_t V) { Pos.push_back(V); };
  ASSERT_EQ(Read(B, *Doc, JwcModeOpen, Ctx), JwcReadOk);
  // The maximum is reported once and is the file size in bytes, so the positions below are byte
  // offsets.
  EXPECT_EQ(Max, std::vector<int32_t>{static_cast<int32_t>(B.size())});
  // front() and back() must not be called on an empty vector, so the test stops here if nothing
  // was reported.
  ASSERT_FALSE(Pos.empty());
  EXPECT_EQ(Pos.front(), static_cast<int32_t>(JwcHeadSize));
  // The first report comes at the end of the head and the last equals the maximum, so the gauge
  // ends full. The order check allows a position to repeat but not to go back.
  EXPECT_EQ(Pos.back(), static_cast<int32_t>(B.size()));
  EXPECT_TRUE(std::is_sorted(Pos.begin(), Pos.end()));
}
