// The text tool: where the box goes for each anchor, the frame and anchor
// mark on the screen, and the texts it creates.
#include <cmath>
#include <string>
#include <tuple>

#include "ToolFixture.h"
#include "core/MvkGeometry.h"
#include "core/MvkNumbers.h"

namespace {

constexpr int Kind = 3;  // 2.4 mm high, 2.4 mm wide
std::array<TFPoint, 2> TextBox;

// Goes from P by A along D and by B along U. The tests pass Dir(Angle) and Dir(Angle + HalfPi), so
// A runs along the baseline and B across it. The sum is narrowed to float only at the end.
TFPoint Plus(TFPoint P, Extended A, TFPoint D, Extended B, TFPoint U) {
  return TFPoint{static_cast<float>(P.X + A * D.X + B * U.X),
                 static_cast<float>(P.Y + A * D.Y + B * U.Y)};
}

// Unit vector for an angle in radians.
TFPoint Dir(Extended A) {
  return TFPoint{static_cast<float>(std::cos(A)), static_cast<float>(std::sin(A))};
}

TEST_F(ToolCanvas, EachAnchorPutsItsPointOfTheBoxOnP) {
  // Baseline 10 mm, height 2.4 mm, P at (20, 20).
  const TFPoint Starts[10] = {{20, 20},    {20, 20},    {15, 20},    {10, 20},    {10, 18.8f},
                              {10, 17.6f}, {15, 17.6f}, {20, 17.6f}, {20, 18.8f}, {15, 18.8f}};
  // Anchor 0 acts like 1, the bottom left corner. From there the numbers run along the bottom to
  // 3, up the right side to 5, back along the top to 7 and down to 8 at the middle left; 9 is the
  // centre. For 9 the start is (20 - 10/2, 20 - 2.4/2) = (15, 18.8).
  for (int Anchor = 0; Anchor <= 9; ++Anchor) {
    C.TextTool({20, 20}, "AB", Kind, 0, Anchor, {0, 0}, 10, 0, 1, 0, false, TextBox);
    EXPECT_TRUE(Near(TextBox[0], Starts[Anchor])) << "anchor " << Anchor;
    EXPECT_TRUE(Near(TextBox[1], {Starts[Anchor].X + 10, Starts[Anchor].Y})) << "anchor " << Anchor;
  }
}

TEST_F(ToolCanvas, AnchorFourHoldsTheMiddleOfTheRightSideAtEveryAngle) {
  const float L = TextLength("ABC", C.CharSets[Kind].Width, C.CharSets[Kind].Spacing);
  // Zero and one angle from each quadrant, so a wrong sign in either direction shows.
  for (float Angle : {0.0f, 0.7f, 2.5f, 4.0f, 5.2f}) {
    C.TextTool({20, 20}, "ABC", Kind, 0, 4, {0, 0}, -1, Angle, 1, 0, false, TextBox);
    // Walks back from the start of the baseline: the full length along it and half of the 2.4
    // height across must end at P. The length passed as -1 makes the tool measure the text itself.
    EXPECT_TRUE(Near(Plus(TextBox[0], L, Dir(Angle), 1.2L, Dir(Angle + HalfPi)), {20, 20}))
        << "angle " << Angle;
  }
}

TEST_F(ToolCanvas, OffsetMovesTheAnchorAlongAndAcrossTheBaseline) {
  const float Angle = 0.5f;
  // The offset is in tenths: 50 moves the start 5 along the baseline and -20 moves it 2 below.
  C.TextTool({20, 20}, "AB", Kind, 0, 1, {50, -20}, 10, Angle, 1, 0, false, TextBox);
  EXPECT_TRUE(Near(TextBox[0], Plus({20, 20}, 5, Dir(Angle), -2, Dir(Angle + HalfPi))));
}

TEST_F(ToolCanvas, EmptyTextMeasuresOneBlankAndShowsTheAnchorMarkUntilTheNextCall) {
  FillPattern();
  const QImage Before = C.Screen.copy();
  C.TextTool({20, 20}, "", Kind, 0, 5, {0, 0}, -1, 0.3f, 0, 1, true, TextBox);
  EXPECT_NEAR(static_cast<double>(FPointDistance(TextBox[0], TextBox[1])),
              TextLength(" ", C.CharSets[Kind].Width, C.CharSets[Kind].Spacing), 1e-5);
  EXPECT_EQ(C.TextFrameShown, 1);
  EXPECT_NE(C.Screen, Before);
  EXPECT_EQ(Doc(lkTexts).Count(), 0) << "an empty text is never created";
  // This call does not ask for the mark, yet the one shown before has to come off for the screen
  // to match again.
  C.TextTool({20, 20}, "", Kind, 0, 5, {0, 0}, -1, 0.3f, 14, 0, false, TextBox);
  EXPECT_EQ(C.TextFrameShown, 0);
  EXPECT_EQ(C.Screen, Before);
}

// An outline taken off twice, or after a repaint wiped it, is not drawn
// again over the drawing.
TEST_F(ToolCanvas, AnOutlineComesOffOnceAndNotAfterARepaint) {
  // Painted first, so that the reference picture is also what the repaint further down produces.
  C.Paint();
  const QImage Painted = C.Screen.copy();
  C.TextTool({20, 20}, "AB", Kind, 0, 1, {0, 0}, -1, 0, 0, 0, false, TextBox);
  EXPECT_NE(C.Screen, Painted);
  // The second pass finds no outline left. Drawing it by XOR once more would bring it back.
  for (int Erase = 0; Erase < 2; ++Erase) {
    C.TextTool({20, 20}, "AB", Kind, 0, 1, {0, 0}, -1, 0, 14, 0, false, TextBox);
    EXPECT_EQ(C.Screen, Painted) << "erase " << Erase;
  }
  C.TextTool({20, 20}, "AB", Kind, 0, 1, {0, 0}, -1, 0, 0, 0, false, TextBox);
  C.Paint();
  C.TextTool({20, 20}, "AB", Kind, 0, 1, {0, 0}, -1, 0, 14, 0, false, TextBox);
  EXPECT_EQ(C.Screen, Painted);
}

TEST_F(ToolCanvas, AnchorMarkPointsIntoTheBoxFromItsAnchor) {
  // Bottom left: the strokes run up and to the right; top right: down and
  // to the left. The height is 19 pixels, one blank 10.
  const QPoint X = Px(20, 20);
  for (auto [Anchor, Up, Right] : {std::tuple{1, true, true}, {5, false, false}}) {
    Clear();
    // Clear() has wiped the mark, so the flag must be reset too, or the tool would try to take off
    // a mark that is gone.
    C.TextFrameShown = 0;
    C.TextTool({20, 20}, "", Kind, 0, Anchor, {0, 0}, -1, 0, 0, 0, true, TextBox);
    // Pixel rows count downwards, so y - 12 is above the anchor. The probes at 12 and 6 pixels
    // stay within the height of 19 and the blank's width of 10.
    EXPECT_EQ(C.Screen.pixel(X.x(), X.y() - 12) != qRgb(0, 0, 0), Up) << Anchor;
    EXPECT_EQ(C.Screen.pixel(X.x(), X.y() + 12) != qRgb(0, 0, 0), !Up) << Anchor;
    EXPECT_EQ(C.Screen.pixel(X.x() + 6, X.y()) != qRgb(0, 0, 0), Right) << Anchor;
    EXPECT_EQ(C.Screen.pixel(X.x() - 6, X.y()) != qRgb(0, 0, 0), !Right) << Anchor;
  }
}

TEST_F(ToolCanvas, CommitOneInsertsTheTextAndLogsIt) {
  C.CurGroup = 2;
  C.CurLayer = 7;
  C.CharSets[Kind].Color = 5;
  // Both options are switched on, so the zeros expected below show that kind 3 ignores them.
  C.SetTextOptions(1, 1);
  TMvkText* T = C.TextTool({20, 20}, "AB", Kind, 100, 6, {0, 0}, -1, 0.25f, 2, 1, false, TextBox);
  ASSERT_NE(T, nullptr);
  EXPECT_EQ(Doc(lkTexts).Item(Doc(lkTexts).LayerStart(2, 7)), T);
  EXPECT_EQ(C.UndoPending(), 1);
  // The list owns the text now, so the tool must not hold it as well.
  EXPECT_EQ(C.ToolText, nullptr);
  // The 100 passed to the tool is added to the kind, giving 103, and marks the text as vertical.
  EXPECT_EQ(T->Kind, Kind + 100);
  EXPECT_TRUE(T->IsVertical());
  EXPECT_EQ(T->Color, 5);
  EXPECT_EQ(T->FillBack, 0) << "the background fill belongs to kind-0 texts";
  EXPECT_EQ(T->Anchor, 6);
  EXPECT_EQ(T->FontStyle, 0) << "the style flag belongs to kind-0 texts";
  EXPECT_TRUE(Near(T->GetPos(), TextBox[0]));
  TFPoint End;
  T->GetEndPos(End);
  EXPECT_TRUE(Near(End, TextBox[1]));
  EXPECT_FLOAT_EQ(T->Angle, 0.25f);
}

TEST_F(ToolCanvas, OtherCommitsLeaveTheTextToTheCaller) {
  TMvkText* T = C.TextTool({20, 20}, "AB", Kind, 0, 1, {0, 0}, -1, 0, 2, 2, false, TextBox);
  ASSERT_NE(T, nullptr);
  // With commit value 2 the text stays owned by ToolText, and the returned pointer only refers to
  // it.
  EXPECT_EQ(C.ToolText.get(), T);
  EXPECT_EQ(Doc(lkTexts).Count(), 0);
  EXPECT_EQ(C.UndoPending(), 0);
  EXPECT_GT(Count(C.Colors[C.CharSets[Kind].Color]), 0) << "the text is drawn";
}

TEST_F(ToolCanvas, KindZeroTextsTakeTheToolsOwnStyle) {
  TCharSet& Own = C.CharSets[0];
  Own.Color = 4;
  Own.Height = 30;
  Own.Width = 25;
  Own.Spacing = 2;
  Own.FontName = "Font";
  // The first option arrives as FontStyle 3, the second as FillBack 1.
  C.SetTextOptions(3, 1);
  TMvkText* T = C.TextTool({20, 20}, "AB", 0, 0, 1, {0, 0}, -1, 0, 2, 2, false, TextBox);
  ASSERT_NE(T, nullptr);
  EXPECT_EQ(T->FillBack, 1);
  EXPECT_EQ(T->CharHeight, 30);
  EXPECT_EQ(T->CharWidth, 25);
  EXPECT_EQ(T->CharSpacing, 2);
  EXPECT_EQ(T->FontName, "Font");
  EXPECT_EQ(T->FontStyle, 3);
  EXPECT_EQ(T->Color, 4);
}

TEST_F(ToolCanvas, LongTextIsCutTo255Bytes) {
  const std::string Long(300, 'a');
  TMvkText* T = C.TextTool({2, 20}, Long, Kind, 0, 1, {0, 0}, 40, 0, 2, 1, false, TextBox);
  ASSERT_NE(T, nullptr);
  EXPECT_EQ(T->Text.size(), 255u);
}

TEST_F(ToolCanvas, AnchorPointOfATextIsWhereTheToolPutIt) {
  for (int Anchor = 0; Anchor <= 9; ++Anchor) {
    TMvkText* T = C.TextTool({20, 20}, "ABC", Kind, 0, Anchor, {0, 0}, -1, 0.7f, 1, 2, false, TextBox);
    ASSERT_NE(T, nullptr);
    TFPoint P;
    // The reverse of the tool's calculation: from the stored start and anchor back to the point
    // given to the tool. Height 0 means the kind's own.
    C.DrawTextFrame(*T, 0, P);
    EXPECT_TRUE(Near(P, {20, 20})) << "anchor " << Anchor;
  }
  // An explicit height replaces the kind's.
  TMvkText* T = C.TextTool({20, 20}, "ABC", Kind, 0, 7, {0, 0}, -1, 0, 1, 2, false, TextBox);
  TFPoint P;
  // The height is in tenths as well: 50 puts the top left anchor 5 above the start instead of 2.4.
  C.DrawTextFrame(*T, 50, P);
  EXPECT_TRUE(Near(P, {TextBox[0].X, TextBox[0].Y + 5}));
}

}  // namespace
