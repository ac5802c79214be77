// Other programs' DXF texts as they draw them: each text in its own colour
// (its kind is chosen by its height alone), the "%%" codes of a TEXT,
// MTEXT's inline looks run by run, attribute definitions that show, and
// a dimension's definition points left out; what the drawing holds only
// so far is named with its count.
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DxfTestSupport.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "platform/Cp932.h"

namespace {

TDxfPairs FtText(const std::string& S, double Y, TDxfPairs More = {}) {
  TDxfPairs P = {{0, "TEXT"}, {8, "0"}, {10, "0"}, {20, DxfNumber(Y)}, {40, "2.5"}, {1, S}};
  P.insert(P.end(), More.begin(), More.end());
  return P;
}

const TMvkText* FtFind(const TMvkWorkData& Doc, const std::string& S) {
  for (const TMvkText* T : EntitiesOf<TMvkText>(Doc, lkTexts))
    if (T->Text == S) return T;
  return nullptr;
}

// ---- Colours ------------------------------------------------------------------

// Six red texts of six heights, beside red lines: six text kinds, every
// text red as the lines are. So for every way a text comes: by layer, an
// MTEXT, an attribute, a text of a block by block, a dimension's value.
TEST(DxfForeignTexts, EveryTextKeepsItsOwnColour) {
  TDxfPairs Entities;
  const double Heights[] = {2, 2.5, 3, 3.5, 5, 7};
  for (int i = 0; i < 6; ++i) {
    Entities = Join({Entities, FtText("RED" + std::to_string(i), 10 * i, {{62, "1"}, {40, DxfNumber(Heights[i])}}),
                     {{0, "LINE"}, {8, "0"}, {62, "1"}, {10, "50"}, {20, "-10"}, {11, "60"}, {21, "-10"}}});
  }
  const TDxfPairs Tables = {{0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "BLUE"}, {62, "5"}, {0, "ENDTAB"}};
  const TDxfPairs Blocks = Join({DxfBlock("TAG", FtText("INNER", 0, {{62, "0"}})),
                                 DxfBlock("*D1", Join({FtText("12.5", 0, {{62, "0"}}),
                                                     {{0, "LINE"}, {8, "0"}, {62, "0"}, {10, "0"}, {20, "0"}, {11, "9"}, {21, "0"}}}))});
  Entities = Join({Entities,
                   FtText("BYLAYER", 80, {{8, "BLUE"}}),
                   {{0, "LINE"}, {8, "BLUE"}, {10, "50"}, {20, "80"}, {11, "60"}, {21, "80"}},
                   {{0, "MTEXT"}, {8, "0"}, {62, "3"}, {10, "0"}, {20, "100"}, {40, "3"}, {1, "GREEN"}},
                   {{0, "LINE"}, {8, "0"}, {62, "3"}, {10, "50"}, {20, "100"}, {11, "60"}, {21, "100"}},
                   {{0, "INSERT"}, {8, "0"}, {62, "4"}, {66, "1"}, {2, "TAG"}, {10, "0"}, {20, "120"}},
                   {{0, "ATTRIB"}, {8, "0"}, {62, "6"}, {10, "0"}, {20, "125"}, {40, "2.5"}, {1, "MAGENTA"}, {2, "NO"}},
                   {{0, "SEQEND"}, {8, "0"}},
                   {{0, "LINE"}, {8, "0"}, {62, "6"}, {10, "50"}, {20, "120"}, {11, "60"}, {21, "120"}},
                   {{0, "DIMENSION"}, {8, "0"}, {62, "2"}, {2, "*D1"}},
                   {{0, "LINE"}, {8, "0"}, {62, "4"}, {10, "50"}, {20, "140"}, {11, "60"}, {21, "140"}}});
  const auto R = ReadDxfAtFullSize(DxfFile({}, Entities, Tables, Blocks));
  ASSERT_EQ(R->Result, drOk);
  std::map<int, int> PenOfY;  // the lines' pens by their height on the sheet
  for (const TMvkLine* L : EntitiesOf<TMvkLine>(*R->Doc, lkLines)) PenOfY[static_cast<int>(L->GetPos().Y)] = L->Color;
  std::set<int> Kinds;
  for (int i = 0; i < 6; ++i) {
    const TMvkText* T = FtFind(*R->Doc, "RED" + std::to_string(i));
    ASSERT_TRUE(T);
    EXPECT_EQ(T->Color, PenOfY[-10]) << "red, as the red lines";
    Kinds.insert(T->GetTextKind());
  }
  EXPECT_EQ(Kinds.size(), 6u) << "a kind for each height";
  const TMvkText* ByLayer = FtFind(*R->Doc, "BYLAYER");
  const TMvkText* Green = FtFind(*R->Doc, "GREEN");
  const TMvkText* Magenta = FtFind(*R->Doc, "MAGENTA");
  const TMvkText* Inner = FtFind(*R->Doc, "INNER");
  const TMvkText* Value = FtFind(*R->Doc, "12.5");
  ASSERT_TRUE(ByLayer && Green && Magenta && Inner && Value);
  EXPECT_EQ(ByLayer->Color, PenOfY[80]) << "the layer's blue";
  EXPECT_EQ(Green->Color, PenOfY[100]);
  EXPECT_EQ(Magenta->Color, PenOfY[120]) << "the attribute's own colour";
  EXPECT_EQ(Inner->Color, PenOfY[140]) << "by block: the insert's cyan";
  int YellowPen = -1;
  for (const TMvkLine* L : EntitiesOf<TMvkLine>(*R->Doc, lkLines))
    if (L->GetEndPos().X == 9) YellowPen = L->Color;
  EXPECT_EQ(Value->Color, YellowPen) << "the dimension's value in the dimension's colour, as its lines";
  for (std::size_t k = 1; k < R->Doc->CharSets.size(); ++k) {
    EXPECT_EQ(R->Doc->CharSets[k].Color, DxfTestDoc(1)->CharSets[k].Color) << "the kinds keep their colours";
  }
}

// ---- A TEXT's codes -------------------------------------------------------------

// "%%nnn" is the character of code nnn (one to three digits) of the file's
// code page: in CP932 a byte alone is one only as a half-width katakana,
// and a code of no character stays as written and is named. The toggles
// of underline, overline and strike-through: a text underlined whole is
// an underlined text, the other looks are named.
TEST(DxfForeignTexts, TheCodesOfATextAreItsCharactersAndLooksOrNamed) {
  struct TCase {
    const char* CodePage;
    std::string Raw;
    std::string Want;  // CP932
    uint8_t Style;     // TMvkText::FontStyle
    const char* Note;  // the message's template, counting 1
  };
  const std::string Half = mvk::Utf8ToCp932("ｱ"), Degree = mvk::Utf8ToCp932("°"), PlusMinus = mvk::Utf8ToCp932("±");
  const std::vector<TCase> Cases = {
      {"ANSI_932", "%%37", "%", 0, nullptr},
      {"ANSI_932", "100%%%", "100%", 0, nullptr},
      {"ANSI_932", "%%065BC", "ABC", 0, nullptr},
      {"ANSI_932", "%%1234", "{4", 0, nullptr},
      {"ANSI_932", "%%177", Half, 0, nullptr},
      {"ANSI_932", "%%130", "%%130", 0, DxfUnknownCodesText},
      {"ANSI_932", "A%%0", "A%%0", 0, DxfUnknownCodesText},
      {"ANSI_932", "%%256", "%%256", 0, DxfUnknownCodesText},
      {"ANSI_1252", "%%177", PlusMinus, 0, nullptr},
      {"ANSI_1252", "%%129", "%%129", 0, DxfUnknownCodesText},
      {"", "30%%d", "30" + Degree, 0, nullptr},
      {"", "%%uUNDER", "UNDER", 4, nullptr},
      {"", "%%uUNDER%%u", "UNDER", 4, nullptr},
      {"", "A%%uB", "AB", 0, DxfLostTextLooksText},
      {"", "%%oOVER%%o", "OVER", 0, DxfLostTextLooksText},
      {"", "%%kSTRUCK", "STRUCK", 0, DxfLostTextLooksText},
      {"", "END%%o", "END", 0, nullptr},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::string(C.CodePage) + " " + C.Raw);
    const TDxfPairs Header = *C.CodePage ? TDxfPairs{{9, "$DWGCODEPAGE"}, {3, C.CodePage}} : TDxfPairs{};
    const auto R = ReadDxfAtFullSize(DxfFile(Header, FtText(C.Raw, 0)));
    ASSERT_EQ(R->Result, drOk);
    const auto Texts = EntitiesOf<TMvkText>(*R->Doc, lkTexts);
    ASSERT_EQ(Texts.size(), 1u);
    EXPECT_EQ(Texts[0]->Text, C.Want);
    EXPECT_EQ(Texts[0]->FontStyle, C.Style);
    EXPECT_EQ(R->Lines, C.Note ? QStringList{DxfMessageLine(C.Note, 1)} : QStringList{});
  }
  // A code of the Western code page that CP932 lacks is named as such.
  const auto R = ReadDxfAtFullSize(DxfFile({{9, "$DWGCODEPAGE"}, {3, "ANSI_1252"}}, FtText("%%130", 0)));
  ASSERT_EQ(R->Result, drOk);
  EXPECT_EQ(R->Lines, QStringList{QString::fromUtf8(MissingCharactersReadText).arg(QStringLiteral("‚"))});
}

// ---- MTEXT's inline looks -------------------------------------------------------

// Each run of one look becomes a text of its own, the runs of a line end
// to end: a height (absolute or "x" times the height in force) gives the
// run its kind, a font's bold and italic flags, an oblique angle (read as
// italic, named), a colour (indexed, or true as the nearest, named) and
// an underline are the run's; "{" and "}" give the look back. Overline,
// strike-through, tracking, alignment in a line and paragraph indents are
// named.
TEST(DxfForeignTexts, MTextRunsKeepTheirLooks) {
  const auto MText = [](const std::string& S, double Y) {
    return TDxfPairs{{0, "MTEXT"}, {8, "0"}, {10, "0"}, {20, DxfNumber(Y)}, {40, "3"}, {1, S}};
  };
  const auto R = ReadDxfAtFullSize(DxfFile({}, Join({MText("Normal {\\H2x;Big} \\fArial|b1;Bold", 100),
                                           MText("\\H5;Five\\P{\\C1;Red} \\LUnder\\l", 200),
                                           MText("{\\Q15;Slant}{\\c16744448;Blue}", 300),
                                           MText("\\OOver\\o", 400), MText("\\pxqc;Centred", 500),
                                           MText("Tracked \\T1;one", 600)})));
  // (A tracking of 1 is none: it changes neither the run nor the layout.)
  ASSERT_EQ(R->Result, drOk);
  EXPECT_EQ(R->Lines, (QStringList{DxfMessageLine(DxfTrueColoursText, 1), DxfMessageLine(DxfObliqueTextsText, 1),
                                   DxfMessageLine(DxfLostTextLooksText, 1), DxfMessageLine(DxfLostTextLayoutsText, 1)}));
  const TMvkText* Normal = FtFind(*R->Doc, "Normal ");
  const TMvkText* Big = FtFind(*R->Doc, "Big");
  const TMvkText* Bold = FtFind(*R->Doc, "Bold");
  ASSERT_TRUE(Normal && Big && Bold);
  const auto HeightOf = [&R](const TMvkText* T) { return R->Doc->CharSets[T->GetTextKind()].Height; };
  EXPECT_EQ(HeightOf(Normal), 30);
  EXPECT_EQ(HeightOf(Big), 60) << "twice the height in force";
  EXPECT_EQ(HeightOf(Bold), 30) << "the brace gives the height back";
  EXPECT_EQ(Bold->FontStyle, 1);
  EXPECT_EQ(Normal->FontStyle, 0);
  TFPoint End;
  Normal->GetEndPos(End);
  EXPECT_FLOAT_EQ(Big->GetPos().X, End.X) << "the runs end to end";
  EXPECT_FLOAT_EQ(Big->GetPos().Y, Normal->GetPos().Y) << "on one baseline";
  const TMvkText* Five = FtFind(*R->Doc, "Five");
  const TMvkText* Red = FtFind(*R->Doc, "Red");
  const TMvkText* Under = FtFind(*R->Doc, "Under");
  ASSERT_TRUE(Five && Red && Under);
  EXPECT_EQ(HeightOf(Five), 50) << "an absolute height";
  EXPECT_EQ(HeightOf(Red), 50) << "it holds on the next line";
  EXPECT_NEAR(Five->GetPos().Y - Red->GetPos().Y, 5 * 5.0 / 3, 1e-4) << "a line of that height below, 5/3 of it apart";
  EXPECT_NE(Red->Color, Five->Color) << "red, the MTEXT's own colour for the rest";
  EXPECT_EQ(Under->FontStyle, 4);
  const TMvkText* Slant = FtFind(*R->Doc, "Slant");
  const TMvkText* Blue = FtFind(*R->Doc, "Blue");
  ASSERT_TRUE(Slant && Blue);
  EXPECT_EQ(Slant->FontStyle, 2);
  EXPECT_NE(Blue->Color, Slant->Color);
  EXPECT_TRUE(FtFind(*R->Doc, "Over") && FtFind(*R->Doc, "Centred") && FtFind(*R->Doc, "Tracked one"))
      << "the runs whose looks or layout are named are read";
}

// ---- Attribute definitions and definition points ----------------------------

// An attribute definition outside any block shows its tag; inside a block
// only a constant one shows, its value, unless it is invisible (the
// inserts' attributes stand for the others). A dimension's block keeps its
// definition points on layer "Defpoints", which the program that drew it
// never prints, besides its first two points.
TEST(DxfForeignTexts, AttributeDefinitionsShowAsTheirProgramShowsThem) {
  const auto Definition = [](const std::string& Tag, const std::string& Value, int Flags, double Y) {
    return TDxfPairs{{0, "ATTDEF"}, {8, "0"}, {10, "0"}, {20, DxfNumber(Y)}, {40, "2.5"}, {1, Value},
                     {3, "prompt"}, {2, Tag}, {70, std::to_string(Flags)}};
  };
  const TDxfPairs Blocks =
      Join({DxfBlock("B", Join({Definition("C1", "CONSTANT", 2, 0), Definition("C2", "HIDDEN", 3, 5),
                               Definition("V1", "VARIABLE", 0, 10)})),
            DxfBlock("*D1", Join({{{0, "POINT"}, {8, "0"}, {10, "1"}, {20, "1"}},
                                 {{0, "POINT"}, {8, "0"}, {10, "2"}, {20, "2"}},
                                 {{0, "POINT"}, {8, "DEFPOINTS"}, {10, "3"}, {20, "3"}},
                                 {{0, "POINT"}, {8, "Defpoints"}, {10, "4"}, {20, "4"}},
                                 {{0, "POINT"}, {8, "0"}, {10, "5"}, {20, "5"}}}))});
  const TDxfPairs Entities = Join({Definition("MSTAG", "default", 1, 50),
                                   {{0, "INSERT"}, {8, "0"}, {66, "1"}, {2, "B"}, {10, "100"}, {20, "0"}},
                                   {{0, "ATTRIB"}, {8, "0"}, {10, "100"}, {20, "10"}, {40, "2.5"}, {1, "GIVEN"}, {2, "V1"}},
                                   {{0, "SEQEND"}, {8, "0"}},
                                   {{0, "DIMENSION"}, {8, "0"}, {2, "*D1"}}});
  const auto R = ReadDxfAtFullSize(DxfFile({}, Entities, {}, Blocks));
  ASSERT_EQ(R->Result, drOk);
  EXPECT_TRUE(R->Lines.isEmpty()) << R->Lines.join('\n').toStdString();
  std::vector<std::string> Shown;
  for (const TMvkText* T : EntitiesOf<TMvkText>(*R->Doc, lkTexts)) Shown.push_back(T->Text);
  std::sort(Shown.begin(), Shown.end());
  EXPECT_EQ(Shown, (std::vector<std::string>{"CONSTANT", "GIVEN", "MSTAG"}));
  const auto Dots = EntitiesOf<TMvkDot>(*R->Doc, lkDots);
  ASSERT_EQ(Dots.size(), 1u) << "the dimension's one point that is no definition point";
  EXPECT_EQ(Dots[0]->GetPos().X, 5);
}

}  // namespace
