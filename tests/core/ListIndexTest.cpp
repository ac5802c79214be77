// The list's index of items near a box: whatever the list and the undo log
// do to the items, every item that meets the box is among the answer, in
// list order, and a small box leaves most of a large list out.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "core/MvkUndoLog.h"

namespace {

struct TBox {
  TFPoint Low, High;
};

bool MeetsBox(const TMvkData& D, const TBox& B) {
  TFRect R{NAN, NAN, NAN, NAN};
  D.GetExtent(R);
  if (!(std::isfinite(R.x1) && std::isfinite(R.y1) && std::isfinite(R.x2) && std::isfinite(R.y2))) {
    return true;  // no extent: always handed out
  }
  return std::max(R.x1, R.x2) >= B.Low.X && std::min(R.x1, R.x2) <= B.High.X &&
         std::max(R.y1, R.y2) >= B.Low.Y && std::min(R.y1, R.y2) <= B.High.Y;
}

// A list of lines, arcs and dots scattered over 1,000 x 1,000 mm in every
// bucket, with a few lines across the whole sheet.
class ListIndexTest : public ::testing::Test {
 protected:
  TMvkList Lines{lkLines};
  std::mt19937 Random{7};

  float Coord() { return static_cast<float>(Random() % 100000) / 100.0f; }
  uint8_t Byte16() { return static_cast<uint8_t>(Random() % 16); }

  std::unique_ptr<TMvkData> Item(int i) {
    const TFPoint P{Coord(), Coord()};
    if (i % 50 == 0) {
      return std::make_unique<TMvkLine>(TFPoint{0, P.Y}, 0, TFPoint{1000, 1000 - P.Y}, 1, 1,
                                        stNormal, Byte16(), Byte16());
    }
    if (i % 7 == 0) {
      return std::make_unique<TMvkArc>(P, 0, 0.0f, 1.5f, 0.2f, 1.0f, 3.0f, 1, 1, stNormal,
                                       Byte16(), Byte16());
    }
    if (i % 11 == 0) return std::make_unique<TMvkDot>(P, 0, 1, 0, Byte16(), Byte16());
    const TFPoint Q{P.X + 5 - Coord() / 100, P.Y + 5 - Coord() / 100};
    return std::make_unique<TMvkLine>(P, 0, Q, 1, 1, stNormal, Byte16(), Byte16());
  }

  void Fill(int N) {
    TMvkItems Read;
    for (int i = 0; i < N; ++i) Read.push_back(Item(i));
    Lines.AppendAll(std::move(Read));
  }

  // Every item meeting the box is in the answer, which is ascending and
  // without repeats; returns the answer's size.
  std::size_t ExpectCovers(const TBox& B) {
    std::vector<int32_t> Near;
    EXPECT_TRUE(Lines.IndicesNear(B.Low, B.High, Near));
    EXPECT_TRUE(std::adjacent_find(Near.begin(), Near.end(), std::greater_equal<>()) == Near.end());
    for (int i = 0; i < Lines.Count(); ++i) {
      if (MeetsBox(*Lines.Item(i), B)) {
        EXPECT_TRUE(std::binary_search(Near.begin(), Near.end(), i)) << "item " << i;
      }
    }
    return Near.size();
  }

  // After a change of the whole list the first question is left to a walk
  // (an empty answer); an edit the grid follows is answered at once. The
  // second question covers the box either way.
  void ExpectCoversAfterChange(const TBox& B) {
    std::vector<int32_t> Near{1};
    if (!Lines.IndicesNear(B.Low, B.High, Near)) {
      EXPECT_TRUE(Near.empty());
    }
    ExpectCovers(B);
  }
};

const TBox Middle{{480, 480}, {520, 520}};

TEST_F(ListIndexTest, SmallBoxesFindEveryItemThatMeetsThemAndLeaveTheRestOut) {
  Fill(20000);
  for (const TBox& B : {Middle, TBox{{0, 0}, {10, 10}}, TBox{{990, 0}, {1000, 30}},
                        TBox{{-50, -50}, {-40, -40}}, TBox{{300, 700}, {300, 700}}}) {
    EXPECT_LT(ExpectCovers(B), 2000u);
  }
  // An answer of thousands, put in order by another way than a few.
  EXPECT_GT(ExpectCovers(TBox{{100, 100}, {400, 400}}), 1000u);
  // A box over most of the sheet is left to a walk of the list.
  std::vector<int32_t> Near{1, 2};
  EXPECT_FALSE(Lines.IndicesNear({0, 0}, {900, 900}, Near));
  EXPECT_TRUE(Near.empty());
}

// A list of a size read from a large drawing: the grid's tables run to
// megabytes and come from large pages; its cells hold what a walk finds.
TEST_F(ListIndexTest, ALargeListFindsWhatAWalkFinds) {
  Fill(200000);
  for (int n = 0; n < 8; ++n) {
    const TFPoint Low{Coord() - 20, Coord() - 20};
    const float Side = static_cast<float>(Random() % 30);
    EXPECT_LT(ExpectCovers(TBox{Low, {Low.X + Side, Low.Y + Side}}), 20000u);
  }
}

// The boxes of a repair asked together: the pieces of a slanted line one
// after the other, in each of the four directions and in either order,
// with boxes apart. The answer is what the boxes answer asked one at a time.
TEST_F(ListIndexTest, BoxesAskedTogetherAnswerWhatEachAnswersAlone) {
  Fill(20000);
  for (int Round = 0; Round < 48; ++Round) {
    const float Dx = Round % 2 == 0 ? 6.0f : -6.0f, Dy = Round % 4 < 2 ? 4.0f : -4.0f;
    const TFPoint Start{100 + Coord() * 0.8f, 100 + Coord() * 0.8f};
    std::vector<TMvkBox> Boxes;
    for (int i = 0; i < 12; ++i) {
      const TFPoint P{Start.X + Dx * i, Start.Y + Dy * i}, Q{P.X + Dx, P.Y + Dy};
      Boxes.push_back({{std::min(P.X, Q.X) - 1, std::min(P.Y, Q.Y) - 1}, {std::max(P.X, Q.X) + 1, std::max(P.Y, Q.Y) + 1}});
    }
    if (Round % 8 >= 4) std::reverse(Boxes.begin(), Boxes.end());
    const TFPoint Apart{Coord(), Coord()};
    Boxes.push_back({Apart, {Apart.X + 20, Apart.Y + 5}});
    std::vector<int32_t> Together, Alone, One;
    ASSERT_TRUE(Lines.IndicesNear(Boxes, Together));
    for (const TMvkBox& B : Boxes) {
      ASSERT_TRUE(Lines.IndicesNear(B.Low, B.High, One));
      Alone.insert(Alone.end(), One.begin(), One.end());
    }
    std::sort(Alone.begin(), Alone.end());
    Alone.erase(std::unique(Alone.begin(), Alone.end()), Alone.end());
    EXPECT_EQ(Together, Alone) << "round " << Round;
  }
}

// Lines of every length from none to past an eighth of the sheet (kept
// aside): boxes from a point to a tenth of the sheet find each one that
// meets them, however far left and below it starts, before and after lines
// change their length in place (told first) or come in, long or short.
TEST_F(ListIndexTest, ItemsOfEverySizeAreFoundWhateverTheBox) {
  const auto Length = [&] { return Random() % 20 == 0 ? 0.0f : std::exp2(static_cast<float>(Random() % 1800) / 200.0f - 2); };
  const auto Line = [&] {
    const TFPoint P{Coord(), Coord()};
    const float L = Length(), A = static_cast<float>(Random() % 628) / 100.0f;
    return std::make_unique<TMvkLine>(P, 0, TFPoint{P.X + L * std::cos(A), P.Y + L * std::sin(A)}, 1, 1, stNormal,
                                      Byte16(), Byte16());
  };
  TMvkItems Read;
  for (int i = 0; i < 30000; ++i) Read.push_back(Line());
  Lines.AppendAll(std::move(Read));
  for (int Round = 0; Round < 3; ++Round) {
    for (int n = 0; n < 40; ++n) {
      const TFPoint P{Coord(), Coord()};
      const float Side = Random() % 3 == 0 ? 0.0f : std::exp2(static_cast<float>(Random() % 1000) / 150.0f);
      EXPECT_LT(ExpectCovers(TBox{P, {P.X + Side, P.Y + Side * 0.7f}}), 6000u);
    }
    for (int n = 0; n < 60; ++n) {
      if (n % 3 == 0) {
        Lines.InsertData(Line());
        continue;
      }
      TMvkData& D = *Lines.Item(static_cast<int>(Random() % static_cast<unsigned>(Lines.Count())));
      Lines.TouchItem(&D);
      const TFPoint P = D.GetPos();
      const float L = Length();
      D.SetEndPos(TFPoint{P.X + L, P.Y - L / 2});
    }
  }
}

TEST_F(ListIndexTest, TheAnswerFollowsEveryChangeOfTheList) {
  Fill(5000);
  ExpectCovers(Middle);  // the grid is made here; each change must mark it
  const std::vector<std::pair<const char*, std::function<void()>>> Changes{
      {"insert first in a bucket",
       [&] {
         Lines.InsertInLayer(3, 4, std::make_unique<TMvkLine>(TFPoint{500, 500}, 0,
                                                              TFPoint{501, 501}, 1, 1, stNormal, 0, 0));
       }},
      {"append", [&] { Lines.AppendInLayer(0, 0, Item(1)); }},
      {"take out", [&] { Lines.Extract(17).reset(); }},
      {"move to another bucket", [&] { Lines.MoveToLayer(Lines.Count() - 1, 0, 0); }},
      {"scale a group", [&] { Lines.ScaleGroup(3, 0.5, 0.5, 0); }},
      {"turn the list", [&] { Lines.SetRotation(0.3); }},
      {"edit in place, told", [&] {
         Lines.Item(100)->Move({500.0f - Lines.Item(100)->GetPos().X, 500.0f - Lines.Item(100)->GetPos().Y});
         Lines.Touch();
       }},
      {"sort after fields changed", [&] {
         Lines.Item(5)->LayerGroup = 15;
         Lines.SortByLayer();
       }},
  };
  for (const auto& [Name, Change] : Changes) {
    SCOPED_TRACE(Name);
    Change();
    ExpectCoversAfterChange(Middle);
  }
}

TEST_F(ListIndexTest, ModificationsLoggedAndUndoneKeepTheAnswerTrue) {
  Fill(3000);
  TMvkList Others[9]{TMvkList{0}, TMvkList{1}, TMvkList{3}, TMvkList{4}, TMvkList{5},
                     TMvkList{6}, TMvkList{7}, TMvkList{8}, TMvkList{9}};
  const TDocLists Lists{&Others[0], &Others[1], &Lines,     &Others[2], &Others[3],
                        &Others[4], &Others[5], &Others[6], &Others[7], &Others[8]};
  TMvkUndoLog Log(Lists);
  // A small item far from the middle is moved into it as a command would.
  auto Small = [](const TMvkData& D) {
    TFRect R;
    D.GetExtent(R);
    return std::fabs(R.x2 - R.x1) < 20 && std::fabs(R.y2 - R.y1) < 20;
  };
  int Far = 0;
  while (MeetsBox(*Lines.Item(Far), Middle) || !Small(*Lines.Item(Far))) ++Far;
  ExpectCovers(Middle);
  TMvkData& Moved = *Lines.Item(Far);
  const TFPoint P = Moved.GetPos();
  const TBox Home{{P.X - 1, P.Y - 1}, {P.X + 1, P.Y + 1}};
  Log.LogChange(&Moved, ckModified, lkLines);
  Moved.Move({500.0f - P.X, 500.0f - P.Y});
  ASSERT_TRUE(MeetsBox(Moved, Middle));
  ExpectCoversAfterChange(Middle);
  ASSERT_TRUE(Log.CloseUndoStep("move"));
  int Counts[10]{};
  std::string Caption;
  // Each way the entity leaves the box the grid was made with.
  ASSERT_TRUE(Log.Undo(Counts, Caption, false));
  ASSERT_TRUE(MeetsBox(Moved, Home));
  ExpectCoversAfterChange(Home);
  ASSERT_TRUE(Log.CanRedo());
  Log.Redo(Counts, Caption);
  ASSERT_TRUE(MeetsBox(Moved, Middle));
  ExpectCoversAfterChange(Middle);
}

}  // namespace
