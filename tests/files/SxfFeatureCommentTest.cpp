// The feature-comment form: escapes, lists, assemblies, and what a damaged
// or foreign file gives.
#include <gtest/gtest.h>

#include "SxfTestSupport.h"
#include "files/sxf/SxfArgs.h"
#include "files/sxf/SxfFeatureComment.h"
#include "platform/Cp932.h"

namespace {

// Runs QuoteString's output back through SplitArgs, so the two must agree on every escape. The
// last text holds a quote, a comma and a closing parenthesis, which would split or end the
// argument list if they were not protected.
TEST(SxfArgs, StringsKeepQuotesBackslashesAndDoubleByteCharacters) {
  // 表 and ソ end in the byte 0x5C, the backslash.
  const std::string Texts[] = {"a'b", "C:\\dir\\", "", mvk::Utf8ToCp932("寸法表"),
                               mvk::Utf8ToCp932("ソ'\\,)表")};
  for (const std::string& T : Texts) {
    // The second argument and the parenthesis show that splitting goes on correctly after the
    // string: a string closed too early or too late would change the argument count or the end
    // position.
    const std::string Quoted = sxf::QuoteString(T) + ",'1')";
    std::vector<sxf::TArg> Args;
    std::size_t Used = 0;
    ASSERT_TRUE(sxf::SplitArgs(Quoted, Args, Used)) << T;
    ASSERT_EQ(Args.size(), 2u);
    EXPECT_TRUE(Args[0].IsString);
    EXPECT_EQ(Args[0].Value, T);
    // The closing parenthesis counts as used, so the position is one past it.
    EXPECT_EQ(Used, Quoted.size());
  }
  // Another program's raw yen sign stays as it is.
  std::vector<sxf::TArg> Args;
  std::size_t Used = 0;
  // Here the string is delimited by backslash-quote pairs, and the backslash before 100 is
  // followed by no quote, so it is plain text.
  ASSERT_TRUE(sxf::SplitArgs("\\'\\100\\')", Args, Used));
  EXPECT_EQ(Args[0].Value, "\\100");
}

TEST(SxfArgs, NumbersAndListsRefuseWhatTheyAreNot) {
  int32_t I = 0;
  double D = 0;
  EXPECT_TRUE(sxf::ParseInt(" 12 ", I));
  EXPECT_EQ(I, 12);
  // A real with no fraction passes as an integer. 1e20 has none either, but exceeds what int32_t
  // holds.
  EXPECT_TRUE(sxf::ParseInt("3.0", I));
  EXPECT_FALSE(sxf::ParseInt("3.5", I));
  EXPECT_FALSE(sxf::ParseInt("1e20", I));
  EXPECT_TRUE(sxf::ParseReal("-0.25", D));
  // The C library's strtod would take nan and inf, and 1e999 overflows a double, so a successful
  // conversion alone is not enough to accept a number.
  for (const char* Bad : {"", "x", "nan", "inf", "1e999", "1.0.0"}) {
    EXPECT_FALSE(sxf::ParseReal(Bad, D)) << Bad;
  }
  std::vector<std::string_view> Items;
  // An empty list succeeds with no items, not with one empty item.
  EXPECT_TRUE(sxf::SplitList("()", Items));
  EXPECT_TRUE(Items.empty());
  EXPECT_TRUE(sxf::SplitList("(1,2.5,3)", Items));
  EXPECT_EQ(Items.size(), 3u);
  EXPECT_FALSE(sxf::SplitList("1,2", Items));
  // A whole number keeps its decimal point, and 0.1 is written without binary rounding digits.
  EXPECT_EQ(sxf::FormatReal(12), "12.0");
  EXPECT_EQ(sxf::FormatReal(0.1), "0.1");
}

// Features wait until an assembly line closes them: #20 takes the polyline, #40 the line and #70
// the placement. The layer at #50 goes to the tables and belongs to no assembly.
TEST(SxfFeatureComment, FeaturesBelongToTheAssemblyThatFollowsThem) {
  const sxf::TDrawing D = ParseSfc(SfcFile({
      "#10 = polyline_feature('0','1','1','1','3','(0,10,10)','(0,0,10)')",
      "#20 = composite_curve_org_feature('2','1','1','1')",
      "#30 = line_feature('1','2','1','1','0','0','5','5')",
      "#40 = sfig_org_feature(\\'fig\\','1')",
      "#50 = layer_feature(\\'L1\\','0')",
      "#60 = sfig_locate_feature('1',\\'fig\\','1','2','0','0.5','0.5')",
      "#70 = drawing_sheet_feature(\\'S\\','9','1','300','200')",
  }));
  ASSERT_EQ(D.Curves.size(), 1u);
  EXPECT_EQ(D.Curves[0].Id, 1);
  EXPECT_EQ(D.Curves[0].Visible, 1);
  ASSERT_EQ(D.Curves[0].Features.size(), 1u);
  EXPECT_EQ(std::get<sxf::TPolyline>(D.Curves[0].Features[0]).Points.size(), 3u);
  ASSERT_EQ(D.Figures.size(), 1u);
  EXPECT_EQ(D.Figures[0].Name, "fig");
  // A count of one also shows that #20 used up the polyline; left waiting, it would turn up here
  // too.
  ASSERT_EQ(D.Figures[0].Features.size(), 1u);
  EXPECT_EQ(std::get<sxf::TLine>(D.Figures[0].Features[0]).X2, 5);
  ASSERT_EQ(D.Tables.Layers.size(), 1u);
  EXPECT_EQ(D.Tables.Layers[0].Shown, 0);
  ASSERT_EQ(D.Sheets.size(), 1u);
  EXPECT_EQ(D.Sheets[0].Width, 300);
  EXPECT_EQ(std::get<sxf::TLocate>(D.Sheets[0].Features[0]).RatioX, 0.5);
}

TEST(SxfFeatureComment, DamagedAndForeignFilesGiveAClearErrorOrAreSkipped) {
  const std::string Good = SfcFile({"#10 = line_feature('1','1','1','1','0','0','5','5')",
                                    "#20 = drawing_sheet_feature(\\'S\\','3','1','420','297')"});
  struct TCase {
    const char* Name;
    std::string Text;
    const char* Error;  // start of the message, or null when read
  };
  // The messages say "not an SXF file" when the opening is wrong or absent, and "the SXF file is
  // cut off midway" when it is right but the end is lost.
  const std::vector<TCase> Cases = {
      {"not ISO 10303-21", "0\nSECTION\n", "SXFファイルではありません"},
      {"cut in the header", Good.substr(0, 40), "SXFファイルが途中で切れています"},
      {"cut in a block", Good.substr(0, Good.find("SXF*/")), "SXFファイルが途中で切れています"},
      {"no END-ISO", Good.substr(0, Good.find("END-ISO")), "SXFファイルが途中で切れています"},
      {"empty", "", "SXFファイルではありません"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    sxf::TDrawing D;
    QString Error;
    EXPECT_FALSE(sxf::ReadFeatureCommentFile(C.Text, D, Error));
    EXPECT_TRUE(Error.startsWith(QString::fromUtf8(C.Error))) << Error.toStdString();
  }
  // Unknown features are counted and passed over; features with missing
  // or unreadable arguments are counted as bad; the rest is read.
  const sxf::TDrawing D = ParseSfc(SfcFile({
      "#10 = clothoid_feature('1','1','1','1','0','0','1','1','0','0','1')",
      "#20 = line_feature('1','1','1','1','0','0')",
      "#30 = line_feature('1','1','1','1','x','0','5','5')",
      "#40 = polyline_feature('1','1','1','1','3','(0,1)','(0,1)')",
      "#50 = text_string_feature('1','1','1',\\'unterminated",
      "garbage",
      "#70 = line_feature('1','1','1','1','0','0','5','5')",
      "#80 = drawing_sheet_feature(\\'S\\','3','1','420','297')",
  }));
  EXPECT_EQ(D.UnknownFeatures, 1);
  // These are #20 without its end point, #30 with x for a number, #40 claiming three points but
  // listing two, the unterminated string at #50, and the garbage line.
  EXPECT_EQ(D.BadSheetFeatures, 5);
  ASSERT_EQ(D.Sheets.size(), 1u);
  EXPECT_EQ(D.Sheets[0].Features.size(), 1u);
}

TEST(SxfFeatureComment, WrittenFileFollowsTheFormAndReadsBack) {
  sxf::TDrawing D;
  D.Tables.Layers = {{mvk::Utf8ToCp932("0-0基礎"), 1}};
  D.Tables.UserColours = {{10, 20, 30}};
  D.Tables.UserLineTypes = {{"aux", {0.5, 1}}};
  sxf::TCompositeFigure F{"ZU0", 1, {}};
  // In CP932 the text's first character ends in a backslash byte directly before the quote, the
  // pair that also delimits strings.
  F.Features.push_back(sxf::TText{1, 17, 1, {mvk::Utf8ToCp932("表'\\"), 1, 2, 3.5, 7, 0, 90, 0, 1, 1}});
  F.Features.push_back(sxf::THatching{1, {{1, 1, 1, 0, 0, 2, 45}}, 1, {}});
  D.Figures.push_back(F);
  // The placement finds its figure by name, so this must match the name given to F.
  D.Sheets.push_back({"A3", 3, 1, 420, 297, {sxf::TLocate{0, "ZU0", 0, 0, 0, 1, 1}}});
  const std::string Text = sxf::WriteFeatureCommentFile(D, "t.sfc", "2026-1-1T00:00:00");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(Text.rfind("ISO-10303-21;\r\nHEADER;\r\n", 0), 0u);
  // The layer takes the first number, ahead of the features that refer to it.
  EXPECT_NE(Text.find("\r\n/*SXF\r\n#10 = layer_feature(\\'"), std::string::npos);
  EXPECT_NE(Text.find("'MORVEK'"), std::string::npos);
  const sxf::TDrawing R = ParseSfc(Text);
  EXPECT_EQ(R.OriginatingSystem, sxf::OwnSystemName);
  EXPECT_EQ(R.Tables.Layers[0].Name, D.Tables.Layers[0].Name);
  EXPECT_EQ(R.Tables.UserLineTypes[0].Pitches, (std::vector<double>{0.5, 1}));
  ASSERT_EQ(R.Figures.size(), 1u);
  const auto& T = std::get<sxf::TText>(R.Figures[0].Features[0]);
  EXPECT_EQ(T.Part.Text, mvk::Utf8ToCp932("表'\\"));
  EXPECT_EQ(T.Part.Angle, 90);
  EXPECT_EQ(std::get<sxf::THatching>(R.Figures[0].Features[1]).Sets[0].Angle, 45);
  // Only the placement is here; the text and hatching stayed in their figure.
  EXPECT_EQ(R.Sheets[0].Features.size(), 1u);
}

}  // namespace
