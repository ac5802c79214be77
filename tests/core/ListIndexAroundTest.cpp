// The list's answer to what may lie within a reach of a point, the picks'
// question: every item whose extent, grown by the reach and by the height
// it has of its own, holds the point is in the answer, in list order,
// whatever the edits since the grid was made; and a grid made with the
// drawing, at once or aside, answers the first question after a change of
// the whole list.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkListIndex.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"

namespace {

class ListIndexAroundTest : public ::testing::Test {
 protected:
  std::mt19937 Random{11};

  float Coord() { return static_cast<float>(Random() % 50000) / 100.0f; }
  uint8_t Byte16() { return static_cast<uint8_t>(Random() % 16); }

  // A text of its own height (small, tall or negative), its baseline along
  // its angle or not, in any kind.
  std::unique_ptr<TMvkText> Text() {
    const TFPoint P{Coord(), Coord()};
    const float Angle = static_cast<float>(Random() % 628) / 100.0f;
    const TFPoint End = Random() % 3 == 0 ? TFPoint{P.X + 10 - Coord() / 25, P.Y + 10 - Coord() / 25}
                                          : TFPoint{P.X + 8 * std::cos(Angle), P.Y + 8 * std::sin(Angle)};
    auto T = std::make_unique<TMvkText>(P, 0, static_cast<uint8_t>(Random() % 14), "ab", Angle, End, 0, Byte16(),
                                        Byte16());
    T->CharHeight = static_cast<int32_t>(Random() % 10 == 0 ? Random() % 3000 : Random() % 80) - 10;
    return T;
  }
  std::unique_ptr<TMvkSize> Dimension() {
    const TFPoint P{Coord(), Coord()};
    auto D = std::make_unique<TMvkSize>(P, 0, 0, 0, TFPoint{P.X + 10, P.Y}, 1, 0, Byte16(), Byte16());
    D->ExtLine1 = std::make_unique<TMvkLine>(P, 0, TFPoint{P.X, P.Y + 5}, 1, 1, 0, 0, 0);
    D->Label = Text();
    return D;
  }
  void Fill(TMvkList& List, int N) {
    TMvkItems Read;
    for (int i = 0; i < N; ++i) {
      if (List.ListKind == lkSizes) {
        Read.push_back(Dimension());
      } else {
        Read.push_back(Text());
      }
    }
    List.AppendAll(std::move(Read));
  }

  // Every item within Reach of P, its own height counted, is answered.
  // Past as many edits as the grid follows, the first question is left to
  // a walk (an empty answer) and the next one is answered by a new grid.
  static void ExpectAround(const TMvkList& List, TFPoint P, float Reach) {
    std::vector<int32_t> Near{1};
    if (!List.IndicesAround(P, Reach, Near)) {
      EXPECT_TRUE(Near.empty());
      ASSERT_TRUE(List.IndicesAround(P, Reach, Near));
    }
    EXPECT_TRUE(std::adjacent_find(Near.begin(), Near.end(), std::greater_equal<>()) == Near.end());
    for (int i = 0; i < List.Count(); ++i) {
      const TMvkData& D = *List.Item(i);
      const TFRect R = ItemExtent(D);
      const TMvkText* T = dynamic_cast<const TMvkText*>(&D);
      if (T == nullptr) T = static_cast<const TMvkSize&>(D).Label.get();
      const float Grown = Reach + (T != nullptr ? std::abs(T->CharHeight) / 10.0f : 0.0f);
      if (R.x1 - Grown <= P.X && P.X <= R.x2 + Grown && R.y1 - Grown <= P.Y && P.Y <= R.y2 + Grown) {
        EXPECT_TRUE(std::binary_search(Near.begin(), Near.end(), i)) << "item " << i;
      }
    }
  }
};

TEST_F(ListIndexAroundTest, EveryItemWithinItsOwnHeightOfThePointIsAnswered) {
  for (const uint8_t Kind : {lkTexts, lkSizes}) {
    TMvkList List(Kind);
    Fill(List, 2000);
    for (int Round = 0; Round < 4; ++Round) {
      for (int n = 0; n < 30; ++n) ExpectAround(List, TFPoint{Coord(), Coord()}, static_cast<float>(Random() % 5));
      // Edits as the undo log tells them: in, out, and changed in place
      // (told first); a text grown taller than any the grid filed.
      for (int n = 0; n < 40; ++n) {
        const int i = static_cast<int>(Random() % static_cast<unsigned>(List.Count()));
        if (n % 4 == 0) {
          List.DeleteAt(i);
        } else if (n % 4 == 1) {
          List.InsertData(Kind == lkTexts ? std::unique_ptr<TMvkData>(Text()) : Dimension());
        } else {
          TMvkData* D = List.Item(i);
          List.TouchItem(D);
          D->Move(TFPoint{5, -5});
          TMvkText* T = Kind == lkTexts ? static_cast<TMvkText*>(D) : static_cast<TMvkSize*>(D)->Label.get();
          if (T != nullptr) T->CharHeight = 4000 + n;
        }
      }
    }
  }
}

TEST_F(ListIndexAroundTest, AGridMadeWithTheDrawingAnswersAtOnce) {
  TMvkList List(lkTexts);
  Fill(List, 2000);
  std::vector<int32_t> Near;
  const TFPoint P{250, 250};
  EXPECT_TRUE(List.IndicesAround(P, 2, Near));
  // A change of the whole list: the next question is left to a walk...
  List.Touch();
  EXPECT_FALSE(List.IndicesAround(P, 2, Near));
  EXPECT_TRUE(Near.empty());
  // ...unless the grid was made again first, as when a drawing is opened.
  List.Touch();
  List.MakeIndex();
  ExpectAround(List, P, 2);
  // Emptied and filled again, the list answers for what it holds now.
  List.FreeAll();
  Fill(List, 500);
  List.MakeIndex();
  ExpectAround(List, P, 2);
}

TEST_F(ListIndexAroundTest, AGridMadeAsideFollowsTheChangesMadeWhileItIsMade) {
  // Each change, the list's own and an item's told before it changes in
  // place, waits for the grid being made aside; the grid then follows it as
  // one made before. A paint's question meanwhile walks or is answered in
  // full.
  const std::vector<std::function<void(TMvkList&)>> Changes = {
      [&](TMvkList& List) { List.DeleteAt(static_cast<int>(Random() % 1000)); },
      [&](TMvkList& List) { List.InsertData(Text()); },
      [&](TMvkList& List) {
        TMvkData* D = List.Item(static_cast<int>(Random() % 1000));
        List.TouchItem(D);
        D->Move(TFPoint{5, -5});
      },
      [&](TMvkList& List) {
        List.TouchAt(3);
        List.Item(3)->Move(TFPoint{-5, 5});
      },
      [&](TMvkList& List) { List.MoveToLayer(7, 3, 4); },
      [&](TMvkList& List) { List.Touch(); },
      [&](TMvkList& List) { List.SortByLayer(); },
      [&](TMvkList& List) {
        TMvkItems More;
        More.push_back(Text());
        List.AppendAll(std::move(More));
      },
      [&](TMvkList& List) { List.ScaleGroup(static_cast<int>(Byte16()), 1.5, 0.5, 0.3); },
      [&](TMvkList& List) {
        List.FreeAll();
        Fill(List, 100);
      },
      [&](TMvkList& List) {
        List.Reset().clear();
        Fill(List, 100);
      },
  };
  for (const auto& Change : Changes) {
    TMvkList List(lkTexts);
    Fill(List, TMvkList::MinAsideCount);
    List.MakeIndexAside();
    std::vector<int32_t> Near;
    if (List.IndicesNear(TFPoint{100, 100}, TFPoint{110, 110}, Near)) {
      EXPECT_FALSE(Near.empty());
    } else {
      EXPECT_TRUE(Near.empty());
    }
    Change(List);
    ExpectAround(List, TFPoint{Coord(), Coord()}, 2);
  }
  // A list freed while its grid is made aside waits for it first.
  for (int n = 0; n < 4; ++n) {
    auto List = std::make_unique<TMvkList>(lkTexts);
    Fill(*List, TMvkList::MinAsideCount);
    List->MakeIndexAside();
    List.reset();
  }
  // One made aside stands once asked; a list too small to make it aside
  // has it made at once.
  TMvkList Large(lkTexts);
  Fill(Large, TMvkList::MinAsideCount);
  Large.MakeIndexAside();
  ExpectAround(Large, TFPoint{250, 250}, 2);
  EXPECT_TRUE(Large.Indexed());
  TMvkList Small(lkTexts);
  Fill(Small, TMvkList::MinIndexedCount);
  Small.MakeIndexAside();
  EXPECT_TRUE(Small.Indexed());
}

}  // namespace
