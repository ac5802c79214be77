// The undo log: logging, closing steps, the limit of held steps, undo and
// redo with their counts, captions and screen updates, who owns an entity at
// each moment, and the remembered and selected additions of the last step.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/MvkImage.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "core/MvkUndoLog.h"
#include "core/MvkWorkData.h"
#include "tests/core/CountedLine.h"

namespace {

// A document with its undo log, recording what the log draws.
class UndoLog : public testing::Test {
 protected:
  TMvkWorkData Doc{"test.mvk", "/tmp/test.mvk"};
  TMvkUndoLog& Log = Doc.UndoList;
  TMvkList& Lines = *Doc.Lists[lkLines];
  std::vector<std::pair<const TMvkData*, int>> Drawn;
  int Counts[10] = {};
  std::string Caption;

  void SetUp() override {
    AliveLines = 0;
    Log.OnDrawData = [this](TMvkData& D, int Mode) { Drawn.emplace_back(&D, Mode); };
  }

  // A line put into the line list without being logged.
  TMvkData* Existing(float X, uint8_t Layer = 0, uint8_t Group = 0) {
    auto L = std::make_unique<TCountedLine>(X, Layer, Group);
    TMvkData* Raw = L.get();
    Lines.InsertInLayer(Group, Layer, std::move(L));
    return Raw;
  }
  TMvkData* AddLine(float X, uint8_t Layer = 0, uint8_t Group = 0) {
    TMvkData* Raw = Existing(X, Layer, Group);
    Log.LogChange(Raw, ckAdded, lkLines);
    return Raw;
  }
  void DeleteLine(TMvkData* L) { Log.LogChange(L, ckDeleted, lkLines); }

  bool InLines(const TMvkData* E) const { return IndexOf(E) >= 0; }
  int IndexOf(const TMvkData* E) const {
    for (int i = 0; i < Lines.Count(); ++i) {
      if (Lines.Item(i) == E) return i;
    }
    return -1;
  }
  bool WasDrawn(const TMvkData* E, int Mode) const {
    return std::find(Drawn.begin(), Drawn.end(), std::make_pair(E, Mode)) != Drawn.end();
  }
  bool Undo(bool Deselect = true) { return Log.Undo(Counts, Caption, Deselect); }
  bool Redo() { return Log.Redo(Counts, Caption); }
};

// Entities the commands put last in their buckets (copies, pastes),
// first (drawing tools), and deletions anywhere, over random steps: undo
// of every step brings back the order before the first, and redo of every
// step the order after the last, which decides what is drawn on top and
// what is written.
TEST_F(UndoLog, UndoAndRedoOfEveryStepKeepTheOrderOfTheList) {
  std::vector<const TMvkData*> Start;
  for (int i = 0; i < 6; ++i) Existing(static_cast<float>(i), static_cast<uint8_t>(i % 2));
  auto Order = [this] {
    std::vector<const TMvkData*> O;
    for (int i = 0; i < Lines.Count(); ++i) O.push_back(Lines.Item(i));
    return O;
  };
  for (unsigned Seed = 1; Seed <= 40; ++Seed) {
    SCOPED_TRACE(Seed);
    std::mt19937 Random(Seed);
    const std::vector<const TMvkData*> Before = Order();
    int Steps = 0;
    for (int Step = 0; Step < 12; ++Step) {
      for (int Change = 0; Change < 4; ++Change) {
        const auto Layer = static_cast<uint8_t>(Random() % 3);
        switch (Random() % 3) {
          case 0: AddLine(static_cast<float>(Random() % 100), Layer); break;
          case 1: {
            auto L = std::make_unique<TCountedLine>(static_cast<float>(Random() % 100), Layer, 0);
            TMvkData* Raw = L.get();
            Lines.AppendInLayer(0, Layer, std::move(L));
            Log.LogChange(Raw, ckAdded, lkLines);
            break;
          }
          default:
            if (Lines.Count() > 0) DeleteLine(Lines.Item(static_cast<int>(Random() % static_cast<unsigned>(Lines.Count()))));
            break;
        }
      }
      if (Log.CloseUndoStep("step")) ++Steps;
    }
    const std::vector<const TMvkData*> After = Order();
    for (int i = 0; i < Steps; ++i) ASSERT_TRUE(Log.Undo(Counts, Caption, false));
    EXPECT_EQ(Order(), Before);
    for (int i = 0; i < Steps; ++i) Log.Redo(Counts, Caption);
    EXPECT_EQ(Order(), After);
    Log.Clear();
  }
}

TEST_F(UndoLog, ClosingOrUndoingNothingChangesNothing) {
  EXPECT_EQ(Log.UndoTop(), -1);
  EXPECT_EQ(Log.UndoSteps(), 0);
  EXPECT_EQ(Log.UndoPending(), 0);
  EXPECT_FALSE(Log.CloseUndoStep("empty"));
  EXPECT_EQ(Log.UndoSteps(), 0);

  AddLine(1.0f);
  ASSERT_TRUE(Log.CloseUndoStep("one"));
  EXPECT_FALSE(Log.CloseUndoStep("again"));
  EXPECT_EQ(Log.UndoSteps(), 1);
  EXPECT_EQ(Log.StepLabel(0), "one");

  EXPECT_FALSE(Redo());
  ASSERT_TRUE(Undo());
  Counts[2] = 77;
  Caption = "kept";
  EXPECT_FALSE(Undo());
  EXPECT_EQ(Counts[2], 77);
  EXPECT_EQ(Caption, "kept");
}

TEST_F(UndoLog, AnEmptyStepClosedOnRequestIsUndoneAndRedoneWithoutAChange) {
  TMvkData* Line = AddLine(1.0f);
  ASSERT_TRUE(Log.CloseUndoStep("one"));
  ASSERT_TRUE(Log.CloseUndoStep("nothing found", true));
  EXPECT_EQ(Log.UndoSteps(), 2);
  EXPECT_EQ(Log.StepLabel(1), "nothing found");

  ASSERT_TRUE(Undo());
  EXPECT_EQ(Caption, "one");
  EXPECT_EQ(Counts[lkLines], 0);
  EXPECT_TRUE(InLines(Line));
  Redo();
  EXPECT_EQ(Caption, "nothing found");
  ASSERT_TRUE(Undo());
  ASSERT_TRUE(Undo());
  EXPECT_FALSE(InLines(Line));
}

TEST_F(UndoLog, HoldsTheNewest51StepsAndMakesTheDroppedDeletionsFinal) {
  TMvkData* Victim = Existing(-1.0f);
  DeleteLine(Victim);
  ASSERT_TRUE(Log.CloseUndoStep("step 0"));
  EXPECT_EQ(AliveLines, 1);  // held by the log
  for (int i = 1; i < 60; ++i) {
    AddLine(static_cast<float>(i));
    ASSERT_TRUE(Log.CloseUndoStep("step " + std::to_string(i)));
  }
  EXPECT_EQ(Log.UndoSteps(), 51);
  EXPECT_EQ(Log.UndoTop(), 50);
  EXPECT_EQ(Log.StepLabel(0), "step 9");
  EXPECT_EQ(Log.StepLabel(50), "step 59");
  EXPECT_EQ(AliveLines, 59);  // the victim was freed when step 0 was dropped
  EXPECT_EQ(Lines.Count(), 59);

  for (int k = 0; k < 51; ++k) {
    ASSERT_TRUE(Undo()) << "undo " << k;
    EXPECT_EQ(Counts[lkLines], -1);
    EXPECT_EQ(Caption, k < 50 ? "step " + std::to_string(58 - k) : "");
  }
  EXPECT_FALSE(Undo());
  EXPECT_EQ(Log.UndoTop(), -1);
  EXPECT_EQ(Lines.Count(), 8);  // the additions of dropped steps stay
  EXPECT_EQ(AliveLines, 59);

  for (int k = 0; k < 51; ++k) {
    EXPECT_EQ(Redo(), k < 50) << "redo " << k;
    EXPECT_EQ(Caption, "step " + std::to_string(9 + k));
  }
  EXPECT_EQ(Lines.Count(), 59);
}

TEST_F(UndoLog, NewChangeAfterUndoFreesWhatTheUndoneStepsAdded) {
  TMvkData* A = AddLine(1.0f);
  Log.CloseUndoStep("a");
  AddLine(2.0f);
  DeleteLine(A);
  Log.CloseUndoStep("b, not a");
  AddLine(3.0f);
  Log.CloseUndoStep("c");
  ASSERT_TRUE(Undo());
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Caption, "a");
  EXPECT_TRUE(InLines(A));
  EXPECT_EQ(Lines.Count(), 1);
  EXPECT_EQ(AliveLines, 3);
  EXPECT_TRUE(Log.CanRedo());

  TMvkData* D = AddLine(4.0f);
  EXPECT_EQ(AliveLines, 2);  // b and c freed; a is back in its list
  EXPECT_EQ(Log.UndoSteps(), 1);
  EXPECT_FALSE(Log.CanRedo());
  EXPECT_EQ(Log.UndoPending(), 1);
  EXPECT_TRUE(InLines(A));
  EXPECT_TRUE(InLines(D));
}

TEST_F(UndoLog, UndoOfTwoAdditionsAndADeletionAndItsRedo) {
  AddLine(0.5f);
  Log.CloseUndoStep("first");
  TMvkData* D = Existing(9.0f, 3, 1);
  D->SetState(stSelected);
  TMvkData* A = AddLine(1.0f);
  TMvkData* B = AddLine(2.0f, 4, 2);
  DeleteLine(D);
  EXPECT_FALSE(InLines(D));
  Log.CloseUndoStep("edit");
  EXPECT_EQ(Log.StepSize(1), 3);

  Drawn.clear();
  ASSERT_TRUE(Undo(true));
  EXPECT_EQ(Counts[lkLines], -1);
  EXPECT_EQ(Caption, "first");
  EXPECT_FALSE(InLines(A));
  EXPECT_FALSE(InLines(B));
  EXPECT_TRUE(InLines(D));
  EXPECT_EQ(Lines.LayerCount(1, 3), 1);
  EXPECT_EQ(D->State, stNormal);
  EXPECT_TRUE(WasDrawn(A, 4));
  EXPECT_TRUE(WasDrawn(B, 4));
  EXPECT_TRUE(WasDrawn(D, 0));
  EXPECT_EQ(AliveLines, 4);  // A and B are held by the log, not freed

  Drawn.clear();
  EXPECT_FALSE(Redo());  // no further undone step
  EXPECT_EQ(Caption, "edit");
  EXPECT_EQ(Counts[lkLines], 1);
  EXPECT_TRUE(InLines(A));
  EXPECT_TRUE(InLines(B));
  EXPECT_FALSE(InLines(D));
  EXPECT_EQ(Lines.LayerCount(2, 4), 1);
  EXPECT_TRUE(WasDrawn(A, 0));
  EXPECT_TRUE(WasDrawn(D, 4));
}

TEST_F(UndoLog, UndoKeepsTheSelectionOnlyWithoutDeselect) {
  for (bool Deselect : {true, false}) {
    SCOPED_TRACE(Deselect ? "deselect" : "keep");
    TMvkData* D = Existing(1.0f);
    TMvkData* M = Existing(2.0f);
    D->SetState(stSelected);
    M->SetState(stSelected);
    DeleteLine(D);
    Log.LogChange(M, ckModified, lkLines);
    M->Move({5.0f, 0.0f});
    Log.CloseUndoStep("x");
    ASSERT_TRUE(Undo(Deselect));
    const uint8_t Expected = Deselect ? stNormal : stSelected;
    EXPECT_EQ(D->State, Expected);
    EXPECT_EQ(M->State, Expected);
  }
}

// Fields of the entity classes, written out so that a restored entity can
// be compared with what it was.
std::string Describe(const TMvkData& E) {
  std::ostringstream S;
  S << E.Pos.X << ',' << E.Pos.Y << " c" << int(E.Color) << " t" << int(E.LineType) << " l"
    << int(E.Layer) << " g" << int(E.LayerGroup) << " s" << int(E.State) << " k" << int(E.SubKind)
    << " m" << int(E.Mark) << " f" << E.ScaleFactor << " tag" << E.DataTag;
  TFPoint End;
  E.GetEndPos(End);
  S << " end" << End.X << ',' << End.Y;
  if (const auto* T = dynamic_cast<const TMvkText*>(&E)) {
    S << " '" << T->Text << "' a" << T->Angle << " kind" << int(T->Kind) << " h" << T->CharHeight
      << " w" << T->CharWidth << " sp" << T->CharSpacing << " font" << T->FontName << " style"
      << int(T->FontStyle) << " fill" << int(T->FillBack) << " anchor" << int(T->Anchor);
  }
  if (const auto* I = dynamic_cast<const TMvkImage*>(&E)) {
    S << " file" << I->FileName << " flag" << int(I->PictureFlag) << " rot" << I->Rotation;
  }
  return S.str();
}

void ChangeShared(TMvkData& E) {
  E.Move({3.0f, -2.0f});
  E.Color = 5;
  E.SubKind = skSymbol;
  E.Mark = 42;
  E.DataTag = 1234;
  E.State = stSelected;
}

TEST(UndoLogModification, UndoRedoUndoRestoresEveryField) {
  struct Case {
    const char* Name;
    uint8_t ListKind;
    std::function<std::unique_ptr<TMvkData>()> Make;
    std::function<void(TMvkData&)> Change;
  };
  const std::vector<Case> Cases = {
      {"line", lkLines,
       [] { return std::make_unique<TMvkLine>(TFPoint{1, 2}, 7, TFPoint{3, 4}, 2, 3, 0, 1, 2); },
       [](TMvkData& E) {
         ChangeShared(E);
         E.SetEndPos({30.0f, 40.0f});
       }},
      {"text", lkTexts,
       [] {
         auto T = std::make_unique<TMvkText>(TFPoint{1, 2}, 7, 0, "abc", 0.5f, TFPoint{9, 2}, 0,
                                             1, 2);
         T->CharHeight = 25;
         T->FontName = "Mincho";
         T->FillBack = 1;
         return T;
       },
       [](TMvkData& E) {
         ChangeShared(E);
         auto& T = dynamic_cast<TMvkText&>(E);
         T.SetText("xyz");
         T.CharHeight = 40;
         T.CharSpacing = 3;
         T.FontName = "Gothic";
         T.FontStyle = 3;
         T.FillBack = 0;
         T.Anchor = 9;
         T.Kind = 105;
       }},
      {"picture", lkImages,
       [] {
         auto I = std::make_unique<TMvkImage>(TFPoint{1, 2}, 30.0f, "a.bmp", 0, 1, 2);
         I->SetEndPos({11.0f, 12.0f});
         return I;
       },
       [](TMvkData& E) {
         ChangeShared(E);
         auto& I = dynamic_cast<TMvkImage&>(E);
         I.FileName = "b.jpg";
         I.PictureFlag = 0;
         I.Rotation = -90.0f;
       }},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TMvkWorkData Doc("a", "b");
    TMvkUndoLog& Log = Doc.UndoList;
    auto Made = C.Make();
    Made->SubKind = skHatching;
    Made->Mark = 9;
    TMvkData& E = *Made;
    Doc.Lists[C.ListKind]->InsertInLayer(E.LayerGroup, E.Layer, std::move(Made));
    const std::string Before = Describe(E);

    Log.LogChange(&E, ckModified, C.ListKind);
    C.Change(E);
    ASSERT_TRUE(Log.CloseUndoStep("change"));
    const std::string After = Describe(E);
    ASSERT_NE(Before, After);

    int Counts[10];
    std::string Caption;
    ASSERT_TRUE(Log.Undo(Counts, Caption, false));
    EXPECT_EQ(Describe(E), Before);
    EXPECT_EQ(Counts[C.ListKind], 0);
    EXPECT_FALSE(Log.Redo(Counts, Caption));
    EXPECT_EQ(Describe(E), After);
    EXPECT_EQ(Caption, "change");
    ASSERT_TRUE(Log.Undo(Counts, Caption, false));
    EXPECT_EQ(Describe(E), Before);
    EXPECT_EQ(Doc.Lists[C.ListKind]->Count(), 1);
  }
}

TEST_F(UndoLog, UndoOfALayerChangePutsTheEntityBackIntoItsBucket) {
  Existing(1.0f);
  TMvkData* E = Existing(2.0f);
  Existing(3.0f, 5, 3);
  Log.LogChange(E, ckModified, lkLines);
  Lines.MoveToLayer(IndexOf(E), 3, 5);
  Log.CloseUndoStep("layer");
  ASSERT_EQ(Lines.LayerCount(3, 5), 2);

  ASSERT_TRUE(Undo());
  EXPECT_EQ(E->LayerGroup, 0);
  EXPECT_EQ(E->Layer, 0);
  EXPECT_EQ(Lines.LayerCount(0, 0), 2);
  EXPECT_EQ(Lines.LayerCount(3, 5), 1);
  const int I = IndexOf(E);
  EXPECT_GE(I, Lines.LayerStart(0, 0));
  EXPECT_LT(I, Lines.LayerStart(0, 0) + Lines.LayerCount(0, 0));

  Redo();
  EXPECT_EQ(E->LayerGroup, 3);
  EXPECT_EQ(Lines.LayerCount(3, 5), 2);
  EXPECT_EQ(Lines.LayerCount(0, 0), 1);
}

TEST_F(UndoLog, RedoRepeatsTheChangesInTheOrderTheyWereLogged) {
  // Two additions to one bucket: the redo leaves them as the step did.
  TMvkData* A = AddLine(1.0f);
  TMvkData* B = AddLine(2.0f);
  // Two changes of one entity in one step.
  TMvkData* E = Existing(0.0f, 1, 0);
  Log.LogChange(E, ckModified, lkLines);
  E->Move({1.0f, 0.0f});
  Log.LogChange(E, ckModified, lkLines);
  E->Move({1.0f, 0.0f});
  // An entity added and deleted again inside the step.
  TMvkData* T = AddLine(7.0f);
  DeleteLine(T);
  Log.CloseUndoStep("step");
  ASSERT_EQ(IndexOf(B), 0);
  ASSERT_EQ(IndexOf(A), 1);

  ASSERT_TRUE(Undo());
  EXPECT_EQ(E->Pos.X, 0.0f);
  EXPECT_EQ(Counts[lkLines], -2);
  EXPECT_FALSE(InLines(T));
  Redo();
  EXPECT_EQ(IndexOf(B), 0);
  EXPECT_EQ(IndexOf(A), 1);
  EXPECT_EQ(E->Pos.X, 2.0f);
  EXPECT_FALSE(InLines(T));
  EXPECT_EQ(Counts[lkLines], 2);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(E->Pos.X, 0.0f);
  EXPECT_EQ(Lines.Count(), 1);
  EXPECT_EQ(AliveLines, 4);
}

TEST_F(UndoLog, AnAdditionWhoseEntityLeftItsListIsNeitherPutBackNorFreed) {
  TMvkData* A = AddLine(1.0f);
  Log.CloseUndoStep("add");
  // Thrown into the trash, which now owns it.
  auto Trashed = Lines.Extract(IndexOf(A));
  Trashed->SetState(stDeleted);
  Doc.ErasedList.push_back(std::move(Trashed));

  Drawn.clear();
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Counts[lkLines], 0);
  EXPECT_TRUE(Drawn.empty());
  ASSERT_EQ(Doc.ErasedList.size(), 1u);
  EXPECT_EQ(Doc.ErasedList[0].get(), A);

  // Put back from the trash: the redo must not insert it a second time.
  auto Restored = std::move(Doc.ErasedList.back());
  Doc.ErasedList.pop_back();
  Restored->SetState(stNormal);
  Lines.InsertInLayer(0, 0, std::move(Restored));
  Redo();
  EXPECT_EQ(Lines.Count(), 1);
  EXPECT_EQ(Counts[lkLines], 0);

  // Nor does undoing again take it from its list, and dropping the step
  // leaves it to the list.
  ASSERT_TRUE(Undo());
  EXPECT_TRUE(InLines(A));
  AddLine(2.0f);
  EXPECT_EQ(Log.UndoSteps(), 0);
  EXPECT_TRUE(InLines(A));
  EXPECT_EQ(AliveLines, 2);
}

TEST_F(UndoLog, DiscardingAnUndoneStepLeavesATrashedAdditionToTheTrash) {
  TMvkData* A = AddLine(1.0f);
  Log.CloseUndoStep("add");
  Doc.ErasedList.push_back(Lines.Extract(IndexOf(A)));
  ASSERT_TRUE(Undo());
  AddLine(2.0f);  // drops the undone step
  ASSERT_EQ(Doc.ErasedList.size(), 1u);
  EXPECT_EQ(Doc.ErasedList[0].get(), A);
  EXPECT_EQ(AliveLines, 2);
}

TEST_F(UndoLog, LogChangeTakesOverDeletedEntities) {
  TMvkData* Outside = Existing(1.0f);
  auto Loose = Lines.Extract(IndexOf(Outside));
  DeleteLine(Outside);  // not in its list: nothing to take over
  EXPECT_EQ(Log.UndoPending(), 0);
  Log.LogChange(Outside, 5, lkLines);  // no such change kind
  Log.LogChange(Outside, ckAdded, 10);  // no such list
  EXPECT_EQ(Log.UndoPending(), 0);

  Log.LogChange(std::move(Loose), ckDeleted, lkLines);
  EXPECT_EQ(Log.UndoPending(), 1);
  Log.LogChange(std::make_unique<TCountedLine>(2.0f), ckDeleted, 12);  // final at once
  EXPECT_EQ(Log.UndoPending(), 1);
  EXPECT_EQ(AliveLines, 1);

  TMvkData* InList = Existing(3.0f);
  DeleteLine(InList);
  EXPECT_FALSE(InLines(InList));
  EXPECT_EQ(Log.UndoPending(), 2);
  Log.CloseUndoStep("gone");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Counts[lkLines], 2);
  EXPECT_TRUE(InLines(Outside));
  EXPECT_TRUE(InLines(InList));
}

TEST_F(UndoLog, UndoFirstClosesPendingChangesIntoAnUnlabelledStep) {
  AddLine(1.0f);
  Log.CloseUndoStep("first");
  TMvkData* P = AddLine(2.0f);
  ASSERT_TRUE(Undo());
  EXPECT_FALSE(InLines(P));
  EXPECT_EQ(Caption, "first");
  EXPECT_EQ(Log.UndoPending(), 0);
  EXPECT_EQ(Log.UndoSteps(), 2);
  EXPECT_FALSE(Redo());
  EXPECT_EQ(Caption, "");
  EXPECT_TRUE(InLines(P));
}

TEST_F(UndoLog, RememberSelectionOfTheLastStepMarksTheAdditionsAfterItsLastOtherChange) {
  TMvkData* Earlier = AddLine(0.0f);
  Log.CloseUndoStep("earlier");
  TMvkData* D = Existing(9.0f);
  TMvkData* A = AddLine(1.0f);
  DeleteLine(D);
  TMvkData* B = AddLine(2.0f);
  TMvkData* C = AddLine(3.0f, 2, 1);
  Log.CloseUndoStep("step");

  Drawn.clear();
  Log.RememberSelection(true);
  EXPECT_EQ(B->State, stRemembered);
  EXPECT_EQ(C->State, stRemembered);
  EXPECT_EQ(A->State, stNormal);
  EXPECT_EQ(Earlier->State, stNormal);
  EXPECT_EQ(Drawn.size(), 2u);
  EXPECT_TRUE(WasDrawn(B, 0));
  EXPECT_TRUE(WasDrawn(C, 0));

  // After an undo the last step is the one before.
  ASSERT_TRUE(Undo());
  Log.RememberSelection(true);
  EXPECT_EQ(Earlier->State, stRemembered);
}

TEST_F(UndoLog, RememberSelectionTurnsTheSelectionIntoTheRememberedRange) {
  struct Case {
    uint8_t Before, After;
  };
  const std::vector<Case> Cases = {{stSelected, stRemembered}, {stDragStart, stNormal},
                                   {stDragEnd, stNormal},      {stPartlyInside, stNormal},
                                   {stGrey, stGrey},           {stFiltered, stFiltered}};
  std::vector<TMvkData*> Entities;
  for (std::size_t i = 0; i < Cases.size(); ++i) {
    Entities.push_back(Existing(static_cast<float>(i)));
    Entities.back()->SetState(Cases[i].Before);
  }
  // Auxiliary points and OLE objects take no part in selections.
  for (uint8_t Kind : {lkAuxPoints, lkObjects}) {
    Doc.Lists[Kind]->InsertInLayer(0, 0, std::make_unique<TCountedLine>(0.0f));
    Doc.Lists[Kind]->Item(0)->SetState(stSelected);
  }
  Log.RememberSelection(false);
  for (std::size_t i = 0; i < Cases.size(); ++i) {
    EXPECT_EQ(Entities[i]->State, Cases[i].After) << "state " << int(Cases[i].Before);
  }
  EXPECT_EQ(Doc.Lists[lkAuxPoints]->Item(0)->State, stSelected);
  EXPECT_EQ(Doc.Lists[lkObjects]->Item(0)->State, stSelected);
  EXPECT_EQ(Drawn.size(), 4u);
}

// A command moved selected entities (the originals taken out, copies put
// in, one entity changed in place: by snapshot and by packed image) and took
// the step back while they were still selected; the command ended. Once the
// log lets go of the command's marks, redo brings every entity back as the
// command's end leaves those in the lists, and undo and redo stay inverse.
TEST_F(UndoLog, ReleasedUndoneStepsBringTheirEntitiesBackAsTheCommandsEndLeavesThem) {
  struct Case {
    uint8_t Held, Redone;
  };
  const std::vector<Case> Cases = {{stSelected, stRemembered}, {stDragStart, stNormal}, {stDragEnd, stNormal},
                                   {stPartlyInside, stNormal}, {stGrey, stGrey},        {stFiltered, stFiltered},
                                   {stNormal, stNormal}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(int(C.Held));
    TMvkData* Original = Existing(0.0f);
    Original->SetState(C.Held);
    TMvkData* Copy = AddLine(1.0f);
    Copy->SetState(C.Held);
    DeleteLine(Original);
    TMvkData* Snapshot = Existing(2.0f);  // a class of its own: kept as a snapshot
    Log.LogChange(Snapshot, ckModified, lkLines);
    Snapshot->SetState(C.Held);
    auto Plain = std::make_unique<TMvkLine>(TFPoint{3, 0}, 0, TFPoint{3, 10}, 1, 1, 0, 0, 0);
    TMvkData* Imaged = Plain.get();  // kept as a packed image
    Lines.InsertInLayer(0, 0, std::move(Plain));
    Log.LogChange(Imaged, ckModified, lkLines);
    Imaged->SetState(C.Held);
    ASSERT_TRUE(Log.CloseUndoStep("移動"));
    ASSERT_TRUE(Undo(false));
    EXPECT_TRUE(Log.HoldsUndoneMarks()) << "an undo may take marks into the undone steps";
    Log.ReleaseUndoneMarks();
    EXPECT_FALSE(Log.HoldsUndoneMarks()) << "let go: a command at rest need not look again";
    Redo();
    EXPECT_TRUE(InLines(Copy));
    EXPECT_FALSE(InLines(Original));
    EXPECT_EQ(Copy->State, C.Redone) << "put back";
    EXPECT_EQ(Snapshot->State, C.Redone) << "restored from a snapshot";
    EXPECT_EQ(Imaged->State, C.Redone) << "restored from an image";
    ASSERT_TRUE(Undo(false));
    EXPECT_TRUE(Log.HoldsUndoneMarks()) << "each undo again";
    Redo();
    EXPECT_FALSE(Log.HoldsUndoneMarks()) << "nothing undone";
    EXPECT_EQ(Copy->State, C.Redone);
    EXPECT_EQ(Imaged->State, C.Redone);
    // The done steps keep what they hold: releasing changes only undone ones.
    Log.ReleaseUndoneMarks();
    ASSERT_TRUE(Undo(false));
    EXPECT_EQ(Original->State, C.Held);
    Log.Clear();
    while (Lines.Count() > 0) Lines.DeleteAt(0);
  }
}

TEST_F(UndoLog, SelectLastStepReplacesTheSelectionWithTheLastAdditions) {
  TMvkData* Earlier = AddLine(0.0f);
  Log.CloseUndoStep("earlier");
  TMvkData* Selected = Existing(5.0f);
  Selected->SetState(stSelected);
  auto Text = std::make_unique<TMvkText>(TFPoint{}, 0, 1, "t", 0.0f, TFPoint{1, 0}, 0, 0, 0);
  TMvkData* Partly = Text.get();
  Partly->SetState(stPartlyInside);
  Doc.Lists[lkTexts]->InsertInLayer(0, 0, std::move(Text));
  TMvkData* Grey = Existing(6.0f);
  Grey->SetState(stGrey);
  TMvkData* A = AddLine(1.0f);
  TMvkData* B = AddLine(2.0f);
  Log.CloseUndoStep("last");

  Log.SelectLastStep();
  EXPECT_EQ(A->State, stSelected);
  EXPECT_EQ(B->State, stSelected);
  EXPECT_EQ(Selected->State, stNormal);
  EXPECT_EQ(Partly->State, stNormal);
  EXPECT_EQ(Grey->State, stGrey);
  EXPECT_EQ(Earlier->State, stNormal);
  EXPECT_TRUE(WasDrawn(Selected, 0));
  EXPECT_TRUE(WasDrawn(Partly, 0));
  EXPECT_TRUE(WasDrawn(A, 0));
}

}  // namespace

namespace {

// A command took up what it had just made (a text hidden while it is moved)
// and then took its step back: a redo brings the entity back shown, and
// every redo and undo after that keeps it in the drawing or the log.
TEST_F(UndoLog, AnEntityHiddenByACommandWhenItsAdditionIsUndoneComesBackShown) {
  TMvkData* Taken = AddLine(1.0f);
  ASSERT_TRUE(Log.CloseUndoStep("made"));
  Taken->SetState(stDeleted);
  ASSERT_TRUE(Undo());
  EXPECT_FALSE(InLines(Taken));
  Redo();
  ASSERT_TRUE(InLines(Taken));
  EXPECT_EQ(Taken->State, stNormal);
  EXPECT_EQ(Counts[lkLines], 1);
  for (int Round = 0; Round < 3; ++Round) {
    ASSERT_TRUE(Undo());
    EXPECT_FALSE(InLines(Taken));
    Redo();
    EXPECT_TRUE(InLines(Taken));
  }
  EXPECT_EQ(AliveLines, 1);
}

// The number of the step a redo repeats names that step while the log holds
// it, and no step of another drawing's log shares it.
TEST_F(UndoLog, StepNumbersNameTheStepToRedoAndDifferAcrossLogs) {
  TMvkWorkData Other{"other.mvk", "/tmp/other.mvk"};
  EXPECT_EQ(Log.RedoStepId(), 0u);
  AddLine(1.0f);
  ASSERT_TRUE(Log.CloseUndoStep("first"));
  const uint64_t First = Log.TopStepId();
  AddLine(2.0f);
  ASSERT_TRUE(Log.CloseUndoStep("second"));
  const uint64_t Second = Log.TopStepId();
  EXPECT_NE(First, Second);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Log.TopStepId(), First);
  EXPECT_EQ(Log.RedoStepId(), Second);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Log.RedoStepId(), First);
  Redo();
  EXPECT_EQ(Log.RedoStepId(), Second);
  Redo();
  EXPECT_EQ(Log.RedoStepId(), 0u);

  auto Line = std::make_unique<TCountedLine>(5.0f, 0, 0);
  TMvkData* Raw = Line.get();
  Other.Lists[lkLines]->InsertInLayer(0, 0, std::move(Line));
  Other.UndoList.LogChange(Raw, ckAdded, lkLines);
  ASSERT_TRUE(Other.UndoList.CloseUndoStep("other"));
  EXPECT_NE(Other.UndoList.TopStepId(), First);
  EXPECT_NE(Other.UndoList.TopStepId(), Second);
}

}  // namespace
