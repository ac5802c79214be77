// The list's grid of extents follows the edits of the list instead of being
// made again: for any seeded sequence of inserts, deletions, moves, changes
// in place (told before or after), readers' appends, undo and redo, every
// answer holds each item a walk of the list finds meeting the box, in list
// order, and nothing far from it; and a single edit leaves the next
// question answered by the grid.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <ostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkUndoLog.h"

namespace {

constexpr float FollowSheet = 1000.0f;

struct TFollowBox {
  TFPoint Low, High;
};

TFRect FollowExtent(const TMvkData& D) {
  TFRect R{NAN, NAN, NAN, NAN};
  D.GetExtent(R);
  return TFRect{std::min(R.x1, R.x2), std::min(R.y1, R.y2), std::max(R.x1, R.x2),
                std::max(R.y1, R.y2)};
}

bool FollowFinite(const TFRect& R) {
  return std::isfinite(R.x1) && std::isfinite(R.y1) && std::isfinite(R.x2) && std::isfinite(R.y2);
}

// The walk's answer: an item meets the box, or has no extent (always in).
bool FollowMeets(const TMvkData& D, const TFollowBox& B, float Widen = 0) {
  const TFRect R = FollowExtent(D);
  if (!FollowFinite(R)) return true;
  return R.x2 >= B.Low.X - Widen && R.x1 <= B.High.X + Widen && R.y2 >= B.Low.Y - Widen &&
         R.y1 <= B.High.Y + Widen;
}

enum TFollowOp : int {
  foInsertFirst,  // first in a bucket
  foAppend,       // last in a bucket
  foExtract,
  foMoveToLayer,
  foTouchBefore,  // changed in place, told before
  foTouchAfter,   // changed in place, told after
  foTouchAt,      // changed in place, told by index
  foLogAdd,       // the undo log's paths, each step closed
  foLogDelete,
  foLogModify,
  foUndo,
  foRedo,
  foAppendAll,    // a reader's batch
  foWholeChange,  // Touch, a sort, a group scaled, the list turned
  foOpCount
};

struct TFollowMix;
void PrintTo(const TFollowMix& M, std::ostream* Out);

struct TFollowMix {
  const char* Name;
  unsigned Seed;
  int Start;     // items before the first question
  int Steps;     // edits
  int AskEvery;  // edits between questions
  std::array<int, foOpCount> Weights;
};

// A list of short lines, arcs and dots in every bucket, a few lines across
// the sheet and a few polylines without points (no extent), edited through
// its own methods and through an undo log as commands do.
class TFollowDriver {
 public:
  explicit TFollowDriver(unsigned Seed) : Random(Seed) {}

  TMvkList Lines{lkLines};

  void Fill(int N) {
    TMvkItems Read;
    for (int i = 0; i < N; ++i) Read.push_back(NewItem());
    Lines.AppendAll(std::move(Read));
  }

  void Do(int Op) {
    const int i = AnyIndex();
    if (i < 0 && Op != foInsertFirst && Op != foAppend && Op != foLogAdd && Op != foUndo &&
        Op != foRedo && Op != foAppendAll) {
      Op = foInsertFirst;
    }
    switch (Op) {
      case foInsertFirst: Lines.InsertInLayer(Byte16(), Byte16(), NewItem()); break;
      case foAppend: Lines.AppendInLayer(Byte16(), Byte16(), NewItem()); break;
      case foExtract: Lines.Extract(i).reset(); break;
      case foMoveToLayer: Lines.MoveToLayer(i, Byte16(), Byte16()); break;
      case foTouchBefore:
        Lines.TouchItem(Lines.Item(i));
        Shift(*Lines.Item(i));
        break;
      case foTouchAfter:
        Shift(*Lines.Item(i));
        Lines.TouchItem(Lines.Item(i));
        break;
      case foTouchAt:
        Shift(*Lines.Item(i));
        Lines.TouchAt(i);
        break;
      case foLogAdd: {
        const int At = Lines.InsertInLayer(Byte16(), Byte16(), NewItem());
        Log.LogChange(Lines.Item(At), ckAdded, lkLines);
        Log.CloseUndoStep("add");
        break;
      }
      case foLogDelete:
        Log.LogChange(Lines.Item(i), ckDeleted, lkLines);
        Log.CloseUndoStep("delete");
        break;
      case foLogModify: LogModify(i); break;
      case foUndo: Log.Undo(Counts, Caption, false); break;
      case foRedo: Log.Redo(Counts, Caption); break;
      case foAppendAll: {
        TMvkItems Read;
        const int N = Random() % 8 == 0 ? 300 : 1 + static_cast<int>(Random() % 20);
        for (int k = 0; k < N; ++k) Read.push_back(NewItem());
        Lines.AppendAll(std::move(Read));
        break;
      }
      default: WholeChange(i); break;
    }
  }

  // Questions answered by the grid, and left to a walk of the whole list
  // (a box over much of a small grid).
  int Answered = 0;
  int Walked = 0;

  // Asks twice (a change of the whole list leaves the first question to a
  // walk) and checks the answer against a walk of the list.
  void Ask(const TFollowBox& B) {
    std::vector<int32_t> Near{7};
    if (!Lines.IndicesNear(B.Low, B.High, Near)) {
      ASSERT_TRUE(Near.empty());
      if (!Lines.IndicesNear(B.Low, B.High, Near)) {
        ASSERT_TRUE(Near.empty());
        ++Walked;
        return;
      }
    }
    ++Answered;
    ASSERT_TRUE(std::adjacent_find(Near.begin(), Near.end(), std::greater_equal<>()) == Near.end());
    ASSERT_TRUE(Near.empty() || (Near.front() >= 0 && Near.back() < Lines.Count()));
    for (int k = 0; k < Lines.Count(); ++k) {
      if (FollowMeets(*Lines.Item(k), B)) {
        ASSERT_TRUE(std::binary_search(Near.begin(), Near.end(), k)) << "item " << k << " left out";
      }
    }
    // The grid hands out whole cells, and items up to an eighth of the
    // sheet long, but never an item from the far side of the sheet: an
    // index that no longer names the item filed under it shows here.
    for (int32_t k : Near) {
      const TMvkData& D = *Lines.Item(k);
      const TFRect R = FollowExtent(D);
      const bool Long = !FollowFinite(R) || R.x2 - R.x1 > 100 || R.y2 - R.y1 > 100;
      ASSERT_TRUE(Long || FollowMeets(D, B, 300)) << "item " << k << " far from the box";
    }
  }

  TFollowBox AnyBox() {
    const TFPoint C{Coord(), Coord()};
    const float Half = Random() % 5 == 0 ? 0.0f : 2.0f + Coord() / 20;
    return TFollowBox{{C.X - Half, C.Y - Half}, {C.X + Half, C.Y + Half}};
  }

  int Pick(const std::array<int, foOpCount>& Weights) {
    int Total = 0;
    for (int W : Weights) Total += W;
    int Roll = static_cast<int>(Random() % static_cast<unsigned>(Total));
    int Op = 0;
    while (Roll >= Weights[static_cast<std::size_t>(Op)]) Roll -= Weights[static_cast<std::size_t>(Op++)];
    return Op;
  }

 private:
  std::mt19937 Random;
  TMvkList Others[9]{TMvkList{0}, TMvkList{1}, TMvkList{3}, TMvkList{4}, TMvkList{5},
                     TMvkList{6}, TMvkList{7}, TMvkList{8}, TMvkList{9}};
  TMvkUndoLog Log{TDocLists{&Others[0], &Others[1], &Lines, &Others[2], &Others[3], &Others[4],
                            &Others[5], &Others[6], &Others[7], &Others[8]}};
  int Counts[10]{};
  std::string Caption;

  // Over the sheet and a little past its edges, where no grid was made.
  float Coord() { return -50.0f + static_cast<float>(Random() % 110000) / 100.0f; }
  uint8_t Byte16() { return static_cast<uint8_t>(Random() % 16); }
  int AnyIndex() {
    return Lines.Empty() ? -1 : static_cast<int>(Random() % static_cast<unsigned>(Lines.Count()));
  }

  std::unique_ptr<TMvkData> NewItem() {
    const TFPoint P{Coord(), Coord()};
    const unsigned Roll = Random() % 100;
    const uint8_t G = Byte16(), L = Byte16();
    if (Roll < 2) {
      return std::make_unique<TMvkLine>(TFPoint{0, P.Y}, 0, TFPoint{FollowSheet, FollowSheet - P.Y},
                                        1, 1, stNormal, L, G);
    }
    if (Roll < 4) return std::make_unique<TMvkCurve>(P, 0, 1, 1, stNormal, L, G);
    if (Roll < 15) {
      return std::make_unique<TMvkArc>(P, 0, 0.0f, 1.5f, 0.2f, 1.0f, 1.0f + Coord() / 100, 1, 1,
                                       stNormal, L, G);
    }
    if (Roll < 25) return std::make_unique<TMvkDot>(P, 0, 1, 0, L, G);
    const TFPoint Q{P.X + 10 - Coord() / 50, P.Y + 10 - Coord() / 50};
    return std::make_unique<TMvkLine>(P, 0, Q, 1, 1, stNormal, L, G);
  }

  // Half the moves stay within a few millimetres, the others cross the sheet.
  void Shift(TMvkData& D) {
    const bool Near = Random() % 2 == 0;
    const TFPoint By = Near ? TFPoint{Coord() / 200, Coord() / 200}
                            : TFPoint{Coord() - D.GetPos().X, Coord() - D.GetPos().Y};
    D.Move(By);
  }

  // As a command changes an entity: logged first, then moved, sometimes
  // into another layer.
  void LogModify(int i) {
    TMvkData& D = *Lines.Item(i);
    Log.LogChange(&D, ckModified, lkLines);
    Shift(D);
    if (Random() % 3 == 0) Lines.MoveToLayer(i, D.LayerGroup, Byte16());
    Log.CloseUndoStep("modify");
  }

  void WholeChange(int i) {
    switch (Random() % 4) {
      case 0:
        Shift(*Lines.Item(i));
        Lines.Touch();
        break;
      case 1:
        Lines.Item(i)->LayerGroup = Byte16();
        Lines.SortByLayer();
        break;
      case 2: Lines.ScaleGroup(Byte16(), 0.9, 1.1, 0); break;
      default: Lines.SetRotation(static_cast<double>(Random() % 100) / 1000.0); break;
    }
  }
};

void PrintTo(const TFollowMix& M, std::ostream* Out) { *Out << M.Name; }

class ListIndexFollow : public ::testing::TestWithParam<TFollowMix> {};

TEST_P(ListIndexFollow, EveryAnswerHoldsWhatAWalkFinds) {
  const TFollowMix& M = GetParam();
  TFollowDriver D(M.Seed);
  D.Fill(M.Start);
  D.Ask(D.AnyBox());  // the grid is made here
  for (int s = 1; s <= M.Steps; ++s) {
    const int Op = D.Pick(M.Weights);
    D.Do(Op);
    if (s % M.AskEvery != 0) continue;
    for (int q = 0; q < 2; ++q) {
      SCOPED_TRACE("step " + std::to_string(s) + ", last edit " + std::to_string(Op));
      D.Ask(D.AnyBox());
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
  // Most questions are the grid's to answer, not left to a walk.
  EXPECT_GT(D.Answered, 4 * D.Walked);
}

//                                   ins app ext mov tBe tAf tAt lAd lDe lMo und red all whl
const TFollowMix FollowMixes[] = {
    {"EditsBetweenQuestions", 11, 3000, 1500, 1, {4, 4, 4, 3, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0}},
    {"UndoLogSteps", 12, 3000, 1500, 1, {0, 0, 0, 0, 0, 0, 0, 3, 3, 3, 4, 2, 0, 0}},
    {"EveryPath", 13, 2000, 2000, 2, {2, 2, 2, 2, 1, 1, 1, 2, 2, 2, 2, 1, 1, 1}},
    {"ManyEditsBetweenQuestions", 14, 2000, 3000, 150, {3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 1, 1, 0}},
    {"ReadersAppendAndDelete", 15, 1000, 600, 1, {0, 0, 3, 0, 0, 0, 0, 0, 2, 0, 1, 0, 2, 0}},
    {"FromAnEmptyList", 16, 0, 800, 1, {4, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}},
};

INSTANTIATE_TEST_SUITE_P(Mixes, ListIndexFollow, ::testing::ValuesIn(FollowMixes),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The work an edit costs is the grid's, not a remaking: after each single
// edit (and its undo) of a large list the first question is answered.
TEST(ListIndexFollowEdits, ASingleEditLeavesTheNextQuestionAnswered) {
  TFollowDriver D(21);
  D.Fill(20000);
  const TFollowBox Middle{{480, 480}, {520, 520}};
  D.Ask(Middle);
  const std::pair<const char*, int> Edits[] = {
      {"insert first in a bucket", foInsertFirst}, {"append", foAppend},
      {"take out", foExtract},                     {"move to another bucket", foMoveToLayer},
      {"changed, told before", foTouchBefore},     {"changed, told by index", foTouchAt},
      {"logged addition", foLogAdd},               {"logged deletion", foLogDelete},
      {"logged change", foLogModify},              {"undo", foUndo},
      {"redo", foRedo},                            {"a reader's small batch", foAppendAll},
  };
  std::vector<int32_t> Near;
  for (const auto& [Name, Op] : Edits) {
    SCOPED_TRACE(Name);
    D.Do(Op);
    EXPECT_TRUE(D.Lines.IndicesNear(Middle.Low, Middle.High, Near));
    D.Ask(Middle);
  }
}

}  // namespace
