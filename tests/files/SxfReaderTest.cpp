// The SXF drawing reader: placements and their groups, the sheet's paper,
// the colour and layer slots, the fills, and hostile values.
#include <gtest/gtest.h>

#include <string>

#include "SxfTestSupport.h"
#include "core/MvkArc.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkPaint.h"
#include "core/MvkText.h"
#include "files/MvkSxfReader.h"
#include "tests/support/ScriptedUi.h"

namespace {

std::unique_ptr<TMvkWorkData> ReadFeatures(const std::vector<std::string>& Features) {
  const sxf::TDrawing D = ParseSfc(SfcFile(Features));
  auto Doc = SxfTestDoc();
  TSxfReadContext Ctx;
  ReadSxfDrawing(D, *Doc, Ctx);
  return Doc;
}

const std::string Sheet = "#900 = drawing_sheet_feature(\\'S\\','3','1','420','297')";
std::string Locate(const char* Name, const char* Ratio, const char* X = "0") {
  return std::string("#800 = sfig_locate_feature('1',\\'") + Name + "\\','" + X + "','0','0','" +
         Ratio + "','" + Ratio + "')";
}

TEST(SxfReader, PlacementsGoToGroupsByScale) {
  auto Doc = ReadFeatures({"#10 = line_feature('1','1','1','1','0','0','10','0')",
                   "#20 = sfig_org_feature(\\'f\\','1')", Locate("f", "0.01"),
                   Locate("f", "0.01"), Locate("f", "0.02", "5"), Sheet});
  const TMvkList& Lines = *Doc->Lists[lkLines];
  ASSERT_EQ(Lines.Count(), 3);
  EXPECT_EQ(Lines.GroupCount(1), 2);
  EXPECT_EQ(Lines.GroupCount(2), 1);
  EXPECT_EQ(Doc->GroupScales[1], 10000);
  EXPECT_EQ(Doc->GroupScales[2], 5000);
  // At 1:50 the 10 mm line is 0.2 mm long, from the placement's origin.
  const auto& L = static_cast<const TMvkLine&>(*Lines.Item(Lines.Count() - 1));
  EXPECT_FLOAT_EQ(L.GetPos().X, 5.0f);
  EXPECT_FLOAT_EQ(L.GetEndPos().X, 5.2f);
}

TEST(SxfReader, RefusedRatiosAndLoopsOfFiguresEndQuietly) {
  auto Doc = ReadFeatures({"#10 = line_feature('1','1','1','1','0','0','10','0')",
                   // The figure places itself: the nesting stops.
                   "#20 = sfig_locate_feature('1',\\'f\\','1','0','0','1','1')",
                   "#30 = sfig_org_feature(\\'f\\','1')", Locate("f", "0"), Locate("f", "-1"),
                   Locate("f", "1"), Sheet});
  const int Lines = Doc->Lists[lkLines]->Count();
  EXPECT_GT(Lines, 1);
  EXPECT_LE(Lines, 10);
  EXPECT_EQ(Doc->GroupScales[1], 100);
}

TEST(SxfReader, FiguresPlacingEachOtherManyTimesOverAreCutOff) {
  // Eight levels of figures, each placing the next forty times: 40^7 lines.
  std::vector<std::string> F{"#1 = line_feature('1','1','1','1','0','0','1','1')",
                             "#2 = sfig_org_feature(\\'f7\\','1')"};
  for (int Level = 6; Level >= 0; --Level) {
    for (int i = 0; i < 40; ++i) {
      F.push_back("#3 = sfig_locate_feature('1',\\'f" + std::to_string(Level + 1) +
                  "\\','1','1','0','1','1')");
    }
    F.push_back("#4 = sfig_org_feature(\\'f" + std::to_string(Level) + "\\','1')");
  }
  F.push_back(Locate("f0", "1"));
  F.push_back(Sheet);
  const sxf::TDrawing D = ParseSfc(SfcFile(F));
  auto Doc = SxfTestDoc();
  TSxfReadContext Ctx;
  ReadSxfDrawing(D, *Doc, Ctx);
  const int Lines = Doc->Lists[lkLines]->Count();
  EXPECT_GT(Lines, 1000);
  EXPECT_LE(Lines, SxfReadBudget(D, Ctx));
}

TEST(SxfReader, SheetPaperIsTheSameSizeInEitherOrientation) {
  struct TCase {
    int32_t Type, Orientation, Width, Height;
    uint8_t Paper;
  };
  const TCase Cases[] = {{3, 1, 420, 297, 3}, {3, 0, 297, 420, 3}, {4, 0, 210, 297, 4},
                         {9, 1, 1682, 1189, 5}, {9, 1, 300, 200, 3}, {9, 0, 594, 841, 1},
                         {9, 1, 99999, 5, 8},  {7, 1, 420, 297, 3}};
  for (const TCase& C : Cases) {
    sxf::TSheet S{"S", C.Type, C.Orientation, C.Width, C.Height, {}};
    EXPECT_EQ(SxfSheetPaper(S), C.Paper) << C.Type << " " << C.Width << "x" << C.Height;
  }
}

// Another program's file with twenty layers at one scale, three long layer
// names alike in their first 8 bytes, and all sixteen predefined colours:
// the 17th and later layers share layer 0 and the 7th and later colours pen
// 1, and one message names each merge and the names cut.
TEST(SxfReader, MergedLayersAndColoursAndCutNamesAreNamed) {
  mvk::TScopedScriptedUi Ui;
  std::vector<std::string> F;
  std::vector<std::string> Names{"LongLayerA", "LongLayerB", "LongLayerC", "Defpoints"};
  for (int i = 5; i <= 20; ++i) Names.push_back("L" + std::to_string(i));
  for (const std::string& N : Names) F.push_back("#5 = layer_feature(\\'" + N + "\\','1')");
  for (int i = 1; i <= 20; ++i) {
    const int Colour = i <= 16 ? i : 1;
    F.push_back("#10 = line_feature('" + std::to_string(i) + "','" + std::to_string(Colour) +
                "','1','1','0','0','1','1')");
  }
  F.push_back(Sheet);
  const sxf::TDrawing D = ParseSfc(SfcFile(F));
  auto Doc = SxfTestDoc();
  TSxfReadContext Ctx;
  Ui.AnswerMessage(mvk::mrOk);
  ReadSxfDrawing(D, *Doc, Ctx);
  const TMvkList& Lines = *Doc->Lists[lkLines];
  ASSERT_EQ(Lines.Count(), 20);
  int ColourOne = 0, LayerZero = 0;
  for (int i = 0; i < 20; ++i) {
    ColourOne += Lines.Item(i)->Color == 1;
    LayerZero += Lines.Item(i)->Layer == 0;
  }
  EXPECT_EQ(ColourOne, 15);  // the first colour to take pen 1, colours beyond six and those of layers 17..20
  EXPECT_EQ(LayerZero, 5);   // the first layer and layers 17..20
  for (int l = 0; l < 3; ++l) EXPECT_EQ(Doc->LayerNames[0][l], "LongLaye");
  EXPECT_EQ(Doc->LayerNames[0][3], "Defpoint");
  const QStringList Notes = Ctx.Message.split(QLatin1Char('\n'));
  ASSERT_EQ(Notes.size(), 3) << Ctx.Message.toStdString();
  EXPECT_EQ(Notes[0], QStringLiteral("グループ0の17番目以降のレイヤ L17, L18, L19, L20 をレイヤ 0 にまとめました"));
  EXPECT_TRUE(Notes[1].startsWith(QStringLiteral("7番目以降の色 "))) << Notes[1].toStdString();
  EXPECT_TRUE(Notes[1].endsWith(QStringLiteral(" を色 1 にまとめました"))) << Notes[1].toStdString();
  EXPECT_EQ(Notes[1].count(QStringLiteral(", ")), 9) << Notes[1].toStdString();  // ten colours
  EXPECT_EQ(Notes[2],
            QStringLiteral("8バイトを超えるレイヤ名 LongLayerA, LongLayerB, LongLayerC, Defpoints を8バイトまでにしました"));
  EXPECT_EQ(Ui.Messages(), QStringList{Ctx.Message});
}

TEST(SxfReader, FillsFindTheirCurveByIdAndRefuseColoursOutsideTheTable) {
  const std::string Square =
      "#10 = polyline_feature('1','1','1','1','5','(0,10,10,0,0)','(0,0,10,10,0)')";
  const std::string Arc = "#15 = arc_feature('1','1','1','1','5','5','5','0','0','90')";
  auto Doc = ReadFeatures({Square, Arc, "#20 = composite_curve_org_feature('1','1','1','1')",
                   "#30 = fill_area_style_colour_feature('1','4','1','0','()')",
                   "#31 = fill_area_style_colour_feature('1','0','1','0','()')",
                   "#32 = fill_area_style_colour_feature('1','300','1','0','()')",
                   "#33 = fill_area_style_colour_feature('1','4','7','0','()')", Sheet});
  const TMvkList& Paints = *Doc->Lists[lkPaints];
  ASSERT_EQ(Paints.Count(), 1);
  const auto& P = static_cast<const TMvkPaint&>(*Paints.Item(0));
  EXPECT_EQ(P.FillColor, 0xFF0000u);  // blue
  // The polyline's four sides and the arc.
  EXPECT_EQ(P.Count(), 5);
  // The curve is visible: its outline is drawn as well.
  EXPECT_EQ(Doc->Lists[lkLines]->Count(), 4);
  EXPECT_EQ(Doc->Lists[lkArcs]->Count(), 1);
}

TEST(SxfReader, VerticalHatchLinesPairAlongTheLine) {
  auto Doc = ReadFeatures({"#10 = polyline_feature('1','1','1','1','5','(0,10,10,0,0)','(0,0,10,10,0)')",
                   "#20 = composite_curve_org_feature('1','1','1','0')",
                   "#30 = fill_area_style_hatching_feature('1','1','(1,1,1,0.5,0,1,90)','1','0','()')",
                   Sheet});
  const TMvkList& Lines = *Doc->Lists[lkLines];
  ASSERT_EQ(Lines.Count(), 10);
  for (int i = 0; i < Lines.Count(); ++i) {
    const auto& L = static_cast<const TMvkLine&>(*Lines.Item(i));
    EXPECT_EQ(L.SubKind, skHatching);
    EXPECT_FLOAT_EQ(L.GetPos().X, L.GetEndPos().X);
    EXPECT_NEAR(std::fabs(L.GetEndPos().Y - L.GetPos().Y), 10.0f, 1e-4);
  }
}

TEST(SxfReader, TextsTakeTheirStringAnchorAndSize) {
  auto Doc = ReadFeatures({"#10 = text_string_feature('1','1','1',\\'AB\\','10','20','3.5','7','0','0','0','4','1')",
                   "#11 = text_string_feature('1','1','1',\\'   \\','10','20','3.5','7','0','0','0','1','1')",
                   Sheet});
  const TMvkList& Texts = *Doc->Lists[lkTexts];
  ASSERT_EQ(Texts.Count(), 1);
  const auto& T = static_cast<const TMvkText&>(*Texts.Item(0));
  EXPECT_EQ(T.Text, "AB");
  EXPECT_EQ(T.Anchor, 8);  // middle-left
  EXPECT_EQ(T.CharHeight, 35);
  EXPECT_EQ(T.CharWidth, 70);
  EXPECT_NEAR(T.GetPos().Y, 20 - 1.75, 1e-4);
}

// A 70 KB file: an open zigzag of 7,500 points, hatched with vertical lines
// 0.008 mm apart across its 1,500 mm. Clipped in full, each of the 187,000
// lines would be tested against every one of the 7,499 segments.
TEST(SxfReader, HatchingOfALongOpenBoundaryStopsAtTheReadBudget) {
  constexpr int Points = 7500;
  std::string Xs = "(", Ys = "(";
  for (int i = 0; i < Points; ++i) {
    const char* Comma = i + 1 < Points ? "," : ")";
    Xs += std::to_string(i / 5) + "." + std::to_string(i % 5 * 2) + Comma;
    Ys += std::string(i % 2 ? "1000" : "0") + Comma;
  }
  const std::string File = SfcFile(
      {"#10 = polyline_feature('1','1','1','1','" + std::to_string(Points) + "','" + Xs + "','" +
           Ys + "')",
       "#20 = composite_curve_org_feature('1','1','1','0')",
       "#30 = fill_area_style_hatching_feature('1','1','(1,1,1,0,0,0.008,90)','1','0','()')",
       Sheet});
  ASSERT_GE(File.size(), 70'000u);
  const sxf::TDrawing D = ParseSfc(File);
  auto Doc = SxfTestDoc();
  TSxfReadContext Ctx;
  ReadSxfDrawing(D, *Doc, Ctx);
  const int64_t Segments = Points - 1;
  const int64_t Budget = SxfReadBudget(D, Ctx);
  // The tests were counted and stopped within a pattern line of the budget,
  // far short of the full clipping.
  EXPECT_GT(Ctx.BoundaryTests, Budget);
  EXPECT_LE(Ctx.BoundaryTests, Budget * 64 + Segments);
  EXPECT_LT(Ctx.BoundaryTests, 187'000 * Segments / 10);
  // Each vertical line crosses the open zigzag once: nothing lies inside.
  EXPECT_EQ(Doc->Lists[lkLines]->Count(), 0);
}

TEST(SxfReader, BadSheetFeaturesSayErrorFeatureOnce) {
  const sxf::TDrawing D = ParseSfc(SfcFile({"#10 = line_feature('1')", "#20 = line_feature('x')",
                                            Sheet}));
  auto Doc = SxfTestDoc();
  mvk::TScopedScriptedUi Ui;
  Ui.AnswerMessage(mvk::mrOk);
  TSxfReadContext Ctx;
  ReadSxfDrawing(D, *Doc, Ctx);
  EXPECT_EQ(Ui.Messages(), QStringList({"Error_Feature"}));
}

}  // namespace
