// The DXF writer: the file's form, its tables, what each option leaves out,
// and the mended texts and ellipses.
#include <gtest/gtest.h>

#include <QBuffer>
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "DxfTestSupport.h"
#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkText.h"
#include "files/MvkDxfFile.h"
#include "files/MvkDxfLosses.h"
#include "files/MvkDxfWriter.h"
#include "files/MvkFileCtrl.h"
#include "platform/Cp932.h"
#include "tests/support/CNumbers.h"
#include "tests/support/ScriptedUi.h"

namespace {

using std::numbers::pi;

// Counts matches by moving on one character after each hit, so overlapping ones count too.
int Occurrences(const std::string& Text, const std::string& What) {
  int N = 0;
  for (std::size_t At = Text.find(What); At != std::string::npos; At = Text.find(What, At + 1)) ++N;
  return N;
}

// A line from A to B in paper millimetres. The group comes before the layer here, as in
// AppendInLayer, but after it in the constructor of TMvkLine. The tests pass the same group and
// layer to both calls.
std::unique_ptr<TMvkLine> LayerLine(TFPoint A, TFPoint B, uint8_t Group, uint8_t Layer,
                                    uint8_t LineType = 1) {
  return std::make_unique<TMvkLine>(A, 0, B, LineType, 1, 0, Layer, Group);
}

TEST(DxfWriter, WritesTheR12FormWithTheExtentsAndCodePage) {
  auto Doc = DxfTestDoc(100);
  const std::string Text = DxfDrawingText(*Doc, {});
  // The comment by which our reader knows the file, then the header.
  EXPECT_EQ(Text.substr(0, 40), "999\r\nMORVEK\r\n  0\r\nSECTION\r\n  2\r\nHEADER\r\n");
  EXPECT_NE(Text.find("  9\r\n$DWGCODEPAGE\r\n  3\r\nANSI_932\r\n"), std::string::npos);
  // The extents are in drawing units: A3 is 420 x 297 mm, which at 1/100 makes 42000 x 29700.
  EXPECT_NE(Text.find("  9\r\n$EXTMIN\r\n 10\r\n0\r\n 20\r\n0\r\n"), std::string::npos);
  EXPECT_NE(Text.find("  9\r\n$EXTMAX\r\n 10\r\n42000\r\n 20\r\n29700\r\n"), std::string::npos)
      << "A3 at 1/100";
  // The pattern length is the sum of its pieces without their signs, gaps being negative: 6.25 and
  // three times 1.25 make 10.0. DOT below adds up in the same way, 0.625 + 1.875 = 2.5.
  EXPECT_NE(
      Text.find(" 73\r\n     4\r\n 40\r\n10.0\r\n 49\r\n6.250\r\n 49\r\n-1.25\r\n 49\r\n1.25\r\n"),
      std::string::npos)
      << "CENTER";
  EXPECT_NE(
      Text.find("  2\r\nDOT\r\n 70\r\n    64\r\n  3\r\nDOT\r\n 72\r\n    65\r\n 73\r\n     2\r\n"
                " 40\r\n2.5\r\n 49\r\n0.625\r\n 49\r\n-1.875\r\n"),
      std::string::npos);
  EXPECT_EQ(Text.substr(Text.size() - 10), "  0\r\nEOF\r\n");
  // A bare LF would be counted on the left and not on the right.
  EXPECT_EQ(Occurrences(Text, "\n"), Occurrences(Text, "\r\n")) << "every line ends in CR LF";
}

TEST(DxfWriter, ListsALayerForEveryUsedGroupAndLayer) {
  auto Doc = DxfTestDoc(100);
  Doc->Lists[lkLines]->AppendInLayer(1, 2, LayerLine({0, 0}, {1, 1}, 1, 2));
  std::string Text = DxfDrawingText(*Doc, {});
  // One line on one layer gives one LAYER record, so unused layers are not listed. The table's own
  // heading has the name under code 2 and is not counted.
  EXPECT_EQ(Occurrences(Text, "  0\r\nLAYER\r\n"), 1);
  EXPECT_NE(
      Text.find(
          "  0\r\nLAYER\r\n  2\r\nLAY1_2\r\n 70\r\n   64\r\n 62\r\n    7\r\n  6\r\nCONTINUOUS\r\n"),
      std::string::npos);
  // A dimension's layer is listed too, so no entity names a layer the file lacks.
  auto Full = DxfEveryKindDoc(100);
  Text = DxfDrawingText(*Full, {});
  const auto Pairs = PairsOf(Text);
  std::set<std::string> Defined, Used;
  // Code 2 also names other things in the file, so names are gathered just between the first LAYER
  // record and the end of that table.
  bool InLayers = false;
  for (std::size_t i = 0; i + 1 < Pairs.size(); ++i) {
    if (Pairs[i].first == 0 && Pairs[i].second == "LAYER") InLayers = true;
    if (InLayers && Pairs[i].first == 2) Defined.insert(Pairs[i].second);
    if (Pairs[i].first == 0 && Pairs[i].second == "ENDTAB") InLayers = false;
    if (Pairs[i].first == 8) Used.insert(Pairs[i].second);
  }
  // std::includes needs both ranges sorted, which std::set guarantees. The table may list more
  // layers than the entities use, but not fewer.
  EXPECT_TRUE(std::includes(Defined.begin(), Defined.end(), Used.begin(), Used.end()));
  EXPECT_TRUE(Defined.count("LAY0_4")) << "the dimension's layer";
}

TEST(DxfWriter, WritesNumbersInTheirShortestFormAndPolylinesWithAllVertices) {
  auto Doc = DxfTestDoc(100);
  // The values are picked for singles that have no exact decimal form: 12.3 at 1/100 must come out
  // as "1230" and 0.001 as "0.1", without a tail of digits from the scaling.
  Doc->Lists[lkLines]->AppendInLayer(0, 0, LayerLine({12.3f, 0.1f}, {-0.05f, 1e-3f}, 0, 0));
  auto Curve = std::make_unique<TMvkCurve>(TFPoint{0, 0}, 0, 1, 1, 0, 0, 0);
  // The second segment starts where the first ends, and the shared point has to be written once.
  Curve->Add(LayerLine({0, 0}, {10, 0}, 0, 0));
  Curve->Add(LayerLine({10, 0}, {10, 10}, 0, 0));
  Doc->Lists[lkCurves]->AppendInLayer(0, 0, std::move(Curve));
  // A polyline without segments has no vertex to write.
  Doc->Lists[lkCurves]->AppendInLayer(0, 0,
                                      std::make_unique<TMvkCurve>(TFPoint{5, 5}, 0, 1, 1, 0, 0, 0));
  const auto Pairs = PairsOf(DxfDrawingText(*Doc, {}));
  const std::size_t L = FindEntity(Pairs, "LINE");
  EXPECT_EQ(ValuesIn(Pairs, L, 10), std::vector<std::string>{"1230"});
  EXPECT_EQ(ValuesIn(Pairs, L, 20), std::vector<std::string>{"10"});
  EXPECT_EQ(ValuesIn(Pairs, L, 11), std::vector<std::string>{"-5"});
  EXPECT_EQ(ValuesIn(Pairs, L, 21), std::vector<std::string>{"0.1"});
  std::vector<std::string> Vertices;
  // Each search starts one pair behind the last hit; FindEntity gives Pairs.size() when there are
  // no more, which ends the loop.
  for (std::size_t i = FindEntity(Pairs, "VERTEX"); i < Pairs.size();
       i = FindEntity(Pairs, "VERTEX", i + 1)) {
    Vertices.push_back(ValuesIn(Pairs, i, 10)[0] + "," + ValuesIn(Pairs, i, 20)[0]);
  }
  EXPECT_EQ(Vertices, (std::vector<std::string>{"0,0", "1000,0", "1000,1000"}))
      << "two segments, three vertices; the empty polyline is not written";
  EXPECT_EQ(std::count(Pairs.begin(), Pairs.end(), std::pair<int, std::string>{0, "POLYLINE"}), 1);
}

TEST(DxfWriter, RangeAndAuxiliaryLinesChooseWhatIsWritten) {
  auto Doc = DxfTestDoc(100);
  Doc->GroupStates[0] = 1;
  Doc->GroupStates[1] = 3;  // the active group
  Doc->GroupStates[2] = 0;  // hidden
  // Layer 5 of group 1 is hidden although its group is active. The cases show that dwActiveGroup
  // writes its line all the same, while dwShownData leaves it out.
  Doc->LayerStates[1][5] = 0;
  // The five lines differ in their end X, 1 to 5, so at 1/100 the written values "100" to "500"
  // tell which of them went out.
  Doc->Lists[lkLines]->AppendInLayer(0, 0, LayerLine({0, 0}, {1, 0}, 0, 0));
  Doc->Lists[lkLines]->AppendInLayer(1, 0, LayerLine({0, 0}, {2, 0}, 1, 0));
  Doc->Lists[lkLines]->AppendInLayer(1, 5, LayerLine({0, 0}, {3, 0}, 1, 5));
  Doc->Lists[lkLines]->AppendInLayer(2, 0, LayerLine({0, 0}, {4, 0}, 2, 0));
  // Line type 9 is the auxiliary one: without AuxLines "500" is missing from the result. The point
  // on the same layer stays.
  Doc->Lists[lkLines]->AppendInLayer(0, 1, LayerLine({0, 0}, {5, 0}, 0, 1, 9));
  Doc->Lists[lkDots]->AppendInLayer(0, 1, std::make_unique<TMvkDot>(TFPoint{6, 0}, 0, 9, 0, 1, 0));
  struct TCase {
    int Range;
    bool Aux;
    std::vector<std::string> Ends;  // 11 values of the LINEs written
    int Points;
  };
  const std::vector<TCase> Cases = {
      {dwAllData, true, {"100", "200", "300", "400", "500"}, 1},
      {dwAllData, false, {"100", "200", "300", "400"}, 1},
      {dwActiveGroup, true, {"200", "300"}, 0},
      {dwShownData, true, {"100", "200", "500"}, 1},
  };
  for (const TCase& C : Cases) {
    // Range and option in one number for the failure message, such as 21 for range 2 with
    // auxiliary lines.
    SCOPED_TRACE(C.Range * 10 + C.Aux);
    TDxfWriteOptions O;
    O.Range = C.Range;
    O.AuxLines = C.Aux;
    const std::string Text = DxfDrawingText(*Doc, O);
    const auto Pairs = PairsOf(Text);
    std::vector<std::string> Ends;
    for (std::size_t i = FindEntity(Pairs, "LINE"); i < Pairs.size();
         i = FindEntity(Pairs, "LINE", i + 1)) {
      Ends.push_back(ValuesIn(Pairs, i, 11)[0]);
    }
    // Sorted so that the order of writing does not matter. The values have three digits each, so
    // sorting them as text is sorting by number.
    std::sort(Ends.begin(), Ends.end());
    EXPECT_EQ(Ends, C.Ends);
    EXPECT_EQ(std::count(Pairs.begin(), Pairs.end(), std::pair<int, std::string>{0, "POINT"}),
              C.Points);
    // The five lines lie on five different pairs of group and layer. The count is the same in each
    // case, so the table does not follow the range written.
    EXPECT_EQ(Occurrences(Text, "  0\r\nLAYER\r\n"), 5) << "the table lists every used layer";
  }
}

TEST(DxfWriter, ReportsProgressUpToTheGaugesMaximum) {
  auto Doc = DxfTestDoc(100);
  // Many entities, so that there is room for reports on the way even if the writer does not report
  // after each one.
  for (int i = 0; i < 3000; ++i)
    Doc->Lists[lkLines]->AppendInLayer(0, 0, LayerLine({0, 0}, {1, 1}, 0, 0));
  Doc->Lists[lkTexts]->AppendInLayer(
      0, 0, std::make_unique<TMvkText>(TFPoint{}, 0, 1, "x", 0.0f, TFPoint{}, 0, 0, 0));
  std::vector<int32_t> Max, Progress;
  TDxfWriteOptions O;
  O.OnGaugeMaxValKnow = [&](int32_t V) { Max.push_back(V); };
  O.OnGaugeProgress = [&](int32_t V) { Progress.push_back(V); };
  DxfDrawingText(*Doc, O);
  // The maximum is announced once and counts entities of different lists together: 3000 lines and
  // one text.
  EXPECT_EQ(Max, std::vector<int32_t>{3001});
  ASSERT_GT(Progress.size(), 1u);
  // Equal neighbours are allowed, going back is not. The last report must reach the maximum, or a
  // gauge would stop short of full.
  EXPECT_TRUE(std::is_sorted(Progress.begin(), Progress.end()));
  EXPECT_EQ(Progress.back(), 3001);
}

TEST(DxfWriter, TextsKeepTheirOwnHeightAndDirection) {
  auto Doc = DxfTestDoc(100);
  // Text sizes are in tenths of a millimetre: 25 is 2.5 mm on paper and 250 units at 1/100. The
  // text with its own height of 50 comes out as 500 in the same way.
  Doc->CharSets[3].Height = 25;
  auto Own =
      std::make_unique<TMvkText>(TFPoint{10, 10}, 0, 0, "own", 0.0f, TFPoint{20, 10}, 0, 0, 0);
  Own->CharHeight = 50;
  auto Kind = std::make_unique<TMvkText>(TFPoint{10, 20}, 0, 3, "kind", static_cast<float>(pi / 6),
                                         TFPoint{}, 0, 0, 0);
  // A vertical text is written with its angle turned by a quarter: -90 degrees here becomes 0 in
  // the file, and the VERTICAL style says how the characters run.
  auto Vertical = std::make_unique<TMvkText>(TFPoint{10, 30}, 0, 3, mvk::Utf8ToCp932("縦"),
                                             static_cast<float>(-pi / 2), TFPoint{}, 0, 0, 0);
  Vertical->SetVertical(true);
  Doc->Lists[lkTexts]->AppendInLayer(0, 0, std::move(Own));
  Doc->Lists[lkTexts]->AppendInLayer(0, 0, std::move(Kind));
  Doc->Lists[lkTexts]->AppendInLayer(0, 0, std::move(Vertical));
  const std::string Text = DxfDrawingText(*Doc, {});
  const auto Pairs = PairsOf(Text);
  // Keyed by the text itself, so the checks do not depend on the order in which the writer puts
  // the entities.
  std::map<std::string, std::vector<std::string>> ByText;  // height, angle, style
  for (std::size_t i = FindEntity(Pairs, "TEXT"); i < Pairs.size();
       i = FindEntity(Pairs, "TEXT", i + 1)) {
    // Code 7 is absent for horizontal texts, so an empty style is an expected result and has to be
    // tested before taking the first value.
    const auto Style = ValuesIn(Pairs, i, 7);
    ByText[ValuesIn(Pairs, i, 1)[0]] = {ValuesIn(Pairs, i, 40)[0], ValuesIn(Pairs, i, 50)[0],
                                        Style.empty() ? "" : Style[0]};
  }
  EXPECT_EQ(ByText["own"], (std::vector<std::string>{"500", "0", ""})) << "kind 0: its own height";
  EXPECT_EQ(ByText["kind"], (std::vector<std::string>{"250", "30", ""}));
  EXPECT_EQ(ByText[mvk::Utf8ToCp932("縦")], (std::vector<std::string>{"250", "0", "VERTICAL"}))
      << "a vertical text keeps its direction";
  // 68 is 64 + 4, where 4 is the DXF flag for vertical text.
  EXPECT_NE(Text.find("  0\r\nSTYLE\r\n  2\r\nVERTICAL\r\n 70\r\n    68\r\n"), std::string::npos);
}

TEST(DxfWriter, ControlBytesInAValueGoOutInCaretNotation) {
  // A line break would end the value early and a NUL makes the file look
  // binary: either way the file would not read back. A tab stays a tab, the
  // other control characters read back as blanks; the NUL ends nothing.
  auto Doc = DxfTestDoc(100);
  // The length is given because the text holds a NUL, at which a plain literal would end: "a", LF,
  // "b", NUL, "c", tab, "d" are 7 bytes.
  const std::string Raw("a\nb\0c\td", 7);
  Doc->Lists[lkTexts]->AppendInLayer(
      0, 0, std::make_unique<TMvkText>(TFPoint{10, 10}, 0, 1, Raw, 0.0f, TFPoint{}, 0, 0, 0));
  Doc->LayerNames[0][0] = std::string("x\ry", 3);
  const std::string Text = DxfDrawingText(*Doc, {});
  const auto Pairs = PairsOf(Text);
  // The line feed becomes "^J" and the tab "^I", while the NUL is dropped without a trace.
  EXPECT_EQ(ValuesIn(Pairs, FindEntity(Pairs, "TEXT"), 1), std::vector<std::string>{"a^Jbc^Id"});
  auto Again = DxfTestDoc(100);
  // Reading back shows the whole way: "^J" returns as a blank and "^I" as a tab, so the text is
  // not the original one but is still a single value. The equal entity totals show that no value
  // broke the pairs behind it.
  ASSERT_EQ(ReadDxfText(Text, *Again), drOk);
  EXPECT_EQ(DxfEntityTotal(*Again), DxfEntityTotal(*Doc));
  const auto Texts = EntitiesOf<TMvkText>(*Again, lkTexts);
  ASSERT_EQ(Texts.size(), 1u);
  EXPECT_EQ(Texts[0]->Text, "a bc\td");
  // A layer name takes the rule of every DXF value (the box names it).
  EXPECT_EQ(Again->LayerNames[0][0], "x y");
  EXPECT_TRUE(DxfLossLines(*Doc).join(QLatin1Char('\n')).contains(QStringLiteral("レイヤ名に含まれる")));
}

TEST(DxfWriter, WritesWhatReadersTakeAsMeant) {
  auto Doc = DxfTestDoc(100);
  Doc->CharSets[3].Height = 25;
  // A width of 20 over the height of 25 gives the width factor 0.8 checked below.
  Doc->CharSets[3].Width = 20;
  Doc->Lists[lkDots]->AppendInLayer(0, 0, std::make_unique<TMvkDot>(TFPoint{1, 1}, 0, 0, 0, 0, 0));
  // This angle stays negative after the quarter turn: -180 + 5.73 + 90 is -84.27 degrees, which
  // has to be written as 275.73.
  auto Vertical = std::make_unique<TMvkText>(TFPoint{10, 30}, 0, 3, "v",
                                             static_cast<float>(-pi + 0.1), TFPoint{}, 0, 0, 0);
  Vertical->SetVertical(true);
  Doc->Lists[lkTexts]->AppendInLayer(0, 0, std::move(Vertical));
  // The text means two percent signs, not the degree sign that "%%d" stands for in DXF. Each sign
  // is written as "%%%", the code for a percent sign, which gives six in a row.
  auto Own = std::make_unique<TMvkText>(TFPoint{10, 10}, 0, 0, "50%%d", 0.0f, TFPoint{}, 0, 0, 0);
  Own->CharHeight = 23;
  Own->CharWidth = 23;
  Doc->Lists[lkTexts]->AppendInLayer(0, 0, std::move(Own));
  const std::string Text = DxfDrawingText(*Doc, {});
  const auto Pairs = PairsOf(Text);
  EXPECT_EQ(ValuesIn(Pairs, FindEntity(Pairs, "POINT"), 62), std::vector<std::string>{"7"})
      << "colour 0 would be BYBLOCK";
  std::map<std::string, std::vector<std::string>> ByText;  // height, width factor, angle
  for (std::size_t i = FindEntity(Pairs, "TEXT"); i < Pairs.size();
       i = FindEntity(Pairs, "TEXT", i + 1)) {
    ByText[ValuesIn(Pairs, i, 1)[0]] = {ValuesIn(Pairs, i, 40)[0], ValuesIn(Pairs, i, 41)[0],
                                        ValuesIn(Pairs, i, 50)[0]};
  }
  const double VerticalAngle = test_numbers::Parse(ByText["v"][2]);
  EXPECT_GE(VerticalAngle, 0);
  EXPECT_LT(VerticalAngle, 360);
  EXPECT_NEAR(VerticalAngle, (-pi + 0.1 + pi / 2) * 180 / pi + 360, 1e-4);
  EXPECT_EQ(ByText["v"][1], "0.8") << "the kind's width over its height";
  EXPECT_EQ(ByText["50%%%%%%d"], (std::vector<std::string>{"230", "1", "0"}))
      << "a text's own height as it is; its \"%%\" cannot start a control code";
  EXPECT_NE(Text.find("  9\r\n$LIMMIN\r\n 10\r\n0\r\n 20\r\n0\r\n  9\r\n$LIMMAX\r\n"
                      " 10\r\n42000\r\n 20\r\n29700\r\n"),
            std::string::npos)
      << "the limits repeat the sheet";
  // Two styles of the writer's own, VERTICAL among them, come before those of the text kinds. The
  // count in the table's heading is checked against the same sum, since it is written apart from
  // the records.
  EXPECT_EQ(Occurrences(Text, "  0\r\nSTYLE\r\n"), 2 + DxfTextKindStyles) << "a style of each text kind";
  EXPECT_NE(Text.find("  2\r\nSTYLE\r\n 70\r\n" + std::to_string(2 + DxfTextKindStyles) + "\r\n"), std::string::npos)
      << "the table's count is the styles written";
}

TEST(DxfWriter, WritesEllipsesAsPolylinesOnTheirOutline) {
  // At 1/1 a unit of the file is a millimetre, so the vertices can be compared with the document's
  // coordinates without scaling.
  auto Doc = DxfTestDoc(1);
  // A whole ellipse and an elliptic arc, tilted.
  Doc->Lists[lkArcs]->AppendInLayer(0, 0,
                                    std::make_unique<TMvkArc>(TFPoint{100, 100}, 0, 0.4f, 2 * pi,
                                                              0.0f, 0.5f, 30.0f, 1, 2, 0, 0, 0));
  Doc->Lists[lkArcs]->AppendInLayer(0, 0,
                                    std::make_unique<TMvkArc>(TFPoint{200, 100}, 0, 0.0f, 3.0f,
                                                              1.0f, 0.6f, 25.0f, 1, 2, 0, 0, 0));
  const auto Pairs = PairsOf(DxfDrawingText(*Doc, {}));
  // Neither shape may come out as a CIRCLE or ARC, which would lose the flattening.
  EXPECT_EQ(FindEntity(Pairs, "CIRCLE"), Pairs.size());
  EXPECT_EQ(FindEntity(Pairs, "ARC"), Pairs.size());
  // The sources are listed in writing order, last item first, so that each polyline is measured
  // against its own ellipse.
  const TMvkArc* Sources[] = {static_cast<const TMvkArc*>(Doc->Lists[lkArcs]->Item(1)),
                              static_cast<const TMvkArc*>(Doc->Lists[lkArcs]->Item(0))};
  std::size_t P = FindEntity(Pairs, "POLYLINE");
  for (const TMvkArc* A : Sources) {  // written from the last to the first
    ASSERT_LT(P, Pairs.size());
    std::vector<TFPoint> Points;
    std::size_t V = FindEntity(Pairs, "VERTEX", P);
    // SEQEND ends the vertices of this polyline; without that limit the loop would run on into the
    // next one.
    const std::size_t End = FindEntity(Pairs, "SEQEND", P);
    for (; V < End; V = FindEntity(Pairs, "VERTEX", V + 1)) {
      Points.push_back(
          {test_numbers::Parse<float>(ValuesIn(Pairs, V, 10)[0]), test_numbers::Parse<float>(ValuesIn(Pairs, V, 20)[0])});
    }
    // At least 16 segments, so that a coarse outline whose few vertices happen to be exact does
    // not pass.
    ASSERT_GE(Points.size(), 17u);
    const double Ct = std::cos(A->Tilt), St = std::sin(A->Tilt);
    for (TFPoint Q : Points) {
      // In the ellipse's own axes every vertex lies on the outline.
      const double DX = Q.X - A->Pos.X, DY = Q.Y - A->Pos.Y;
      // Turned back by the tilt and divided by the two half axes, a point of the outline lies on
      // the unit circle. For the first ellipse the half axes are 30 and 30 * 0.5 = 15.
      const double U = (DX * Ct + DY * St) / A->Radius,
                   W = (-DX * St + DY * Ct) / (A->Radius * A->Flatness);
      EXPECT_NEAR(U * U + W * W, 1, 1e-4);
    }
    // The ends are checked apart, since vertices may all lie on the outline and still cover the
    // wrong part of it. For the whole ellipse both ends are the same point, so the polyline has to
    // come back to its first vertex.
    TFPoint S, E;
    A->GetStartPoint(S);
    A->GetEndPoint(E);
    EXPECT_NEAR(Points.front().X, S.X, 1e-3);
    EXPECT_NEAR(Points.front().Y, S.Y, 1e-3);
    EXPECT_NEAR(Points.back().X, E.X, 1e-3);
    EXPECT_NEAR(Points.back().Y, E.Y, 1e-3);
    P = FindEntity(Pairs, "POLYLINE", End);
  }
}

TEST(DxfWriter, WritesArrowsAsTwoLinesAndCirclesFromTheirTilt) {
  auto Doc = DxfTestDoc(1);
  auto Arrow = std::make_unique<TMvkArrow>(TFPoint{10, 10}, 0.0f, 0.3f, 4.0f, 3, 0, 0, 0);
  TFPoint H1, H2;
  // The head points are taken before the arrow is moved into the list, after which Arrow is empty.
  Arrow->GetHeadPoint(1, H1);
  Arrow->GetHeadPoint(2, H2);
  Doc->Lists[lkDots]->AppendInLayer(0, 0, std::move(Arrow));
  // The constructor takes the tilt, then the end angle, then the start angle. With a flatness of 1
  // this is a true circle, so the tilt can be added to both angles and an ARC written.
  Doc->Lists[lkArcs]->AppendInLayer(
      0, 0,
      std::make_unique<TMvkArc>(TFPoint{0, 0}, 0, static_cast<float>(pi / 2), 1.0f, 0.5f, 1.0f,
                                10.0f, 1, 2, 0, 0, 0));
  const auto Pairs = PairsOf(DxfDrawingText(*Doc, {}));
  std::vector<std::pair<float, float>> Heads;
  for (std::size_t i = FindEntity(Pairs, "LINE"); i < Pairs.size();
       i = FindEntity(Pairs, "LINE", i + 1)) {
    // Both lines start at the arrow's tip and carry its colour.
    EXPECT_EQ(ValuesIn(Pairs, i, 10)[0], "10");
    EXPECT_EQ(ValuesIn(Pairs, i, 62)[0], "3");
    Heads.emplace_back(test_numbers::Parse<float>(ValuesIn(Pairs, i, 11)[0]), test_numbers::Parse<float>(ValuesIn(Pairs, i, 21)[0]));
  }
  // An exact comparison of singles: the shortest decimal form must still read back as the very
  // same value.
  EXPECT_EQ(Heads, (std::vector<std::pair<float, float>>{{H1.X, H1.Y}, {H2.X, H2.Y}}));
  const std::size_t A = FindEntity(Pairs, "ARC");
  ASSERT_LT(A, Pairs.size());
  // 0.5 and 1.0 radians are 28.65 and 57.30 degrees; with the tilt of 90 they become 118.65 and
  // 147.30.
  EXPECT_NEAR(test_numbers::Parse(ValuesIn(Pairs, A, 50)[0]), (0.5 + pi / 2) * 180 / pi, 1e-4);
  EXPECT_NEAR(test_numbers::Parse(ValuesIn(Pairs, A, 51)[0]), (1.0 + pi / 2) * 180 / pi, 1e-4);
}

TEST(DxfWriter, AFailedWriteSaysSoAndKeepsTheOldFile) {
  auto Doc = DxfEveryKindDoc(100);
  // A device opened for reading refuses the data, which stands for a write that fails on the way.
  // The second half covers a file that cannot be created in the first place.
  QBuffer ReadOnly;
  ReadOnly.open(QIODevice::ReadOnly);
  EXPECT_FALSE(WriteDxfDrawing(ReadOnly, *Doc, {}));

  TMvkFileCtrl Ctrl;
  std::vector<int32_t> SaveErrors;
  Ctrl.OnMvkSaveError = [&](TMvkFileCtrl*, int32_t Code) { SaveErrors.push_back(Code); };
  mvk::TScopedScriptedUi Ui;
  // The answer is set before the write, which shows a message box when it fails.
  Ui.AnswerMessage(mvk::mrOk);
  EXPECT_FALSE(WriteDxfFile(Ctrl, "/nonexistent/folder/plan.dxf", dwAllData, *Doc, true));
  // The failure goes out twice, once as a box for the user and once as an error code through the
  // event.
  ASSERT_EQ(Ui.Messages().size(), 1);
  EXPECT_TRUE(Ui.Messages()[0].startsWith(QString::fromUtf8(DxfMsgCannotSave)));
  EXPECT_EQ(SaveErrors, std::vector<int32_t>{seCannotCreate});
}

}  // namespace

namespace {

// What other programs will not see is named before saving: groups drawn at
// another scale than the current group's (those with data only), and the
// looks of texts that a DXF text cannot show.
TEST(DxfLosses, NameWhatOtherProgramsWillNotSee) {
  auto Doc = DxfTestDoc(100);
  EXPECT_TRUE(DxfLossLines(*Doc).isEmpty());
  // Group scales are in hundredths of the denominator: 500000 is 1/5000 and 100 is 1/1. Group 11
  // appears in the message under its hexadecimal digit, B.
  Doc->GroupScales[2] = 500000;
  Doc->GroupScales[11] = 100;
  Doc->GroupScales[5] = 100;  // no data: its size changes nothing
  Doc->Lists[lkLines]->InsertData(LayerLine({0, 0}, {10, 0}, 2, 0));
  Doc->Lists[lkLines]->InsertData(LayerLine({0, 5}, {10, 5}, 11, 3));
  Doc->Lists[lkLines]->InsertData(LayerLine({0, 9}, {10, 9}, 0, 0));
  // Each text starts out plain and of kind 1; Change gives it the one look under test before it
  // goes into the list.
  const auto AddText = [&](auto Change) {
    auto T = std::make_unique<TMvkText>(TFPoint{0, 20}, 0, 1, "A", 0.0f, TFPoint{3, 20}, 0, 0, 0);
    Change(*T);
    Doc->Lists[lkTexts]->InsertData(std::move(T));
  };
  AddText([](TMvkText& T) { T.FillBack = 1; });
  // A text of kind 0 has its own spacing instead of the kind's, so it counts for that reason and
  // not through CharSets[1].
  AddText([](TMvkText& T) {
    T.SetTextKind(0);
    T.SetAttr(4, 10);
  });
  // Bits 1 and 4 together: the text counts once for the look that is lost, while the underline of
  // bit 4 is not reported.
  AddText([](TMvkText& T) { T.SetFontStyle(1 | 4); });
  AddText([](TMvkText& T) { T.SetFontStyle(4); });  // the underline is written
  auto Label = std::make_unique<TMvkHeight>(TFPoint{5, 5}, 1, "12.5", 0.0f, TFPoint{9, 5}, 0, 0, 0);
  Label->SetSubKind(skElevationLabel);
  Doc->Lists[lkTexts]->InsertData(std::move(Label));
  // Set after the texts were inserted and still counted, so the spacing is looked up when the
  // losses are listed. Four texts of kind 1, the label included, and the one with its own spacing
  // make the five in the message.
  Doc->CharSets[1].Spacing = 5;                      // every text of kind 1 is spaced
  EXPECT_EQ(DxfLossLines(*Doc),
            (QStringList{"縮尺の違うグループ（現グループの縮尺 1/100 で書き出され、他のCADでは大きさが変わります）："
                         "グループ2（1/5000）、グループB（1/1）",
                         "文字間隔（他のCADでは間隔なしで表示されます）：5個",
                         "文字の背景の塗りつぶし（他のCADでは塗られません）：1個",
                         "文字の太字・斜体・枠（他のCADでは表示されません）：1個",
                         "標高ラベルの標高点（他のCADでは文字だけになります）：1個"}));
}

}  // namespace

namespace {

// Other programs see each text in its own pen and underlined where it is;
// extended data, which they pass over, is registered in the APPID table.
TEST(DxfWriter, TextsCarryTheirPenAndUnderline) {
  auto Doc = DxfTestDoc(1);
  auto Plain = std::make_unique<TMvkText>(TFPoint{0, 0}, 0, 1, "A", 0.0f, TFPoint{3, 0}, 0, 0, 0);
  Plain->Color = 5;
  Doc->Lists[lkTexts]->InsertData(std::move(Plain));
  auto Under = std::make_unique<TMvkText>(TFPoint{0, 9}, 0, 1, "B", 0.0f, TFPoint{3, 9}, 0, 0, 0);
  Under->Color = 0;  // DXF colour 0 is BYBLOCK: written as 7
  // Style bit 4 is the underline, which goes out as the control code "%%u" in front of the text.
  Under->SetFontStyle(4);
  Doc->Lists[lkTexts]->InsertData(std::move(Under));
  const auto Pairs = PairsOf(DxfDrawingText(*Doc, {}));
  // The keys are the written values, so the lookup checks the "%%u" prefix and the colour
  // together.
  std::map<std::string, std::string> PenOf;
  for (std::size_t At = FindEntity(Pairs, "TEXT"); At < Pairs.size(); At = FindEntity(Pairs, "TEXT", At + 1))
    PenOf[ValuesIn(Pairs, At, 1).at(0)] = ValuesIn(Pairs, At, 62).at(0);
  EXPECT_EQ(PenOf, (std::map<std::string, std::string>{{"A", "5"}, {"%%uB", "7"}}));
  // The search finds the APPID records themselves, and the second one is looked for behind the
  // first, which also fixes their order.
  const std::size_t Apps = FindEntity(Pairs, "APPID");
  ASSERT_LT(Apps, Pairs.size());
  EXPECT_EQ(ValuesIn(Pairs, Apps, 2), std::vector<std::string>{"ACAD"});
  EXPECT_EQ(ValuesIn(Pairs, FindEntity(Pairs, "APPID", Apps + 1), 2), std::vector<std::string>{"MORVEK"});
}

}  // namespace
