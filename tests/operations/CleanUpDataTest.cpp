// The data clean-up: which lines count as duplicates under each condition,
// that a deletion is one undo step, that deleted lines are never taken,
// and what the layer move takes and leaves.

#include <gtest/gtest.h>

#include <memory>

#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkText.h"
#include "core/MvkUndoLog.h"
#include "operations/CleanUpData.h"
#include "tests/operations/OperationsFixture.h"

namespace {

// Runs the duplicate-line clean-up directly on the fixture's model, without its dialog. The
// fixture's PutLine puts a new line ahead of those already in its layer, so within one layer the
// line put last is the first in the list and the one that must survive.
class CleanUpDataTest : public OperationsTest {
 protected:
  // Asks the host which layers are searchable, so a test closes a layer by adding it to
  // Host.Unpickable. The two callbacks at the end are left empty.
  int Delete(const TDuplicateLineConditions& C) {
    return DeleteDuplicateLines(Host.Model, C, [this](int G, int L) { return Host.LayerPickable(G, L); }, {}, {});
  }
};

// Each case pairs one varied line with the same original and expects 0 or 1 deletions. The
// tolerance is bracketed from both sides: a shift of 5e-7 in X still matches, one of 2e-6 does
// not.
TEST_F(CleanUpDataTest, DuplicatesUnderEachCondition) {
  struct TCase {
    const char* What;
    TFPoint A, B;
    uint8_t Colour, LineType;
    int Group, Layer;
    TDuplicateLineConditions Conditions;
    int Deleted;
  };
  // Left as constructed, the conditions match across colours but want the same line type and the
  // same layer; each variant below changes one of these.
  const TDuplicateLineConditions Default;
  TDuplicateLineConditions SameColour;
  SameColour.OtherColours = false;
  TDuplicateLineConditions AnyType;
  AnyType.OtherLineTypes = true;
  TDuplicateLineConditions SameGroup;
  // The scope widens in steps: the default stays within the layer, 1 takes in the other layers of
  // the group, 2 every group.
  SameGroup.LayerScope = 1;
  TDuplicateLineConditions Anywhere;
  Anywhere.LayerScope = 2;
  // Starts from the widest scope, so the only difference from Anywhere is that unsearchable layers
  // are included too.
  TDuplicateLineConditions AllLines = Anywhere;
  AllLines.AllLines = true;
  // Against the line (0.5,0.5)-(2,1), colour 1, line type 1, group 0 layer 0.
  const TCase Cases[] = {
      {"the same ends", {0.5f, 0.5f}, {2, 1}, 1, 1, 0, 0, Default, 1},
      {"the other way round", {2, 1}, {0.5f, 0.5f}, 1, 1, 0, 0, Default, 1},
      {"within the tolerance", {0.5f + 5e-7f, 0.5f}, {2, 1}, 1, 1, 0, 0, Default, 1},
      {"beyond the tolerance", {0.5f + 2e-6f, 0.5f}, {2, 1}, 1, 1, 0, 0, Default, 0},
      {"another colour", {0.5f, 0.5f}, {2, 1}, 2, 1, 0, 0, Default, 1},
      {"another colour, same colours only", {0.5f, 0.5f}, {2, 1}, 2, 1, 0, 0, SameColour, 0},
      {"another line type", {0.5f, 0.5f}, {2, 1}, 1, 2, 0, 0, Default, 0},
      {"another line type, any type", {0.5f, 0.5f}, {2, 1}, 1, 2, 0, 0, AnyType, 1},
      {"another layer", {0.5f, 0.5f}, {2, 1}, 1, 1, 0, 1, Default, 0},
      {"another layer, same group", {0.5f, 0.5f}, {2, 1}, 1, 1, 0, 1, SameGroup, 1},
      {"another group, same group", {0.5f, 0.5f}, {2, 1}, 1, 1, 1, 0, SameGroup, 0},
      {"another group, anywhere", {0.5f, 0.5f}, {2, 1}, 1, 1, 1, 0, Anywhere, 1},
      {"an unsearchable layer", {0.5f, 0.5f}, {2, 1}, 1, 1, 2, 5, Anywhere, 0},
      {"an unsearchable layer, all lines", {0.5f, 0.5f}, {2, 1}, 1, 1, 2, 5, AllLines, 1},
  };
  Host.Unpickable.insert({2, 5});
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    // The host lives through the whole loop, so lines left by the previous case would be compared
    // as well.
    ClearList(lkLines);
    // Put first, so that it lies later in the list than the original when
    // both share a bucket; in another bucket its order follows the buckets.
    TMvkLine* Other = PutLine(C.A, C.B, C.Group, C.Layer);
    Other->Color = C.Colour;
    Other->LineType = C.LineType;
    TMvkLine* Original = PutLine({0.5f, 0.5f}, {2, 1});
    EXPECT_EQ(Delete(C.Conditions), C.Deleted);
    EXPECT_NE(IndexOf(lkLines, Original), -1) << "the earlier line stays";
  }
}

// Third is put first and so lies last. The middle line runs the other way and still counts, so two
// of the three go and First remains.
TEST_F(CleanUpDataTest, ThreeIdenticalLinesLeaveTheFirstInOneUndoStep) {
  TMvkLine* Third = PutLine({1, 1}, {5, 1});
  PutLine({5, 1}, {1, 1});
  TMvkLine* First = PutLine({1, 1}, {5, 1});
  int Counted = 0;
  EXPECT_EQ(DeleteDuplicateLines(Host.Model, {}, {}, {}, [&](int N) { Counted = N; }), 2);
  EXPECT_EQ(Counted, 2);
  ASSERT_EQ(Doc(lkLines).Count(), 1);
  EXPECT_EQ(Doc(lkLines).Item(0), First);
  EXPECT_NE(Third, First);
  // The deletion leaves its undo step open; closing it here puts both lines under one caption, so
  // the single Undo below goes from 1 line back to 3.
  ASSERT_TRUE(Host.Model.UndoList->CloseUndoStep("重複線整理"));
  int Back[10]{};
  std::string Caption;
  ASSERT_TRUE(Host.Model.Undo(Back, Caption, true));
  EXPECT_EQ(Doc(lkLines).Count(), 3);
}

// The hidden line has the same ends as the visible one and is still in the list. Were it compared,
// one of the two would go; both remain.
TEST_F(CleanUpDataTest, ADeletedLineIsNeitherComparedNorRemoved) {
  TMvkLine* Hidden = PutLine({1, 1}, {5, 1});
  Hidden->State = stDeleted;
  PutLine({1, 1}, {5, 1});
  EXPECT_EQ(Delete({}), 0);
  EXPECT_EQ(Doc(lkLines).Count(), 2);
}

class LayerArrangeTest : public OperationsTest {
 protected:
  TMvkText* PutText(int Kind, int Layer) {
    auto Text = std::make_unique<TMvkText>(TFPoint{1, 1}, 0, static_cast<uint8_t>(Kind), "A", 0, TFPoint{2, 1}, 0,
                                           static_cast<uint8_t>(Layer), 0);
    // Taken before the move, since the list owns the text afterwards.
    TMvkText* Raw = Text.get();
    Doc(lkTexts).InsertInLayer(0, Layer, std::move(Text));
    return Raw;
  }
};

TEST_F(LayerArrangeTest, MovesWhatTheChoiceTakesFromSearchableLayersOfTheGroupOnly) {
  TMvkLine* Taken = PutLine({0, 0}, {1, 0}, 0, 1);
  TMvkLine* OtherColour = PutLine({0, 1}, {1, 1}, 0, 1);
  OtherColour->Color = 2;
  TMvkLine* NotSource = PutLine({0, 2}, {1, 2}, 0, 2);
  TMvkLine* OtherGroup = PutLine({0, 3}, {1, 3}, 4, 1);
  // Already on the layer written to, which is also marked as a source below; it must be neither
  // moved nor counted.
  TMvkLine* OnTarget = PutLine({0, 4}, {1, 4}, 0, 0);
  TMvkText* Kind3 = PutText(3, 1);
  TMvkText* OwnStyle = PutText(0, 1);
  OtherGroup->State = stFiltered;  // a state of another command's own
  std::array<bool, 16> Sources{};
  Sources[0] = Sources[1] = true;
  TLayerArrangeChoice Choice;
  Choice.Kinds[lkLines] = Choice.Kinds[lkTexts] = true;
  // Only texts of kind 3 are chosen, so the kind 0 text on the same layer stays.
  Choice.TextKinds[3] = true;
  const std::array<int, 10> Moved = MoveToWriteLayer(Host.Model, 0, Sources, 0, Choice);
  EXPECT_EQ(Moved[lkLines], 1);
  EXPECT_EQ(Moved[lkTexts], 1);
  EXPECT_EQ(IndexOf(lkLines, Taken), -1) << "moved as a new entity, the old one kept by the undo log";
  // The line that was there before plus the one moved in.
  EXPECT_EQ(Doc(lkLines).LayerCount(0, 0), 2);
  EXPECT_EQ(Doc(lkTexts).LayerCount(0, 0), 1);
  for (const TMvkData* Stays : {static_cast<const TMvkData*>(OtherColour), static_cast<const TMvkData*>(NotSource),
                                static_cast<const TMvkData*>(OtherGroup), static_cast<const TMvkData*>(OnTarget)}) {
    EXPECT_NE(IndexOf(lkLines, Stays), -1);
  }
  EXPECT_EQ(OtherGroup->LayerGroup, 4);
  // Kind3 may still be read here because the undo log keeps the replaced text alive.
  EXPECT_EQ(Kind3->Layer, 1) << "the old text is out of the list, unchanged";
  EXPECT_EQ(OwnStyle->Layer, 1);
  EXPECT_NE(IndexOf(lkTexts, OwnStyle), -1);
  ASSERT_TRUE(Host.Model.UndoList->CloseUndoStep("レイヤ整理"));
  int Back[10]{};
  std::string Caption;
  ASSERT_TRUE(Host.Model.Undo(Back, Caption, true));
  // Undo puts back the very same object, so the old pointer is found again, and layer 1 holds it
  // beside the line of the other colour.
  EXPECT_NE(IndexOf(lkLines, Taken), -1);
  EXPECT_EQ(Doc(lkLines).LayerCount(0, 1), 2);
}

}  // namespace
