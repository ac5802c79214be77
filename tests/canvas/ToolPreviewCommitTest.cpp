// Every drawing tool: an XOR preview drawn twice gives the screen back and
// creates nothing; a commit puts each new entity first in the current
// bucket of its list with the current attributes, logs each once, and undo
// takes them back.
#include <functional>
#include <string>
#include <vector>

#include "ToolFixture.h"
#include "core/MvkNumbers.h"

namespace {

using TToolCall = std::function<void(TMvkCanvasModel&, int Mode)>;

// One tool call as a table row. The test supplies the mode, so the same row serves the XOR
// preview, the normal draw and the erase.
struct TToolCase {
  // Becomes part of the test's name, so it must stay unique once blanks and hyphens have turned
  // into underscores.
  const char* Name;
  TToolCall Draw;
};

TFPoint Size;  // receives the rectangle tool's sizes
// Receives the text tool's box; no test here reads it.
std::array<TFPoint, 2> Box;

// Built on the first call, so it does not depend on the order in which statics are initialised.
// Both tests call each row twice on one canvas and expect the second call to cover the first, so
// rows that need a line type or colour set it inside the call, to the same value each time.
const std::vector<TToolCase>& PreviewCases() {
  static const std::vector<TToolCase> Cases{
      {"point",
       [](auto& C, int M) {
         C.PointTool({20, 15}, 3, 0, M);
       }},
      {"auxiliary point",
       [](auto& C, int M) {
         C.Colors[7] = clLime;  // the default white leaves pmNotXor without a trace
         C.PointTool({20, 15}, 9, 0, M);
       }},
      {"solid line",
       [](auto& C, int M) {
         C.LineTool({5, 5}, {40, 30}, 0, M);
       }},
      {"dashed line",
       [](auto& C, int M) {
         C.SetCurLineType(4);
         C.LineTool({5, 5}, {40, 30}, 0, M);
       }},
      {"dotted line",
       [](auto& C, int M) {
         C.SetCurLineType(9);
         C.LineTool({5, 5}, {40, 30}, 0, M);
       }},
      {"rectangle",
       [](auto& C, int M) {
         C.RectangleTool({5, 5}, {40, 30}, Size, M, false, 0, 0, 0.3L);
       }},
      {"teal rectangle",
       [](auto& C, int) {
         // The mode is fixed at 6 and the test's own is ignored. Both tests therefore make the
         // same call twice, and the second has to take the first one off.
         C.RectangleTool({5, 5}, {40, 30}, Size, 6, false, 0, 0, 0);
       }},
      {"dash-dot rectangle",
       [](auto& C, int M) {
         C.SetCurLineType(5);
         C.RectangleTool({5, 5}, {40, 30}, Size, M, true, 12, 20, 0.2L);
       }},
      {"hexagon",
       [](auto& C, int M) {
         C.PolygonTool({0, 0}, {25, 18}, M, 10, 0, false, 3, 0, 6);
       }},
      {"pentagon by points",
       [](auto& C, int M) {
         C.PolygonTool({25, 18}, {30, 30}, M, 0, 0, false, 0, 0, 5);
       }},
      {"circle",
       [](auto& C, int M) {
         C.CircleTool({25, 18}, M, 12);
       }},
      {"arc by points",
       [](auto& C, int M) {
         C.ArcPointsTool({25, 18}, {35, 18}, M, {25, 30}, 1, 10);
       }},
      {"half ellipse",
       [](auto& C, int M) {
         C.ArcPointsTool({25, 18}, {35, 18}, M, {15, 18}, 2, 8);
       }},
      {"platform arc",
       [](auto& C, int M) {
         C.ArcAnglesTool({25, 18}, M, 2.5L, 0.5L, 1, 10);
       }},
      {"stepped flat arc",
       [](auto& C, int M) {
         C.ArcAnglesTool({25, 18}, M, 2.5L, 0.5L, 0.5f, 10);
       }},
      {"stepped huge arc",
       [](auto& C, int M) {
         // The centre is far below the drawing, but -4000 + 4020 puts the top of the arc at y =
         // 20, among the coordinates of the other cases. The angles 1.7 and 1.4 lie on either side
         // of a quarter turn (about 1.571), so the arc passes through that top.
         C.ArcAnglesTool({25, -4000}, M, 1.7L, 1.4L, 1, 4020);
       }},
      {"ellipse",
       [](auto& C, int M) {
         C.EllipseTool({25, 18}, M, 0.4f, 0.5f, 14);
       }},
  };
  return Cases;
}

// WithParamInterface instead of TestWithParam, because ToolCanvas is already a test fixture and a
// class may have only one ::testing::Test base.
class ToolPreview : public ToolCanvas, public ::testing::WithParamInterface<TToolCase> {};

TEST_P(ToolPreview, DrawnTwiceLeavesTheScreenAsItWasAndCreatesNothing) {
  FillPattern();
  // A deep copy, so later drawing on Screen cannot change the picture it is compared with.
  const QImage Before = C.Screen.copy();
  C.Canvas.Pen.Color = clYellow;
  GetParam().Draw(C, dmXorPreview);
  EXPECT_NE(C.Screen, Before) << "the preview drew nothing";
  GetParam().Draw(C, dmXorPreview);
  EXPECT_EQ(C.Screen, Before);
  // Kinds 0 to 9, the same ten that the Counts array of Undo covers.
  for (int Kind = 0; Kind < 10; ++Kind) EXPECT_EQ(Doc(Kind).Count(), 0);
  EXPECT_EQ(C.UndoPending(), 0);
}

TEST_P(ToolPreview, EraseModeDrawsInTheBackgroundColour) {
  // No pattern is filled in here, unlike in the preview test, because Ink() must be able to return
  // to 0.
  C.Canvas.Pen.Color = clYellow;
  GetParam().Draw(C, dmNormal);
  // The caller's pen colour is used in normal mode.
  EXPECT_GT(Ink(), 0);
  // The same geometry again: for Ink() to reach 0 the erase must hit each pixel the normal draw
  // set, with the gaps of dashed lines in the same places.
  GetParam().Draw(C, dmErase);
  EXPECT_EQ(Ink(), 0);
  EXPECT_EQ(C.UndoPending(), 0);
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolPreview, ::testing::ValuesIn(PreviewCases()),
                         [](const auto& Info) {
                           std::string N = Info.param.Name;
                           // GoogleTest accepts only letters, digits and underscores in a
                           // parameter name, so "dash-dot rectangle" becomes dash_dot_rectangle.
                           for (char& c : N) {
                             if (c == ' ' || c == '-') c = '_';
                           }
                           return N;
                         });

// The arrow has no row in PreviewCases because the tests there demand that something is drawn.
// Outside dmCommit this tool returns null and leaves the screen alone.
TEST_F(ToolCanvas, ArrowToolPreviewsNothing) {
  FillPattern();
  const QImage Before = C.Screen.copy();
  EXPECT_EQ(C.ArrowTool({20, 20}, dmXorPreview, 0.5f, 0.3f, 4), nullptr);
  EXPECT_EQ(C.ArrowTool({20, 20}, dmNormal, 0.5f, 0.3f, 4), nullptr);
  EXPECT_EQ(C.Screen, Before);
  EXPECT_EQ(Doc(lkDots).Count(), 0);
}

TEST_F(ToolCanvas, TextFrameFollowsAndComesOffTheScreen) {
  FillPattern();
  const QImage Before = C.Screen.copy();
  const std::string Text = "AB";
  // First frame without taking off an old one, moved once, then taken off.
  C.TextTool({10, 10}, Text, 3, 0, 1, {0, 0}, -1, 0, 2, 0, false, Box);
  const QImage First = C.Screen.copy();
  EXPECT_NE(First, Before);
  // Only the new place is passed, so the frame at (10, 10) must come off from what the canvas
  // remembers. Any rest of it would show up in the last comparison.
  C.TextTool({20, 15}, Text, 3, 0, 1, {0, 0}, -1, 0.5f, 0, 0, false, Box);
  EXPECT_NE(C.Screen, First);
  C.TextTool({20, 15}, Text, 3, 0, 1, {0, 0}, -1, 0.5f, 14, 0, false, Box);
  EXPECT_EQ(C.Screen, Before);
  EXPECT_EQ(Doc(lkTexts).Count(), 0);
}

// ---- commits ----

struct TCommitCase {
  const char* Name;
  // Index of the list the entity goes to, and of its entry in the Counts that Undo fills.
  int ListKind;
  int Made;   // entities one call creates
  int Shown;  // entry of Colors it is drawn in
  TToolCall Draw;
};

// Shown has to agree with what the commit test sets up: 4 is its CurColor, 6 the colour it gives
// character set 3, and the plain point's 3 is the number passed to PointTool.
const std::vector<TCommitCase>& CommitCases() {
  static const std::vector<TCommitCase> Cases{
      {"point", lkDots, 1, 3,
       [](auto& C, int M) {
         C.PointTool({20, 15}, 3, 0, M);
       }},
      {"auxiliary point", lkAuxPoints, 1, 7,
       [](auto& C, int M) {
         // Point number 9 goes to the list of auxiliary points and shows in entry 7 of Colors, not
         // in entry 9.
         C.PointTool({20, 15}, 9, 0, M);
       }},
      {"arrow", lkDots, 1, 4,
       [](auto& C, int M) {
         C.ArrowTool({20, 15}, M, 0.5f, 0.3f, 4);
       }},
      {"line", lkLines, 1, 4,
       [](auto& C, int M) {
         C.LineTool({5, 5}, {40, 30}, 0, M);
       }},
      {"rectangle", lkLines, 4, 4,
       [](auto& C, int M) {
         C.RectangleTool({5, 5}, {40, 30}, Size, M, false, 0, 0, 0);
       }},
      {"hexagon", lkLines, 6, 4,
       [](auto& C, int M) {
         C.PolygonTool({0, 0}, {25, 18}, M, 10, 0, false, 3, 0, 6);
       }},
      {"circle", lkArcs, 1, 4,
       [](auto& C, int M) {
         C.CircleTool({25, 18}, M, 12);
       }},
      {"arc by points", lkArcs, 1, 4,
       [](auto& C, int M) {
         C.ArcPointsTool({25, 18}, {35, 18}, M, {25, 30}, 1, 10);
       }},
      {"arc by angles", lkArcs, 1, 4,
       [](auto& C, int M) {
         C.ArcAnglesTool({25, 18}, M, 2.5L, 0.5L, 1, 10);
       }},
      {"ellipse", lkArcs, 1, 4,
       [](auto& C, int M) {
         C.EllipseTool({25, 18}, M, 0.4f, 0.5f, 14);
       }},
      {"text", lkTexts, 1, 6,
       [](auto& C, int M) {
         // The text tool has separate arguments for drawing mode and commit, so M only chooses the
         // commit flag: 1 for dmCommit, otherwise 0, which creates no text.
         C.TextTool({10, 10}, "Text", 3, 0, 1, {0, 0}, -1, 0, 2, M == dmCommit ? 1 : 0, false, Box);
       }},
  };
  return Cases;
}

class ToolCommit : public ToolCanvas, public ::testing::WithParamInterface<TCommitCase> {};

TEST_P(ToolCommit, InsertsFirstInTheCurrentBucketAndLogsEachEntityOnce) {
  const TCommitCase& Case = GetParam();
  // Group, layer, colour, line type and text colour are all different numbers, so an attribute
  // copied from the wrong setting is noticed.
  C.CurGroup = 3;
  C.CurLayer = 5;
  C.CurColor = 4;
  C.SetCurLineType(2);
  C.CharSets[3].Color = 6;
  // Neighbours before, in and after the current bucket.
  TMvkList& List = Doc(Case.ListKind);
  for (uint8_t Layer : {4, 5, 6}) {
    // Dots go into whichever list the case uses, since only their address and position matter.
    // They bypass the tools and so leave nothing in the undo log.
    List.AppendInLayer(3, Layer,
                       std::make_unique<TMvkDot>(TFPoint{1, 1}, 7, 2, stNormal, Layer, 3));
  }
  // Taken before the tool runs, because afterwards LayerStart(3, 5) gives the first new entity.
  // For the hexagon the old dot moves from index 1 to 1 + 6 = 7.
  const TMvkData* Old = List.Item(List.LayerStart(3, 5));
  Case.Draw(C, dmCommit);

  EXPECT_EQ(C.UndoPending(), Case.Made);
  // Asserted, not just expected, because the lines below index the list by this count.
  ASSERT_EQ(List.LayerCount(3, 5), Case.Made + 1);
  const int Start = List.LayerStart(3, 5);
  EXPECT_EQ(List.Item(Start + Case.Made), Old) << "the new entities go before the old one";
  for (int i = Start; i < Start + Case.Made; ++i) {
    const TMvkData& E = *List.Item(i);
    EXPECT_EQ(E.LayerGroup, 3);
    EXPECT_EQ(E.Layer, 5);
    EXPECT_EQ(E.State, stNormal);
    EXPECT_EQ(E.DataTag, 0);
    // Points take their colour from the call and texts from their character set, so only lines and
    // arcs are held to the current colour and line type.
    if (Case.ListKind == lkLines || Case.ListKind == lkArcs) {
      EXPECT_EQ(E.Color, 4);
      EXPECT_EQ(E.LineType, 2);
    }
  }
  EXPECT_EQ(List.LayerCount(3, 4), 1);
  EXPECT_EQ(List.LayerCount(3, 6), 1);
  // Drawn in the current colour (texts in their kind's, points in their own).
  EXPECT_GT(Count(C.Colors[static_cast<std::size_t>(Case.Shown)]), 0);

  // Undo works on closed steps, so the pending records must first be made into one.
  ASSERT_TRUE(C.CloseUndoStep("step"));
  int Counts[10];
  std::string Caption;
  ASSERT_TRUE(C.Undo(Counts, Caption, true));
  // Entities that undo takes out count as negative: -6 for the hexagon, -4 for the rectangle.
  EXPECT_EQ(Counts[Case.ListKind], -Case.Made);
  // The three neighbours stay, since undo knows only what the tool logged.
  EXPECT_EQ(List.Count(), 3);
}

TEST_P(ToolCommit, OtherModesCreateNothing) {
  for (int Mode : std::initializer_list<int>{dmNormal, dmXorPreview, dmErase, 2, 5})
    GetParam().Draw(C, Mode);
  EXPECT_EQ(Doc(GetParam().ListKind).Count(), 0);
  EXPECT_EQ(C.UndoPending(), 0);
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolCommit, ::testing::ValuesIn(CommitCases()),
                         [](const auto& Info) {
                           std::string N = Info.param.Name;
                           for (char& c : N) {
                             if (c == ' ') c = '_';
                           }
                           return N;
                         });

TEST_F(ToolCanvas, CommittedLinesAndPointsKeepTheirSubKind) {
  const TMvkLine* Line = C.LineTool({5, 5}, {20, 5}, skHatching, dmCommit);
  ASSERT_NE(Line, nullptr);
  EXPECT_EQ(Line->SubKind, skHatching);
  C.PointTool({3, 3}, 2, skSymbol, dmCommit);
  EXPECT_EQ(Doc(lkDots).Item(0)->SubKind, skSymbol);
  // The number given to PointTool is kept as the point's colour.
  EXPECT_EQ(Doc(lkDots).Item(0)->Color, 2);
}

}  // namespace
