// Erasing the selection, or everything else on the searchable layers.
#include "core/MvkUndoLog.h"
#include "operations/EraseOps.h"
#include "tests/operations/OperationsFixture.h"

namespace {

class EraseOpsTest : public OperationsTest {};

TEST_F(EraseOpsTest, SelectionErasedAndInverseKeepsExactlyTheSelection) {
  struct TCase {
    const char* Name;
    bool Inverse;
    int LinesLeft;
    int Erased;
  };
  // Three lines: selected on layer 0, normal on layer 0, hidden (state 2)
  // on layer 1; layer 2's line is not searchable.
  for (const TCase& C : {TCase{"selection", false, 3, 1}, TCase{"everything else", true, 2, 2}}) {
    SCOPED_TRACE(C.Name);
    ClearList(lkLines);
    TMvkLine* Selected = PutLine({0, 0}, {10, 0}, 0, 0);
    Selected->State = stSelected;
    PutLine({0, 5}, {10, 5}, 0, 0);
    PutLine({0, 6}, {10, 6}, 0, 1)->State = stFiltered;
    TMvkLine* Kept = PutLine({0, 7}, {10, 7}, 0, 2);
    int Counts[10];
    EraseSelection(Host.Model, C.Inverse, [](int, int Layer) { return Layer != 2; }, Counts);
    EXPECT_EQ(Doc(lkLines).Count(), C.LinesLeft);
    EXPECT_EQ(Counts[lkLines], C.Erased);
    EXPECT_GE(IndexOf(lkLines, Kept), 0);
    if (C.Inverse) {
      ASSERT_GE(IndexOf(lkLines, Selected), 0);
      EXPECT_EQ(Selected->State, stNormal);
    } else {
      EXPECT_EQ(IndexOf(lkLines, Selected), -1);
    }
    // One step brings every erased line back.
    ASSERT_TRUE(Host.Model.CloseUndoStep("消去"));
    int Undone[10];
    std::string Caption;
    ASSERT_TRUE(Host.Model.Undo(Undone, Caption, true));
    EXPECT_EQ(Doc(lkLines).Count(), 4);
  }
}

}  // namespace
