// The envelope: what it makes of wall junctions, collinear lines and end
// caps, which lines it leaves alone, and that the whole change is one
// logged step.

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "core/MvkLine.h"
#include "core/MvkUndoLog.h"
#include "operations/EnvelopeTransform.h"
#include "tests/operations/OperationsFixture.h"

namespace {

using TSegment = std::tuple<float, float, float, float>;

// The window (-20,-20)-(20,20) as the four corners counter-clockwise.
std::array<TFPoint, 4> EnvelopeWindow() {
  const std::array<TFPoint, 5> W = WindowPolygon({-20, -20}, {20, 20}, 0);
  return {W[0], W[1], W[2], W[3]};
}

TEnvelopeLine Work(TFPoint A, TFPoint B, uint8_t Colour = 1, uint8_t LineType = 1) {
  TEnvelopeLine L;
  L.A = A;
  L.B = B;
  L.Color = Colour;
  L.LineType = LineType;
  return L;
}

std::vector<TSegment> Segments(const std::vector<TEnvelopeLine>& Lines) {
  std::vector<TSegment> S;
  for (const TEnvelopeLine& L : Lines) S.emplace_back(L.A.X, L.A.Y, L.B.X, L.B.Y);
  std::sort(S.begin(), S.end());
  return S;
}

std::vector<TSegment> Sorted(std::vector<TSegment> S) {
  std::sort(S.begin(), S.end());
  return S;
}

TEST(EnvelopeLines, TJunctionOpensTheNearLineAndEndsTheSideWallThere) {
  const std::vector<TEnvelopeLine> Out = EnvelopeLines(
      {Work({-50, 0}, {50, 0}), Work({-50, -10}, {50, -10}), Work({-5, 50}, {-5, 2}), Work({5, 50}, {5, 2})},
      EnvelopeWindow());
  EXPECT_EQ(Segments(Out),
            Sorted({{-50, 0, -5, 0}, {5, 0, 50, 0}, {-50, -10, 50, -10}, {-5, 50, -5, 0}, {5, 50, 5, 0}}));
}

TEST(EnvelopeLines, EndCapGrowsOrShrinksToTheWallsLines) {
  const std::vector<TEnvelopeLine> Out =
      EnvelopeLines({Work({-50, 0}, {3, 0}), Work({-50, 10}, {3, 10}), Work({5, -1}, {5, 12})}, EnvelopeWindow());
  EXPECT_EQ(Segments(Out), Sorted({{-50, 0, 5, 0}, {-50, 10, 5, 10}, {5, 0, 5, 10}}));
}

TEST(EnvelopeLines, CornerThatAlreadyMeetsComesBackTheSame) {
  // Two walls meeting at an L: outer lines to (10,10), inner ones to (0,0).
  const std::vector<TEnvelopeLine> In{Work({-50, 10}, {10, 10}), Work({10, 10}, {10, -50}), Work({-50, 0}, {0, 0}),
                                      Work({0, 0}, {0, -50})};
  EXPECT_EQ(Segments(EnvelopeLines(In, EnvelopeWindow())), Segments(In));
}

TEST(EnvelopeLines, CollinearLinesBecomeOneSpanningBoth) {
  struct TCase {
    const char* What;
    TFPoint A1, B1, A2, B2;
    TSegment Joined;
  };
  const TCase Cases[] = {
      {"overlapping", {-10, 0}, {5, 0}, {0, 0}, {15, 0}, {-10, 0, 15, 0}},
      {"with a gap", {-10, 0}, {-2, 0}, {3, 0}, {15, 0}, {-10, 0, 15, 0}},
      {"the second within the first", {-10, 0}, {10, 0}, {-2, 0}, {5, 0}, {-10, 0, 10, 0}},
      {"the first within the second", {-2, 0}, {5, 0}, {10, 0}, {-10, 0}, {-10, 0, 10, 0}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    // The first keeps its attributes, whatever the second's are.
    const std::vector<TEnvelopeLine> Out =
        EnvelopeLines({Work(C.A1, C.B1, 3, 1), Work(C.A2, C.B2, 5, 2)}, EnvelopeWindow());
    ASSERT_EQ(Out.size(), 1u);
    EXPECT_EQ(Segments(Out).front(), C.Joined);
    EXPECT_EQ(Out.front().Color, 3);
  }
}

TEST(EnvelopeLines, LinesOfAnotherKindNeitherMoveNorCut) {
  // The side wall is dashed: it neither runs through nor opens the line.
  const std::vector<TEnvelopeLine> Out = EnvelopeLines(
      {Work({-50, 0}, {50, 0}), Work({-5, 50}, {-5, 2}, 1, 2), Work({5, 50}, {5, 2}, 1, 2)}, EnvelopeWindow());
  EXPECT_EQ(Segments(Out), Sorted({{-50, 0, 50, 0}, {-5, 50, -5, 2}, {5, 50, 5, 2}}));
}

class EnvelopeTransformTest : public OperationsTest {};

// A line wholly inside the window whose two lines of its kind meet it at one
// point would be cut back to that point from both ends, leaving a line
// without length (which a saved drawing drops): it stays as it was, while
// the other two grow to the point as usual. A line crossing the window
// whose opening starts at its own end keeps only its other piece.
TEST(EnvelopeLines, NoLineWithoutLengthIsMade) {
  const std::vector<TEnvelopeLine> Star = {Work({-6, 0}, {6, 0}), Work({0, -8}, {0, -2}), Work({2, 2}, {4, 4})};
  EXPECT_EQ(Segments(EnvelopeLines(Star, EnvelopeWindow())), Sorted({{-6, 0, 6, 0}, {0, -2, 0, 0}, {4, 4, 2, 2}}));
  const std::vector<TEnvelopeLine> Out = EnvelopeLines(
      {Work({-30, 0}, {30, 0}), Work({-30, 0}, {-30, 40}), Work({5, -30}, {5, 30})}, EnvelopeWindow());
  for (const TEnvelopeLine& L : Out) EXPECT_FALSE(L.A == L.B) << L.A.X << "," << L.A.Y;
}

TEST_F(EnvelopeTransformTest, ReplacesTheLinesInOneLoggedStepAndLeavesOthersAlone) {
  PutLine({-50, 0}, {50, 0});
  PutLine({-5, 50}, {-5, 2});
  PutLine({5, 50}, {5, 2});
  TMvkLine* Dashed = PutLine({-15, 15}, {15, 15});
  Dashed->LineType = 2;
  TMvkLine* Outside = PutLine({100, 100}, {120, 100});
  TMvkLine* Hidden = PutLine({-10, 5}, {10, 5}, 0, 3);
  Host.Unpickable.insert({0, 3});
  TEnvelopeCounts Counts;
  ASSERT_TRUE(EnvelopeTransform(
      Host.Model, {-20, -20}, {20, 20}, false, [this](int G, int L) { return Host.LayerPickable(G, L); }, Counts));
  EXPECT_EQ(Counts.Removed, 3);
  EXPECT_EQ(Counts.Added, 4);
  EXPECT_EQ(Doc(lkLines).Count(), 7);
  EXPECT_NE(IndexOf(lkLines, Dashed), -1);
  EXPECT_NE(IndexOf(lkLines, Outside), -1);
  EXPECT_NE(IndexOf(lkLines, Hidden), -1);
  ASSERT_TRUE(Host.Model.UndoList->CloseUndoStep("包絡"));
  int Back[10]{};
  std::string Caption;
  ASSERT_TRUE(Host.Model.Undo(Back, Caption, true));
  EXPECT_EQ(Doc(lkLines).Count(), 6);
}

TEST_F(EnvelopeTransformTest, AWindowWithoutLinesChangesAndLogsNothing) {
  PutLine({100, 100}, {120, 100});
  TEnvelopeCounts Counts;
  EXPECT_FALSE(EnvelopeTransform(Host.Model, {-20, -20}, {20, 20}, true, {}, Counts));
  EXPECT_FALSE(Host.Model.UndoList->CloseUndoStep("包絡"));
}

}  // namespace
