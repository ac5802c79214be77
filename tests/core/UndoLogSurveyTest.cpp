// The undo log over survey points and parcels: additions, deletions and
// changes of numbered slots and of the list's count, parcels by identity,
// mixed with entity changes in one step, redo, and slots taken meanwhile.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkServey.h"
#include "core/MvkUndoLog.h"
#include "core/MvkWorkData.h"

namespace {

// Drives the undo log of a work document over its survey point slots and its parcel list, and
// checks what undo and redo leave in them. A test fills slots or parcels, logs each change, closes
// the step, then undoes and redoes it and compares pointers, names and sizes. Additions are logged
// once the object is in place, modifications before the object is altered, and a logged deletion
// itself takes the object out. Pointers are compared because the log must bring back the same
// object, not an equal one.
class UndoLogSurvey : public testing::Test {
 protected:
  TMvkWorkData Doc{"test.mvk", "/tmp/test.mvk"};
  // These references bind to members of Doc, so Doc has to stay declared before them.
  TMvkUndoLog& Log = Doc.UndoList;
  TSurveySlots& Points = Doc.SurveyPoints;
  TParcelSlots& Parcels = Doc.Parcels;
  int Counts[10] = {};
  std::string Caption;
  int Drawn = 0;

  void SetUp() override {
    Log.OnDrawData = [this](TMvkData&, int) { ++Drawn; };
  }

  // The name goes into label 1, which is where NameAt reads it back.
  static std::unique_ptr<TMvkServey> NewPoint(float X, const std::string& Name) {
    auto P = std::make_unique<TMvkServey>(TFPoint{X, 0}, "", 5, 10, 3, 0.0f, 0, 0, 0, 0, 0);
    P->Labels[1] = std::make_unique<TMvkText>(TFPoint{X, 1}, 0, 1, Name, 0.0f, TFPoint{X + 5, 1}, 0, 0, 0);
    return P;
  }
  // Slot N filled and logged as an addition (the list grown and logged first).
  TMvkServey* Add(int N, float X, const std::string& Name) {
    if (static_cast<int>(Points.size()) <= N) {
      // Logged while the list still has its old size, so that undo can shrink it back to that
      // size.
      Log.LogSurveyCount(Points);
      Points.resize(static_cast<std::size_t>(N) + 1);
    }
    Points[static_cast<std::size_t>(N)] = NewPoint(X, Name);
    Log.LogSurveyChange(Points, N, ckAdded);
    return Points[static_cast<std::size_t>(N)].get();
  }
  // Gives "-" both for a slot past the end and for an empty one, so a test need not know which of
  // the two an undo left.
  std::string NameAt(int N) const {
    if (N >= static_cast<int>(Points.size()) || !Points[static_cast<std::size_t>(N)]) return "-";
    return Points[static_cast<std::size_t>(N)]->Labels[1]->Text;
  }
  bool Undo() { return Log.Undo(Counts, Caption, true); }
  void Redo() { Log.Redo(Counts, Caption); }
};

TEST_F(UndoLogSurvey, AdditionsOfOneStepGoAndComeBackWithTheCount) {
  // This growth is not logged, so undo returns to 2 slots and not to 0. The two Add calls below
  // grow the list to 3 and then 4 within one step.
  Points.resize(2);
  Points[1] = NewPoint(1, "A");
  TMvkServey* T1 = Add(2, 2, "T-2");
  Add(3, 3, "T-3");
  ASSERT_TRUE(Log.CloseUndoStep("traverse"));
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Points.size(), 2u) << "the slots the step added go with it";
  EXPECT_EQ(NameAt(1), "A");
  EXPECT_GT(Drawn, 0);
  Redo();
  ASSERT_EQ(Points.size(), 4u);
  EXPECT_EQ(Points[2].get(), T1) << "the same point comes back";
  EXPECT_EQ(NameAt(3), "T-3");
}

TEST_F(UndoLogSurvey, ReplacementAndDeletionPutTheOldPointsBack) {
  Points.resize(3);
  Points[1] = NewPoint(1, "A");
  Points[2] = NewPoint(2, "B");
  TMvkServey* OldB = Points[2].get();
  // Point 2 replaced, point 1 deleted, one step.
  Log.LogSurveyChange(Points, 2, ckDeleted);
  EXPECT_FALSE(Points[2]) << "a deletion takes the point out of its slot";
  // A replacement is a deletion and an addition on the same slot. Undo has to take B2 out before B
  // can return to slot 2.
  Points[2] = NewPoint(9, "B2");
  Log.LogSurveyChange(Points, 2, ckAdded);
  Log.LogSurveyChange(Points, 1, ckDeleted);
  Log.CloseUndoStep("table");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Points[2].get(), OldB);
  EXPECT_EQ(NameAt(1), "A");
  Redo();
  EXPECT_EQ(NameAt(2), "B2");
  EXPECT_EQ(NameAt(1), "-");
}

TEST_F(UndoLogSurvey, AChangeInPlaceKeepsThePointAndItsLabels) {
  Points.resize(2);
  Points[1] = NewPoint(1, "A");
  TMvkServey* A = Points[1].get();
  // Logged before the edits below, since the log has to capture position 1 and label "A" while
  // they still hold.
  Log.LogSurveyChange(Points, 1, ckModified);
  A->SetPos(TFPoint{50, 60});
  A->Labels[1]->Text = "moved";
  A->SetState(stSelected);
  Log.CloseUndoStep("move");
  ASSERT_TRUE(Undo());
  ASSERT_EQ(Points[1].get(), A);
  EXPECT_EQ(A->GetPos().X, 1.0f);
  EXPECT_EQ(A->Labels[1]->Text, "A");
  Redo();
  EXPECT_EQ(A->GetPos().X, 50.0f);
  EXPECT_EQ(A->Labels[1]->Text, "moved");
}

TEST_F(UndoLogSurvey, NothingIsLoggedForEmptyOrMissingSlots) {
  // Only slots 0 and 1 exist and both are empty, so the calls cover an empty slot, an index past
  // the end and a negative one.
  Points.resize(2);
  Log.LogSurveyChange(Points, 1, ckDeleted);
  Log.LogSurveyChange(Points, 5, ckModified);
  Log.LogSurveyChange(Points, -1, ckAdded);
  EXPECT_EQ(Log.UndoPending(), 0);
}

// A slot another point took after the step was undone is not overwritten
// by redo; the count never drops a slot that holds a point.
TEST_F(UndoLogSurvey, RedoNeverOverwritesASlotTakenMeanwhile) {
  Add(1, 1, "A");
  Log.CloseUndoStep("a");
  ASSERT_TRUE(Undo());
  // Undo may leave the list shorter or slot 1 empty. The size test comes first so that an empty
  // list is not indexed.
  ASSERT_TRUE(Points.empty() || !Points[1]);
  Points.resize(2);
  // Put in without logging, because a newly logged change would discard the undone step and leave
  // nothing to redo.
  Points[1] = NewPoint(7, "other");
  Redo();
  EXPECT_EQ(NameAt(1), "other");
  ASSERT_EQ(Points.size(), 2u);
}

TEST_F(UndoLogSurvey, ParcelsAndEntitiesShareTheStep) {
  auto Parcel = std::make_unique<TMvkKakuti>();
  Parcel->Points = {1, 2, 3};
  TMvkKakuti* P1 = Parcel.get();
  Parcels.push_back(std::move(Parcel));
  Parcels.push_back(std::make_unique<TMvkKakuti>());
  TMvkKakuti* P2 = Parcels.back().get();
  Log.LogParcelChange(Parcels, P1, ckModified);
  P1->Points = {1, 2, 3, 4};
  // Unlike a survey slot, which stays behind empty, a deleted parcel leaves the vector, so the
  // size falls from 2 to 1.
  Log.LogParcelChange(Parcels, P2, ckDeleted);
  EXPECT_EQ(Parcels.size(), 1u);
  auto Line = std::make_unique<TMvkLine>(TFPoint{0, 0}, 0, TFPoint{1, 1}, 1, 1, 0, 0, 0);
  TMvkData* Raw = Line.get();
  Doc.Lists[lkLines]->InsertInLayer(0, 0, std::move(Line));
  Log.LogChange(Raw, ckAdded, lkLines);
  Log.CloseUndoStep("mixed");

  ASSERT_TRUE(Undo());
  ASSERT_EQ(Parcels.size(), 2u);
  EXPECT_EQ(Parcels[0].get(), P1);
  EXPECT_EQ(Parcels[1].get(), P2) << "a deleted parcel comes back at its place";
  EXPECT_EQ(P1->Points.size(), 3u);
  EXPECT_EQ(Doc.Lists[lkLines]->Count(), 0);
  Redo();
  EXPECT_EQ(Parcels.size(), 1u);
  EXPECT_EQ(P1->Points.size(), 4u);
  EXPECT_EQ(Doc.Lists[lkLines]->Count(), 1);
  // A parcel not in the list logs nothing.
  TMvkKakuti Stray;
  Log.LogParcelChange(Parcels, &Stray, ckModified);
  EXPECT_EQ(Log.UndoPending(), 0);
}

TEST_F(UndoLogSurvey, ClearingTheLogFreesWhatItHolds) {
  Add(1, 1, "A");
  // The point and the parcel below now belong to the log alone, so clearing it must free them and
  // not put them back.
  Log.LogSurveyChange(Points, 1, ckDeleted);
  Parcels.push_back(std::make_unique<TMvkKakuti>());
  Log.LogParcelChange(Parcels, Parcels.back().get(), ckDeleted);
  Log.CloseUndoStep("gone");
  Log.Clear();
  EXPECT_EQ(Log.UndoSteps(), 0);
  EXPECT_TRUE(Parcels.empty());
}

}  // namespace
