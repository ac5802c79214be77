// The macro interpreter run straight on a drawing: where lines, dots, arcs
// and texts land relative to one or two reference lines, and what the
// selects, the corner and the line cut do to the lines of the drawing.

#include <QImage>
#include <QString>
#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "macros/MacroInterpreter.h"
#include "platform/CanvasTypes.h"
#include "tests/commands/FakeCommandHost.h"
#include "tests/support/ScriptedUi.h"

namespace {

constexpr double kTestPi = 3.14159265358979323846;

struct TSeg {
  TFPoint A, B;
};

class MacroInterpreterTest : public ::testing::Test {
 protected:
  TMacroSymbol Symbol(int Selects, QStringList Body) {
    Body.prepend(QStringLiteral("0,12,0,0"));
    return TMacroSymbol{QStringLiteral("記号"), Body, Selects};
  }
  // Line 1 along +x from (0,0) to (40,0), picked at (10,0).
  TMacroRun OneLine() {
    TMacroRun R;
    R.Line1 = Line1 = H->PutLine({0, 0}, {40, 0});
    R.Pick1 = {10, 0};
    return R;
  }
  // Line 1 as above and line 2 up across it from (20,-10) to (20,30),
  // picked at (20,20): their corner is (20,0), line 1 kept to its left and
  // line 2 above it.
  TMacroRun TwoLines() {
    TMacroRun R = OneLine();
    R.Line2 = Line2 = H->PutLine({20, -10}, {20, 30});
    R.Pick2 = {20, 20};
    return R;
  }
  // The lines of the drawing in list order.
  std::vector<TSeg> Lines() {
    std::vector<TSeg> Out;
    for (int I = 0; I < H->Doc(lkLines).Count(); ++I) {
      const auto* L = static_cast<TMvkLine*>(H->Doc(lkLines).Item(I));
      Out.push_back({L->GetPos(), L->GetEndPos()});
    }
    return Out;
  }
  static void ExpectNear(TFPoint Got, TFPoint Want) {
    EXPECT_NEAR(Got.X, Want.X, 1e-4);
    EXPECT_NEAR(Got.Y, Want.Y, 1e-4);
  }
  static void ExpectSeg(const TMvkLine& L, TSeg Want) {
    ExpectNear(L.GetPos(), Want.A);
    ExpectNear(L.GetEndPos(), Want.B);
  }
  // The line a symbol made last (lines are put first in their bucket).
  TMvkLine& Made() { return *static_cast<TMvkLine*>(H->Doc(lkLines).Item(0)); }

  // A new drawing for each case: entities of the last one stay with its log.
  void Fresh() { H = std::make_unique<TFakeCommandHost>(); }

  mvk::TScopedScriptedUi Ui;
  std::unique_ptr<TFakeCommandHost> H = std::make_unique<TFakeCommandHost>();
  TMvkLine* Line1 = nullptr;
  TMvkLine* Line2 = nullptr;
};

}  // namespace

// Line instructions by assignment mode. With one line the base point is the
// cursor's foot on it (20,0); a cursor on the right turns the symbol.
TEST_F(MacroInterpreterTest, LineModesAlongOneLine) {
  const struct {
    const char* Body;
    TFPoint Cursor;
    TSeg Want;
  } Cases[] = {
      {"2,0,0,1,5,1,1,1,1", {20, -5}, {{20, 1}, {25, 1}}},      // the drawing's axes at the base
      {"2,10,0,1,5,1,1,1,1", {20, 5}, {{20, 1}, {25, 1}}},      // along the line
      {"2,10,0,1,5,1,1,1,1", {20, -5}, {{20, -1}, {15, -1}}},   // turned to the right
      {"2,11,0,0,3,4,1,1,1", {20, 5}, {{0, 0}, {15, 0}}},       // from the start to 5 before the base
      {"2,11,0,0,3,4,1,1,1", {20, -5}, {{40, 0}, {25, 0}}},     // turned: from the end
      {"2,12,0,6,0,0,1,1,1", {20, 5}, {{26, 0}, {40, 0}}},      // from 6 past the base to the end
      {"2,12,0,6,0,0,1,1,1", {20, -5}, {{14, 0}, {0, 0}}},      // turned: to the start
      {"2,13,0,0,0,0,3,1,1", {20, -5}, {{0, 0}, {40, 0}}},      // the line itself, never turned
      {"2,14,0,0,0,6,1,1,1", {20, -5}, {{0, 0}, {14, 0}}},      // from the start
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Body);
    TMacroRun R = OneLine();
    ASSERT_TRUE(RunMacro(H->Model, Symbol(1, {"1,0", C.Body}), R, C.Cursor, 2));
    ExpectSeg(Made(), C.Want);
    Fresh();
  }
}

// Two lines: the frame of line 1 has line 1 along its -x, the frame of
// line 2 has line 2 along its +y, both from the corner (20,0).
TEST_F(MacroInterpreterTest, LineModesBetweenTwoLines) {
  const struct {
    const char* Body;
    TSeg Want;
  } Cases[] = {
      {"2,10,0,0,-5,1,1,1,1", {{20, 0}, {15, 1}}},
      {"2,20,0,0,1,5,1,1,1", {{20, 0}, {21, 5}}},
      {"2,21,0,0,0,3,1,1,1", {{20, -10}, {20, -3}}},  // from line 2's start to 3 before the corner
      {"2,22,0,4,0,0,1,1,1", {{20, 4}, {20, 30}}},
      {"2,23,0,0,0,0,1,1,1", {{20, -10}, {20, 30}}},
      {"2,14,0,0,0,6,1,1,1", {{0, 0}, {14, 0}}},      // line 1's end on its pick's side
      {"2,24,0,0,0,6,1,1,1", {{20, 30}, {20, 6}}},    // line 2's end away from its start
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Body);
    TMacroRun R = TwoLines();
    ASSERT_TRUE(RunMacro(H->Model, Symbol(2, {"1,0", "1,0", C.Body}), R, R.Pick2, 2));
    ExpectSeg(Made(), C.Want);
    Fresh();
  }
}

// What the selects and the corner leave of the two reference lines.
TEST_F(MacroInterpreterTest, SelectsAndCornerChangeTheReferenceLines) {
  const struct {
    const char* Name;
    QStringList Body;
    int Count;                 // lines after the run
    std::vector<TSeg> Want;    // the lines, newest first
    int Arcs;
  } Cases[] = {
      {"cut both at the corner", {"1,1", "1,1"}, 2, {{{20, 0}, {20, 30}}, {{0, 0}, {20, 0}}}, 0},
      {"delete both", {"1,9", "1,9"}, 0, {}, 0},
      {"chamfer 2 and 4", {"1,1", "1,1", "7,0,2,2,1,4"}, 3,
       {{{18, 0}, {20, 4}}, {{20, 4}, {20, 30}}, {{0, 0}, {18, 0}}}, 0},
      {"chamfer one length", {"1,0", "1,0", "7,0,2,2,1"}, 3,
       {{{18, 0}, {20, 2}}, {{20, 2}, {20, 30}}, {{0, 0}, {18, 0}}}, 0},
      {"round corner", {"1,1", "1,1", "7,1,3,0,0"}, 2, {{{20, 3}, {20, 30}}, {{0, 0}, {17, 0}}}, 1},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    TMacroRun R = TwoLines();
    ASSERT_TRUE(RunMacro(H->Model, Symbol(2, C.Body), R, R.Pick2, 2));
    ASSERT_EQ(H->Doc(lkLines).Count(), C.Count);
    ASSERT_EQ(H->Doc(lkArcs).Count(), C.Arcs);
    for (std::size_t I = 0; I < C.Want.size(); ++I) {
      const auto& L = *static_cast<TMvkLine*>(H->Doc(lkLines).Item(static_cast<int>(I)));
      ExpectSeg(L, C.Want[I]);
      EXPECT_EQ(L.State, stNormal);
    }
    EXPECT_EQ(R.Counts[lkLines], C.Count - 2);
    if (C.Arcs == 1) {
      const auto& Arc = *static_cast<TMvkArc*>(H->Doc(lkArcs).Item(0));
      ExpectNear(Arc.GetPos(), {17, 3});
      EXPECT_FLOAT_EQ(Arc.GetRadius(), 3);
    }
    // The whole run is one step the undo takes back.
    H->Model.CloseUndoStep("x");
    int Counts[10] = {};
    std::string Caption;
    ASSERT_TRUE(H->Model.Undo(Counts, Caption, true));
    ASSERT_EQ(H->Doc(lkLines).Count(), 2);
    Fresh();
  }
}

// A select with mode 1 on one line cuts it at the base point and keeps the
// part where it was picked; the start of a placement only hides it.
TEST_F(MacroInterpreterTest, OneLineCutKeepsThePickedPart) {
  const struct {
    TFPoint Pick;
    TSeg Want;
  } Cases[] = {{{10, 0}, {{0, 0}, {20, 0}}}, {{30, 0}, {{20, 0}, {40, 0}}}};
  for (const auto& C : Cases) {
    TMacroRun R = OneLine();
    R.Pick1 = C.Pick;
    const TMacroSymbol S = Symbol(1, {"1,1"});
    ASSERT_TRUE(RunMacro(H->Model, S, R, {20, 5}, 0));
    EXPECT_EQ(Line1->State, stDeleted);
    ExpectSeg(*Line1, {{0, 0}, {40, 0}});
    Line1->SetState(stNormal);
    ASSERT_TRUE(RunMacro(H->Model, S, R, {20, 5}, 2));
    ExpectSeg(*Line1, C.Want);
    EXPECT_EQ(H->Doc(lkLines).Count(), 1);
    Fresh();
  }
  // A select that keeps its line leaves it shown at the start.
  TMacroRun R = OneLine();
  ASSERT_TRUE(RunMacro(H->Model, Symbol(1, {"1,0"}), R, {20, 5}, 0));
  EXPECT_EQ(Line1->State, stNormal);
}

// The line cut: every crossing line keeps its part on the left of the
// cutting segment (here running up at x = 20) whole, and of its part on the
// right what lies beyond the gap; pieces keep the direction of their line.
TEST_F(MacroInterpreterTest, LineCutOpensAGap) {
  const struct {
    const char* Cut;
    std::vector<TSeg> Want;  // the pieces, newest first
  } Cases[] = {
      {"9,0,0,-1,0,6,0", {{{0, 0}, {20, 0}}, {{20, 5}, {0, 5}}}},
      {"9,0,0,-1,0,6,4", {{{24, 0}, {40, 0}}, {{0, 0}, {20, 0}}, {{20, 5}, {0, 5}}, {{40, 5}, {24, 5}}}},
      {"9,0,0,-1,0,6,30", {{{0, 0}, {20, 0}}, {{20, 5}, {0, 5}}}},  // a gap longer than the part
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Cut);
    H->PutLine({0, 0}, {40, 0});
    H->PutLine({40, 5}, {0, 5});
    TMvkLine* Aux = H->PutLine({0, 3}, {40, 3});
    Aux->LineType = 9;
    H->Doc(lkLines).InsertInLayer(0, 3, std::make_unique<TMvkLine>(TFPoint{0, 4}, 0, TFPoint{40, 4}, 1, 1, 0, 3, 0));
    H->PutLine({30, -1}, {30, 6});  // parallel to the cut
    H->Model.ShowAuxiliary = 0;
    TMacroRun R;
    R.Pickable = [](int, int Layer) { return Layer != 3; };
    ASSERT_TRUE(RunMacro(H->Model, Symbol(0, {C.Cut}), R, {20, 0}, 2));
    const std::vector<TSeg> Got = Lines();
    ASSERT_EQ(Got.size(), C.Want.size() + 3);
    for (std::size_t I = 0; I < C.Want.size(); ++I) {
      ExpectNear(Got[I].A, C.Want[I].A);
      ExpectNear(Got[I].B, C.Want[I].B);
    }
    EXPECT_EQ(R.Counts[lkLines], static_cast<int>(C.Want.size()) - 2);
    Fresh();
  }
  // A preview never cuts.
  H->PutLine({0, 0}, {40, 0});
  TMacroRun R;
  ASSERT_TRUE(RunMacro(H->Model, Symbol(0, {"9,0,0,-1,0,6,4"}), R, {20, 0}, 1));
  EXPECT_EQ(H->Doc(lkLines).Count(), 1);
}

// A gap is none (the right part goes whole) or a length the paper holds:
// a negative gap, one that is no number, or one too small to open on the
// paper at 1:100 cuts nothing; the row is skipped and counted, every line
// stays whole, and nothing is logged.
TEST_F(MacroInterpreterTest, ALineCutOfAGapThatIsNoLengthCutsNothingAndIsCounted) {
  for (const char* Gap : {"-3", "-200", "nan", "-0.000001", "1e-30", "1e-37", "1e41"}) {
    SCOPED_TRACE(Gap);
    H->PutLine({0, 0}, {40, 0});
    H->PutLine({40, 5}, {0, 5});
    TMacroRun R;
    R.InvScale = 0.01L;
    TMacroSymbol S = Symbol(0, {QStringLiteral("9,0,0,-1,0,6,") + QString::fromLatin1(Gap)});
    S.Lines[0] = QStringLiteral("0,12,0,1");  // real lengths
    ASSERT_TRUE(RunMacro(H->Model, S, R, {20, 0}, 2));
    EXPECT_EQ(R.Skipped, 1);
    const std::vector<TSeg> Got = Lines();
    ASSERT_EQ(Got.size(), 2u);
    ExpectNear(Got[0].A, {40, 5});
    ExpectNear(Got[1].A, {0, 0});
    ExpectNear(Got[1].B, {40, 0});
    EXPECT_EQ(R.Counts[lkLines], 0);
    EXPECT_EQ(H->Model.UndoPending(), 0);
    Fresh();
  }
}

// A cutting segment of no length crosses nothing, whichever of its forms
// makes it and wherever its one point lies: on a line, at its end, on line 1
// itself, with or without a gap.
TEST_F(MacroInterpreterTest, ACutOfNoLengthCutsNothing) {
  // The base point is the cursor's foot on line 1, (20,0).
  const char* Cuts[] = {
      "9,0,10,0,10,0,0", "9,0,10,0,10,0,4", "9,0,-20,0,-20,0,0", "9,0,20,0,20,0,2",  // on line 1, at its ends
      "9,0,5,-8,5,-8,0",                                                            // on the crossing line
      "9,10,5,0,5,0,0",                                      // in line 1's frame: where all three meet
      "9,11,0,0,20,0,0",                                     // 20 from the base toward its start: the start
  };
  for (const char* Cut : Cuts) {
    SCOPED_TRACE(Cut);
    TMacroRun R = OneLine();
    TMvkLine* Across = H->PutLine({25, -10}, {25, 10});
    H->PutLine({-5, 0}, {45, 0});  // along line 1, over its ends
    ASSERT_TRUE(RunMacro(H->Model, Symbol(1, {"1,0", Cut}), R, {20, 5}, 2));
    ASSERT_EQ(H->Doc(lkLines).Count(), 3);
    ExpectSeg(*Line1, {{0, 0}, {40, 0}});
    ExpectSeg(*Across, {{25, -10}, {25, 10}});
    EXPECT_EQ(R.Counts[lkLines], 0);
    Fresh();
  }
}

// Dots at the ends of line 1, arcs from one line toward the other, and a
// text turned with the symbol.
TEST_F(MacroInterpreterTest, DotsArcsAndTextsFollowTheLines) {
  {
    TMacroRun R = OneLine();
    ASSERT_TRUE(RunMacro(H->Model, Symbol(1, {"1,0", "4,11,0,0,2,1", "4,12,0,0,2,1"}), R, {30, 5}, 2));
    ASSERT_EQ(H->Doc(lkDots).Count(), 3);
    ExpectNear(H->Doc(lkDots).Item(2)->GetPos(), {40, 0});  // nearer to the base (30,0)
    EXPECT_EQ(H->Doc(lkDots).Item(2)->Color, 2);
  }
  {
    TMacroRun R = TwoLines();
    Line1->SetEndPos({30, 0});  // its far end from the corner is its start
    ASSERT_TRUE(RunMacro(H->Model, Symbol(2, {"1,0", "1,0", "3,30,1,1,5,0,0,1,1,1,1"}), R, R.Pick2, 2));
    const auto& Arc = *static_cast<TMvkArc*>(H->Doc(lkArcs).Item(0));
    ExpectNear(Arc.GetPos(), {21, 1});
    EXPECT_NEAR(Arc.StartAngle, kTestPi, 1e-5);
    EXPECT_NEAR(Arc.EndAngle, kTestPi / 2, 1e-5);
  }
  const struct {
    TFPoint Cursor;
    double Angle;
  } Texts[] = {{{20, 5}, kTestPi / 2}, {{20, -5}, 3 * kTestPi / 2}};
  for (const auto& C : Texts) {
    Fresh();
    TMacroRun R = OneLine();
    ASSERT_TRUE(RunMacro(H->Model, Symbol(1, {"1,0", "5,10,0,2,90,1,0,1,3,0,1", "AB"}), R, C.Cursor, 2));
    const auto& Text = *static_cast<TMvkText*>(H->Doc(lkTexts).Item(0));
    EXPECT_NEAR(std::fmod(Text.Angle + 2 * kTestPi, 2 * kTestPi), C.Angle, 1e-5);
    Fresh();
  }
}

// Assignment modes the picked lines cannot serve stop the run with the
// message of the instruction; mode 99 is skipped without one.
TEST_F(MacroInterpreterTest, AssignModesBeyondThePickedLines) {
  const struct {
    int Selects;
    const char* Body;
    const char* Message;  // null: the run goes on
  } Cases[] = {
      {1, "3,30,0,0,5,0,90,1,1,1", "このマクロはArc命令のAssignModeが不正です。"},
      {1, "9,20,0,0,1,0,0", "このマクロはLnCutのAssignModeが不正です。"},
      {1, "4,21,0,0,1,1", "このマクロはDot命令のAssignModeが不正です。"},
      {2, "3,30,0,0,5,0,90,1,1,1", nullptr},
      {1, "2,99,0,0,1,0,1,1,1", nullptr},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Body);
    if (C.Message != nullptr) Ui.AnswerMessage(mvk::mrOk);
    TMacroRun R = C.Selects == 2 ? TwoLines() : OneLine();
    const QStringList Body = C.Selects == 2 ? QStringList{"1,0", "1,0", C.Body} : QStringList{"1,0", C.Body};
    const int Before = static_cast<int>(Ui.Messages().size());
    EXPECT_EQ(RunMacro(H->Model, Symbol(C.Selects, Body), R, {20, 5}, 2), C.Message == nullptr);
    if (C.Message != nullptr) {
      ASSERT_EQ(static_cast<int>(Ui.Messages().size()), Before + 1);
      EXPECT_EQ(Ui.Messages().back(), QString::fromUtf8(C.Message));
    }
    Fresh();
  }
}

// A select that takes its line off the screen turns the preview teal (as a
// held entity shows in XOR); without one the preview keeps its colours. The
// moves' drawing at the same point takes the start's off again.
TEST_F(MacroInterpreterTest, PreviewAfterAHidingSelectIsTeal) {
  const char* Body = "2,0,0,10,20,10,4,1,1";  // (20,10)-(40,10) from the base (20,0)
  auto PixelOfPreview = [&](const char* Select) {
    TMacroRun R = OneLine();
    const QImage Blank = H->Model.Screen;
    EXPECT_TRUE(RunMacro(H->Model, Symbol(1, {Select, Body}), R, {20, 5}, 0));
    const QRgb Shown = H->Model.Screen.pixel(H->Model.WorldToScreen(TFPoint{30, 10}));
    EXPECT_NE(H->Model.Screen, Blank) << Select;
    EXPECT_TRUE(RunMacro(H->Model, Symbol(1, {Select, Body}), R, {20, 5}, 1));
    EXPECT_EQ(H->Model.Screen, Blank) << Select;
    Fresh();
    return Shown;
  };
  const QRgb Cut = PixelOfPreview("1,1");
  const QRgb Kept = PixelOfPreview("1,0");
  TMvkLine Teal({20, 10}, 0, {40, 10}, 1, 4, stSelected, 0, 0);
  H->Model.Canvas.Pen.Color = clTeal;
  H->Model.DrawData(Teal, 1);
  EXPECT_EQ(Cut, H->Model.Screen.pixel(H->Model.WorldToScreen(TFPoint{30, 10})));
  EXPECT_NE(Kept, Cut);
}

// Rows that can make no sound entity are skipped and counted; the sound rows
// around them are drawn as they stand.
TEST_F(MacroInterpreterTest, NonsenseRowsAreSkippedAndCounted) {
  const struct {
    const char* Row;
    const char* String;  // the text's string line, or null
  } Nonsense[] = {
      {"3,0,0,0,-5,0,90,1,1,1,1", nullptr},         // radius below 0
      {"3,0,0,0,0,0,90,1,1,1,1", nullptr},          // radius 0
      {"2,0,5,5,5,5,1,1,1", nullptr},               // no length
      {"5,0,0,0,0,1,0,1,1000000000,0,1", "W"},     // height 1e9 mm
      {"5,0,0,0,0,1,0,1,0,0,1", "W"},               // height 0
      {"5,0,0,0,0,1,0,1,3,1000000000,1", "W"},     // spacing 1e9 mm
      {"6,0,0,0,0,1,0,1,1000000000,0,1", "W"},     // an asked text as well
      {"2,0,1000000000,0,-1000000000,0,1,1,1", nullptr},  // beyond any drawing at 1:10000
      // Numbers that are none to draw with skip their row, never drawn with
      // the previous row's numbers in their place.
      {"2,0,5,nan,5,20,1,1,1", nullptr},
      {"2,0,0,0,inf,0,1,1,1", nullptr},
      {"2,0,0,0,1e400,0,1,1,1", nullptr},
      {"5,0,0,0,0,1,0,1,1e10,0,1", "W"},
      {"3,0,0,0,nan,0,90,1,1,1,1", nullptr},
      {"3,0,0,0,1e-50,0,90,1,1,1,1", nullptr},     // a radius that is 0 as a single
      {"3,0,0,0,5,0,90,1e9,1,1,1", nullptr},       // an ellipse beyond any drawing
      {"3,0,0,0,5,0,90,1e-45,1,1,1", nullptr},     // one of no width
      {"4,0,-nan,1,1,1", nullptr},
      {"5,0,0,0,0,1,0,1,3,0,1", ""},                // a text of no characters
      {"6,0,0,nan,0,1,0,1,3,0,1", "W"},
  };
  for (const auto& C : Nonsense) {
    SCOPED_TRACE(C.Row);
    TMacroRun R;
    R.InvScale = 10;
    QStringList Body{"2,0,0,0,10,0,1,1,1", C.Row};
    if (C.String != nullptr) Body << C.String;
    Body << "4,0,1,1,1,1";
    TMacroSymbol S = Symbol(0, Body);
    S.Lines[0] = QStringLiteral("0,12,0,1");  // real lengths
    ASSERT_TRUE(RunMacro(H->Model, S, R, {0, 0}, 2));
    EXPECT_EQ(R.Skipped, 1);
    EXPECT_EQ(H->Doc(lkLines).Count(), 1);
    EXPECT_EQ(H->Doc(lkArcs).Count() + H->Doc(lkTexts).Count(), 0);
    EXPECT_TRUE(R.AskedTexts.empty());
    EXPECT_EQ(H->Doc(lkDots).Count(), 1);
    Fresh();
  }
  // A number that cannot be read keeps the previous row's: the second line
  // runs from (5,0) to the first one's end.
  {
    TMacroRun R;
    ASSERT_TRUE(RunMacro(H->Model, Symbol(0, {"2,0,0,0,10,0,1,1,1", "2,0,5,abc,7"}), R, {0, 0}, 2));
    EXPECT_EQ(R.Skipped, 0);
    ASSERT_EQ(H->Doc(lkLines).Count(), 2);
    ExpectSeg(Made(), {{5, 0}, {10, 0}});
    Fresh();
  }
  // The largest sizes the files keep are sound.
  TMacroRun R;
  ASSERT_TRUE(RunMacro(H->Model, Symbol(0, {"5,0,0,0,0,1,0,1,3276.7,-3276.7,1", "W", "3,0,0,0,0.001,0,90,1,1,1,1"}),
                       R, {0, 0}, 2));
  EXPECT_EQ(R.Skipped, 0);
  ASSERT_EQ(H->Doc(lkTexts).Count(), 1);
  EXPECT_EQ(static_cast<TMvkText*>(H->Doc(lkTexts).Item(0))->CharHeight, 32767);
  EXPECT_EQ(H->Doc(lkArcs).Count(), 1);
}

// A symbol longer than the limit is refused whole, saying the limit, before
// anything is drawn; one of exactly the limit runs every line.
TEST_F(MacroInterpreterTest, ALongSymbolIsRefusedWhole) {
  QStringList Body;
  for (int I = 1; I < kMaxMacroLines; ++I) Body << QStringLiteral("2,0,0,%1,10,%1,1,1,1").arg(I);
  TMacroRun R;
  ASSERT_TRUE(RunMacro(H->Model, Symbol(0, Body), R, {0, 0}, 2));
  EXPECT_EQ(H->Doc(lkLines).Count(), kMaxMacroLines - 1);
  Fresh();
  Body << QStringLiteral("2,0,0,0,10,0,1,1,1");
  Ui.AnswerMessage(mvk::mrOk);
  EXPECT_FALSE(RunMacro(H->Model, Symbol(0, Body), R, {0, 0}, 2));
  EXPECT_EQ(H->Doc(lkLines).Count(), 0);
  EXPECT_EQ(Ui.Messages(), QStringList{QStringLiteral("このマクロは行数が多すぎます（4096行まで）")});
  // A preview stops as quietly as on a wrong assignment mode.
  R.Quiet = true;
  EXPECT_FALSE(RunMacro(H->Model, Symbol(0, Body), R, {0, 0}, 1));
  EXPECT_EQ(Ui.Messages().size(), 1);
}
