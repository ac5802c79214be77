// Lines brought to a reference line or circle.
#include <numbers>

#include "core/MvkUndoLog.h"
#include "operations/TrimToReference.h"
#include "tests/operations/OperationsFixture.h"

namespace {

// Each test draws a reference, trims lines against it with a point telling which side to keep, and
// checks the end points and the number of pending undo steps. The fixture is built anew for every
// test, so lines and undo steps do not carry over.
class TrimToReferenceTest : public OperationsTest {};

TEST_F(TrimToReferenceTest, ToALine) {
  struct TCase {
    const char* Name;
    // Side is the point that picks the part to keep: for the line from 0 to 40 cut at x = 30, a
    // side at x = 5 leaves 0 to 30 and one at x = 35 leaves 30 to 40.
    TFPoint A, B, Side;
    bool Changed;
    TFPoint NewA, NewB;
  };
  // The reference runs from (30, 0) to (30, 50).
  const TCase Cases[] = {
      {"short of it: extended", {0, 10}, {10, 10}, {5, 10}, true, {0, 10}, {30, 10}},
      {"crossing: the side's part stays", {0, 10}, {40, 10}, {5, 10}, true, {0, 10}, {30, 10}},
      {"crossing, the other side", {0, 10}, {40, 10}, {35, 10}, true, {30, 10}, {40, 10}},
      {"parallel: unchanged", {20, 0}, {20, 40}, {20, 5}, false, {20, 0}, {20, 40}},
      {"collinear: unchanged", {30, 60}, {30, 70}, {30, 65}, false, {30, 60}, {30, 70}},
      {"crossing beyond the reference: unchanged", {0, 60}, {40, 60}, {5, 60}, false, {0, 60}, {40, 60}},
  };
  TMvkLine* Reference = PutLine({30, 0}, {30, 50});
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TMvkLine* L = PutLine(C.A, C.B);
    const TTrimResult R = TrimToReference(Host.Model, *L, *Reference, C.Side);
    EXPECT_EQ(R.Changed, C.Changed);
    EXPECT_EQ(L->GetPos(), C.NewA);
    EXPECT_EQ(L->GetEndPos(), C.NewB);
    // A change leaves exactly one undo step and a refused trim none.
    EXPECT_EQ(Host.Model.UndoPending(), C.Changed ? 1 : 0);
    // Emptied after each row, so the next count covers its own trim only.
    Host.Model.UndoList->Clear();
  }
}

TEST_F(TrimToReferenceTest, ToACircle) {
  // On y = 50 this circle is crossed at x = 40 and x = 60. The short line grows to the nearer
  // crossing, 40.
  TMvkArc* Circle = PutArc({50, 50}, 10, 0, 2 * std::numbers::pi_v<float>);
  TMvkLine* Short = PutLine({20, 50}, {35, 50});
  TTrimResult R = TrimToReference(Host.Model, *Short, *Circle, {25, 50});
  EXPECT_TRUE(R.Changed);
  EXPECT_EQ(Short->GetEndPos(), (TFPoint{40, 50}));
  TMvkLine* Through = PutLine({20, 50}, {80, 50});
  R = TrimToReference(Host.Model, *Through, *Circle, {25, 50});
  EXPECT_TRUE(R.Changed);
  EXPECT_EQ(Through->GetEndPos(), (TFPoint{40, 50}));
  // A line through the circle is cut at both crossings: it keeps 20 to 40, and the part beyond the
  // circle comes back as a separate piece starting at 60.
  ASSERT_TRUE(R.Piece);
  EXPECT_EQ(R.Piece->GetPos(), (TFPoint{60, 50}));
  TMvkLine* Away = PutLine({20, 80}, {30, 80});
  // The two trims above were changes; clearing here makes the final 0 speak for the line at y = 80
  // alone, which passes outside the circle's top at y = 60.
  Host.Model.UndoList->Clear();
  EXPECT_FALSE(TrimToReference(Host.Model, *Away, *Circle, {25, 80}).Changed);
  EXPECT_EQ(Host.Model.UndoPending(), 0);
}

}  // namespace
