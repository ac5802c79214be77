// Other programs' DXF, case by case: layers the table leaves out, paper
// space, texts aligned and fitted between two points, mirrored texts,
// ellipses, true colours, line weights and oblique angles; each read as
// drawn, or as near as the drawing holds it and named with its count.
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <array>
#include <map>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "DxfTestSupport.h"
#include "core/MvkArc.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkNumbers.h"
#include "core/MvkText.h"
#include "files/MvkDxfColours.h"
#include "files/MvkDxfTransform.h"
#include "platform/Cp932.h"
#include "tests/support/Fixtures.h"
#include "tests/support/CNumbers.h"

namespace {

using std::numbers::pi;

// Builds small DXF files out of group code and value pairs, reads them, and compares the lines,
// arcs, texts, layers and messages that come out with values worked out here on their own. The Fc
// helpers make the pairs, DxfFile sets header, entities, tables and blocks in their places, and
// FcRead returns the result code, the document, the message lines and the read context together.
// Tests check the result code before they look into the document. Entities are sorted, searched or
// keyed by their Y rather than taken in list order. Numbers are written with 17 digits, so that a
// double survives the way through text.
std::string FcNum(double V) {
  return test_numbers::General(V, 17);
}

// The line runs level from (0, Y) to (10, Y), so its Y can serve as its name when a test looks for
// it after the read. More goes after the coordinates and adds groups such as a colour or a line
// weight to the same entity.
TDxfPairs FcLine(const std::string& Layer, double Y, TDxfPairs More = {}) {
  TDxfPairs P = {{0, "LINE"}, {8, Layer}, {10, "0"}, {20, FcNum(Y)}, {11, "10"}, {21, FcNum(Y)}};
  P.insert(P.end(), More.begin(), More.end());
  return P;
}

// The entries are only strung together, so one argument may hold several layers, as the test with
// ten declared ones does. Their order matters: a layer's place in the table becomes its number in
// the drawing.
TDxfPairs FcLayerTable(std::initializer_list<TDxfPairs> Layers) {
  TDxfPairs T = {{0, "TABLE"}, {2, "LAYER"}};
  for (const TDxfPairs& L : Layers) T.insert(T.end(), L.begin(), L.end());
  T.push_back({0, "ENDTAB"});
  return T;
}

TDxfPairs FcBlock(const std::string& Name, const TDxfPairs& Body) { return DxfBlock(Name, Body); }

// Read this way, and without units in the header, a length of 10 in the file is 10 in the
// document, so the tests can compare coordinates without a scale.
std::unique_ptr<TDxfFullSizeRead> FcRead(const std::string& Text) { return ReadDxfAtFullSize(Text); }

QString FcMessage(const char* Template, int Count) { return DxfMessageLine(Template, Count); }

// ---- Layers ------------------------------------------------------------------

TEST(DxfForeignCases, LayersTheTableLeavesOutTakeTheNextLayersWithTheirNames) {
  // The document holds its strings as CP932 bytes, so the name is converted before it goes into
  // the file and is compared in the same form.
  const std::string Wall = mvk::Utf8ToCp932("壁");
  const TDxfPairs Table = FcLayerTable({{{0, "LAYER"}, {2, "DECLARED"}, {62, "3"}}});
  // INNER is named only inside the block. The line is drawn on the layer of its insert, SYMBOLS,
  // and so INNER must not use up one of the group's layers.
  const TDxfPairs Blocks = FcBlock("SYM", FcLine("INNER", 0));
  TDxfPairs Entities = Join({FcLine("B", 1), FcLine(Wall, 2), FcLine("DECLARED", 3), FcLine("B", 4),
                             {{0, "LINE"}, {10, "0"}, {20, "5"}, {11, "1"}, {21, "5"}},  // no layer: "0"
                             {{0, "INSERT"}, {8, "SYMBOLS"}, {2, "SYM"}, {10, "50"}, {20, "50"}}});
  const auto R = FcRead(DxfFile({{9, "$CLAYER"}, {8, "B"}}, Entities, Table, Blocks));
  ASSERT_EQ(R->Result, drOk);
  EXPECT_TRUE(R->Lines.isEmpty()) << R->Lines.join('\n').toStdString();
  const std::array<std::string, 5> Names{"DECLARED", "B", Wall, "0", "SYMBOLS"};
  for (std::size_t l = 0; l < Names.size(); ++l) EXPECT_EQ(R->Doc->LayerNames[0][l], Names[l]) << l;
  EXPECT_EQ(R->Doc->LayerNames[0][5], "") << "a layer only a block's entity names takes none";
  std::vector<int> Layers;
  for (const TMvkLine* L : EntitiesOf<TMvkLine>(*R->Doc, lkLines)) Layers.push_back(L->Layer);
  std::sort(Layers.begin(), Layers.end());
  EXPECT_EQ(Layers, (std::vector<int>{0, 1, 1, 2, 3, 4}));
  EXPECT_EQ(R->Doc->LayerStates[0][1], 3) << "the current layer of the file, left out of its table, is written to";
}

TEST(DxfForeignCases, LayersBeyondTheFifteenthAreMergedAndNamedDeclaredOrNot) {
  TDxfPairs Declared;
  // Ten declared layers take the numbers 0 to 9. Of the eight undeclared ones below, U0 to U4 fill
  // 10 to 14, and U5 to U7 share the last, number 15, which the message calls F.
  for (int i = 0; i < 10; ++i) {
    const TDxfPairs L = {{0, "LAYER"}, {2, "T" + std::to_string(i)}};
    Declared.insert(Declared.end(), L.begin(), L.end());
  }
  TDxfPairs Entities;
  for (int i = 0; i < 8; ++i) {
    const TDxfPairs L = FcLine("U" + std::to_string(i), i);
    Entities.insert(Entities.end(), L.begin(), L.end());
  }
  // A line on a declared layer after the overflow: it must still find its own number 9 and not
  // fall in with the merged ones.
  const TDxfPairs Late = FcLine("T9", 20);
  Entities.insert(Entities.end(), Late.begin(), Late.end());
  const auto R = FcRead(DxfFile({}, Entities, FcLayerTable({Declared})));
  ASSERT_EQ(R->Result, drOk);
  EXPECT_EQ(R->Lines, QStringList{QStringLiteral("16番目以降のレイヤ U5, U6, U7 をレイヤ F にまとめました")});
  EXPECT_EQ(R->Doc->LayerNames[0][14], "U4");
  // The shared layer stays without a name, as it stands for several.
  EXPECT_EQ(R->Doc->LayerNames[0][15], "");
  std::vector<int> Layers;
  for (const TMvkLine* L : EntitiesOf<TMvkLine>(*R->Doc, lkLines)) Layers.push_back(L->Layer);
  std::sort(Layers.begin(), Layers.end());
  EXPECT_EQ(Layers, (std::vector<int>{9, 10, 11, 12, 13, 14, 15, 15, 15}));
}

// ---- Paper space ---------------------------------------------------------------

TEST(DxfForeignCases, PaperSpaceIsLeftOutAndNamed) {
  {
    SCOPED_TRACE("ezdxf's layouts: the current one among the entities, the other in its block");
    QFile F(QString::fromStdString(FixturePath("dxf/foreign-paperspace.dxf")));
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    auto Doc = DxfTestDoc(100);
    TDxfReadContext Ctx;
    // Quiet keeps the message box away; the text of the message is still found in the context.
    Ctx.Quiet = true;
    ASSERT_EQ(ReadDxfDrawing(F.readAll(), *Doc, Ctx), drOk);
    EXPECT_EQ(Ctx.PaperSpaceEntities, 6) << "frame, title, line and title block; a circle and a line";
    EXPECT_TRUE(Ctx.Message.contains(FcMessage(DxfPaperSpaceText, 6)));
    EXPECT_EQ(Doc->Lists[lkLines]->Count(), 2);
    EXPECT_EQ(Doc->Lists[lkArcs]->Count(), 1);
    EXPECT_EQ(DxfEntityTotal(*Doc), 3) << "the plan alone";
    EXPECT_EQ(Doc->GroupScales[0], 300000) << "at the scale of the plan's own extents (1 km, drawn in metres)";
  }
  {
    SCOPED_TRACE("a paper-space polyline and insert take their vertices and attributes along");
    // Group 67 with 1 marks an entity of paper space. The vertices and the attribute do not carry
    // it here, so they have to follow the polyline or insert they belong to. Three entities are
    // counted, the polyline, the insert and the text; the line with 67 set to 0 is model space and
    // stays.
    const TDxfPairs Entities = Join({
        {{0, "POLYLINE"}, {8, "0"}, {67, "1"}, {66, "1"}},
        {{0, "VERTEX"}, {8, "0"}, {10, "0"}, {20, "0"}},
        {{0, "VERTEX"}, {8, "0"}, {10, "5"}, {20, "0"}},
        {{0, "SEQEND"}, {8, "0"}},
        {{0, "INSERT"}, {8, "0"}, {67, "1"}, {2, "B"}, {66, "1"}},
        {{0, "ATTRIB"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "2"}, {1, "title"}},
        {{0, "SEQEND"}, {8, "0"}},
        {{0, "VIEWPORT"}, {8, "0"}, {67, "1"}},
        FcLine("0", 1, {{67, "0"}}),
        {{0, "TEXT"}, {8, "0"}, {67, "1"}, {10, "0"}, {20, "0"}, {40, "2"}, {1, "sheet"}},
    });
    const auto R = FcRead(DxfFile({}, Entities, {}, FcBlock("B", FcLine("0", 9))));
    ASSERT_EQ(R->Result, drOk);
    EXPECT_EQ(R->Lines, QStringList{FcMessage(DxfPaperSpaceText, 3)}) << "a viewport draws nothing";
    EXPECT_EQ(DxfEntityTotal(*R->Doc), 1);
    EXPECT_EQ(R->Doc->Lists[lkLines]->Count(), 1);
  }
}

// What the program that drew a file shows and never prints stays so: the
// entities of model space on "Defpoints" are auxiliary; an attribute
// without a value shows nothing.
TEST(DxfForeignCases, DefpointsAreAuxiliaryAndEmptyAttributesNothing) {
  // The layer is spelt in two ways, and both must count as Defpoints. The auxiliary line type is
  // 9, against 1 for the line on WALL. Points have no line type to show it, so the one on
  // Defpoints goes to the list of auxiliary points and the other to the dots.
  const TDxfPairs Entities = Join({
      FcLine("Defpoints", 1),
      FcLine("WALL", 2),
      {{0, "ARC"}, {8, "DEFPOINTS"}, {10, "0"}, {20, "0"}, {40, "3"}, {50, "0"}, {51, "90"}},
      {{0, "POINT"}, {8, "Defpoints"}, {10, "4"}, {20, "4"}},
      {{0, "POINT"}, {8, "WALL"}, {10, "5"}, {20, "5"}},
      {{0, "INSERT"}, {8, "0"}, {2, "B"}, {66, "1"}},
      {{0, "ATTRIB"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "2"}, {1, ""}},
      {{0, "ATTRIB"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "2"}, {1, "  "}},
      {{0, "ATTRIB"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "2"}, {1, "title"}},
      {{0, "SEQEND"}, {8, "0"}},
  });
  // The block is empty, so the one text that comes out can only be an attribute: the empty value
  // and the one of two blanks are dropped, "title" stays.
  const auto R = FcRead(DxfFile({}, Entities, {}, FcBlock("B", {})));
  ASSERT_EQ(R->Result, drOk);
  std::vector<int> LineTypes;
  for (const TMvkLine* L : EntitiesOf<TMvkLine>(*R->Doc, lkLines)) LineTypes.push_back(L->LineType);
  std::sort(LineTypes.begin(), LineTypes.end());
  EXPECT_EQ(LineTypes, (std::vector<int>{1, 9}));
  ASSERT_EQ(R->Doc->Lists[lkArcs]->Count(), 1);
  EXPECT_EQ(EntitiesOf<TMvkArc>(*R->Doc, lkArcs)[0]->LineType, 9);
  EXPECT_EQ(R->Doc->Lists[lkAuxPoints]->Count(), 1);
  EXPECT_EQ(R->Doc->Lists[lkDots]->Count(), 1);
  const auto Texts = EntitiesOf<TMvkText>(*R->Doc, lkTexts);
  ASSERT_EQ(Texts.size(), 1u);
  EXPECT_EQ(Texts[0]->Text, "title");
}

// ---- Texts between two points --------------------------------------------------

TEST(DxfForeignCases, AlignedAndFitTextsFillTheBaselineBetweenTheirPoints) {
  struct TCase {
    const char* Text;  // UTF-8
    int Align;         // 3 aligned, 5 fit
    double Height, Width;
    TFPoint P1, P2;
  };
  // The spans run level, steeply up, down to the left and straight to the left, so that the angle
  // is tried beyond the first quadrant. Factors other than 1 tell aligned and fit apart: aligned
  // keeps the proportion of height to width, fit keeps the height.
  const std::vector<TCase> Cases = {
      {"ABCDEFGHIJ", 3, 2.5, 1, {10, 20}, {110, 20}},
      {"ABCDEFGHIJ", 5, 2.5, 1, {10, 20}, {110, 20}},
      {"ABCDEFGHIJ", 3, 2.5, 0.8, {10, 20}, {110, 20}},
      {"日本語", 3, 3, 1, {0, 0}, {30, 40}},
      {"日本語", 5, 3, 1, {0, 0}, {30, 40}},
      {"A", 5, 4, 1, {50, 50}, {20, 10}},
      {"W=1.5m", 5, 2, 0.7, {0, 0}, {-12, 0}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::string(C.Text) + " " + std::to_string(C.Align));
    const std::string Bytes = mvk::Utf8ToCp932(C.Text);
    const TDxfPairs Entities = {{0, "TEXT"},        {8, "0"},           {10, FcNum(C.P1.X)},
                                {20, FcNum(C.P1.Y)}, {40, FcNum(C.Height)}, {41, FcNum(C.Width)},
                                {1, Bytes},          {72, std::to_string(C.Align)},
                                {11, FcNum(C.P2.X)}, {21, FcNum(C.P2.Y)}};
    const auto R = FcRead(DxfFile({}, Entities));
    ASSERT_EQ(R->Result, drOk);
    EXPECT_TRUE(R->Lines.isEmpty()) << R->Lines.join('\n').toStdString();
    const auto Texts = EntitiesOf<TMvkText>(*R->Doc, lkTexts);
    ASSERT_EQ(Texts.size(), 1u);
    const TMvkText& T = *Texts[0];
    TFPoint End;
    // The end is held to 1e-4 although the character size below is only good to a tenth of a
    // millimetre, so rounding the kind must not move the end of the text.
    T.GetEndPos(End);
    EXPECT_NEAR(T.GetPos().X, C.P1.X, 1e-4);
    EXPECT_NEAR(T.GetPos().Y, C.P1.Y, 1e-4);
    EXPECT_NEAR(End.X, C.P2.X, 1e-4);
    EXPECT_NEAR(End.Y, C.P2.Y, 1e-4);
    EXPECT_NEAR(T.Angle, std::atan2(C.P2.Y - C.P1.Y, C.P2.X - C.P1.X), 1e-6);
    // A character of the kind is as wide as the text needs to fill the
    // span: aligned keeps the width factor, fit keeps the height.
    const double Span = std::hypot(C.P2.X - C.P1.X, C.P2.Y - C.P1.Y);
    // TextLength with a width of 10 tenths gives the length at characters 1 mm wide, so the span
    // divided by it is the width in millimetres that fills the span. For an aligned text the
    // height follows from that: with a factor of 0.8 it is 1.25 times the width.
    const double Width = Span / (TextLength(Bytes, 10, 0));
    const double Height = C.Align == 3 ? Width / C.Width : C.Height;
    const TCharSet& Kind = R->Doc->CharSets[T.GetTextKind()];
    // Kinds hold their sizes in tenths of a millimetre; 0.051 leaves room for rounding by half a
    // tenth.
    EXPECT_NEAR(Kind.Width / 10.0, Width, 0.051);
    EXPECT_NEAR(Kind.Height / 10.0, Height, 0.051);
  }
}

// ---- Mirrored texts --------------------------------------------------------------

// The four corners of a box at P along Angle (radians) Length long and
// Height high, up being to the left of the baseline.
std::array<TFPoint, 4> FcBox(TFPoint P, double Angle, double Length, double Height) {
  const double C = std::cos(Angle), S = std::sin(Angle);
  const auto At = [&](double X, double Y) {
    return TFPoint{static_cast<float>(P.X + X * C - Y * S), static_cast<float>(P.Y + X * S + Y * C)};
  };
  // The corners come in another order than those the test below collects, which does no harm as
  // FcSameCorners looks at them as a set.
  return {At(0, 0), At(Length, 0), At(0, Height), At(Length, Height)};
}

// Order is left out on purpose: a text turned round to be readable starts at another corner of the
// same box. Looking from A to B alone is enough, since the four corners of a box lie millimetres
// apart and no two of A can meet the same one of B within 1e-3.
bool FcSameCorners(const std::array<TFPoint, 4>& A, const std::array<TFPoint, 4>& B) {
  for (const TFPoint& P : A) {
    if (std::none_of(B.begin(), B.end(), [&](TFPoint Q) { return std::hypot(P.X - Q.X, P.Y - Q.Y) < 1e-3; }))
      return false;
  }
  return true;
}

// Every text flag, extrusion, alignment and turn, at the top and in a
// mirrored insert: the text is read the right way round in the box the
// file draws it in, and each that had to be turned round is counted.
TEST(DxfForeignCases, MirroredTextsKeepTheBoxTheFileDrawsThemIn) {
  struct TAlign {
    int H, V;
    double Along, Up;  // the alignment point's place on the box (0..1)
  };
  const std::array<TAlign, 6> Aligns{
      {{0, 0, 0, 0}, {1, 0, 0.5, 0}, {2, 0, 1, 0}, {0, 3, 0, 1}, {2, 2, 1, 0.5}, {4, 0, 0.5, 0.5}}};
  const double H = 4, L = TextLength("AB", 40, 0);  // a kind 4 mm high and wide
  // The loops make 4 flags, 2 extrusions, 6 alignments, 2 angles and 2 places, 192 cases in all.
  // Half of them, 96, end up mirrored.
  int Mirrored = 0;
  TDxfPairs Entities, Blocks;
  std::vector<std::array<TFPoint, 4>> Want;
  for (int Flags : {0, 2, 4, 6}) {
    for (double Z : {1.0, -1.0}) {
      for (const TAlign& A : Aligns) {
        for (double Degrees : {0.0, 30.0}) {
          for (bool InInsert : {false, true}) {
            // The box in the text's own frame, from its alignment point,
            // mirrored by its flags, turned, seen from above or below, and
            // through an insert at (0, 100) mirrored in X.
            const double X0 = -A.Along * L, Y0 = -A.Up * H;
            // Flag 2 mirrors the text left to right and flag 4 upside down, both about the
            // alignment point. A right-aligned text, whose box runs from -L to 0, therefore
            // reaches from 0 to L under flag 2.
            const double FX = (Flags & 2) ? -1 : 1, FY = (Flags & 4) ? -1 : 1;
            const double Turn = Degrees * pi / 180, C = std::cos(Turn), S = std::sin(Turn);
            // Every case gets its own alignment point, 10 further along than the last: the eighth
            // stands at 70.
            const double AX = 10.0 * static_cast<double>(Want.size()), AY = 7;
            std::array<TFPoint, 4> Box;
            std::size_t k = 0;
            for (double BX : {X0, X0 + L}) {
              for (double BY : {Y0, Y0 + H}) {
                const double LX = BX * FX, LY = BY * FY;
                double X = AX + LX * C - LY * S, Y = AY + LX * S + LY * C;
                // An extrusion pointing down reverses the X axis of the entity's own system and
                // leaves Y alone. It acts on the turned box, and the insert acts on the result, so
                // the order of these steps has to stay.
                if (Z < 0) X = -X;
                if (InInsert) {
                  X = -X;
                  Y += 100;
                }
                Box[k++] = {static_cast<float>(X), static_cast<float>(Y)};
              }
            }
            Want.push_back(Box);
            // Each of flag 2 or 4 alone, an extrusion from below and the mirrored insert reverses
            // the text once, and two reversals cancel out. Flags 6 are a half turn and reverse
            // nothing. So flag 2 seen from below is not counted at the top level, but is counted
            // inside the insert.
            Mirrored += (((Flags == 2 || Flags == 4) != (Z < 0)) != InInsert) ? 1 : 0;
            // A text at the left of its baseline is placed by groups 10 and 20; with any other
            // alignment it is 11 and 21 that count.
            const int Point = A.H == 0 && A.V == 0 ? 10 : 11;
            TDxfPairs Text = {{0, "TEXT"},    {8, "0"},
                              {40, FcNum(H)}, {1, "AB"},
                              {50, FcNum(Degrees)}, {71, std::to_string(Flags)},
                              {72, std::to_string(A.H)}, {73, std::to_string(A.V)},
                              {Point, FcNum(AX)}, {Point + 10, FcNum(AY)},
                              {230, FcNum(Z)}};
            // The first point is given as the origin, so a reader that went by it would put the
            // text far from its box in nearly all cases.
            if (Point == 11) Text.insert(Text.end(), {{10, "0"}, {20, "0"}});
            if (!InInsert) {
              Entities.insert(Entities.end(), Text.begin(), Text.end());
              continue;
            }
            // Want already holds this case, so its size is a number no other block has; the first
            // block is B2.
            const std::string Name = "B" + std::to_string(Want.size());
            const TDxfPairs Block = FcBlock(Name, Text);
            Blocks.insert(Blocks.end(), Block.begin(), Block.end());
            Entities.insert(Entities.end(),
                            {{0, "INSERT"}, {8, "0"}, {2, Name}, {10, "0"}, {20, "100"}, {41, "-1"}});
          }
        }
      }
    }
  }
  const auto R = FcRead(DxfFile({}, Entities, {}, Blocks));
  ASSERT_EQ(R->Result, drOk);
  EXPECT_EQ(R->Lines, QStringList{FcMessage(DxfMirroredTextsText, Mirrored)});
  const auto Texts = EntitiesOf<TMvkText>(*R->Doc, lkTexts);
  // No text may be lost or doubled, as the search below would not notice an extra one.
  ASSERT_EQ(Texts.size(), Want.size());
  for (std::size_t i = 0; i < Want.size(); ++i) {
    const bool Found = std::any_of(Texts.begin(), Texts.end(), [&](const TMvkText* T) {
      TFPoint End;
      T->GetEndPos(End);
      // Checked for each text looked at: a text that is turned round keeps its full length.
      EXPECT_NEAR(std::hypot(End.X - T->GetPos().X, End.Y - T->GetPos().Y), L, 1e-4);
      return FcSameCorners(Want[i], FcBox(T->GetPos(), T->Angle, L, H));
    });
    EXPECT_TRUE(Found) << "case " << i << " box from (" << Want[i][0].X << ", " << Want[i][0].Y << ")";
  }
}

// ---- Ellipses -------------------------------------------------------------------

struct TFcEllipse {
  const char* Name;
  // The major axis is a vector from the centre, not a point, and Ratio is the length of the minor
  // axis against it. Start and End are parameters in radians: at T the point is the centre plus
  // the major axis times cos T plus the minor one times sin T.
  double CX, CY, MX, MY, MZ, Ratio, Start, End;
  double NX = 0, NY = 0, NZ = 1;
};

// The plan view of the ellipse: the centre and the two axes (the minor
// one across the major one about the extrusion), then through the insert
// at (500, 300), turned 30 degrees, mirrored in X and stretched twice in Y.
struct TFcPlan {
  // The centre and the two half axes, with Z dropped. Once tilted or stretched the axes need not
  // stand at right angles, but the formula by parameter still holds for them.
  double OX, OY, UX, UY, VX, VY;
};

TFcPlan FcPlanOf(const TFcEllipse& E, bool InInsert) {
  // The extrusion is brought to length 1 first, or its length would stretch the minor axis.
  const double L = std::sqrt(E.NX * E.NX + E.NY * E.NY + E.NZ * E.NZ);
  const double NX = E.NX / L, NY = E.NY / L, NZ = E.NZ / L;
  // The minor axis is the cross product of extrusion and major axis, times the ratio. For the
  // plane tilted about X, (0, 0.6, 0.8) across (40, 0, 0) at a ratio of 0.5 gives (0, 16) in plan,
  // where the axis itself is 20 long. From below the sign of Y turns, and the ellipse runs
  // clockwise.
  TFcPlan P{E.CX, E.CY, E.MX, E.MY, (NY * E.MZ - NZ * E.MY) * E.Ratio, (NZ * E.MX - NX * E.MZ) * E.Ratio};
  if (!InInsert) return P;
  const double C = std::cos(pi / 6), S = std::sin(pi / 6);
  // Scales come before the turn, as an insert applies them. A major axis of (50, 0) becomes (-50,
  // 0) and then about (-43.3, -25); a minor one of (0, 25) becomes (0, 50) and then about (-25,
  // 43.3).
  const auto Lin = [&](double X, double Y, double& OX, double& OY) {
    X = -X;
    Y = 2 * Y;
    OX = X * C - Y * S;
    OY = X * S + Y * C;
  };
  TFcPlan Q;
  Lin(P.OX, P.OY, Q.OX, Q.OY);
  // Only the centre is moved to the insert's place; the axes are directions and take no shift.
  Q.OX += 500;
  Q.OY += 300;
  Lin(P.UX, P.UY, Q.UX, Q.UY);
  Lin(P.VX, P.VY, Q.VX, Q.VY);
  return Q;
}

TFPoint FcPlanAt(const TFcPlan& P, double T) {
  return {static_cast<float>(P.OX + P.UX * std::cos(T) + P.VX * std::sin(T)),
          static_cast<float>(P.OY + P.UY * std::cos(T) + P.VY * std::sin(T))};
}

// The parameter of a point on the plan's ellipse, and how far off the
// outline it lies (0 on it).
double FcPlanParameter(const TFcPlan& P, TFPoint W, double& Off) {
  // Solves the point, taken from the centre, for its shares of the two axes; this needs axes that
  // are not parallel. With axes (50, 0) and (0, 25) the point (0, 25) gives cosine 0 and sine 1,
  // parameter pi/2, and lies on the outline. The point (0, 30) gives a sine of 1.2 and is off by
  // 0.2, a measure that does not depend on the ellipse's size.
  const double Det = P.UX * P.VY - P.VX * P.UY;
  const double DX = W.X - P.OX, DY = W.Y - P.OY;
  const double CosT = (DX * P.VY - P.VX * DY) / Det, SinT = (P.UX * DY - DX * P.UY) / Det;
  Off = std::fabs(std::hypot(CosT, SinT) - 1);
  return std::atan2(SinT, CosT);
}

// Brings an angle into the range from 0 up to 2 pi. fmod keeps the sign, hence the second step: an
// arc from 5 to 1 gives -4, which becomes about 2.28, the sweep it really covers.
double FcFold(double A) {
  A = std::fmod(A, 2 * pi);
  return A < 0 ? A + 2 * pi : A;
}

TEST(DxfForeignCases, EllipsesAreTheArcsOfTheirOutline) {
  const std::vector<TFcEllipse> Cases = {
      {"whole", 100, 100, 50, 0, 0, 0.5, 0, 2 * pi},
      {"partial, tilted", 200, 100, 30, 40, 0, 0.3, 0.5, 2.5},
      {"seen from below", 300, 100, 40, 0, 0, 0.6, 1, 4, 0, 0, -1},
      {"a circle's half", 0, 0, 0, -30, 0, 1, 0, pi},
      {"on a plane tilted about X", 0, 0, 40, 0, 0, 0.5, 0.2, 5.5, 0, 0.6, 0.8},
      {"past a full turn", 10, 20, 25, 25, 0, 0.4, 5, 8},
      {"ending before its start", 10, 20, 25, -25, 0, 0.4, 5, 1},
      {"whole, from below", 50, 50, 0, 20, 0, 0.25, 0, 2 * pi, 0, 0, -1},
  };
  for (const TFcEllipse& E : Cases) {
    for (bool InInsert : {false, true}) {
      SCOPED_TRACE(std::string(E.Name) + (InInsert ? " in an insert" : ""));
      // Start and end go to the file as they are, also when they pass a full turn: from 5 to 8 the
      // sweep is 3.
      const TDxfPairs Ellipse = {{0, "ELLIPSE"}, {8, "0"},  {10, FcNum(E.CX)},    {20, FcNum(E.CY)},
                                 {30, "0"},      {11, FcNum(E.MX)}, {21, FcNum(E.MY)}, {31, FcNum(E.MZ)},
                                 {210, FcNum(E.NX)}, {220, FcNum(E.NY)}, {230, FcNum(E.NZ)},
                                 {40, FcNum(E.Ratio)}, {41, FcNum(E.Start)}, {42, FcNum(E.End)}};
      const TDxfPairs Insert = {{0, "INSERT"}, {8, "0"},  {2, "E"},   {10, "500"},
                                {20, "300"},   {41, "-1"}, {42, "2"}, {50, "30"}};
      const auto R = InInsert ? FcRead(DxfFile({}, Insert, {}, FcBlock("E", Ellipse))) : FcRead(DxfFile({}, Ellipse));
      ASSERT_EQ(R->Result, drOk);
      EXPECT_TRUE(R->Lines.isEmpty()) << R->Lines.join('\n').toStdString();
      const auto Arcs = EntitiesOf<TMvkArc>(*R->Doc, lkArcs);
      ASSERT_EQ(Arcs.size(), 1u);
      const TMvkArc& A = *Arcs[0];
      const TFcPlan Plan = FcPlanOf(E, InInsert);
      const double Sweep = FcFold(E.End - E.Start);
      // A full turn folds to 0, so a sweep of nothing stands for the whole ellipse here.
      const bool Whole = Sweep < 1e-9;
      EXPECT_EQ(A.IsOpenArc(), !Whole);
      // The sweep is the same with and without the insert, since moving, turning, mirroring and
      // stretching change the axes and not the parameters along them.
      EXPECT_NEAR(static_cast<double>(A.Sweep()), Whole ? 2 * pi : Sweep, 1e-5);
      if (!Whole) {
        TFPoint S, T;
        A.GetStartPoint(S);
        A.GetEndPoint(T);
        const TFPoint WS = FcPlanAt(Plan, E.Start), WE = FcPlanAt(Plan, E.End);
        const auto Near = [](TFPoint P, TFPoint Q) { return std::hypot(P.X - Q.X, P.Y - Q.Y) < 1e-3; };
        // Either order is right: seen from below or through the mirrored insert the outline runs
        // the other way, and the arc may then begin where the file's ends.
        EXPECT_TRUE((Near(S, WS) && Near(T, WE)) || (Near(S, WE) && Near(T, WS)))
            << "start (" << S.X << ", " << S.Y << ") end (" << T.X << ", " << T.Y << ")";
      }
      // Every point of the arc lies on the outline, within its sweep.
      for (int i = 0; i <= 16; ++i) {
        double Off = 0;
        // The arc is sampled at 17 points, both ends included. The end points alone could not tell
        // the arc from the rest of the same ellipse, nor from another curve through them.
        const double T = FcPlanParameter(Plan, A.PointAt(A.StartAngle + A.Sweep() * i / 16), Off);
        EXPECT_LT(Off, 1e-5) << "sample " << i;
        const double Along = FcFold(T - E.Start);
        if (!Whole) {
          // The second condition is for the start point: rounding may put it a hair before the
          // start, which FcFold turns into nearly 2 pi instead of 0.
          EXPECT_TRUE(Along <= Sweep + 1e-5 || Along >= 2 * pi - 1e-5) << "sample " << i << " at " << Along;
        }
      }
    }
  }
}

// ---- True colours, line weights, oblique angles ------------------------------

TEST(DxfForeignCases, TrueColoursWeightsAndObliqueAnglesAreReadAsNearAsTheDrawingHolds) {
  // GREEN has an indexed colour as well as a true one, and the true one must win. FcNum writes the
  // packed colour in decimal, as group 420 holds it: 0x0AC81E becomes 706590.
  const TDxfPairs Table = FcLayerTable({{{0, "LAYER"}, {2, "GREEN"}, {62, "5"}, {420, FcNum(0x0AC81E)}},
                                        {{0, "LAYER"}, {2, "THICK"}, {62, "7"}, {370, "35"}}});
  const TDxfPairs Entities = Join({
      FcLine("0", 0, {{420, FcNum(0xC86432)}}),             // 0: a true colour
      FcLine("0", 1, {{62, "2"}, {420, FcNum(0xC96334)}}),  // 1: nearly the same, over an indexed one
      FcLine("0", 2, {{420, FcNum(0xFF0000)}}),             // 2: red itself
      FcLine("0", 3, {{62, "1"}}),                           // 3: red
      FcLine("GREEN", 4),                                    // 4: the layer's true colour
      FcLine("0", 5, {{420, FcNum(0x0AC81E)}}),             // 5: the same true colour
      FcLine("0", 6, {{370, "50"}}),
      FcLine("THICK", 7),
      FcLine("0", 8, {{370, "-3"}}),
      FcLine("0", 9, {{370, "0"}}),
      {{0, "TEXT"}, {8, "0"}, {10, "0"}, {20, "20"}, {40, "3"}, {1, "slant"}, {51, "15"}},
      {{0, "TEXT"}, {8, "0"}, {10, "0"}, {20, "30"}, {40, "3"}, {1, "upright"}, {51, "0"}},
  });
  const auto R = FcRead(DxfFile({}, Entities, Table));
  ASSERT_EQ(R->Result, drOk);
  EXPECT_EQ(R->Lines, (QStringList{FcMessage(DxfTrueColoursText, 4), FcMessage(DxfLineWeightsText, 3),
                                   FcMessage(DxfObliqueTextsText, 1)}));
  std::array<int, 10> Pen{};
  for (const TMvkLine* L : EntitiesOf<TMvkLine>(*R->Doc, lkLines)) {
    // The Y of each line is its number in the list above, so it picks the slot whatever order the
    // lines come in; Y must stay within 0 to 9 to fit the array.
    Pen[static_cast<std::size_t>(std::lround(L->GetPos().Y))] = L->Color;
  }
  EXPECT_EQ(Pen[0], Pen[1]) << "two true colours near each other share their indexed colour";
  EXPECT_EQ(Pen[2], Pen[3]) << "a true colour that is an indexed one is that one";
  EXPECT_EQ(Pen[4], Pen[5]) << "a layer's true colour is the colour of its entities";
  EXPECT_NE(Pen[0], Pen[2]);
  for (const TMvkText* T : EntitiesOf<TMvkText>(*R->Doc, lkTexts)) {
    // Style 2 is the slanted one: the angle of 15 degrees itself is not kept.
    EXPECT_EQ(T->FontStyle, T->Text == "slant" ? 2 : 0) << T->Text;
  }
}

// ---- Table names in any case ----------------------------------------------------

// Layer, line type, block and style names are one name however their
// letters are cased: the table's entry gives its colour, state and line
// type to every spelling, a block is found by any, a style's vertical
// flag holds for any. Double-byte names fold as characters: a CP932
// trail byte that looks like a letter ("ア" is 0x83 0x41, "ャ" 0x83 0x61)
// is no letter.
TEST(DxfForeignCases, TableNamesAreOneNameInAnyCase) {
  const std::string FullUpper = mvk::Utf8ToCp932("ＷＡＬＬ"), FullLower = mvk::Utf8ToCp932("ｗａｌｌ");
  const std::string KanaA = mvk::Utf8ToCp932("ア"), KanaYa = mvk::Utf8ToCp932("ャ");
  // The second spelling WALLS takes no number, so the full-width name is layer 2. The undeclared
  // names follow in the order the entities use them: the two kana 3 and 4, then "0" as 5.
  const TDxfPairs Tables = Join({FcLayerTable({{{0, "LAYER"}, {2, "Walls"}, {62, "3"}, {6, "DASHED"}},
                                               {{0, "LAYER"}, {2, "Faint"}, {62, "-4"}},
                                               {{0, "LAYER"}, {2, "WALLS"}, {62, "5"}},  // the first entry counts
                                               {{0, "LAYER"}, {2, FullUpper}, {62, "6"}}}),
                                 {{0, "TABLE"}, {2, "STYLE"}, {0, "STYLE"}, {2, "Tate"}, {70, "4"}, {0, "ENDTAB"}}});
  // The inserts at Y 0 and 100 turn these two lines into 90, 91, 190 and 191, which with the eight
  // single lines makes the twelve expected below.
  const TDxfPairs Blocks = FcBlock("Door", Join({FcLine("0", 90), FcLine("wAlLs", 91)}));
  const TDxfPairs Entities = Join({
      FcLine("WALLS", 1), FcLine("walls", 2), FcLine("Walls", 3), FcLine("FAINT", 4), FcLine(FullLower, 5),
      FcLine(KanaA, 6), FcLine(KanaYa, 7),
      FcLine("0", 8, {{6, "dashed"}}),
      {{0, "INSERT"}, {8, "walls"}, {2, "DOOR"}, {10, "0"}, {20, "0"}},
      {{0, "INSERT"}, {8, "0"}, {2, "door"}, {10, "0"}, {20, "100"}},
      {{0, "TEXT"}, {8, "WALLS"}, {7, "TATE"}, {10, "0"}, {20, "0"}, {40, "3"}, {1, "V"}},
  });
  const auto R = FcRead(DxfFile({{9, "$CLAYER"}, {8, "wALLS"}}, Entities, Tables, Blocks));
  ASSERT_EQ(R->Result, drOk);
  EXPECT_TRUE(R->Lines.isEmpty()) << R->Lines.join('\n').toStdString();
  const std::vector<std::string> Names{"Walls", "Faint", FullUpper, KanaA, KanaYa, "0"};
  for (std::size_t l = 0; l < Names.size(); ++l) EXPECT_EQ(R->Doc->LayerNames[0][l], Names[l]) << l;
  EXPECT_EQ(R->Doc->LayerNames[0][Names.size()], "") << "no layer for another spelling";
  EXPECT_EQ(R->Doc->LayerStates[0][1], 0) << "the table's layer off, under every spelling";
  EXPECT_EQ(R->Doc->LayerStates[0][0], 3) << "the current layer, spelt otherwise";
  std::map<int, const TMvkLine*> ByY;
  for (const TMvkLine* L : EntitiesOf<TMvkLine>(*R->Doc, lkLines)) ByY[static_cast<int>(std::lround(L->GetPos().Y))] = L;
  ASSERT_EQ(ByY.size(), 12u);
  for (int Y : {1, 2, 3, 90, 91, 191}) {
    SCOPED_TRACE(Y);
    EXPECT_EQ(ByY[Y]->Layer, Y == 191 ? 5 : 0) << "an insert's entities on its layer";
    EXPECT_EQ(ByY[Y]->Color, ByY[1]->Color) << "the table's colour 3";
    EXPECT_EQ(ByY[Y]->LineType, 3) << "the table's dashed line";
  }
  EXPECT_EQ(ByY[4]->Layer, 1);
  EXPECT_EQ(ByY[5]->Layer, 2) << "full-width letters fold as letters do";
  EXPECT_NE(ByY[5]->Color, ByY[1]->Color) << "that layer's own colour 6";
  EXPECT_EQ(ByY[6]->Layer, 3);
  EXPECT_EQ(ByY[7]->Layer, 4) << "a trail byte is no letter to fold";
  EXPECT_EQ(ByY[8]->LineType, 3) << "a line type in lower case";
  EXPECT_EQ(ByY.count(190), 1u) << "both inserts find the block Door";
  const auto Texts = EntitiesOf<TMvkText>(*R->Doc, lkTexts);
  ASSERT_EQ(Texts.size(), 1u);
  EXPECT_TRUE(Texts[0]->IsVertical()) << "the style Tate, spelt TATE";
}

// ---- Inserts of rows and columns ---------------------------------------------------

// An insert of rows and columns places a copy of its block at each: the
// grid turns with the insert, keeps its spacing whatever the insert's
// scales, and is placed within the expansion budget however large its
// counts; copies at one place are drawn once.
TEST(DxfForeignCases, InsertsOfRowsAndColumnsPlaceEveryCopy) {
  // One line from the origin to (1, 0): its start shows where a copy stands, its end how the copy
  // is turned and scaled.
  const TDxfPairs Blocks = FcBlock("C", {{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}});
  struct TCase {
    const char* Name;
    TDxfPairs Insert;
    std::vector<std::array<float, 4>> Lines;  // each copy's line
  };
  const std::vector<TCase> Cases = {
      {"3 columns and 2 rows",
       {{70, "3"}, {71, "2"}, {44, "10"}, {45, "5"}},
       {{0, 0, 1, 0}, {10, 0, 11, 0}, {20, 0, 21, 0}, {0, 5, 1, 5}, {10, 5, 11, 5}, {20, 5, 21, 5}}},
      {"turned a quarter and scaled: the grid turns, its spacing stays",
       {{70, "2"}, {71, "2"}, {44, "10"}, {45, "-5"}, {50, "90"}, {41, "2"}},
       {{0, 0, 0, 2}, {0, 10, 0, 12}, {5, 0, 5, 2}, {5, 10, 5, 12}}},
      {"spacing 0: one place, one copy", {{70, "4"}, {71, "4"}}, {{0, 0, 1, 0}}},
      {"counts below 1: one copy", {{70, "-3"}, {71, "0"}, {44, "10"}, {45, "10"}}, {{0, 0, 1, 0}}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const TDxfPairs Insert = Join({{{0, "INSERT"}, {8, "0"}, {2, "C"}, {10, "0"}, {20, "0"}}, C.Insert});
    const auto R = FcRead(DxfFile({}, Insert, {}, Blocks));
    ASSERT_EQ(R->Result, drOk);
    EXPECT_TRUE(R->Lines.isEmpty()) << R->Lines.join('\n').toStdString();
    std::vector<std::array<float, 4>> Got;
    for (const TMvkLine* L : EntitiesOf<TMvkLine>(*R->Doc, lkLines)) {
      const TFPoint A = L->GetPos(), B = L->GetEndPos();
      // The lists are compared for equality, so the traces a quarter turn leaves, such as a cosine
      // not quite 0, are rounded away first. Adding 0 turns a negative zero into a plain one.
      Got.push_back({std::round(A.X * 1e4f) / 1e4f + 0.0f, std::round(A.Y * 1e4f) / 1e4f + 0.0f,
                     std::round(B.X * 1e4f) / 1e4f + 0.0f, std::round(B.Y * 1e4f) / 1e4f + 0.0f});
    }
    std::vector<std::array<float, 4>> Want = C.Lines;
    std::sort(Got.begin(), Got.end());
    std::sort(Want.begin(), Want.end());
    EXPECT_EQ(Got, Want);
  }
  // Counts a few bytes can hold, far beyond what any sheet shows: the
  // budget stops the copies, and the read says so.
  const TDxfPairs Huge = {{0, "INSERT"}, {8, "0"}, {2, "C"}, {10, "0"}, {20, "0"},
                          {70, "32767"}, {71, "32767"}, {44, "1"}, {45, "1"}};
  const std::string File = DxfFile({}, Huge, {}, Blocks);
  const auto R = FcRead(File);
  ASSERT_EQ(R->Result, drOk);
  EXPECT_TRUE(R->Ctx.ExpansionLimited);
  const int64_t Budget = DxfExpansionBudget(R->Ctx);
  EXPECT_LE(R->Doc->Lists[lkLines]->Count(), Budget);
  // The lower bound makes sure that the copies go on until the budget is nearly used, and that the
  // read does not give up the insert altogether.
  EXPECT_GE(R->Doc->Lists[lkLines]->Count(), Budget / 2);
  ASSERT_FALSE(R->Lines.isEmpty());
  // Only the text before the placeholder is compared, so the value filled in may change with the
  // budget.
  EXPECT_TRUE(R->Lines[0].startsWith(QString::fromUtf8(DxfExpansionLimitText).section(QStringLiteral("%1"), 0, 0)));
}

// ---- Units --------------------------------------------------------------------------

// $INSUNITS gives a drawing unit its real size: a line 10 units long is 10
// of those units on the ground, whatever the unit; a unit no sheet can
// show (beyond the largest scale a group holds) or a code of no unit is
// read as a millimetre, and named.
TEST(DxfForeignCases, TheFileUnitsGiveTheRealSize) {
  struct TCase {
    // The code is text, because some cases are no number at all. Those that cannot be read as a
    // 32-bit integer, such as 2147483648, one above the largest, are quoted in the message as they
    // stand; "1e9" is read as a number and named by its value.
    std::string Code;
    double MM;           // of one unit as read
    const char* Named;   // in the message, when not taken
  };
  const std::vector<TCase> Cases = {
      {"abc", 1, "コード「abc」"}, {"", 1, "コード「」"}, {"2147483648", 1, "コード「2147483648」"},
      {"1e9", 1, "コード 1000000000"}, {"99", 1, "コード 99"},
      {"0", 1, nullptr},         {"1", 25.4, nullptr},     {"2", 304.8, nullptr},       {"3", 1609344, nullptr},
      {"4", 1, nullptr},         {"5", 10, nullptr},       {"6", 1000, nullptr},        {"7", 1e6, nullptr},
      {"8", 25.4e-6, nullptr},   {"9", 0.0254, nullptr},   {"10", 914.4, nullptr},      {"11", 1e-7, nullptr},
      {"12", 1e-6, nullptr},     {"13", 1e-3, nullptr},    {"14", 100, nullptr},        {"15", 1e4, nullptr},
      {"16", 1e5, nullptr},      {"17", 1, "ギガメートル"}, {"18", 1, "天文単位"},       {"19", 1, "光年"},
      {"20", 1, "パーセク"},      {"21", 304.8006096, nullptr}, {"22", 25.4000508, nullptr}, {"23", 914.4018288, nullptr},
      {"24", 1609347.2187, nullptr}, {"25", 1, "コード 25"}, {"-1", 1, "コード -1"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Code);
    const auto R = FcRead(DxfFile({{9, "$INSUNITS"}, {70, C.Code}}, FcLine("0", 0)));
    ASSERT_EQ(R->Result, drOk);
    const auto Lines = EntitiesOf<TMvkLine>(*R->Doc, lkLines);
    ASSERT_EQ(Lines.size(), 1u);
    // The tolerance grows with the expected length, since the units run from a ten-millionth of a
    // millimetre to more than a mile; a fixed one would be too wide for the small ones or too
    // narrow for the large.
    EXPECT_NEAR(Lines[0]->GetEndPos().X, 10 * C.MM, 10 * C.MM * 1e-6) << "1:1, millimetres on the paper";
    const QStringList Want = C.Named ? QStringList{QString::fromUtf8(DxfUnitsText).arg(QString::fromUtf8(C.Named))}
                                     : QStringList{};
    EXPECT_EQ(R->Lines, Want);
  }
  // A site 84 m wide in metres and in millimetres: one sheet, one scale.
  const auto Site = [](const char* Units, double PerMetre) {
    const TDxfPairs Header = {{9, "$INSUNITS"}, {70, Units},        {9, "$EXTMIN"}, {10, "0"}, {20, "0"},
                              {9, "$EXTMAX"},   {10, FcNum(84 * PerMetre)}, {20, FcNum(59.4 * PerMetre)}};
    const TDxfPairs Line = {{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, FcNum(10 * PerMetre)}, {21, "0"}};
    // The document starts at another scale than the expected one, so 30000 can only come from the
    // extents and units of the file.
    auto Doc = DxfTestDoc(1);
    TDxfReadContext Ctx;
    Ctx.Quiet = true;
    // EXPECT and not ASSERT, which leaves by a plain return and so cannot stand in a lambda that
    // returns the document.
    EXPECT_EQ(ReadDxfText(DxfFile(Header, Line), *Doc, Ctx), drOk);
    return Doc;
  };
  const auto Metres = Site("6", 1), Millimetres = Site("4", 1000);
  EXPECT_EQ(Metres->GroupScales[0], 30000) << "1:300, as the leading digit of 84 m on A3 gives";
  EXPECT_EQ(Millimetres->GroupScales[0], Metres->GroupScales[0]);
  const auto M = EntitiesOf<TMvkLine>(*Metres, lkLines), MM = EntitiesOf<TMvkLine>(*Millimetres, lkLines);
  ASSERT_EQ(M.size(), 1u);
  ASSERT_EQ(MM.size(), 1u);
  EXPECT_FLOAT_EQ(M[0]->GetEndPos().X, 10000.0f / 300) << "10 m at 1:300";
  EXPECT_FLOAT_EQ(MM[0]->GetEndPos().X, M[0]->GetEndPos().X);
}

// Colours that are in the index give their own number and Exact as true, the others the nearest
// number and false. Black is the case to note: it gives 7, the number of white, and is not exact.
TEST(DxfIndexedColours, TheNearestIndexedColourOfATrueColour) {
  struct TCase {
    uint32_t Rgb;
    int32_t Index;
    bool Exact;
  };
  const std::vector<TCase> Cases = {
      {0xFF0000, 1, true},  {0xFFFF00, 2, true},  {0x00FF00, 3, true},  {0x00FFFF, 4, true},
      {0x0000FF, 5, true},  {0xFF00FF, 6, true},  {0xFFFFFF, 7, true},  {0x808080, 8, true},
      {0xC0C0C0, 9, true},  {0xFF7F7F, 11, true}, {0xA50000, 12, true}, {0x333333, 250, true},
      {0xFE0101, 1, false}, {0x000000, 7, false}, {0xA60101, 12, false}, {0x7F7F7F, 8, false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Rgb);
    // Set to the opposite of what is expected, so a call that left the flag untouched would fail.
    bool Exact = !C.Exact;
    EXPECT_EQ(DxfNearestIndexedColour(C.Rgb, Exact), C.Index);
    EXPECT_EQ(Exact, C.Exact);
  }
  uint32_t Rgb = 0;
  // The number is 0xFF0000FF: the top byte is dropped and blue, 0x0000FF, remains. A word or a
  // negative number is refused by the return value.
  EXPECT_TRUE(DxfTrueColourValue("4278190335", Rgb)) << "an alpha byte above the colour";
  EXPECT_EQ(Rgb, 0x0000FFu);
  EXPECT_FALSE(DxfTrueColourValue("blue", Rgb));
  EXPECT_FALSE(DxfTrueColourValue("-5", Rgb));
}

}  // namespace
