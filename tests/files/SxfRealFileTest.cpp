// The feature-comment file of another CAD program
// (tests/fixtures/sxf/D0LS004Z.SFC): every table, assembly and feature
// kind is read, and the drawing it gives has the entities, texts, scales
// and paper of the drawing.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "SxfTestSupport.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "files/MvkSxfReader.h"
#include "files/sxf/SxfFeatureComment.h"
#include "files/sxf/SxfNames.h"
#include "platform/Cp932.h"
#include "tests/support/ScriptedUi.h"

namespace {

sxf::TDrawing RealFile() {
  const QByteArray Bytes = SxfFixture("D0LS004Z.SFC");
  return ParseSfc(std::string(Bytes.constData(), static_cast<std::size_t>(Bytes.size())));
}


TEST(SxfRealFile, EveryFeatureOfTheFileIsRead) {
  const sxf::TDrawing D = RealFile();
  const std::map<std::string, int> Expected{
      {"LINE", 581},  {"POLYLINE", 114},        {"ARC", 21},
      {"CIRCLE", 15}, {"TEXT", 313},            {"LINEAR_DIMENSION", 126},
      {"LABEL", 31},  {"SFIG_LOCATE", 3},       {"FILL_AREA_STYLE_HATCHING", 1},
  };
  EXPECT_EQ(SxfFeatureKindCounts(D), Expected);
  // The drawing attribute and the externally defined hatch are not held.
  EXPECT_EQ(D.UnknownFeatures, 2);
  EXPECT_EQ(D.BadSheetFeatures + D.BadOtherFeatures, 0);
  EXPECT_EQ(D.Tables.Layers.size(), 11u);
  EXPECT_EQ(D.Tables.PredefinedColours.size(), 3u);
  EXPECT_EQ(D.Tables.PredefinedLineTypes.size(), 2u);
  EXPECT_EQ(D.Tables.Widths.size(), 4u);
  ASSERT_EQ(D.Curves.size(), 2u);
  EXPECT_EQ(D.Curves[1].Id, 2);
  ASSERT_EQ(D.Figures.size(), 3u);
  EXPECT_EQ(mvk::Cp932ToUtf8(D.Figures[1].Name), "部分図-1");
  ASSERT_EQ(D.Sheets.size(), 1u);
  EXPECT_EQ(D.Sheets[0].SizeType, 1);
  EXPECT_EQ(D.OriginatingSystem, "ABC-CAD 2008");
}

TEST(SxfRealFile, DrawingHasItsEntitiesScalesAndPaper) {
  const sxf::TDrawing D = RealFile();
  auto Doc = SxfTestDoc();
  mvk::TScopedScriptedUi Ui;
  TSxfReadContext Ctx;
  Ctx.Quiet = true;  // the features passed over: SxfLossesTest
  ReadSxfDrawing(D, *Doc, Ctx);
  EXPECT_EQ(Doc->PaperSizeIndex, 1);  // A1
  // Labels become leaders (lines or polylines) with arrow strokes and
  // texts; the hatching adds its lines.
  const std::array<int, 10> Expected{0, 0, 746, 143, 36, 0, 0, 334, 126, 0};
  EXPECT_EQ(SxfListCounts(*Doc), Expected);
  // 部分図-2 is placed first at 1:10, then 部分図-1 at 1:20 and the
  // background figure at 1:1, each in a group of its own.
  EXPECT_EQ(Doc->GroupScales[1], 1000);
  EXPECT_EQ(Doc->GroupScales[2], 2000);
  EXPECT_EQ(Doc->GroupScales[3], 100);
  // The Japanese texts of the table come through as they stand.
  std::map<std::string, int> Texts;
  const TMvkList& List = *Doc->Lists[lkTexts];
  for (int i = 0; i < List.Count(); ++i) {
    ++Texts[mvk::Cp932ToUtf8(static_cast<const TMvkText*>(List.Item(i))->Text)];
  }
  EXPECT_EQ(Texts["規格寸法"], 7);
  EXPECT_EQ(Texts["名     称"], 6);
  EXPECT_EQ(Texts["単位"], 6);
}

}  // namespace

namespace {

// tests/fixtures/sxf/every-kind.sfc: one or more features of every kind
// the reader knows, placed through a nested figure.
TEST(SxfRealFile, EveryKindOfFeatureBecomesEntities) {
  const QByteArray Bytes = SxfFixture("every-kind.sfc");
  const sxf::TDrawing D =
      ParseSfc(std::string(Bytes.constData(), static_cast<std::size_t>(Bytes.size())));
  EXPECT_EQ(D.UnknownFeatures, 1);
  EXPECT_EQ(D.BadSheetFeatures + D.BadOtherFeatures, 0);
  auto Doc = SxfTestDoc();
  TSxfReadContext Ctx;
  ReadSxfDrawing(D, *Doc, Ctx);
  // Points: three marker centres. Lines: the curve outline, hatching,
  // bricks, marker strokes, leaders and arrow strokes. Polylines: two
  // markers, the spline and the three-point leader. Arcs: circle, ellipse,
  // elliptic arc, the visible curve's arc, the balloon and its mark.
  const std::array<int, 10> Expected{0, 3, 211, 4, 6, 1, 0, 4, 4, 0};
  EXPECT_EQ(SxfListCounts(*Doc), Expected);
  const auto& Texts = *Doc->Lists[lkTexts];
  bool Found = false;
  for (int i = 0; i < Texts.Count(); ++i) {
    Found |= static_cast<const TMvkText*>(Texts.Item(i))->Text == mvk::Utf8ToCp932("表\\x");
  }
  EXPECT_TRUE(Found);
}

}  // namespace
