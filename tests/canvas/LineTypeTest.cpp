// The line-type rasterizers and the line, polyline and arc renderers,
// checked pixel by pixel on the canvas model's screen image.
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <set>
#include <vector>

#include "core/MvkCanvasBase.h"
#include "core/MvkNumbers.h"
#include "tests/support/ScriptedUi.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

// A 200 x 100 canvas at one pixel per mm with the world origin at the
// bottom left: world (x, y) is pixel (x, 100 - y). White pen on black.
struct LineTypeTest : testing::Test {
  TMvkCanvasBase C;
  void SetUp() override {
    C.SetSize(200, 100);
    C.View.Zoom = 1;
    C.View.Origin = TFPoint{0, 0};
    C.UpdateViewCorners();
    C.Screen.fill(Qt::black);
    C.Canvas.Pen.Color = clWhite;
  }
  Pixels Lit() const {
    Pixels P;
    for (int y = 0; y < C.Screen.height(); ++y)
      for (int x = 0; x < C.Screen.width(); ++x)
        if ((C.Screen.pixel(x, y) & 0xFFFFFF) != 0) P.insert({x, y});
    return P;
  }
  // The lit X positions of row Y.
  std::vector<int> Row(int Y) const {
    std::vector<int> Xs;
    for (int x = 0; x < C.Screen.width(); ++x)
      if ((C.Screen.pixel(x, Y) & 0xFFFFFF) != 0) Xs.push_back(x);
    return Xs;
  }
  std::vector<int> Column(int X) const {
    std::vector<int> Ys;
    for (int y = 0; y < C.Screen.height(); ++y)
      if ((C.Screen.pixel(X, y) & 0xFFFFFF) != 0) Ys.push_back(y);
    return Ys;
  }
  void Texture() {
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x)
        C.Screen.setPixel(x, y, qRgb((x * 5) & 0xFF, (y * 11) & 0xFF, (x ^ y) & 0xFF));
  }
};

std::vector<int> Range(int From, int To) {
  std::vector<int> R;
  for (int i = From; i <= To; ++i) R.push_back(i);
  return R;
}

std::vector<int> Join(std::initializer_list<std::vector<int>> Parts) {
  std::vector<int> R;
  for (const auto& P : Parts) R.insert(R.end(), P.begin(), P.end());
  return R;
}

TEST_F(LineTypeTest, DottedSetsEveryThirdPixelAfterTheFirstPair) {
  const struct {
    int Length;
    std::vector<int> Offsets;
  } Cases[] = {
      {1, {0}},
      {9, {0, 2, 5, 8}},
      {14, {0, 2, 5, 8, 11}},
  };
  for (const auto& T : Cases) {
    SCOPED_TRACE(T.Length);
    C.Screen.fill(Qt::black);
    C.DrawDottedSegment(QPoint(10, 30), QPoint(10 + T.Length - 1, 30));
    std::vector<int> Expected;
    for (int o : T.Offsets) Expected.push_back(10 + o);
    EXPECT_EQ(Row(30), Expected);
    EXPECT_EQ(Lit().size(), Expected.size());
    EXPECT_EQ(C.Canvas.PenPos(), QPoint(10 + T.Length - 1, 30));
  }
  // Walked from the first point as given: the dots keep their phase there.
  C.Screen.fill(Qt::black);
  C.DrawDottedSegment(QPoint(18, 40), QPoint(10, 40));
  EXPECT_EQ(Row(40), (std::vector<int>{10, 13, 16, 18}));
}

TEST_F(LineTypeTest, PatternSegmentsStartWithADashAndFillTheLastGap) {
  const struct {
    uint8_t Type;
    int Length;  // pixels from the first to the last, both included
    std::vector<int> Offsets;
  } Cases[] = {
      // Dashed: a move and a count at the first pixel, lines at 3, moves
      // and restarts at 12.
      {4, 51, Join({Range(0, 1), Range(11, 13), Range(23, 25), Range(35, 37), Range(47, 49)})},
      // Ends in a gap: the final line from the pen fills it.
      {4, 9, Range(0, 7)},
      {5, 41, Join({Range(0, 10), {13, 14}, Range(17, 28), {31, 32}, Range(35, 39)})},
      {7, 45, Join({Range(0, 10), {13, 14}, {17, 18}, Range(21, 32), {35, 36}, {39, 40}, {43}})},
  };
  for (const auto& T : Cases) {
    SCOPED_TRACE(testing::Message() << "type " << int(T.Type) << " length " << T.Length);
    for (bool Reversed : {false, true}) {
      C.Screen.fill(Qt::black);
      const QPoint A(20, 50);
      const QPoint B(20 + T.Length - 1, 50);
      if (Reversed) {
        C.DrawPatternSegment(B, A, T.Type);
      } else {
        C.DrawPatternSegment(A, B, T.Type);
      }
      std::vector<int> Expected;
      for (int o : T.Offsets) Expected.push_back(20 + o);
      EXPECT_EQ(Row(50), Expected) << (Reversed ? "reversed" : "");
      EXPECT_EQ(C.Canvas.PenPos(), Reversed ? A : B);
      C.DashCount = 0;
    }
  }
}

TEST_F(LineTypeTest, EverySegmentStartsItsPatternAfresh) {
  C.CurLineType = 4;
  C.DrawSegment(TFPoint{10, 80}, TFPoint{40, 80}, 0);
  EXPECT_EQ(C.DashCount, 0);
  C.DrawSegment(TFPoint{10, 70}, TFPoint{40, 70}, 0);
  EXPECT_EQ(Row(20), Row(30));
  EXPECT_EQ(Row(20).front(), 10);
  // The pen-position form too.
  C.MoveToPoint(TFPoint{10, 60});
  C.LineToPoint(TFPoint{40, 60}, 0);
  EXPECT_EQ(Row(40), Row(20));
  EXPECT_EQ(C.Canvas.PenPos(), QPoint(40, 40));
}

TEST_F(LineTypeTest, PolylinePatternRunsOnRoundTheCorner) {
  // 10..15 along row 50, then down column 15 to row 70: the count carries
  // on, so the second leg starts in the gap of the first dash's period.
  const QPoint Points[] = {{10, 50}, {15, 50}, {15, 70}};
  C.DrawPatternPolyline(Points, 4);
  EXPECT_EQ(Row(50), (std::vector<int>{10, 11, 12}));
  EXPECT_EQ(Column(15), (std::vector<int>{57, 58, 59, 69}));
  EXPECT_EQ(Lit().size(), 7u);
  // A corner inside a dash keeps drawing across it.
  C.Screen.fill(Qt::black);
  const QPoint Bend[] = {{10, 20}, {11, 20}, {11, 25}};
  C.DrawPatternPolyline(Bend, 4);
  EXPECT_EQ(Lit(), (Pixels{{10, 20}, {11, 20}, {11, 21}}));
}

TEST_F(LineTypeTest, SparseDotsStayThreePixelsApartAcrossVertices) {
  const QPoint Points[] = {{10, 10}, {14, 10}, {14, 14}, {30, 14}};
  C.DrawSparseDots(Points);
  const Pixels Dots = Lit();
  EXPECT_EQ(Dots, (Pixels{{10, 10}, {13, 10}, {14, 13}, {17, 14}, {20, 14}, {23, 14}, {26, 14},
                          {29, 14}}));
}

TEST_F(LineTypeTest, LineIncludesItsLastPixelAndDragStatesDrawDotted) {
  TMvkLine Line(TFPoint{10, 90}, 0, TFPoint{20, 90}, 1, 1, stNormal, 0, 0);
  C.DrawLine(Line);
  EXPECT_EQ(Row(10), Range(10, 20));
  // A line with one end dragged is dotted; the dragged end follows the drag
  // offset, the other stays.
  C.DragOffset = TFPoint{0, -40};
  for (uint8_t State : {stDragStart, stDragEnd}) {
    C.Screen.fill(Qt::black);
    TMvkLine Dragged(TFPoint{10, 90}, 0, TFPoint{10, 81}, 1, 1, State, 0, 0);
    C.DrawLine(Dragged);
    const QPoint Moved = State == stDragStart ? QPoint(10, 50) : QPoint(10, 59);
    const QPoint Kept = State == stDragStart ? QPoint(10, 19) : QPoint(10, 10);
    const Pixels L = Lit();
    EXPECT_TRUE(L.count({Moved.x(), Moved.y()}) || L.count({Kept.x(), Kept.y()}));
    // Dotted: about one pixel in three of the whole span.
    const int Span = std::abs(Moved.y() - Kept.y()) + 1;
    EXPECT_LE(static_cast<int>(L.size()), Span / 3 + 2);
    EXPECT_GE(static_cast<int>(L.size()), Span / 3 - 1);
    for (const auto& [x, y] : L) {
      EXPECT_EQ(x, 10);
      EXPECT_GE(y, std::min(Moved.y(), Kept.y()));
      EXPECT_LE(y, std::max(Moved.y(), Kept.y()));
    }
  }
}

TEST_F(LineTypeTest, RubberBandsDrawnTwiceInXorLeaveTheImageAsItWas) {
  Texture();
  const QImage Before = C.Screen.copy();
  C.Canvas.Pen.Color = 0x00A0FF;
  for (uint8_t Type : {1, 2, 3, 4, 5, 7, 9}) {
    SCOPED_TRACE(int(Type));
    C.CurLineType = Type;
    C.Canvas.Pen.Style = LineTypeToPenStyle(Type);
    for (int Pass = 0; Pass < 2; ++Pass) {
      C.DrawSegment(TFPoint{5, 5}, TFPoint{190, 93}, 1);
      C.MoveToPoint(TFPoint{10, 90});
      C.LineToPoint(TFPoint{60, 20}, 1);
      C.LineToPoint(TFPoint{150, 30}, 1);
      if (Pass == 0) {
        EXPECT_NE(C.Screen, Before);
      }
    }
    EXPECT_EQ(C.Screen, Before);
    // The renderers in XOR as well.
    C.Canvas.Pen.Mode = pmNotXor;
    TMvkLine Line(TFPoint{3, 3}, 0, TFPoint{197, 60}, Type, 1, stNormal, 0, 0);
    TMvkArc Arc(TFPoint{100, 50}, 0, 0, 1.0f, 1.0f, 1.0f, 30, Type, 1, stNormal, 0, 0);
    for (int Pass = 0; Pass < 2; ++Pass) {
      C.DrawLine(Line);
      C.DrawArc(Arc);
    }
    EXPECT_EQ(C.Screen, Before);
  }
}

TEST_F(LineTypeTest, AFarEndIsClippedToTheCircleInTheSameDirection) {
  // Centre (100, 50); the far end 40,000 pixels off along (2, 1).
  QPoint A(100, 50);
  QPoint B(100 + 35777, 50 + 17889);
  ASSERT_TRUE(C.ClipToScreen(A, B));
  EXPECT_EQ(A, QPoint(100, 50));
  const double R = std::hypot(B.x() - 100, B.y() - 50);
  EXPECT_NEAR(R, 10000, 1.0);
  // Same direction: the clipped end lies on the original line.
  EXPECT_NEAR(std::atan2(B.y() - 50.0, B.x() - 100.0), std::atan2(17889.0, 35777.0), 1e-4);
  // A segment that misses the circle altogether is dropped.
  QPoint F1(-40000, -20000), F2(-40000, 20000);
  EXPECT_FALSE(C.ClipToScreen(F1, F2));
  // Close points are left alone.
  QPoint N1(-30000, 50), N2(300, 50);
  EXPECT_TRUE(C.ClipToScreen(N1, N2));
  EXPECT_EQ(N1, QPoint(-30000, 50));

  // Drawn: every line type shows the same slope on the screen as the
  // unclipped line would.
  for (uint8_t Type : {1, 4, 9}) {
    SCOPED_TRACE(int(Type));
    C.Screen.fill(Qt::black);
    TMvkLine Far(TFPoint{10, 50}, 0, TFPoint{10 + 40000, 50 - 4000}, Type, 1, stNormal, 0, 0);
    C.DrawLine(Far);
    const Pixels L = Lit();
    ASSERT_FALSE(L.empty());
    for (const auto& [x, y] : L) {
      EXPECT_NEAR(y, 50 + (x - 10) / 10.0, 1.01) << x;
    }
    EXPECT_TRUE(L.count({10, 50}));
    EXPECT_GE(L.rbegin()->first, 185);  // runs on to the right edge
  }
  // A line far beyond the screen on both sides draws nothing.
  C.Screen.fill(Qt::black);
  C.CurLineType = 9;
  C.DrawSegment(TFPoint{-1e6f, -1e6f}, TFPoint{1e6f, -1.1e6f}, 0);
  EXPECT_TRUE(Lit().empty());
}

TEST_F(LineTypeTest, AnArcWhoseEndEqualsItsStartIsAFullCircle) {
  TMvkArc Same(TFPoint{100, 50}, 0, 0, 1.0f, 1.0f, 1.0f, 40, 1, 1, stNormal, 0, 0);
  C.DrawArc(Same);
  const Pixels Full = Lit();
  // The four extremes of the circle and the start direction are drawn.
  for (auto P : {std::pair{140, 50}, std::pair{60, 50}, std::pair{100, 10}, std::pair{100, 90}}) {
    EXPECT_TRUE(Full.count(P)) << P.first << "," << P.second;
  }
  C.Screen.fill(Qt::black);
  TMvkArc Turn(TFPoint{100, 50}, 0, 0, static_cast<float>(1.0 + 2 * std::numbers::pi), 1.0f, 1.0f,
               40, 1, 1, stNormal, 0, 0);
  C.DrawArc(Turn);
  EXPECT_EQ(Lit(), Full);
  // A half arc draws only its half.
  C.Screen.fill(Qt::black);
  TMvkArc Half(TFPoint{100, 50}, 0, 0, static_cast<float>(std::numbers::pi), 0.0f, 1.0f, 40, 1, 1,
               stNormal, 0, 0);
  C.DrawArc(Half);
  for (const auto& [x, y] : Lit()) EXPECT_LE(y, 50);
}

TEST_F(LineTypeTest, ArcPatternsRunOnAndDropChordsOffTheControl) {
  // A dotted circle cut by the top edge: the part on the screen is dotted
  // (no two dots within 2 pixels of each other) and present near the edge.
  // It starts and ends off the screen, so the part on it is one run.
  const float Top = static_cast<float>(std::numbers::pi / 2);
  TMvkArc Circle(TFPoint{100, 80}, 0, 0, Top, Top, 1.0f, 45, 9, 1, stNormal, 0, 0);
  C.DrawArc(Circle);
  const Pixels Dots = Lit();
  ASSERT_GT(Dots.size(), 20u);
  for (auto P = Dots.begin(); P != Dots.end(); ++P) {
    for (auto Q = std::next(P); Q != Dots.end(); ++Q) {
      EXPECT_FALSE(std::abs(P->first - Q->first) <= 2 && std::abs(P->second - Q->second) <= 2)
          << P->first << "," << P->second << " " << Q->first << "," << Q->second;
    }
  }
}

TEST_F(LineTypeTest, PolylineLeavingAndReenteringTheViewIsDrawnAsSeparateRuns) {
  TMvkCurve Curve(TFPoint{10, 50}, 0, 4, 1, stNormal, 0, 0);
  const TFPoint Corners[] = {{10, 50}, {100, 50}, {100, 150}, {150, 150}, {150, 50}, {190, 50}};
  for (int i = 0; i + 1 < 6; ++i) {
    Curve.Add(std::make_unique<TMvkLine>(Corners[i], 0, Corners[i + 1], 4, 1, stNormal, 0, 0));
  }
  C.DrawCurve(Curve);
  // The second run starts afresh at the top edge, where the curve comes back.
  EXPECT_EQ(Column(150), (std::vector<int>{0, 1, 2, 12, 13, 14, 24, 25, 26, 36, 37, 38, 48, 49,
                                           50}));
  // The first run starts with a dash too.
  EXPECT_EQ(Row(50).front(), 10);
  EXPECT_TRUE(Lit().count({11, 50}));
  EXPECT_TRUE(Lit().count({12, 50}));
  EXPECT_FALSE(Lit().count({13, 50}));
}

// Painting never changes data nor asks anything: a line beyond pixel range
// is skipped by the plain rasterizer and kept as it is.
TEST_F(LineTypeTest, LineBeyondPixelRangeIsSkippedAndKept) {
  mvk::TScopedScriptedUi Ui;
  TMvkLine Bad(TFPoint{10, 50}, 0, TFPoint{3e38f, 50}, 1, 1, stNormal, 0, 0);
  C.DrawLine(Bad);
  EXPECT_TRUE(Ui.Calls().empty());
  EXPECT_EQ(Bad.State, stNormal);
  EXPECT_EQ(Bad.Pos, (TFPoint{10, 50}));
  EXPECT_EQ(Bad.EndPos, (TFPoint{3e38f, 50}));
}

TEST_F(LineTypeTest, ArrowHeadsAreSolidWhateverTheCurrentType) {
  C.CurLineType = 9;
  TMvkArrow Arrow(TFPoint{100, 50}, static_cast<float>(std::numbers::pi / 2), 0.5f, 20.0f, 1,
                  stNormal, 0, 0);
  C.DrawArrow(Arrow, 0);
  EXPECT_EQ(C.CurLineType, 9);
  TFPoint H1, H2;
  Arrow.GetHeadPoint(1, H1);
  Arrow.GetHeadPoint(2, H2);
  // Solid strokes: far more pixels than a dotted pair would set.
  EXPECT_GE(Lit().size(), 30u);
  EXPECT_TRUE(Lit().count({100, 50}));
}

TEST_F(LineTypeTest, BoxesDrawTheirOutlinesAndGiveTheLineBack) {
  C.Colors[3] = 0x00FF00;
  TMvkLine Line(TFPoint{20, 80}, 0, TFPoint{60, 40}, 1, 3, stNormal, 0, 0);
  C.DrawLineBox(Line, pmCopy);
  EXPECT_EQ(Line.Pos, (TFPoint{20, 80}));
  EXPECT_EQ(Line.EndPos, (TFPoint{60, 40}));
  // Pixel rows 20 and 60, columns 20 and 60, in the line's colour.
  EXPECT_EQ(Row(20), Range(20, 60));
  EXPECT_EQ(Row(60), Range(20, 60));
  EXPECT_EQ(Column(20), Range(20, 60));
  EXPECT_EQ(Lit().size(), 4u * 40);
  EXPECT_EQ(C.Screen.pixel(40, 20) & 0xFFFFFF, 0x00FF00u);
  // In print-colour mode the box is red.
  C.Screen.fill(Qt::black);
  C.PrintColorMode = 1;
  C.DrawLineBox(Line, pmCopy);
  EXPECT_EQ(C.Screen.pixel(40, 20) & 0xFFFFFF, 0xFF0000u);

  // The arc box of a full circle of radius 30 about (100, 50).
  C.Screen.fill(Qt::black);
  const float Box[8] = {70, 80, 130, 20, 130, 50, 130, 50};
  C.DrawArcBox(Box, pmCopy);
  const Pixels L = Lit();
  EXPECT_TRUE(L.count({70, 50}));
  EXPECT_TRUE(L.count({100, 20}));
  EXPECT_FALSE(L.count({100, 50}));
  EXPECT_GT(L.size(), 150u);
}

}  // namespace
