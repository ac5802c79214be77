// Layer names and groups through DXF: a drawing this program writes comes
// back on its groups and layers with their names, trip after trip; a file
// of another program is mapped by the order of its layer table. A text
// with a percentage stays as written on the screen.
#include <gtest/gtest.h>

#include <QDateTime>
#include <sstream>
#include <string>
#include <tuple>

#include "DxfTestSupport.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "core/MvkTextLayout.h"
#include "files/MvkDxfReadState.h"
#include "files/MvkDxfWriter.h"
#include "platform/Cp932.h"
#include "tests/support/ScriptedUi.h"

namespace {

// Groups, layers, names, states and the entities' buckets and points.
std::string LayerDump(const TMvkWorkData& D) {
  std::ostringstream O;
  for (int g = 0; g < 16; ++g) {
    for (int l = 0; l < 16; ++l) {
      if (!D.LayerNames[g][l].empty() || D.LayerStates[g][l] == 0)
        O << "layer " << g << " " << l << " '" << D.LayerNames[g][l] << "' " << int{D.LayerStates[g][l]} << "\n";
    }
  }
  for (const TMvkLine* L : EntitiesOf<TMvkLine>(D, lkLines)) {
    O << "line g" << int{L->LayerGroup} << " l" << int{L->Layer} << " c" << int{L->Color} << " "
      << L->GetPos().X << "," << L->GetPos().Y << "\n";
  }
  return O.str();
}

TEST(DxfLayerNames, OwnFilesKeepGroupsLayersAndNamesTripAfterTrip) {
  auto Doc = DxfTestDoc(100);
  struct Layer {
    int Group, Layer;
    std::string Name;
  };
  const Layer Layers[] = {
      {0, 0, "D-STR-HT"},
      {1, 3, mvk::Utf8ToCp932("壁 芯$1")},  // a blank, a "$" and double-byte characters
      {2, 15, ""},                          // no name
      {15, 7, "a;b/c"},                      // bytes DXF names do not take
  };
  float Y = 0;
  for (const Layer& L : Layers) {
    Doc->LayerNames[L.Group][L.Layer] = L.Name;
    Doc->Lists[lkLines]->InsertData(std::make_unique<TMvkLine>(TFPoint{0, Y}, 0, TFPoint{10, Y}, 1,
                                                               static_cast<uint8_t>(L.Group % 6 + 1), 0,
                                                               L.Layer, L.Group));
    Y += 10;
  }
  Doc->LayerStates[1][3] = 0;
  std::string Before;
  mvk::TScopedScriptedUi Ui;
  for (int Trip = 1; Trip <= 3; ++Trip) {
    const std::string Written = DxfDrawingText(*Doc, {});
    auto Back = DxfTestDoc(100);
    ASSERT_EQ(ReadDxfText(Written, *Back), drOk) << Trip;
    for (const Layer& L : Layers) EXPECT_EQ(Back->LayerNames[L.Group][L.Layer], L.Name) << Trip;
    EXPECT_EQ(Back->LayerStates[1][3], 0);
    const std::string Dump = LayerDump(*Back);
    EXPECT_NE(Dump.find("line g15 l7 c4 0,30\n"), std::string::npos) << Dump;
    if (Trip > 1) {
      EXPECT_EQ(Dump, Before) << Trip;
    }
    Before = Dump;
    Doc = std::move(Back);
  }
}

// Every layer name comes back, the names of empty layers too, and the
// drawing's memo; a drawing of nothing but a memo keeps it as well.
TEST(DxfLayerNames, NamesOfEmptyLayersAndTheMemoComeBack) {
  mvk::TScopedScriptedUi Ui;
  auto Doc = DxfTestDoc(100);
  for (int g = 0; g < 16; ++g) {
    for (int l = 0; l < 16; ++l) Doc->LayerNames[g][l] = mvk::Utf8ToCp932(std::to_string(l) + "階" + std::to_string(g));
  }
  Doc->Lists[lkLines]->InsertData(std::make_unique<TMvkLine>(TFPoint{0, 0}, 0, TFPoint{10, 0}, 1, 1, 0, 3, 2));
  Doc->DrawingMemo = mvk::Utf8ToCp932("第2期工事 平面図；変更あり");
  auto Back = DxfTestDoc(100);
  ASSERT_EQ(ReadDxfText(DxfDrawingText(*Doc, {}), *Back), drOk);
  EXPECT_EQ(Back->LayerNames, Doc->LayerNames);
  EXPECT_EQ(Back->DrawingMemo, Doc->DrawingMemo);
  auto MemoOnly = DxfTestDoc(100);
  MemoOnly->DrawingMemo = "MEMO";
  auto MemoBack = DxfTestDoc(100);
  ASSERT_EQ(ReadDxfText(DxfDrawingText(*MemoOnly, {}), *MemoBack), drOk);
  EXPECT_EQ(MemoBack->DrawingMemo, "MEMO");
}

TEST(DxfLayerNames, TheNamesOfThisProgramAndOthers) {
  int G = 0, L = 0;
  std::string N;
  EXPECT_EQ(OwnDxfLayerName(1, 3, "A B$"), "LAY1_3_A$20B$24");
  EXPECT_EQ(OwnDxfLayerName(0, 2, ""), "LAY0_2");
  ASSERT_TRUE(SplitOwnDxfLayerName("LAY1_3_A$20B$24", G, L, N));
  EXPECT_EQ(std::make_tuple(G, L, N), std::make_tuple(1, 3, std::string("A B$")));
  ASSERT_TRUE(SplitOwnDxfLayerName("LAY15_15", G, L, N));
  EXPECT_EQ(std::make_tuple(G, L, N), std::make_tuple(15, 15, std::string()));
  for (const char* Foreign : {"LAY16_1", "LAY1", "LAY1_2X", "LAY1_2_A$2", "LAY1_2_A$G0", "WALL", "lay1_2"}) {
    EXPECT_FALSE(SplitOwnDxfLayerName(Foreign, G, L, N)) << Foreign;
  }
}

TEST(DxfLayerNames, FilesOfOtherProgramsKeepTheTableOrder) {
  // Names like this program's, but no sign of this program: group 0, the
  // layers in table order, the names as they stand.
  const TDxfPairs Tables{{0, "TABLE"}, {2, "LAYER"},  {0, "LAYER"}, {2, "WALL"},
                         {0, "LAYER"}, {2, "LAY3_5"}, {0, "ENDTAB"}};
  const TDxfPairs Entities{{0, "LINE"}, {8, "LAY3_5"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}};
  auto Doc = DxfTestDoc(1);
  mvk::TScopedScriptedUi Ui;
  ASSERT_EQ(ReadDxfText(DxfFile({}, Entities, Tables), *Doc), drOk);
  const auto Lines = EntitiesOf<TMvkLine>(*Doc, lkLines);
  ASSERT_EQ(Lines.size(), 1u);
  EXPECT_EQ(Lines[0]->LayerGroup, 0);
  EXPECT_EQ(Lines[0]->Layer, 1);
  EXPECT_EQ(Doc->LayerNames[0][1], "LAY3_5");
}

TEST(DxfLayerNames, EveryNameTakesOneSlotWhereverItsTableStands) {
  // Lines on A and B; a table naming A and C, before the entities, after
  // them, or both around them: each name has one slot, the table's first.
  const auto Line = [](const char* Layer) {
    return TDxfPairs{{0, "LINE"}, {8, Layer}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}};
  };
  const auto Section = [](const char* Name, const TDxfPairs& Pairs) {
    return DxfLines(Join({{{0, "SECTION"}, {2, Name}}, Pairs, {{0, "ENDSEC"}}}));
  };
  const TDxfPairs Table{{0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "A"}, {0, "LAYER"}, {2, "C"}, {0, "ENDTAB"}};
  const std::string Entities = Section("ENTITIES", Join({Line("A"), Line("B")}));
  const std::string Tables = Section("TABLES", Table);
  const std::string Eof = DxfLines({{0, "EOF"}});
  const std::vector<std::pair<std::string, std::vector<std::string>>> Cases = {
      {Tables + Entities + Eof, {"A", "C", "B"}},
      {Entities + Tables + Eof, {"A", "C", "B"}},
      {Entities + Tables + Section("ENTITIES", Line("C")) + Eof, {"A", "C", "B"}},
  };
  for (const auto& [Text, Want] : Cases) {
    auto Doc = DxfTestDoc(1);
    mvk::TScopedScriptedUi Ui;
    ASSERT_EQ(ReadDxfText(Text, *Doc), drOk);
    std::vector<std::string> Names;
    for (int l = 0; l < 16; ++l)
      if (!Doc->LayerNames[0][l].empty()) Names.push_back(Doc->LayerNames[0][l]);
    EXPECT_EQ(Names, Want);
  }
}

TEST(DxfLayerNames, APercentageInATextIsNoDateField) {
  const TDxfPairs Entities{{0, "TEXT"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "3.5"}, {1, "5%d"}};
  auto Doc = DxfTestDoc(1);
  mvk::TScopedScriptedUi Ui;
  ASSERT_EQ(ReadDxfText(DxfFile({}, Entities), *Doc), drOk);
  const auto Texts = EntitiesOf<TMvkText>(*Doc, lkTexts);
  ASSERT_EQ(Texts.size(), 1u);
  EXPECT_EQ(Texts[0]->Text, "5%d");
  const QDateTime Now(QDate(2026, 3, 7), QTime(9, 5, 6));
  const TTextLine Line{QPoint(0, 50), QPoint(30, 50), 0, 10, 5};
  struct Case {
    const char* Text;
    const char* Drawn;
  };
  // After a digit "%" is a percentage; elsewhere the fields stay fields.
  for (const Case& C : {Case{"5%d", "5%d"}, Case{"10%y", "10%y"}, Case{"A%d", "A07"},
                        Case{"%d", "07"}, Case{"5$d", "5 7"}}) {
    QString Drawn;
    for (const TTextGlyph& G : LayoutText(C.Text, Line, Now)) Drawn += G.Text;
    EXPECT_EQ(Drawn, QString::fromLatin1(C.Drawn)) << C.Text;
  }
}

}  // namespace
