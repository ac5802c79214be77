// Modifications of many entities in one undo step: undo and redo give every
// entity back bit for bit as the clone-and-assign snapshot would (for
// entities at scale factor 1, exactly the fields they had), whatever the
// class, the number of entities, or a change of a text's or polyline's
// length within the step.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "core/MvkUndoLog.h"
#include "core/MvkWorkData.h"

namespace {

// Every field, floats by their bits, as raw bytes.
class TBits {
 public:
  // The bytes gathered so far. Two entities count as equal when these strings are equal.
  std::string Text;
  template <class T>
  void Raw(T V) {
    // Copies the bytes of the value itself, so T has to be a plain type without padding or
    // pointers. The callers here pass only fixed-size integers.
    Text.append(reinterpret_cast<const char*>(&V), sizeof(T));
  }
  // Compares floats by their bits, because == takes 0.0f and -0.0f for equal.
  void F(float V) { Raw(std::bit_cast<uint32_t>(V)); }
  void P(TFPoint V) {
    F(V.X);
    F(V.Y);
  }
  void I(long long V) { Raw(static_cast<int32_t>(V)); }
  void S(const std::string& V) {
    // The length goes first, so that two strings in a row cannot run together: "ab", "c" and "a",
    // "bc" give different bytes.
    I(static_cast<long long>(V.size()));
    Text += V;
  }
};

// The casts are separate tests and not an else chain, so an object that passes more than one adds
// the fields of each. A new field in an entity class has to be added here too, or the tests will
// not notice when undo loses it.
void AddBits(TBits& B, const TMvkData& E) {
  B.S(typeid(E).name());
  B.P(E.Pos);
  for (int V : {E.Color, E.LineType, E.Layer, E.LayerGroup, uint8_t(E.State), E.SubKind, E.Mark}) B.I(V);
  B.F(E.ScaleFactor);
  B.I(E.DataTag);
  if (const auto* L = dynamic_cast<const TMvkLine*>(&E)) B.P(L->EndPos);
  if (const auto* H = dynamic_cast<const TMvkHLine*>(&E)) {
    B.F(H->StartHeight);
    B.F(H->EndHeight);
  }
  if (const auto* A = dynamic_cast<const TMvkArc*>(&E)) {
    for (float V : {A->Radius, A->Flatness, A->StartAngle, A->EndAngle, A->Tilt}) B.F(V);
    B.I(A->Reversed);
  }
  if (const auto* A = dynamic_cast<const TMvkArrow*>(&E)) {
    for (float V : {A->HeadLength, A->HeadSpread, A->Direction}) B.F(V);
    B.P(A->Head1);
    B.P(A->Head2);
  }
  if (const auto* T = dynamic_cast<const TMvkText*>(&E)) {
    B.P(T->EndPos);
    B.F(T->Angle);
    B.S(T->Text);
    B.S(T->FontName);
    for (int V : {T->Kind, T->FontStyle, T->FillBack, T->Anchor}) B.I(V);
    for (int32_t V : {T->CharHeight, T->CharWidth, T->CharSpacing}) B.I(V);
  }
  if (const auto* C = dynamic_cast<const TMvkCurve*>(&E)) {
    // The count goes in before the segments, and each segment is added by the same function, its
    // type name included.
    B.I(C->Count());
    for (const auto& S : C->Segments) AddBits(B, *S);
  }
}

std::string Bits(const TMvkData& E) {
  TBits B;
  AddBits(B, E);
  return B.Text;
}

// Values a transform in singles does not give back by its inverse, and the
// odd ones (negative zero, a subnormal, large coordinates).
float Odd(int i) {
  static const float Values[] = {0.1f, -0.0f, 1e-40f, 123456.7f, -3.3333333f, 7e6f, 2.5f};
  // Needs i to be zero or more, as a negative remainder would index before the array. Seven values
  // and five offsets repeat together only after 35 steps, so neighbouring entities get different
  // coordinates.
  return Values[i % 7] + static_cast<float>(i % 5) * 0.3f;
}

// Sets fields that the makers leave alone, so undo has something to lose in each of them.
void Mark(TMvkData& E, int i) {
  E.SubKind = static_cast<uint8_t>(i % 6);
  // Wraps at 256, so i = 37 gives 259 - 256 = 3. The tag below wraps in the same manner at 16 bits
  // once i passes 32768, as it does in the large drawing.
  E.Mark = static_cast<uint8_t>(i * 7);
  E.DataTag = static_cast<int16_t>(-i);
  // Every third entity is selected and the others are remembered, so none starts as stNormal and a
  // reset of the state would show.
  E.State = (i % 3 == 0) ? stSelected : stRemembered;
}

// A larger s moves the start along the sequence of Odd, which gives the segments of one polyline
// different points.
std::unique_ptr<TMvkLine> Segment(int i, int s) {
  return std::make_unique<TMvkLine>(TFPoint{Odd(i + s), Odd(i + s + 1)}, static_cast<int16_t>(s),
                                    TFPoint{Odd(i + s + 2), Odd(i + s + 3)},
                                    static_cast<uint8_t>(s % 10),
                                    static_cast<uint8_t>((s + i) % 10), stNormal, s % 16, i % 16);
}

struct TKind {
  const char* Name;
  uint8_t ListKind;
  bool Scaled;  // a factor other than 1: comes back as a snapshot reads it
  // Builds the entity from its number alone, so i also decides its layer, its length and its
  // values.
  std::function<std::unique_ptr<TMvkData>(int)> Make;
};

const std::vector<TKind>& Kinds() {
  // Built on the first call and shared afterwards. Later tests pick entries by position (0 line, 3
  // elliptic arc, 6 text, 8 polyline), and the large drawing takes entry 0 for its plain lines, so
  // new kinds belong at the end.
  static const std::vector<TKind> List = {
      {"line", lkLines, false,
       [](int i) {
         // The last two arguments together run through all 256 pairs of layer and group before one
         // repeats.
         return std::make_unique<TMvkLine>(TFPoint{Odd(i), Odd(i + 1)}, 0,
                                           TFPoint{Odd(i + 2), Odd(i + 3)}, i % 10, i % 9, stNormal,
                                           i % 16, (i / 16) % 16);
       }},
      {"scaled line", lkLines, true,
       [](int i) {
         auto L = std::make_unique<TMvkLine>(TFPoint{Odd(i), 1}, 0, TFPoint{2, Odd(i)}, 1, 1,
                                             stNormal, i % 16, 3);
         L->ScaleFactor = 2.5f;
         return L;
       }},
      {"circle", lkArcs, false,
       [](int i) {
         return std::make_unique<TMvkArc>(TFPoint{Odd(i), Odd(i + 4)}, 0, 0.0f, 6.2831855f, 0.0f,
                                          1.0f, Odd(i + 5), 1, 2, stNormal, i % 16, 2);
       }},
      {"elliptic arc", lkArcs, false,
       [](int i) {
         auto A = std::make_unique<TMvkArc>(TFPoint{Odd(i), Odd(i + 1)}, 0, 0.3f, Odd(i + 2), 0.1f,
                                            0.4f, Odd(i + 3), 3, 4, stNormal, 5, i % 16);
         A->Reversed = 1;
         return A;
       }},
      {"point", lkDots, false,
       [](int i) {
         return std::make_unique<TMvkDot>(TFPoint{Odd(i), Odd(i + 6)}, 0, i % 11, stNormal, i % 16,
                                          0);
       }},
      {"arrow", lkDots, false,
       [](int i) {
         return std::make_unique<TMvkArrow>(TFPoint{Odd(i), 5}, Odd(i + 1), 0.3f, 2.0f, 1, stNormal,
                                            i % 16, 1);
       }},
      {"text", lkTexts, false,
       [](int i) {
         // CP932 bytes of various lengths, beyond the short-string size too.
         const std::string S =
             std::string("\x93\xfa\x96\x7b") + std::string(static_cast<std::size_t>(i % 40), 'a');
         // The text is 4 to 43 bytes long, 4 for the fixed characters and i % 40 for the letters.
         auto T = std::make_unique<TMvkText>(TFPoint{Odd(i), Odd(i + 1)}, 0,
                                             static_cast<uint8_t>(i % 12), S, Odd(i + 2),
                                             TFPoint{Odd(i + 3), 4}, stNormal, i % 16, 4);
         T->CharHeight = i;
         // Negative on purpose, so the sign has to survive the way through the log.
         T->CharWidth = -i;
         T->CharSpacing = 3;
         // Named and empty font names alternate, which varies the length of the kept fields once
         // more.
         T->FontName = i % 2 ? "IPAGothic" : "";
         T->FontStyle = 3;
         T->FillBack = 1;
         T->Anchor = static_cast<uint8_t>(i % 10);
         return T;
       }},
      {"vertical text", lkTexts, false,
       [](int i) {
         return std::make_unique<TMvkText>(TFPoint{Odd(i), 0}, 0, 103, "ab", 1.5707964f,
                                           TFPoint{Odd(i), 9}, stNormal, 0, i % 16);
       }},
      {"polyline", lkCurves, false,
       [](int i) {
         auto C =
             std::make_unique<TMvkCurve>(TFPoint{Odd(i), Odd(i + 1)}, 0, 1, 2, stNormal, i % 16, 6);
         // One to five segments: i = 2 gives three, i = 4 gives five.
         for (int s = 0; s < 1 + i % 5; ++s) C->Add(Segment(i, s));
         return C;
       }},
      {"empty polyline", lkCurves, false,
       [](int i) {
         return std::make_unique<TMvkCurve>(TFPoint{Odd(i), 1}, 0, 1, 2, stNormal, 7, 7);
       }},
      {"sun-shadow line", lkLines, false,
       [](int i) {
         auto H = std::make_unique<TMvkHLine>(TFPoint{Odd(i), 1}, TFPoint{2, Odd(i)}, 1, 1,
                                              stNormal, 0, 0);
         H->StartHeight = Odd(i + 1);
         return H;
       }},
  };
  return List;
}

// A document whose entities are all modified in one step, as a move of the
// whole selection logs them.
class BigStep {
 public:
  TMvkWorkData Doc{"a.mvk", "/tmp/a.mvk"};
  // Refers into Doc, so it has to stay declared after it: members are initialised in the order of
  // their declaration.
  TMvkUndoLog& Log = Doc.UndoList;
  // One entry for each list, holding by how many entities the last undo or redo changed it.
  int Counts[10] = {};
  std::string Caption;

  void Add(std::unique_ptr<TMvkData> E, uint8_t ListKind, int i) {
    Mark(*E, i);
    // Taken before E is moved from. The order in which arguments are evaluated is not fixed, so
    // reading the layer through E in the call below could meet an empty pointer.
    TMvkData& Raw = *E;
    Doc.Lists[ListKind]->InsertInLayer(Raw.LayerGroup, Raw.Layer, std::move(E));
  }
  // Every entity in list order; AsRestored: as a snapshot keeps it, which
  // is what undo of a modification gives back.
  std::string Snapshots(bool AsRestored) const {
    // The entities are added in list order, so a difference in order or number changes the string
    // as well as one in a field.
    TBits Out;
    for (uint8_t k = 0; k < 10; ++k) {
      const TMvkList& List = *Doc.Lists[k];
      for (int i = 0; i < List.Count(); ++i) {
        // The snapshot is a temporary that lives until AddBits has returned, so nothing may keep a
        // reference to it.
        AddBits(Out, AsRestored ? *SnapshotOf(*List.Item(i)) : *List.Item(i));
      }
    }
    return Out.Text;
  }
  int EntityCount() const {
    int N = 0;
    for (const auto& List : Doc.Lists) N += List->Count();
    return N;
  }
  void ChangeAll(const std::function<void(TMvkData&)>& Change) {
    for (uint8_t k = 0; k < 10; ++k) {
      TMvkList& List = *Doc.Lists[k];
      for (int i = 0; i < List.Count(); ++i) {
        // Logged before the change, while the entity still has the fields that undo has to give
        // back.
        Log.LogChange(List.Item(i), ckModified, k);
        Change(*List.Item(i));
      }
    }
  }
  bool Undo() { return Log.Undo(Counts, Caption, false); }
  bool Redo() { return Log.Redo(Counts, Caption); }
};

void MoveAndTurn(TMvkData& E) {
  // Adding 0.1f and turning by 0.7 both round, so applying the inverse transform would not give
  // back the same bits. Only kept values can.
  E.Move(TFPoint{0.1f, -1e-3f});
  E.Rotate(0.7L);
}

// Undo, redo and undo again of the step Change made in Step, checked
// against the snapshots taken before and after it.
void CheckUndoRedo(BigStep& Step, const std::function<void(TMvkData&)>& Change, bool Scaled) {
  const std::string Before = Step.Snapshots(false);
  // Differs from Before only where a snapshot reads an entity differently from its stored fields,
  // as with a scale factor of 2.5.
  const std::string BeforeRestored = Step.Snapshots(true);
  Step.ChangeAll(Change);
  ASSERT_TRUE(Step.Log.CloseUndoStep("移動"));
  const std::string After = Step.Snapshots(false);
  const std::string AfterRestored = Step.Snapshots(true);
  // Guards the checks below, which would pass without any undo if Change had done nothing.
  ASSERT_NE(Before, After);
  // One entry for each entity. The expected number comes from the document, because the large
  // drawing leaves some entities out.
  EXPECT_EQ(Step.Log.StepSize(0), Step.EntityCount());

  // The second round starts from entities that undo and redo have already written, so damage that
  // shows only on repetition is found too.
  for (int Round = 0; Round < 2; ++Round) {
    SCOPED_TRACE(Round);
    ASSERT_TRUE(Step.Undo());
    EXPECT_EQ(Step.Caption, "");
    // A modification neither adds nor removes an entity, so no list may report a difference.
    for (int C : Step.Counts) EXPECT_EQ(C, 0);
    const std::string Undone = Step.Snapshots(false);
    // Compared inside EXPECT_TRUE, so that a failure does not print the raw bytes of the whole
    // drawing.
    EXPECT_TRUE(Undone == BeforeRestored) << "undo gives back what a snapshot kept";
    // Scaled entities are exempt, as they come back the way a snapshot reads them and not with
    // their stored fields. The check before this one still covers them.
    EXPECT_TRUE(Scaled || Undone == Before) << "undo gives back every field";
    // The step is repeated although the result is false, as the checks below show, so false does
    // not mean failure here.
    EXPECT_FALSE(Step.Redo());
    EXPECT_EQ(Step.Caption, "移動");
    const std::string Redone = Step.Snapshots(false);
    EXPECT_TRUE(Redone == AfterRestored);
    EXPECT_TRUE(Scaled || Redone == After) << "redo gives back every field";
  }
}

TEST(UndoImages, AMoveOfEveryEntityIsTakenBackAndRepeatedBitForBit) {
  for (const TKind& Kind : Kinds()) {
    SCOPED_TRACE(Kind.Name);
    BigStep Step;
    // 300 entities pass through the cycle of Odd more than eight times and reach text lengths from
    // the shortest to the longest.
    for (int i = 0; i < 300; ++i) Step.Add(Kind.Make(i), Kind.ListKind, i);
    CheckUndoRedo(Step, MoveAndTurn, Kind.Scaled);
  }
}

// Enough entities to fill more than one block of entries and of images,
// and lines enough in a row (the other kinds of line are all in the first
// bucket) for more than one run of modifications.
TEST(UndoImages, AMoveOfALargeMixedDrawingIsTakenBackAndRepeatedBitForBit) {
  BigStep Step;
  const int N = 70'000;
  for (int i = 0; i < N; ++i) {
    // Every 64th entity takes the next kind in turn and all the others are plain lines: i = 128
    // gives entry 2, the circle.
    const std::size_t Pick = i % 64 == 0 ? static_cast<std::size_t>(i / 64) % Kinds().size() : 0;
    const TKind& Kind = Kinds()[Pick];
    // Left out because the check below is called with Scaled false and asks for every stored field
    // back.
    if (Kind.Scaled) continue;
    Step.Add(Kind.Make(i), Kind.ListKind, i);
  }
  CheckUndoRedo(
      Step,
      [](TMvkData& E) {
        E.Move(TFPoint{-0.7f, 0.3f});
      },
      false);
}

// Changes that give an entity's kept fields another length, or move it to
// another bucket, each logged among additions and deletions; every round of
// undo and redo gives the same entities back.
TEST(UndoImages, ChangesOfLengthAndBucketComeBackOverRepeatedRounds) {
  struct TCase {
    const char* Name;
    uint8_t ListKind;
    // Takes no number, so the 20 entities of a case start alike and differ only in what Mark sets.
    std::function<std::unique_ptr<TMvkData>()> Make;
    // Also gets the list, since changing the bucket goes through the list and not through the
    // entity.
    std::function<void(TMvkData&, TMvkList&)> Change;
  };
  const std::vector<TCase> Cases = {
      {"text made longer", lkTexts, [] { return Kinds()[6].Make(3); },
       [](TMvkData& E, TMvkList&) { static_cast<TMvkText&>(E).SetText(std::string(200, 'x')); }},
      {"text made shorter and its font named", lkTexts, [] { return Kinds()[6].Make(39); },
       [](TMvkData& E, TMvkList&) {
         auto& T = static_cast<TMvkText&>(E);
         T.SetText("");
         T.FontName = "IPAMincho";
       }},
      {"polyline given a segment", lkCurves, [] { return Kinds()[8].Make(2); },
       [](TMvkData& E, TMvkList&) { static_cast<TMvkCurve&>(E).Add(Segment(9, 9)); }},
      {"polyline losing its segments", lkCurves, [] { return Kinds()[8].Make(4); },
       [](TMvkData& E, TMvkList&) { static_cast<TMvkCurve&>(E).Segments.clear(); }},
      {"line to another bucket", lkLines, [] { return Kinds()[0].Make(5); },
       [](TMvkData& E, TMvkList& List) {
         // MoveToLayer wants a position, so the entity has to be looked up by its address first.
         for (int i = 0; i < List.Count(); ++i) {
           if (List.Item(i) == &E) List.MoveToLayer(i, 12, 13);
         }
       }},
      {"arc's pen and line type", lkArcs, [] { return Kinds()[3].Make(1); },
       [](TMvkData& E, TMvkList&) {
         E.Color = 9;
         E.LineType = 7;
       }},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    BigStep Step;
    TMvkList& List = *Step.Doc.Lists[Case.ListKind];
    for (int i = 0; i < 20; ++i) Step.Add(Case.Make(), Case.ListKind, i);
    // These pointers are used through all rounds, also while Items[3] counts as deleted. The log
    // therefore has to keep a deleted entity alive and put the same object back, not a copy.
    std::vector<TMvkData*> Items;
    for (int i = 0; i < List.Count(); ++i) Items.push_back(List.Item(i));
    // Compared entity by entity: a deletion taken back and a change of
    // bucket put an entity first in its bucket.
    auto Fields = [&Items] {
      std::vector<std::string> Out;
      for (const TMvkData* E : Items) Out.push_back(Bits(*E));
      return Out;
    };
    const std::vector<std::string> Before = Fields();
    // Changed twice in a row, around an addition and a deletion.
    auto Added = Kinds()[0].Make(77);
    // Keeps hold of the line after its ownership has gone to the list.
    TMvkData& New = *Added;
    Step.Doc.Lists[lkLines]->InsertInLayer(0, 0, std::move(Added));
    // Each entity is logged twice with a different change after each entry. Undo has to restore
    // the older entry last, or the entity would be left as it was between the two changes.
    for (std::size_t i = 0; i < Items.size(); ++i) {
      Step.Log.LogChange(Items[i], ckModified, Case.ListKind);
      Case.Change(*Items[i], List);
      // Logged in the middle of the loop, so the addition and the deletion below both stand
      // between modifications and break up their run.
      if (i == 5) Step.Log.LogChange(&New, ckAdded, lkLines);
      if (i == 9) Step.Log.LogChange(Items[3], ckDeleted, Case.ListKind);
      Step.Log.LogChange(Items[i], ckModified, Case.ListKind);
      Items[i]->Move(TFPoint{0.1f, 0.2f});
    }
    ASSERT_TRUE(Step.Log.CloseUndoStep("変更"));
    const std::vector<std::string> After = Fields();
    const std::string NewFields = Bits(New);
    ASSERT_NE(Before, After);
    for (int Round = 0; Round < 4; ++Round) {
      SCOPED_TRACE(Round);
      ASSERT_TRUE(Step.Undo());
      EXPECT_TRUE(Fields() == Before);
      EXPECT_EQ(List.Count(), 20);
      // Undoing the addition takes one line away, and undoing the deletion gives one entity back
      // to the list of the case. When that is the list of lines too, the two cancel out.
      EXPECT_EQ(Step.Counts[lkLines], Case.ListKind == lkLines ? 0 : -1);
      Step.Redo();
      EXPECT_TRUE(Fields() == After);
      EXPECT_EQ(Bits(New), NewFields);
      // Redo adds the new line and deletes Items[3] again: 20 + 1 - 1 in the list of lines, 20 - 1
      // in any other.
      EXPECT_EQ(List.Count(), Case.ListKind == lkLines ? 20 : 19);
    }
    // The last argument asks for the restored entities to be deselected. This undo comes last and
    // is not compared with Before, because the states set by Mark are replaced by stNormal.
    ASSERT_TRUE(Step.Log.Undo(Step.Counts, Step.Caption, true));
    for (TMvkData* E : Items) EXPECT_EQ(E->State, stNormal) << "deselected";
  }
}

TEST(UndoImages, AWithdrawnAdditionTakesItsLaterModificationsAlong) {
  BigStep Step;
  TMvkList& Lines = *Step.Doc.Lists[lkLines];
  Step.Add(Kinds()[0].Make(1), lkLines, 1);
  TMvkData* Old = Lines.Item(0);
  auto Made = Kinds()[0].Make(2);
  TMvkData* New = Made.get();
  // Inserted without logging, so that the test itself decides when the addition enters the log.
  Lines.InsertInLayer(New->LayerGroup, New->Layer, std::move(Made));

  Step.Log.LogChange(New, ckAdded, lkLines);
  Step.Log.LogChange(New, ckModified, lkLines);
  EXPECT_EQ(Step.Log.UndoPending(), 2);
  // Old is in the list, but no addition of it is pending, so there is nothing to withdraw.
  EXPECT_FALSE(Step.Log.WithdrawPendingAddition(Old)) << "never added";
  ASSERT_TRUE(Step.Log.WithdrawPendingAddition(New));
  // The modification went along with the addition. Left behind, it would belong to an entity that
  // the step never added.
  EXPECT_EQ(Step.Log.UndoPending(), 0);
  EXPECT_FALSE(Step.Log.CloseUndoStep("none")) << "nothing left to close";

  // Now an entry for another entity comes first. Withdrawing New has to remove its two entries and
  // leave this one, so one of three remains.
  Step.Log.LogChange(Old, ckModified, lkLines);
  // New is logged again after its withdrawal, so withdrawing must drop the entries and not the
  // object.
  Step.Log.LogChange(New, ckAdded, lkLines);
  Step.Log.LogChange(New, ckModified, lkLines);
  ASSERT_TRUE(Step.Log.WithdrawPendingAddition(New));
  EXPECT_EQ(Step.Log.UndoPending(), 1);
  ASSERT_TRUE(Step.Log.CloseUndoStep("one"));
  EXPECT_EQ(Step.Log.StepSize(0), 1);
}

}  // namespace
