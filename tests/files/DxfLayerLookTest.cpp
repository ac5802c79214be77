// What a DXF file's layers and blocks give their entities: BYLAYER and
// BYBLOCK colours and line types, layers off or frozen, the line types of
// other programs, what the read merges for want of room; and what our own
// files bring back (colours, line types, hidden layers, text alignment).
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "DxfTestSupport.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "files/MvkDxfWriter.h"
#include "platform/Cp932.h"
#include "tests/support/ScriptedUi.h"

namespace {

TDxfPairs LayerEntry(const std::string& Name, const std::string& Colour, const std::string& Flags,
                     const std::string& LineType) {
  return {{0, "LAYER"}, {2, Name}, {70, Flags}, {62, Colour}, {6, LineType}};
}

TDxfPairs LineOn(const std::string& Layer, TDxfPairs Look, double Y) {
  TDxfPairs Out{{0, "LINE"}, {8, Layer}};
  Out.insert(Out.end(), Look.begin(), Look.end());
  const std::string At = DxfNumber(Y);
  Out.insert(Out.end(), {{10, "0"}, {20, At}, {11, "10"}, {21, At}});
  return Out;
}

// Layers: WALL red and dash-dotted, OFF switched off (negative colour),
// ICE frozen; a block of lines BYBLOCK and on layer 0 BYLAYER.
std::string LayeredFile() {
  const TDxfPairs Tables = Join({{{0, "TABLE"}, {2, "LAYER"}, {70, "3"}},
                                 LayerEntry("WALL", "1", "0", "DASHDOT"),
                                 LayerEntry("OFF", "-3", "0", "CONTINUOUS"),
                                 LayerEntry("ICE", "5", "1", "HIDDEN"),
                                 {{0, "ENDTAB"}}});
  const TDxfPairs Blocks = Join({{{0, "BLOCK"}, {8, "0"}, {2, "B"}, {70, "0"}, {10, "0"}, {20, "0"}},
                                 LineOn("0", {{62, "0"}, {6, "BYBLOCK"}}, 0),
                                 LineOn("0", {}, 1),
                                 {{0, "ENDBLK"}}});
  const TDxfPairs Entities = Join({LineOn("WALL", {}, 10),              // BYLAYER: red, dash-dot
                                   LineOn("WALL", {{62, "256"}}, 11),   // BYLAYER written out
                                   LineOn("ICE", {{6, "DOT"}}, 12),     // dotted, printed
                                   LineOn("OFF", {{6, "DASHDOT"}}, 13),
                                   {{0, "INSERT"}, {8, "ICE"}, {2, "B"}, {62, "3"}, {6, "DOT"},
                                    {10, "0"}, {20, "30"}}});
  return DxfFile({}, Entities, Tables, Blocks);
}

const TMvkLine* LineAt(const TMvkWorkData& Doc, float Y) {
  for (const TMvkLine* L : EntitiesOf<TMvkLine>(Doc, lkLines)) {
    if (std::fabs(L->GetPos().Y - Y) < 1e-3f) return L;
  }
  return nullptr;
}

TEST(DxfLayerLook, LayersAndBlocksGiveColoursLineTypesAndHiddenLayers) {
  auto Doc = DxfTestDoc(1);
  mvk::TScopedScriptedUi Ui;
  ASSERT_EQ(ReadDxfText(LayeredFile(), *Doc), drOk);
  // Pens by first use of the resolved colour numbers: WALL's red 1, ICE's
  // blue 5, OFF's green 3 (its colour without the sign that switches it off).
  struct TCase {
    float Y;
    uint8_t Colour, LineType;
  } Cases[] = {
      {10, 1, 5},  // WALL BYLAYER: its red and DASHDOT (a chain line)
      {11, 1, 5},  // the same with 256 written out
      {12, 2, 2},  // DOT is a dotted line that prints, not an auxiliary one
      {13, 3, 5},  // OFF's colour
      {30, 3, 2},  // the block's BYBLOCK line: the insert's green and DOT
      {31, 2, 3},  // the block's BYLAYER line on layer 0: ICE's blue and HIDDEN (dashed)
  };
  for (const TCase& C : Cases) {
    const TMvkLine* L = LineAt(*Doc, C.Y);
    ASSERT_TRUE(L) << C.Y;
    EXPECT_EQ(L->Color, C.Colour) << C.Y;
    EXPECT_EQ(L->LineType, C.LineType) << C.Y;
  }
  // WALL shows; OFF (switched off) and ICE (frozen) are hidden.
  EXPECT_EQ(Doc->LayerNames[0][0], "WALL");
  EXPECT_NE(Doc->LayerStates[0][0], 0);
  EXPECT_EQ(Doc->LayerStates[0][1], 0);
  EXPECT_EQ(Doc->LayerStates[0][2], 0);
}

TEST(DxfLayerLook, MergesAreNamedInTheReadMessage) {
  TDxfPairs Tables{{0, "TABLE"}, {2, "LAYER"}};
  for (int i = 0; i < 17; ++i) {
    const TDxfPairs E = LayerEntry("L" + std::to_string(i), "7", "0", "CONTINUOUS");
    Tables.insert(Tables.end(), E.begin(), E.end());
  }
  Tables.push_back({0, "ENDTAB"});
  TDxfPairs Entities;
  for (int c = 1; c <= 7; ++c) {
    const TDxfPairs L = LineOn("L0", {{62, std::to_string(c)}}, c);
    Entities.insert(Entities.end(), L.begin(), L.end());
  }
  for (int h = 1; h <= 11; ++h) {
    const TDxfPairs T{{0, "TEXT"}, {8, "L0"}, {10, "0"}, {20, "0"},
                      {40, std::to_string(h)}, {1, "A"}};
    Entities.insert(Entities.end(), T.begin(), T.end());
  }
  auto Doc = DxfTestDoc(1);
  mvk::TScopedScriptedUi Ui;
  TDxfReadContext Ctx;
  Ui.AnswerMessage(mvk::mrOk);
  ASSERT_EQ(ReadDxfText(DxfFile({}, Entities, Tables), *Doc, Ctx), drOk);
  const QStringList Lines = Ctx.Message.split(QLatin1Char('\n'));
  EXPECT_TRUE(Lines.contains(QStringLiteral("16番目以降のレイヤ L15, L16 をレイヤ F にまとめました")))
      << Ctx.Message.toStdString();
  EXPECT_TRUE(Lines.contains(QStringLiteral("6番目以降の色 6, 7 を色 6 にまとめました")))
      << Ctx.Message.toStdString();
  EXPECT_TRUE(Lines.contains(QStringLiteral("10番目以降の文字高さ 10mm, 11mm を文字種 10 にまとめました")))
      << Ctx.Message.toStdString();
}

TEST(DxfLayerLook, OwnFilesKeepColoursLineTypesHiddenLayersAndAlignment) {
  auto Doc = DxfTestDoc(1);
  // Pens in an order that first use would renumber, every line type.
  const uint8_t Pens[] = {6, 2, 5, 1, 4, 3, 7, 6, 2};
  for (uint8_t T = 1; T <= 9; ++T) {
    Doc->Lists[lkLines]->InsertData(std::make_unique<TMvkLine>(
        TFPoint{0, 10.0f * T}, 0, TFPoint{50, 10.0f * T}, T, Pens[T - 1], 0, T % 3, 0));
  }
  Doc->LayerStates[0][2] = 0;
  auto Text = std::make_unique<TMvkText>(TFPoint{100, 100}, 0, 0, "ABC", 0.0f, TFPoint{}, 0, 1, 0);
  Text->SetAttr(2, 50);
  Text->SetAttr(3, 50);
  Text->FitToString(50, 0);
  Text->SetAnchor(9, 50, 0, 50);  // centred on (100, 100)
  Doc->Lists[lkTexts]->InsertData(std::move(Text));
  TDxfWriteOptions Options;
  Options.AuxLines = true;
  const std::string Written = DxfDrawingText(*Doc, Options);
  EXPECT_EQ(Written.rfind("999\r\nMORVEK\r\n", 0), 0u);
  EXPECT_NE(Written.find(" 72\r\n1\r\n"), std::string::npos);
  EXPECT_NE(Written.find(" 73\r\n2\r\n"), std::string::npos);

  auto Back = DxfTestDoc(1);
  mvk::TScopedScriptedUi Ui;
  ASSERT_EQ(ReadDxfText(Written, *Back), drOk);
  for (uint8_t T = 1; T <= 9; ++T) {
    const TMvkLine* L = LineAt(*Back, 10.0f * T);
    ASSERT_TRUE(L) << int{T};
    EXPECT_EQ(L->Color, Pens[T - 1]) << int{T};
    // Each line type comes back, those that share a DXF name too.
    EXPECT_EQ(L->LineType, T) << int{T};
  }
  // The hidden layer 2 is written switched off and read back hidden, on
  // its own group and layer.
  for (int l = 0; l < 3; ++l) EXPECT_EQ(Back->LayerStates[0][l] == 0, l == 2) << l;
  // The centred text is placed by its centre, and keeps its base point.
  const auto Texts = EntitiesOf<TMvkText>(*Back, lkTexts);
  ASSERT_EQ(Texts.size(), 1u);
  EXPECT_EQ(Texts[0]->Anchor, 9);
  TFPoint E;
  Texts[0]->GetEndPos(E);
  EXPECT_NEAR((Texts[0]->GetPos().X + E.X) / 2, 100, 0.01);
  EXPECT_NEAR(Texts[0]->GetPos().Y + 2.5, 100, 0.01);
}

// This program's extended data in a file is as hostile as the rest of
// it: values the drawing cannot hold are passed over, and the entity is
// read from its DXF groups as another program's would be.
TEST(DxfLayerLook, OwnDataOutOfRangeIsReadAsAnyOtherEntity) {
  const TDxfPairs OwnText = {{1001, "MORVEK"}, {1000, "TEXT"}, {1070, "250"}, {1070, "99"}, {1070, "1"},
                             {1070, "0"},      {1070, "0"},    {1071, "35"},  {1071, "35"}, {1071, "0"},
                             {1000, ""},       {1040, "0"},    {1040, "5"},   {1040, "0"}};
  TDxfPairs E = {{0, "TEXT"}, {8, "LAY0_1"}, {10, "0"}, {20, "0"}, {40, "3.5"}, {1, "AB"}};
  E.insert(E.end(), OwnText.begin(), OwnText.end());
  const TDxfPairs More = {
      {0, "TEXT"},       {8, "LAY0_1"},  {10, "0"},        {20, "9"},          {40, "3.5"},    {1, "CD"},
      {1001, "MORVEK"},  {1000, "TEXT"}, {1070, "-2147483648"},
      {0, "LINE"},       {8, "LAY0_1"},  {6, "CONTINUOUS"}, {10, "0"},          {20, "20"},     {11, "9"},
      {21, "20"},        {1001, "MORVEK"}, {1000, "LINE"},  {1070, "77"},       {1070, "0"},
      {0, "POLYLINE"},   {8, "LAY0_1"},  {66, "1"},        {1001, "MORVEK"},   {1000, "ELLIPSE"},
      {1040, "50"},      {1040, "50"},   {1040, "0"},      {1040, "6.28"},     {1040, "0"},    {1040, "0"},
      {1040, "10"},      {1070, "1"},    {1070, "0"},      {0, "VERTEX"},      {8, "LAY0_1"},  {10, "0"},
      {20, "30"},        {0, "VERTEX"},  {8, "LAY0_1"},    {10, "9"},          {20, "30"},     {0, "SEQEND"},
      {0, "LINE"},       {8, "LAY0_1"},  {6, "CONTINUOUS"}, {10, "0"},          {20, "40"},     {11, "9"},
      {21, "40"},        {1001, "MORVEK"}, {1000, "SUNLINE"}, {1070, "77"},     {1070, "0"}};
  E.insert(E.end(), More.begin(), More.end());
  auto Doc = DxfTestDoc(1);
  mvk::TScopedScriptedUi Ui;
  ASSERT_EQ(ReadDxfText("999\nMORVEK\n" + DxfFile({}, E), *Doc), drOk);
  const auto Texts = EntitiesOf<TMvkText>(*Doc, lkTexts);
  ASSERT_EQ(Texts.size(), 2u);
  for (const TMvkText* T : Texts) {
    EXPECT_GE(T->GetTextKind(), 1);
    EXPECT_LE(T->GetTextKind(), 10);
    EXPECT_LE(T->Color, 10);
  }
  const TMvkLine* L = LineAt(*Doc, 20);
  ASSERT_TRUE(L);
  EXPECT_EQ(L->LineType, 1);
  // A sun-shadow line without its heights, of a line type out of range.
  const auto* Sun = dynamic_cast<const TMvkHLine*>(LineAt(*Doc, 40));
  ASSERT_TRUE(Sun);
  EXPECT_EQ(Sun->LineType, 1);
  EXPECT_EQ(Sun->StartHeight, 0.0f);
  EXPECT_EQ(Sun->EndHeight, 0.0f);
  EXPECT_EQ(Doc->Lists[lkArcs]->Count(), 0) << "an ellipse of flatness 0 is no ellipse";
  EXPECT_EQ(Doc->Lists[lkCurves]->Count(), 1) << "the polyline's vertices are read instead";
}

// Entities naming their layers in any order and any case, with many more
// spellings than a reader keeps at hand, each take their own layer's place,
// colour and line type: the table's layers in table order, then the layers
// only entities name in the order met, all beyond the fifteenth sharing the
// last place.
TEST(DxfLayerLook, EntitiesInAnyOrderOfLayersTakeTheirOwnLayersLook) {
  const char* const LineTypes[] = {"CONTINUOUS", "DASHDOT", "HIDDEN", "DOT"};
  const uint8_t LineTypeNumbers[] = {1, 5, 3, 2};
  constexpr int Declared = 10, Undeclared = 90, Lines = 3000;
  TDxfPairs Tables{{0, "TABLE"}, {2, "LAYER"}};
  for (int k = 0; k < Declared; ++k) {
    const TDxfPairs E = LayerEntry("Wall" + std::to_string(k), std::to_string(k % 4 + 1), "0", LineTypes[k % 4]);
    Tables.insert(Tables.end(), E.begin(), E.end());
  }
  Tables.push_back({0, "ENDTAB"});
  std::mt19937 Dice(7);
  std::vector<int> Names;  // 0..Declared - 1 the table's, the others entities' own
  TDxfPairs Entities;
  for (int i = 0; i < Lines; ++i) {
    const int N = static_cast<int>(Dice() % (Declared + Undeclared));
    std::string Name = N < Declared ? "Wall" + std::to_string(N) : "Free" + std::to_string(N - Declared);
    for (char& C : Name) C = static_cast<char>(Dice() % 2 ? std::toupper(C) : std::tolower(C));
    Names.push_back(N);
    const TDxfPairs L = LineOn(Name, Dice() % 2 ? TDxfPairs{{62, "256"}} : TDxfPairs{}, i);
    Entities.insert(Entities.end(), L.begin(), L.end());
  }
  // The LAYER table before the entities, as most writers put it, or after
  // them: the table's layers first either way, in its spelling.
  const std::string TablesFirst = DxfFile({}, Entities, Tables);
  const std::string TablesLast = DxfLines({{0, "SECTION"}, {2, "ENTITIES"}}) + DxfLines(Entities) +
                                 DxfLines({{0, "ENDSEC"}, {0, "SECTION"}, {2, "TABLES"}}) + DxfLines(Tables) +
                                 DxfLines({{0, "ENDSEC"}, {0, "EOF"}});
  for (const std::string* File : {&TablesFirst, &TablesLast}) {
  SCOPED_TRACE(File == &TablesFirst ? "tables first" : "tables last");
  auto Doc = DxfTestDoc(1);
  mvk::TScopedScriptedUi Ui;
  Ui.AnswerMessage(mvk::mrOk);  // the layers beyond the fifteenth are named as merged
  ASSERT_EQ(ReadDxfText(*File, *Doc), drOk);
  for (int k = 0; k < Declared; ++k) EXPECT_EQ(Doc->LayerNames[0][k], "Wall" + std::to_string(k));

  std::map<int, int> Place;
  for (int k = 0; k < Declared; ++k) Place[k] = k;
  int Next = Declared;
  for (const int N : Names) {
    if (!Place.count(N)) Place[N] = std::min(Next++, 15);
  }
  std::map<int, const TMvkLine*> ByIndex;
  for (const TMvkLine* L : EntitiesOf<TMvkLine>(*Doc, lkLines)) ByIndex[static_cast<int>(std::lround(L->GetPos().Y))] = L;
  ASSERT_EQ(ByIndex.size(), static_cast<std::size_t>(Lines));
  // One pen for each colour number: the table's 1..4 and the default 7.
  std::map<int, uint8_t> PenOf;
  for (int i = 0; i < Lines; ++i) {
    const int N = Names[static_cast<std::size_t>(i)];
    const TMvkLine& L = *ByIndex[i];
    SCOPED_TRACE("line " + std::to_string(i) + " on layer " + std::to_string(N));
    EXPECT_EQ(L.LayerGroup, 0);
    EXPECT_EQ(L.Layer, Place[N]);
    EXPECT_EQ(L.LineType, N < Declared ? LineTypeNumbers[N % 4] : 1);
    const auto [Pen, New] = PenOf.emplace(N < Declared ? N % 4 : 4, L.Color);
    EXPECT_EQ(L.Color, Pen->second);
  }
  std::set<uint8_t> Pens;
  for (const auto& [Colour, Pen] : PenOf) Pens.insert(Pen);
  EXPECT_EQ(Pens.size(), 5u);
  }
}

// A locked layer is shown and out of reach of edits: shown only.
TEST(DxfLayerLook, LockedLayersAreShownOnly) {
  const TDxfPairs Tables = Join({{{0, "TABLE"}, {2, "LAYER"}},
                                 LayerEntry("OPEN", "1", "0", "CONTINUOUS"),
                                 LayerEntry("LOCKED", "2", "4", "CONTINUOUS"),
                                 LayerEntry("LOCKOFF", "-3", "4", "CONTINUOUS"),
                                 {{0, "ENDTAB"}}});
  const TDxfPairs Entities = Join({LineOn("OPEN", {}, 0), LineOn("LOCKED", {}, 1), LineOn("LOCKOFF", {}, 2)});
  auto Doc = DxfTestDoc(1);
  const uint8_t Open = Doc->LayerStates[0][0];
  mvk::TScopedScriptedUi Ui;
  ASSERT_EQ(ReadDxfText(DxfFile({}, Entities, Tables), *Doc), drOk);
  ASSERT_EQ(Doc->LayerNames[0][1], "LOCKED");
  EXPECT_EQ(Doc->LayerStates[0][0], Open) << "an open layer as a new drawing's";
  EXPECT_EQ(Doc->LayerStates[0][1], 1) << "shown only";
  EXPECT_EQ(Doc->LayerStates[0][2], 0) << "off wins over locked";
}

}  // namespace
