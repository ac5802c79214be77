// Block expansion: base points, the insert's own placement composed down
// through nested inserts, blocks that insert themselves, and dimension blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "DxfTestSupport.h"
#include "core/MvkArc.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkText.h"
#include "files/MvkDxfTransform.h"
#include "tests/support/ScriptedUi.h"

namespace {

using std::numbers::pi;

// Wraps Body between a BLOCK record and its ENDBLK. BaseX and BaseY name the point of the block's
// own coordinates that lands on the insertion point, so the tests that are not about base points
// pass 0, 0.
TDxfPairs Block(const std::string& Name, double BaseX, double BaseY, const TDxfPairs& Body) {
  TDxfPairs Out = {{0, "BLOCK"},
                   {8, "0"},
                   {2, Name},
                   {70, "0"},
                   {10, DxfNumber(BaseX)},
                   {20, DxfNumber(BaseY)},
                   {3, Name}};
  Out.insert(Out.end(), Body.begin(), Body.end());
  Out.insert(Out.end(), {{0, "ENDBLK"}, {8, "0"}});
  return Out;
}

// Writes position, both scales and the turn in degrees even when they are the defaults, so a case
// that names only X and Y is a plain unscaled, unturned copy on layer "0".
TDxfPairs Insert(const std::string& Name, double X, double Y, double SX = 1, double SY = 1,
                 double Angle = 0, const std::string& Layer = "0") {
  return {{0, "INSERT"},
          {8, Layer},
          {2, Name},
          {10, DxfNumber(X)},
          {20, DxfNumber(Y)},
          {41, DxfNumber(SX)},
          {42, DxfNumber(SY)},
          {50, DxfNumber(Angle)}};
}

// Ten units long and parallel to the X axis: its length after a read shows only the X scale, and
// its direction shows the turn. It starts at (10, 10), the base point that block B is given below.
const TDxfPairs UnitLine = {{0, "LINE"}, {8, "7"}, {10, "10"}, {20, "10"}, {11, "20"}, {21, "10"}};

// The mapped coordinates come from sines and cosines, so they are compared within 1e-4 and not for
// equality.
void ExpectPoint(TFPoint P, double X, double Y) {
  EXPECT_NEAR(P.X, X, 1e-4);
  EXPECT_NEAR(P.Y, Y, 1e-4);
}

// From is checked against the line's first point and To against its second, so a line that comes
// back with its ends swapped fails too.
struct TInsertCase {
  const char* Name;
  TDxfPairs Blocks;
  TDxfPairs Entities;
  TFPoint From, To;  // the block's line where it lands
};

TEST(DxfBlocks, PlacesTheBlockFromItsBasePointByTheComposedInserts) {
  const TDxfPairs B = Block("B", 10, 10, UnitLine);
  // The order of steps is base point off, scale, turn, then insertion point. For "own scales and
  // turn" the far end is (10, 0) from the base, (20, 0) scaled, (0, 20) turned and (100, 120)
  // placed. For the first nested case B ends at (5, 20) inside OUTER, which OUTER's insert takes
  // to (15, 60) and then (115, 60). For "nested twice" the far end is (0, 10) in MID and (-9, 1)
  // in TOP, and TOP's base point (1, 1) makes it (-10, 0).
  const std::vector<TInsertCase> Cases = {
      {"base point at the insertion point", B, Insert("B", 100, 100), {100, 100}, {110, 100}},
      {"own scales and turn", B, Insert("B", 100, 100, 2, 3, 90), {100, 100}, {100, 120}},
      {"mirrored", B, Insert("B", 100, 100, -1, 1), {100, 100}, {90, 100}},
      {"nested insert keeps its scale and turn",
       Join({B, Block("OUTER", 0, 0, Insert("B", 5, 0, 2, 2, 90))}),
       Insert("OUTER", 100, 0, 3, 3),
       {115, 0},
       {115, 60}},
      {"nested twice",
       Join({B, Block("MID", 0, 0, Insert("B", 0, 0, 1, 1, 90)),
             Block("TOP", 1, 1, Insert("MID", 1, 1, 1, 1, 90))}),
       Insert("TOP", 0, 0),
       {0, 0},
       {-10, 0}},
  };
  for (const TInsertCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    auto Doc = DxfTestDoc(1);
    ASSERT_EQ(ReadDxfText(DxfFile({}, C.Entities, {}, C.Blocks), *Doc), drOk);
    const auto Lines = EntitiesOf<TMvkLine>(*Doc, lkLines);
    // A fatal check, because Lines[0] is read next; a block expanded twice would also stop here.
    ASSERT_EQ(Lines.size(), 1u);
    ExpectPoint(Lines[0]->GetPos(), C.From.X, C.From.Y);
    ExpectPoint(Lines[0]->GetEndPos(), C.To.X, C.To.Y);
  }
}

TEST(DxfBlocks, ExpandedEntitiesTakeTheInsertsLayer) {
  // The order of the table gives the layer numbers: "0" is 0, A is 1 and B is 2, the number
  // expected below.
  const TDxfPairs Tables = {{0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "0"},     {0, "LAYER"},
                            {2, "A"},     {0, "LAYER"}, {2, "B"},     {0, "ENDTAB"}};
  // One line lies directly in OUT and the other comes through IN, whose insert is on A. Neither
  // the line's own layer "7" nor the inner insert's A may win over B.
  const TDxfPairs Blocks =
      Join({Block("IN", 0, 0, UnitLine),
            Block("OUT", 0, 0, Join({UnitLine, Insert("IN", 0, 0, 1, 1, 0, "A")}))});
  auto Doc = DxfTestDoc(1);
  ASSERT_EQ(ReadDxfText(DxfFile({}, Insert("OUT", 0, 0, 1, 1, 0, "B"), Tables, Blocks), *Doc),
            drOk);
  const auto Lines = EntitiesOf<TMvkLine>(*Doc, lkLines);
  ASSERT_EQ(Lines.size(), 2u);
  for (const TMvkLine* L : Lines) EXPECT_EQ(L->Layer, 2) << "all take the outermost insert's layer";
}

TEST(DxfBlocks, TurnsScalesAndMirrorsArcs) {
  const TDxfPairs Quarter = {{0, "ARC"}, {8, "0"},  {10, "0"}, {20, "0"},
                             {40, "5"},  {50, "0"}, {51, "90"}};
  const TDxfPairs Circle = {{0, "CIRCLE"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "5"}};
  struct TCase {
    const char* Name;
    // Radius is the longer half-axis and Flatness the other one divided by it: a circle of 5
    // stretched by 1 and 3 has half-axes 5 and 15, hence 15 and 1/3.
    TDxfPairs Body;
    TDxfPairs Insert;
    double Radius, Flatness;
    bool Open;
    TFPoint Start,
        End;  // outline points at the arc's ends (a mirrored arc runs from the mirrored end)
  };
  // A mirror reverses the direction of an arc, so its ends change places. The quarter from (5, 0)
  // to (0, 5) mirrored in X covers 90 to 180 degrees, and so starts at (100, 5) and ends at (95,
  // 0), just as the turned one does.
  const std::vector<TCase> Cases = {
      {"turned", Quarter, Insert("A", 100, 0, 1, 1, 90), 5, 1, true, {100, 5}, {95, 0}},
      {"scaled", Quarter, Insert("A", 100, 0, 2, 2, 0), 10, 1, true, {110, 0}, {100, 10}},
      {"mirrored", Quarter, Insert("A", 100, 0, -1, 1, 0), 5, 1, true, {100, 5}, {95, 0}},
      {"stretched circle becomes an ellipse",
       Circle,
       Insert("A", 0, 0, 2, 1, 0),
       10,
       0.5,
       false,
       {},
       {}},
      {"stretched across", Circle, Insert("A", 0, 0, 1, 3, 0), 15, 1.0 / 3, false, {}, {}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    auto Doc = DxfTestDoc(1);
    ASSERT_EQ(ReadDxfText(DxfFile({}, C.Insert, {}, Block("A", 0, 0, C.Body)), *Doc), drOk);
    const auto Arcs = EntitiesOf<TMvkArc>(*Doc, lkArcs);
    ASSERT_EQ(Arcs.size(), 1u);
    const TMvkArc& A = *Arcs[0];
    EXPECT_NEAR(A.GetRadius(), C.Radius, 1e-4);
    EXPECT_NEAR(A.Flatness, C.Flatness, 1e-6);
    EXPECT_EQ(A.IsOpenArc(), C.Open);
    // A closed figure has no ends to compare; its cases leave Start and End empty.
    if (!C.Open) continue;
    TFPoint S, E;
    A.GetStartPoint(S);
    A.GetEndPoint(E);
    ExpectPoint(S, C.Start.X, C.Start.Y);
    ExpectPoint(E, C.End.X, C.End.Y);
  }
}

TEST(DxfBlocks, EllipseOfAGeneralInsertFollowsTheMappedCircle) {
  // A circle under a turned, non-uniform insert: every outline point of the
  // ellipse made must be a mapped point of the circle.
  const TDxfAffine M = TDxfAffine::Translation(50, 20) * TDxfAffine::Rotation(30 * pi / 180) *
                       TDxfAffine::Scaling(2, 0.5);
  // The centre is off the block's origin, so that the mapping of the centre is tested along with
  // that of the axes.
  const TDxfPairs Arc = {{0, "ARC"}, {8, "0"},   {10, "3"},  {20, "4"},
                         {40, "5"},  {50, "10"}, {51, "200"}};
  auto Doc = DxfTestDoc(1);
  ASSERT_EQ(
      ReadDxfText(DxfFile({}, Insert("E", 50, 20, 2, 0.5, 30), {}, Block("E", 0, 0, Arc)), *Doc),
      drOk);
  const auto Arcs = EntitiesOf<TMvkArc>(*Doc, lkArcs);
  ASSERT_EQ(Arcs.size(), 1u);
  const TMvkArc& A = *Arcs[0];
  TFPoint S, E;
  A.GetStartPoint(S);
  A.GetEndPoint(E);
  // The expected points are computed on the untouched circle at the arc's own angles and then put
  // through M, which must describe the same placement as the INSERT read above. Both scales are
  // positive, so start stays start and end stays end.
  const TFPoint WantS = M.Map(3 + 5 * std::cos(10 * pi / 180), 4 + 5 * std::sin(10 * pi / 180));
  const TFPoint WantE = M.Map(3 + 5 * std::cos(200 * pi / 180), 4 + 5 * std::sin(200 * pi / 180));
  ExpectPoint(S, WantS.X, WantS.Y);
  ExpectPoint(E, WantE.X, WantE.Y);
  // Ends alone would not show a wrong sweep or flatness. Halfway along the ellipse's angle must be
  // the image of the circle's 105 degrees, the middle of 10 and 200; this holds only if the
  // ellipse's angles are those of the circle before it is flattened.
  const TFPoint Mid = A.PointAt(A.StartAngle + A.Sweep() / 2);
  const TFPoint WantMid = M.Map(3 + 5 * std::cos(105 * pi / 180), 4 + 5 * std::sin(105 * pi / 180));
  ExpectPoint(Mid, WantMid.X, WantMid.Y);
}

// Splits a map into a turn, a scaling along the axes and another turn, then multiplies the three
// together again. The sample maps include mirrors and, as the last one, a shear, which a single
// turn and scaling cannot express.
TEST(DxfBlocks, AxesOfAMapRebuildIt) {
  const std::vector<TDxfAffine> Maps = {
      TDxfAffine{}, TDxfAffine::Rotation(1.0), TDxfAffine::Scaling(-1, 1),
      TDxfAffine::Rotation(0.3) * TDxfAffine::Scaling(2, -0.5) * TDxfAffine::Rotation(-1.2),
      TDxfAffine{1, 0, 0.5, 1, 0, 0}};
  for (const TDxfAffine& M : Maps) {
    const TDxfAxes Ax = DxfAxesOf(M);
    // The rightmost factor applies first: Turn, then the scales, then Tilt.
    const TDxfAffine Back = TDxfAffine::Rotation(Ax.Tilt) * TDxfAffine::Scaling(Ax.SX, Ax.SY) *
                            TDxfAffine::Rotation(Ax.Turn);
    // Only the four linear terms are compared, since the axes carry no translation.
    EXPECT_NEAR(Back.A, M.A, 1e-12);
    EXPECT_NEAR(Back.B, M.B, 1e-12);
    EXPECT_NEAR(Back.C, M.C, 1e-12);
    EXPECT_NEAR(Back.D, M.D, 1e-12);
    // SX is the larger scale and not negative, so a mirror has to appear as a negative SY.
    // Scaling(-1, 1), for instance, can be written as scales 1 and -1 followed by a half turn.
    EXPECT_GE(Ax.SX, std::fabs(Ax.SY));
  }
}

TEST(DxfBlocks, TextsTurnAndScaleWithTheirInsert) {
  // The block holds a text and an ATTRIB of its own; both are read as texts and go through the
  // insert's placement.
  const TDxfPairs Text = {{0, "TEXT"}, {8, "0"},  {10, "10"},    {20, "0"}, {40, "2"},
                          {50, "0"},   {1, "A"},  {0, "ATTRIB"}, {8, "0"},  {10, "0"},
                          {20, "0"},   {40, "2"}, {1, "tag"}};
  auto Doc = DxfTestDoc(1);
  // The attributes follow the INSERT directly, up to SEQEND. Group 70 with value 1 marks the
  // second one as invisible.
  const TDxfPairs Entities = Join({Insert("T", 100, 0, 1, 3, 90),
                                   {{0, "ATTRIB"},
                                    {8, "0"},
                                    {10, "7"},
                                    {20, "8"},
                                    {40, "2"},
                                    {1, "value"},
                                    {0, "ATTRIB"},
                                    {8, "0"},
                                    {40, "2"},
                                    {70, "1"},
                                    {1, "invisible"},
                                    {0, "SEQEND"},
                                    {8, "0"}}});
  ASSERT_EQ(ReadDxfText(DxfFile({}, Entities, {}, Block("T", 0, 0, Text)), *Doc), drOk);
  const auto Texts = EntitiesOf<TMvkText>(*Doc, lkTexts);
  ASSERT_EQ(Texts.size(), 3u);
  // The text's (10, 0) keeps its X under scale 1, turns to (0, 10) and is moved by (100, 0).
  ExpectPoint(Texts[0]->GetPos(), 100, 10);
  EXPECT_NEAR(Texts[0]->Angle, pi / 2, 1e-6);
  // A height of 2 times the Y scale 3 is 6, held as 60 in the text kind's character set. The set
  // is looked up through the text because the read chooses the kind.
  EXPECT_EQ(Doc->CharSets[Texts[0]->GetTextKind()].Height, 60)
      << "the height scales across the baseline: by the insert's Y scale";
  EXPECT_EQ(Texts[1]->Text, "tag");
  EXPECT_EQ(Texts[2]->Text, "value")
      << "an insert's attributes are read as texts, but for the invisible one";
  // An insert's attribute already stands in drawing coordinates: (7, 8) must come back as it is,
  // neither turned, scaled nor moved.
  ExpectPoint(Texts[2]->GetPos(), 7, 8);
}

TEST(DxfBlocks, StopsBlocksThatInsertThemselves) {
  struct TCase {
    const char* Name;
    TDxfPairs Blocks;
    int Lines;
  };
  // Each block on the way round is expanded once, and the insert that would close the circle is
  // the one skipped. A draws its line, B draws its own, and B's insert of A is left out: two
  // lines, one skipped insert.
  const std::vector<TCase> Cases = {
      {"directly", Block("SELF", 0, 0, Join({UnitLine, Insert("SELF", 1, 1)})), 1},
      {"through another",
       Join({Block("A", 0, 0, Join({UnitLine, Insert("B", 0, 0)})),
             Block("B", 0, 0, Join({UnitLine, Insert("A", 0, 0)}))}),
       2},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    auto Doc = DxfTestDoc(1);
    mvk::TScopedScriptedUi Ui;
    // The read reports the skipped insert in a message box, so an answer has to be scripted before
    // it starts.
    Ui.AnswerMessage(mvk::mrOk);
    TDxfReadContext Ctx;
    // The expected line count also selects the block to begin with: 1 belongs to the block that
    // inserts itself, 2 to the pair.
    const std::string Top = C.Lines == 1 ? "SELF" : "A";
    ASSERT_EQ(ReadDxfText(DxfFile({}, Insert(Top, 0, 0), {}, C.Blocks), *Doc, Ctx), drOk);
    EXPECT_EQ(Doc->Lists[lkLines]->Count(), C.Lines);
    EXPECT_EQ(Ctx.SkippedInserts, 1);
    EXPECT_EQ(Ctx.Message.toStdString(), QString::fromUtf8(DxfSelfInsertsText).arg(1).toStdString());
  }
}

TEST(DxfBlocks, StopsInsertsNestedTooDeep) {
  // Forty blocks, each with a line and an insert of the next.
  TDxfPairs Blocks;
  for (int i = 0; i < 40; ++i) {
    // Each block comes before the one it inserts, so names must be resolved after the whole
    // section is read. N39 inserts N40, which does not exist, but the depth bound ends the chain
    // before that.
    const TDxfPairs B = Block("N" + std::to_string(i), 0, 0,
                              Join({UnitLine, Insert("N" + std::to_string(i + 1), 0, 0)}));
    Blocks.insert(Blocks.end(), B.begin(), B.end());
  }
  auto Doc = DxfTestDoc(1);
  mvk::TScopedScriptedUi Ui;
  Ui.AnswerMessage(mvk::mrOk);
  TDxfReadContext Ctx;
  ASSERT_EQ(ReadDxfText(DxfFile({}, Insert("N0", 0, 0), {}, Blocks), *Doc, Ctx), drOk);
  // N0 to N31 give their lines and the insert of N32 is skipped. Whoever changes the depth bound
  // must change this number too.
  EXPECT_EQ(Doc->Lists[lkLines]->Count(), 32);
  EXPECT_EQ(Ctx.SkippedInserts, 1);
  EXPECT_EQ(Ctx.Message.toStdString(), QString::fromUtf8(DxfDeepInsertsText).arg(1).toStdString());
}

TEST(DxfBlocks, InsertsOfMissingBlocksAreNamedOnceWhateverTheirCopies) {
  // GONE is an array of 100 x 100 copies, yet the message counts two missing blocks, not 10,001.
  // The line after them shows that the read goes on.
  const TDxfPairs Entities = Join({Insert("NOWHERE", 0, 0),
                                   {{0, "INSERT"}, {8, "0"}, {2, "GONE"}, {70, "100"}, {71, "100"}, {44, "1"}, {45, "1"}},
                                   UnitLine});
  auto Doc = DxfTestDoc(1);
  mvk::TScopedScriptedUi Ui;
  Ui.AnswerMessage(mvk::mrOk);
  TDxfReadContext Ctx;
  ASSERT_EQ(ReadDxfText(DxfFile({}, Entities), *Doc, Ctx), drOk);
  EXPECT_EQ(Doc->Lists[lkLines]->Count(), 1);
  EXPECT_EQ(Ctx.Message.toStdString(), QString::fromUtf8(DxfMissingBlocksText).arg(2).toStdString());
  EXPECT_EQ(Ui.Messages().size(), 1);
}

// An array of rows and columns makes what as many single inserts make:
// 100 x 100 copies of a block of ten lines read whole, either way.
TEST(DxfBlocks, ArraysAndSingleInsertsReadAlikeUpToOneBound) {
  TDxfPairs Ten;
  for (int i = 0; i < 10; ++i) {
    // Each line is half a unit long, and the ten fill heights 0 to 9. With a column step of 1 and
    // a row step of 10, no copy falls on another.
    Ten.insert(Ten.end(), {{0, "LINE"}, {8, "0"}, {10, "0"}, {20, DxfNumber(i)}, {11, "0.5"}, {21, DxfNumber(i)}});
  }
  const TDxfPairs Blocks = Block("TEN", 0, 0, Ten);
  TDxfPairs Singles;
  for (int Row = 0; Row < 100; ++Row) {
    for (int Column = 0; Column < 100; ++Column) {
      const TDxfPairs I = Insert("TEN", Column, Row * 10);
      Singles.insert(Singles.end(), I.begin(), I.end());
    }
  }
  // Groups 70 and 71 are the numbers of columns and rows, 44 and 45 their spacings; these match
  // the Column and Row * 10 of the single inserts.
  const TDxfPairs Array = {{0, "INSERT"}, {8, "0"},   {2, "TEN"}, {10, "0"}, {20, "0"},
                           {70, "100"},   {71, "100"}, {44, "1"},  {45, "10"}};
  // Pointers spare a copy of the 10,000 single inserts.
  for (const TDxfPairs* Entities : std::vector<const TDxfPairs*>{&Array, &Singles}) {
    auto Doc = DxfTestDoc(1);
    mvk::TScopedScriptedUi Ui;  // no message
    TDxfReadContext Ctx;
    ASSERT_EQ(ReadDxfText(DxfFile({}, *Entities, {}, Blocks), *Doc, Ctx), drOk);
    EXPECT_EQ(Doc->Lists[lkLines]->Count(), 100'000);
    EXPECT_FALSE(Ctx.ExpansionLimited);
  }
  // A context with default settings must leave room for the drawing above: 100,000 lines and
  // 10,000 inserts, and one more.
  TDxfReadContext Ctx;
  EXPECT_GE(DxfExpansionBudget(Ctx), 110'001) << "the copies and the inserts visited";
}

// Blocks L1 .. L<Levels>, each inserting the next Fan times; the last
// holds Leaf.
TDxfPairs FanOut(int Levels, int Fan, const TDxfPairs& Leaf) {
  // Built from the innermost block outwards. One insert of L1 reaches Leaf Fan^(Levels - 1) times:
  // 8 levels with a fan of 10 make 10^7 copies.
  TDxfPairs Blocks = Block("L" + std::to_string(Levels), 0, 0, Leaf);
  for (int Level = Levels - 1; Level >= 1; --Level) {
    TDxfPairs Body;
    for (int i = 0; i < Fan; ++i) {
      const TDxfPairs I = Insert("L" + std::to_string(Level + 1), i, 0);
      Body.insert(Body.end(), I.begin(), I.end());
    }
    const TDxfPairs B = Block("L" + std::to_string(Level), 0, 0, Body);
    Blocks.insert(Blocks.end(), B.begin(), B.end());
  }
  return Blocks;
}

TEST(DxfBlocks, BoundsTheWorkOfBlocksInsertingEachOther) {
  struct TCase {
    const char* Name;
    TDxfPairs Blocks;
    int64_t MaxEntities;  // the caller's ceiling
  };
  const std::vector<TCase> Cases = {
      // 10^29 inserts that make nothing: bounded by the inserts visited.
      {"nested inserts of empty blocks", FanOut(30, 10, {}), 4'000'000},
      // 10^7 lines from a few kilobytes: bounded.
      {"a few kilobytes making millions", FanOut(8, 10, UnitLine), 4'000'000},
      {"the caller's ceiling", FanOut(6, 10, UnitLine), 5000},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // The plain line after the insert must still be read once the bound is met, which is why the
    // count below allows one line more than the budget.
    const std::string File = DxfFile({}, Join({Insert("L1", 0, 0), UnitLine}), {}, C.Blocks);
    auto Doc = DxfTestDoc(1);
    mvk::TScopedScriptedUi Ui;
    Ui.AnswerMessage(mvk::mrOk);
    TDxfReadContext Ctx;
    Ctx.MaxExpandedEntities = C.MaxEntities;
    // Reaching the bound is not a failure: the read returns drOk with what it has made, sets
    // ExpansionLimited and shows one message.
    ASSERT_EQ(ReadDxfText(File, *Doc, Ctx), drOk);
    EXPECT_TRUE(Ctx.ExpansionLimited);
    const int64_t Budget = DxfExpansionBudget(Ctx);
    EXPECT_LE(Budget, C.MaxEntities);
    // MaxExpandedEntities can lower the budget, as 5000 does, but cannot raise it above the
    // default.
    EXPECT_LE(Budget, DxfExpansionBudget(TDxfReadContext{})) << "one bound, whatever the caller";
    const int Lines = Doc->Lists[lkLines]->Count();
    EXPECT_LE(Lines, Budget + 1) << "the bound, and the line after the insert";
    // The case of empty blocks, the only one whose name begins with 'n', makes no lines from its
    // inserts and so has no lower limit. Keep the first letters apart when renaming or adding
    // cases.
    if (C.Name[0] != 'n') {
      EXPECT_GT(Lines, Budget * 3 / 4) << "expansion goes on up to the bound";
    }
    ASSERT_EQ(Ui.Messages().size(), 1);
    // Only the text before the first placeholder is compared, so the numbers filled into the
    // message do not matter here.
    EXPECT_TRUE(Ui.Messages()[0].startsWith(
        QString::fromUtf8(DxfExpansionLimitText).section(QLatin1Char('%'), 0, 0)))
        << Ui.Messages()[0].toStdString();
  }
}

TEST(DxfBlocks, DimensionBlocksLeaveOutTheirDefinitionPoints) {
  // Two points come ahead of the line and lie on its ends; these are left out. The third, after
  // the line and away from it, is ordinary content and has to stay.
  const TDxfPairs Body = {{0, "POINT"}, {8, "0"},  {10, "1"}, {20, "1"},   {0, "POINT"},
                          {8, "0"},     {10, "2"}, {20, "2"}, {0, "LINE"}, {8, "0"},
                          {10, "1"},    {20, "1"}, {11, "2"}, {21, "2"},   {0, "POINT"},
                          {8, "0"},     {10, "3"}, {20, "3"}};
  const TDxfPairs Tables = {{0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "0"},
                            {0, "LAYER"}, {2, "DIM"},   {0, "ENDTAB"}};
  const TDxfPairs Header = {{9, "$EXTMIN"}, {10, "0"},   {20, "0"},
                            {9, "$EXTMAX"}, {10, "420"}, {20, "297"}};
  const TDxfPairs Dim = {{0, "DIMENSION"}, {8, "DIM"}, {2, "*D1"}, {10, "2"}, {20, "2"}, {70, "0"}};
  auto Doc = DxfTestDoc(1);
  ASSERT_EQ(ReadDxfText(DxfFile(Header, Dim, Tables, Block("*D1", 0, 0, Body)), *Doc), drOk);
  const auto Dots = EntitiesOf<TMvkDot>(*Doc, lkDots);
  ASSERT_EQ(Dots.size(), 1u);
  // The remaining point is the one at (3, 3), halved by the scale; either of the others would land
  // on 0.5 or 1.
  EXPECT_EQ(Dots[0]->GetPos(), (TFPoint{1.5f, 1.5f})) << "scale 1/2 from the extents";
  // The block's entities are on "0", but they take the layer of the DIMENSION, DIM, which is
  // second in the table.
  EXPECT_EQ(Dots[0]->Layer, 1);
  EXPECT_EQ(Doc->Lists[lkLines]->Count(), 1);
}

}  // namespace
