// The list's answer to what may lie within a reach of a point, the picks'
// question: every item whose extent, grown by the reach and by the height
// it has of its own, holds the point is in the answer, in list order,
// whatever the edits since the grid was made; and a grid made with the
// drawing answers the first question after a change of the whole list.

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

}  // namespace
