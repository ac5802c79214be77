// Writing a drawing, reading it back and writing it again.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include "NativeTestDocs.h"
#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkImage.h"
#include "core/MvkObj.h"
#include "core/MvkPaint.h"
#include "core/MvkServey.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "files/MvkNativeFormat.h"
#include "files/MvkNativeWriter.h"
#include "platform/Cp932.h"

namespace {

// Writes the full sample drawing, reads the bytes into a new document and writes that one again.
// The read is an ASSERT because the second write means nothing after a failed read; the other
// checks are independent and each reports on its own.
TEST(NativeRoundTrip, EveryKindGivesIdenticalBytesWhenWrittenAgain) {
  const auto Source = EveryKindDoc();
  const std::vector<uint8_t> First = WriteBytes(*Source);
  EXPECT_EQ(NativeDrawingSize(*Source, {}), static_cast<int64_t>(First.size()));

  auto Read = NewDoc();
  ASSERT_EQ(ReadBytes(First, *Read), NativeReadOk);
  EXPECT_EQ(WriteBytes(*Read), First);

  // Equal bytes alone would miss a field that the writer leaves out, since it would be absent from
  // both outputs. Comparing the two documents in memory catches that for the settings; for the
  // entities only the counts per list are compared here.
  ExpectStoredSettingsEqual(*Source, *Read);
  for (int k = 0; k < TMvkWorkData::ListCount; ++k) {
    EXPECT_EQ(Read->Lists[k]->Count(), Source->Lists[k]->Count()) << "list " << k;
    // KindCounts is held separately from the lists, so it is checked on its own: a count that
    // differs from the number of loaded entities fails here.
    EXPECT_EQ(Read->KindCounts[k], Source->Lists[k]->Count()) << "list " << k;
  }
}

// The expected values repeat literals from the Add functions in NativeTestDocs.cpp, so both files
// have to change together. Item numbers follow the order by group and layer that a list ends up
// with, not the order of the Put calls.
TEST(NativeRoundTrip, EntitiesComeBackWithTheirValues) {
  auto Doc = NewDoc();
  ASSERT_EQ(ReadBytes(WriteBytes(*EveryKindDoc()), *Doc), NativeReadOk);

  // Every polyline keeps its own line type, including the ones that share a
  // pen style with another type.
  const TMvkList& Curves = *Doc->Lists[lkCurves];
  ASSERT_EQ(Curves.Count(), 4);
  // One entry per polyline, in the order in which AddPointsAndLines adds them. All four lie in
  // group 0, layer 1, so that order survives the round trip.
  const uint8_t Types[] = {4, 6, 8, 9};
  for (int i = 0; i < 4; ++i) {
    const auto* C = dynamic_cast<const TMvkCurve*>(Curves.Item(i));
    ASSERT_NE(C, nullptr);
    EXPECT_EQ(C->LineType, Types[i]);
    EXPECT_EQ(C->Count(), 2);
    EXPECT_EQ(C->LayerGroup, 0);
    EXPECT_EQ(C->Layer, 1);
  }

  const auto* Arrow = dynamic_cast<const TMvkArrow*>(Doc->Lists[lkDots]->Item(1));
  ASSERT_NE(Arrow, nullptr);
  EXPECT_FLOAT_EQ(Arrow->HeadLength, 2.5f);
  EXPECT_FLOAT_EQ(Arrow->Direction, 0.5f);
  EXPECT_EQ(Doc->Lists[lkDots]->Item(0)->SubKind, skSymbol);

  // The paints keep their order, their boundaries and the arc's direction.
  const TMvkList& Paints = *Doc->Lists[lkPaints];
  ASSERT_EQ(Paints.Count(), 3);
  const auto* P1 = dynamic_cast<const TMvkPaint*>(Paints.Item(0));
  ASSERT_NE(P1, nullptr);
  EXPECT_EQ(P1->FillColor, 0x00FF8040u);
  ASSERT_EQ(P1->Count(), 3);
  EXPECT_NE(dynamic_cast<const TMvkLine*>(P1->GetItem(0)), nullptr);
  EXPECT_NE(dynamic_cast<const TMvkCurve*>(P1->GetItem(1)), nullptr);
  const auto* Back = dynamic_cast<const TMvkArc*>(P1->GetItem(2));
  ASSERT_NE(Back, nullptr);
  EXPECT_EQ(Back->Reversed, 1);
  EXPECT_EQ(dynamic_cast<const TMvkPaint*>(Paints.Item(1))->FillColor, 0x000000FFu);

  const auto* Image = dynamic_cast<const TMvkImage*>(Doc->Lists[lkImages]->Item(0));
  ASSERT_NE(Image, nullptr);
  EXPECT_EQ(Image->FileName, "/tmp/morvek-nowhere/site.bmp");
  EXPECT_FLOAT_EQ(Image->Rotation, 90.0f);
  // The sample image is built with stNormal, so the state expected here is the one a freshly read
  // image has, not the source's.
  EXPECT_EQ(Image->State, stJustInserted);
  // The extra parentheses are needed because the preprocessor would otherwise split the braces at
  // the comma and pass the macro too many arguments.
  EXPECT_EQ(Image->EndPos, (TFPoint{40, 60}));

  const TMvkList& Texts = *Doc->Lists[lkTexts];
  ASSERT_EQ(Texts.Count(), 5);
  // The height text is added last yet comes out as item 1: it belongs to group 0, layer 0 and so
  // stands behind the plain text there, ahead of the three texts of group 1, layer 2.
  const auto* Height = dynamic_cast<const TMvkHeight*>(Texts.Item(1));
  ASSERT_NE(Height, nullptr);
  EXPECT_EQ(Height->InsertPos, (TFPoint{48, 128}));
  const auto* Own = dynamic_cast<const TMvkText*>(Texts.Item(2));
  ASSERT_NE(Own, nullptr);
  EXPECT_TRUE(Own->IsVertical());
  EXPECT_EQ(Own->FontStyle, 0x0B);
  EXPECT_EQ(Own->Anchor, 5);
  EXPECT_EQ(Own->FillBack, 1);
  EXPECT_EQ(Own->CharHeight, 35);
  EXPECT_EQ(Own->FontName, mvk::Utf8ToCp932("ＭＳ 明朝"));
  EXPECT_EQ(dynamic_cast<const TMvkText*>(Texts.Item(3))->Text, std::string(200, 'x'));

  const auto* Radius = dynamic_cast<const TMvkSize*>(Doc->Lists[lkSizes]->Item(1));
  ASSERT_NE(Radius, nullptr);
  EXPECT_NE(dynamic_cast<const TMvkArc*>(Radius->DimLine1.get()), nullptr);
  EXPECT_NE(dynamic_cast<const TMvkArc*>(Radius->DimLine2.get()), nullptr);
  // AddDimensions gives this dimension no extension lines, and a part that is absent must come
  // back as null.
  EXPECT_EQ(Radius->ExtLine1, nullptr);
  EXPECT_EQ(Radius->DimKind, 7);
  EXPECT_EQ(Radius->DimOption, 4);
  EXPECT_EQ(Radius->Color, 7);
  ASSERT_NE(Radius->Label, nullptr);
  EXPECT_EQ(Radius->Label->Text, "R10");

  // Slots 0, 3 and 4 of the six are empty in the source. The gaps have to survive because the
  // parcel below names its points as 1, 2 and 5; closing them up would make those numbers miss
  // their slots.
  ASSERT_EQ(Doc->SurveyPoints.size(), 6u);
  for (std::size_t i : {0u, 3u, 4u}) EXPECT_EQ(Doc->SurveyPoints[i], nullptr);
  ASSERT_NE(Doc->SurveyPoints[5], nullptr);
  EXPECT_EQ(Doc->SurveyPoints[5]->Name, "BM5");
  EXPECT_FLOAT_EQ(Doc->SurveyPoints[5]->Elevation, -3.25f);
  EXPECT_EQ(Doc->SurveyPoints[5]->Labels[2]->LineType, 2);
  EXPECT_FLOAT_EQ(Doc->SurveyPoints[2]->Elevation, 0.0f);
  ASSERT_EQ(Doc->Parcels.size(), 1u);
  EXPECT_EQ(Doc->Parcels[0]->Points, (std::vector<int32_t>{1, 2, 5}));
  EXPECT_DOUBLE_EQ(Doc->Parcels[0]->Area, 123.45);

  const auto* Obj = dynamic_cast<const TMvkObj*>(Doc->Lists[lkObjects]->Item(0));
  ASSERT_NE(Obj, nullptr);
  EXPECT_EQ(Obj->ObjectData().size(), 12u);
  EXPECT_EQ(Obj->LayerGroup, 1);

  EXPECT_EQ(Doc->LayerPatterns[0].Caption, mvk::Utf8ToCp932("平面"));
  EXPECT_EQ(Doc->LayerPatterns[0].LayerStates[3][4], 1);
  // Only captioned entries are stored, in their order.
  EXPECT_EQ(Doc->LayerPatterns[1].Caption, std::string(200, 'c'));
  EXPECT_EQ(Doc->LayerPatterns[1].GroupStates[5], 3);
}

// Sizes that follow from the record layouts: the fixed part, the two bytes
// of the registered-state header, and each record with its text.
TEST(NativeSizes, DocumentsHaveTheSizesOfTheirRecords) {
  // Add changes a new document, and Size is the length of the whole file, not just of the added
  // record. 7164 is the length with nothing added.
  struct TCase {
    const char* Name;
    std::function<void(TMvkWorkData&)> Add;
    std::size_t Size;
  };
  const TCase Cases[] = {
      {"empty", [](TMvkWorkData&) {}, 7164},
      {"one line",
       [](TMvkWorkData& D) {
         Put(D, lkLines, 0, 0, Line({0, 0}, {1, 1}));
       },
       7186},
      {"text with an empty string",
       [](TMvkWorkData& D) { Put(D, lkTexts, 0, 0, Label(std::string())); }, 7164 + 72},
      {"survey point with empty name and labels",
       [](TMvkWorkData& D) {
         // Slot 0 stays null and adds nothing to the size; the 334 bytes belong to slot 1 with its
         // empty name and four empty labels.
         D.SurveyPoints.resize(2);
         D.SurveyPoints[1] =
             std::make_unique<TMvkServey>(TFPoint{}, "", 0, 0, 0, 0.0f, 0.0, 0.0, stNormal, 0, 0);
         D.SurveyPoints[1]->Labels[0] = Label("");
         for (int i = 1; i < 4; ++i) D.SurveyPoints[1]->Labels[i] = Label("");
       },
       7164 + 334},
      {"dimension with extension lines and label",
       [](TMvkWorkData& D) {
         // The parts add up to 144 bytes, the label's three characters included. An extension line
         // takes 23 bytes here, one more than a line in its own list. Dimension lines and marks
         // stay null.
         auto S = std::make_unique<TMvkSize>(TFPoint{}, 0, 0, 0, TFPoint{9, 0}, 7, stNormal, 0, 0);
         S->ExtLine1 = Line({0, 0}, {0, 1});
         S->ExtLine2 = Line({9, 0}, {9, 1});
         S->Label = Label("900");
         Put(D, lkSizes, 0, 0, std::move(S));
       },
       7164 + 22 + 23 + 23 + 1 + 71 + 3 + 1},
      {"registered layer state", [](TMvkWorkData& D) { D.LayerPatterns[4].Caption = "abc"; },
       7164 + 273 + 3},
  };
  for (const TCase& C : Cases) {
    auto Doc = NewDoc();
    C.Add(*Doc);
    // The bytes really written and the size computed by NativeDrawingSize are held to the same
    // number, so neither can change without the other.
    EXPECT_EQ(WriteBytes(*Doc).size(), C.Size) << C.Name;
    EXPECT_EQ(NativeDrawingSize(*Doc, {}), static_cast<int64_t>(C.Size)) << C.Name;
  }
}

TEST(NativeWriter, WritesTheHeaderAndCountsWhereTheLayoutSays) {
  const auto Doc = EveryKindDoc();
  const std::vector<uint8_t> Bytes = WriteBytes(*Doc);
  EXPECT_EQ(std::string(Bytes.begin(), Bytes.begin() + 20), "morvek(c)dataMVK2.60");
  EXPECT_EQ(Bytes[63], 3);   // paper size
  EXPECT_EQ(Bytes[66], 2);   // text kind selection
  EXPECT_EQ(Bytes[140], 6);  // print frame size
  // Twelve 32-bit counts fill bytes 7114 to 7161, so the first record starts at 7162. The tenth is
  // 3 although SurveyPoints has six slots: only the filled ones count.
  const int32_t Expected[12] = {2, 2, 2, 4, 3, 3, 1, 5, 2, 3, 1, 1};
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(PeekI32(Bytes, 7114 + 4 * i), Expected[i]) << "count " << i;
  // The sixteen group states take bytes 195 to 210, and the names follow at 211.
  EXPECT_EQ(Bytes[195 + 1], 3);  // group 1's state opens the layer-table block
  EXPECT_EQ(std::string(Bytes.begin() + 211, Bytes.begin() + 217), "Group0");
  // The registered states close the file: separator, count, then the entries.
  const std::size_t States = Bytes.size() - 2 - (273 + 4) - (273 + 200);
  // States is counted back from the end of the file: 2 bytes for separator and count, 273 + 4 for
  // the first caption, whose two characters take four bytes in CP932, and 273 + 200 for the long
  // one, 752 in all.
  EXPECT_EQ(Bytes[States], 10);
  EXPECT_EQ(Bytes[States + 1], 2);
}

TEST(NativeWriter, ReportsTwelveProgressSteps) {
  const auto Doc = EveryKindDoc();
  std::vector<int32_t> Steps;
  int32_t Max = 0;
  TNativeWriteOptions Options;
  Options.OnGaugeMaxValKnow = [&](int32_t V) { Max = V; };
  Options.OnGaugeProgress = [&](int32_t V) { Steps.push_back(V); };
  QBuffer Buffer;
  Buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(WriteNativeDrawing(Buffer, *Doc, Options));
  EXPECT_EQ(Max, 12);
  EXPECT_EQ(Steps, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  // This test writes to a QIODevice, while WriteBytes fills a vector; both ways have to give the
  // same number of bytes.
  EXPECT_EQ(static_cast<std::size_t>(Buffer.size()), WriteBytes(*Doc).size());
}

// A 16-bit segment count cannot hold a longer polyline: it is written as
// consecutive polylines that draw the same segments, never wrapped.
TEST(NativeWriter, SplitsAPolylineLongerThanItsCount) {
  auto Doc = NewDoc();
  // Being a constant, it may be converted to float inside TFPoint{Segments, 0}; a run-time int
  // would be a narrowing error there. 70000 is below 2^24, so every x here is exact in a float and
  // can be compared directly.
  constexpr int Segments = 70000;
  // The constructor takes the layer before the group, so 1, 3 here means the same place as 3, 1 in
  // the Put below.
  auto C = std::make_unique<TMvkCurve>(TFPoint{0, 0}, 0, 6, 2, stNormal, 1, 3);
  for (int i = 0; i < Segments; ++i) {
    C->Add(Line({static_cast<float>(i), 0}, {static_cast<float>(i + 1), 0}, 6, 2, 3, 1));
  }
  Put(*Doc, lkCurves, 3, 1, std::move(C));
  auto Read = NewDoc();
  ASSERT_EQ(ReadBytes(WriteBytes(*Doc), *Read), NativeReadOk);
  const TMvkList& Curves = *Read->Lists[lkCurves];
  ASSERT_EQ(Curves.Count(), 2);
  const auto* A = dynamic_cast<const TMvkCurve*>(Curves.Item(0));
  const auto* B = dynamic_cast<const TMvkCurve*>(Curves.Item(1));
  ASSERT_TRUE(A && B);
  EXPECT_EQ(A->Count(), 65535);
  // 70000 - 65535 leaves 4465 segments. The second piece starts at x = 65535, where the first one
  // ends.
  EXPECT_EQ(B->Count(), Segments - 65535);
  EXPECT_EQ(B->GetPos(), (TFPoint{65535, 0}));
  EXPECT_EQ(B->LineType, 6);
  EXPECT_EQ(B->LayerGroup, 3);
  EXPECT_EQ(B->GetItem(B->Count() - 1)->GetEndPos(), (TFPoint{Segments, 0}));
}

// Inside a paint the pieces of a long boundary polyline follow each other,
// so the outline walks the same segments.
TEST(NativeWriter, SplitsALongBoundaryPolylineIntoConsecutiveItems) {
  auto Doc = NewDoc();
  auto C = std::make_unique<TMvkCurve>(TFPoint{0, 0}, 0, 1, 1, stNormal, 0, 0);
  // 65536 is the smallest number of segments that needs a split: 65535 go into the first piece and
  // one into the second.
  for (int i = 0; i < 65536; ++i) {
    C->Add(Line({static_cast<float>(i), 0}, {static_cast<float>(i + 1), 0}));
  }
  auto P = std::make_unique<TMvkPaint>(TFPoint{}, 0, TFPoint{1, 1}, 0, 0, stNormal, 0, 0);
  P->AppendBoundary(std::move(C));
  P->AppendBoundary(Line({65536, 0}, {0, 0}));
  Put(*Doc, lkPaints, 0, 0, std::move(P));
  auto Read = NewDoc();
  ASSERT_EQ(ReadBytes(WriteBytes(*Doc), *Read), NativeReadOk);
  const auto* Paint = dynamic_cast<const TMvkPaint*>(Read->Lists[lkPaints]->Item(0));
  ASSERT_NE(Paint, nullptr);
  ASSERT_EQ(Paint->Count(), 3);
  EXPECT_EQ(dynamic_cast<const TMvkCurve*>(Paint->GetItem(0))->Count(), 65535);
  const auto* Rest = dynamic_cast<const TMvkCurve*>(Paint->GetItem(1));
  ASSERT_NE(Rest, nullptr);
  EXPECT_EQ(Rest->Count(), 1);
  EXPECT_EQ(Rest->GetPos(), (TFPoint{65535, 0}));
  EXPECT_NE(dynamic_cast<const TMvkLine*>(Paint->GetItem(2)), nullptr);
}

// The number of boundary items has the same limit of 65535, but one item more makes the save fail
// instead of being split. No bytes are left behind, and the size query answers -1.
TEST(NativeWriter, RefusesAPaintWhoseBoundaryCannotBeCounted) {
  auto Doc = NewDoc();
  auto P = std::make_unique<TMvkPaint>(TFPoint{}, 0, TFPoint{1, 1}, 0, 0, stNormal, 0, 0);
  for (int i = 0; i < 65536; ++i) P->AppendBoundary(Line({0, 0}, {1, 0}));
  Put(*Doc, lkPaints, 0, 0, std::move(P));
  std::vector<uint8_t> Bytes;
  QString Error;
  EXPECT_FALSE(WriteNativeDrawing(Bytes, *Doc, {}, &Error));
  EXPECT_TRUE(Bytes.empty());
  EXPECT_TRUE(Error.startsWith(NativePaintTooLargeMessage())) << Error.toStdString();
  EXPECT_EQ(NativeDrawingSize(*Doc, {}), -1);
}

// 255 is the largest length one byte can hold. A text of just that length comes back whole, while
// a caption of 300 bytes is cut to its first 255 without failing the save.
TEST(NativeWriter, StoresTextsAndCaptionsUpTo255Bytes) {
  auto Doc = NewDoc();
  const std::string Long(255, 'a');
  Put(*Doc, lkTexts, 0, 0, Label(Long));
  Doc->LayerPatterns[0].Caption = std::string(300, 'b');
  auto Read = NewDoc();
  ASSERT_EQ(ReadBytes(WriteBytes(*Doc), *Read), NativeReadOk);
  EXPECT_EQ(dynamic_cast<const TMvkText*>(Read->Lists[lkTexts]->Item(0))->Text, Long);
  EXPECT_EQ(Read->LayerPatterns[0].Caption, std::string(255, 'b'));
}

// A path longer than its length byte is stored relative to the drawing's
// folder, where the reader finds it again; one that stays too long refuses
// the save.
TEST(NativeWriter, StoresALongPicturePathRelativeToTheDrawing) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const std::string Folder = mvk::QStringToCp932(Dir.path());
  // No picture is created; the test deals with names only. Near is the folder plus 246 bytes, so
  // it passes 255 only when the folder's own path has at least 10, which the ASSERT makes sure of.
  const std::string Near =
      Folder + "/" + std::string(120, 'p') + "/" + std::string(120, 'q') + ".jpg";
  ASSERT_GT(Near.size(), 255u);
  const std::string Far = "/" + std::string(150, 'x') + "/" + std::string(150, 'y') + ".jpg";
  TNativeWriteOptions Options;
  Options.DrawingFolder = Dir.path();

  auto Doc = NewDoc();
  Put(*Doc, lkImages, 0, 0, std::make_unique<TMvkImage>(TFPoint{}, 0.0f, Near, stNormal, 0, 0));
  std::vector<uint8_t> Bytes;
  ASSERT_TRUE(WriteNativeDrawing(Bytes, *Doc, Options));
  // With no other entity before it, the image record starts at 7162 and its length byte stands 21
  // bytes in. The 245 bytes are what remains without the folder and the slash after it.
  EXPECT_EQ(Bytes[7162 + 21], 120 + 1 + 120 + 4);  // the stored path's length byte
  auto Read = NewDoc();
  TNativeReadContext Ctx;
  // The reader needs the same folder to rebuild the full name, so this test passes its own
  // context.
  Ctx.DrawingFolder = Dir.path();
  ASSERT_EQ(ReadBytes(Bytes, *Read, NativeModeOpen, Ctx), NativeReadOk);
  EXPECT_EQ(dynamic_cast<const TMvkImage*>(Read->Lists[lkImages]->Item(0))->FileName, Near);

  auto Refused = NewDoc();
  Put(*Refused, lkImages, 0, 0, std::make_unique<TMvkImage>(TFPoint{}, 0.0f, Far, stNormal, 0, 0));
  QString Error;
  // Bytes still holds the first drawing. Emptying it lets the check below show that the refused
  // save has left nothing in it.
  Bytes.clear();
  EXPECT_FALSE(WriteNativeDrawing(Bytes, *Refused, Options, &Error));
  EXPECT_TRUE(Bytes.empty());
  EXPECT_TRUE(Error.startsWith(NativePathTooLongMessage()));
}

}  // namespace
