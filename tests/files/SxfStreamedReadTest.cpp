// Reading an SXF file straight into a document (ReadSxfBytes), the features
// of figures and sheets parsed from the file's bytes as they are placed:
// the document, the budget and the message are those of the read through
// the whole drawing held first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SxfTestSupport.h"
#include "files/MvkNativeWriter.h"
#include "files/MvkSxfReader.h"
#include "files/sxf/Step21Ap202.h"
#include "files/sxf/SxfFeatureComment.h"
#include "tests/support/ScriptedUi.h"

namespace {

struct TReadResult {
  std::vector<uint8_t> Native;  // the document as a native drawing
  uint16_t Lists = 0;
  int64_t BoundaryTests = 0;
  QString Message;
  uint8_t Paper = 0;
  std::array<int32_t, 16> Scales{};
};

TReadResult Result(const TMvkWorkData& Doc, uint16_t Lists, const TSxfReadContext& Ctx) {
  TReadResult R;
  EXPECT_TRUE(WriteNativeDrawing(R.Native, Doc));
  R.Lists = Lists;
  R.BoundaryTests = Ctx.BoundaryTests;
  R.Message = Ctx.Message;
  R.Paper = Doc.PaperSizeIndex;
  std::copy(Doc.GroupScales.begin(), Doc.GroupScales.end(), R.Scales.begin());
  return R;
}

TReadResult ReadHeld(const std::string& Bytes, bool FeatureComments) {
  sxf::TDrawing D;
  QString Error;
  EXPECT_TRUE(FeatureComments ? sxf::ReadFeatureCommentFile(Bytes, D, Error)
                              : sxf::ReadAp202File(Bytes, D, Error))
      << Error.toStdString();
  auto Doc = SxfTestDoc();
  TSxfReadContext Ctx;
  Ctx.Quiet = true;
  const uint16_t Lists = ReadSxfDrawing(D, *Doc, Ctx);
  return Result(*Doc, Lists, Ctx);
}

TReadResult ReadStreamed(const std::string& Bytes, bool FeatureComments) {
  auto Doc = SxfTestDoc();
  TSxfReadContext Ctx;
  Ctx.Quiet = true;
  QString Error;
  uint16_t Lists = 0;
  EXPECT_TRUE(ReadSxfBytes(Bytes, FeatureComments, *Doc, Ctx, Error, Lists)) << Error.toStdString();
  return Result(*Doc, Lists, Ctx);
}

std::string Fixture(const char* Name) {
  const QByteArray B = SxfFixture(Name);
  return std::string(B.constData(), static_cast<std::size_t>(B.size()));
}

// Figures placed twice, inside each other and defined after the sheet that
// places them; a sheet feature in the user colour; a fill over a curve
// defined after the sheet; a figure whose head cannot be read; damaged,
// unknown and trailing features.
std::string AssembliesFile() {
  return SfcFile({
      "#1 = user_defined_colour_feature('10','200','30')",
      "#10 = line_feature('1','17','1','1','0.0','0.0','10.0','0.0')",
      "#11 = circle_feature('1','2','1','1','5.0','5.0','3.0')",
      "#12 = line_feature('1','x')",
      "#13 = sfig_org_feature(\\'inner\\','1')",
      "#20 = arc_feature('1','3','1','1','0.0','0.0','4.0','0','0.0','90.0')",
      "#21 = sfig_locate_feature('1',\\'inner\\','20.0','0.0','30.0','0.5','0.5')",
      "#22 = strange_feature('1')",
      "#23 = sfig_org_feature(\\'outer\\','1')",
      "#30 = line_feature('1','4','1','1','1.0','1.0','2.0','2.0')",
      "#31 = sfig_org_feature('broken')",
      "#40 = sfig_locate_feature('1',\\'outer\\','100.0','100.0','0.0','1.0','1.0')",
      "#41 = sfig_locate_feature('1',\\'outer\\','200.0','50.0','45.0','0.2','0.2')",
      "#42 = sfig_locate_feature('1',\\'late\\','300.0','50.0','0.0','1.0','1.0')",
      "#43 = text_string_feature('1','17','1',\\'AB\\','10','20','3.5','7','0','0','0','4','1')",
      "#44 = fill_area_style_hatching_feature('1','1','(1,1,1,0,0,2,45)','1','0','()')",
      "#45 = drawing_sheet_feature(\\'S\\','3','1','420','297')",
      "#50 = polyline_feature('1','5','1','1','4','(0,40,40,0)','(0,0,40,40)')",
      "#51 = composite_curve_org_feature('1','1','1','1')",
      "#52 = line_feature('1','6','1','1','0.0','0.0','0.0','9.0')",
      "#53 = sfig_org_feature(\\'late\\','1')",
      "#60 = line_feature('1','1','1','1','0.0','0.0','1.0','1.0')",
  });
}

TEST(SxfStreamedRead, GivesTheDocumentOfTheHeldDrawing) {
  mvk::TScopedScriptedUi Ui;
  const struct {
    const char* Name;
    std::string Bytes;
    bool FeatureComments;
  } Cases[] = {
      {"real sfc", Fixture("D0LS004Z.SFC"), true},
      {"every kind", Fixture("every-kind.sfc"), true},
      {"assemblies", AssembliesFile(), true},
      {"real p21", Fixture("D0LS004Z.P21"), false},
  };
  for (const auto& C : Cases) {
    const TReadResult Held = ReadHeld(C.Bytes, C.FeatureComments);
    const TReadResult Streamed = ReadStreamed(C.Bytes, C.FeatureComments);
    EXPECT_GT(Held.Native.size(), 1000u) << C.Name;
    EXPECT_TRUE(Streamed.Native == Held.Native) << C.Name;
    EXPECT_EQ(Streamed.Lists, Held.Lists) << C.Name;
    EXPECT_EQ(Streamed.BoundaryTests, Held.BoundaryTests) << C.Name;
    EXPECT_EQ(Streamed.Message, Held.Message) << C.Name;
    EXPECT_EQ(Streamed.Paper, Held.Paper) << C.Name;
    EXPECT_EQ(Streamed.Scales, Held.Scales) << C.Name;
  }
}

// What the reader sizes its budget and pens by is counted while the
// features stay in the file.
TEST(SxfStreamedRead, CountsTheFeaturesAndColoursItLeavesInTheFile) {
  const std::string Bytes = AssembliesFile();
  const sxf::TDrawing Held = ParseSfc(Bytes);
  sxf::TDrawing Left;
  sxf::TFeatureCommentFile File;
  QString Error;
  ASSERT_TRUE(File.Read(Bytes, Left, Error)) << Error.toStdString();
  const sxf::THeldFeatures Own(Held);
  EXPECT_EQ(File.FigureFeatures, 5);
  EXPECT_EQ(File.FigureFeatures, Own.FigureFeatures);
  EXPECT_EQ(File.SheetFeatures, Own.SheetFeatures);
  EXPECT_EQ(File.Colours, Own.Colours);
  TSxfReadContext Ctx;
  EXPECT_EQ(SxfReadBudget(Left, File, Ctx), SxfReadBudget(Held, Ctx));
  // The features are not in the drawing, but the curves are, with their own.
  ASSERT_EQ(Left.Figures.size(), 3u);
  EXPECT_TRUE(Left.Figures[0].Features.empty());
  ASSERT_EQ(Left.Curves.size(), 1u);
  EXPECT_EQ(Left.Curves[0].Features.size(), 1u);
  EXPECT_EQ(Left.UnknownFeatures, Held.UnknownFeatures);
  EXPECT_EQ(Left.BadOtherFeatures, Held.BadOtherFeatures);
  EXPECT_EQ(Left.BadOtherFeatures, 2);  // the damaged line and the figure without its head
  // A figure walked again hands out the same features.
  std::vector<std::string> Walked;
  File.Figure(1, [&](const sxf::TFeature& F) {
    Walked.push_back(sxf::FeatureTypeName(F));
    return true;
  });
  EXPECT_EQ(Walked, (std::vector<std::string>{"ARC", "SFIG_LOCATE"}));
}

}  // namespace
