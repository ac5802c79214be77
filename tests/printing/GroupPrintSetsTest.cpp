/*
 * Checks the in-memory list of group print sets: loading it from stored masks and names, adding
 * and removing sets while counting each group's uses, and storing it back. Each test starts from
 * Loaded, which names group 2 alone so that other groups show fallback captions.
 */
#include <gtest/gtest.h>

#include "printing/GroupPrintSets.h"
#include "platform/Cp932.h"

namespace {

TGroupPrintSetList Loaded(TGroupPrintSetData Data = {}) {
  std::array<std::string, 16> Names;
  Names[2] = mvk::Utf8ToCp932("平面");
  TGroupPrintSetList L;
  L.Load(Names, Data);
  return L;
}

}  // namespace

TEST(GroupPrintSets, LoadCaptionsAndCountsUses) {
  TGroupPrintSetData Data;
  // Bit g stands for group g: 0b101 is groups 0 and 2, 0b100 is group 2 alone, so group 2 counts
  // two uses.
  Data.Masks[0] = 0b101;
  Data.Masks[1] = 0b100;
  Data.Names[0] = "team";
  Data.Names[1] = mvk::Utf8ToCp932("平面");
  const TGroupPrintSetList L = Loaded(Data);
  EXPECT_EQ(L.Groups[0].Caption, QStringLiteral("グループ0"));
  EXPECT_EQ(L.Groups[2].Caption, QStringLiteral("平面"));
  EXPECT_EQ(L.Groups[15].Caption, QStringLiteral("グループF"));
  EXPECT_EQ(L.Groups[2].Uses, 2);
  EXPECT_EQ(L.Groups[0].Uses, 1);
  ASSERT_EQ(L.Sets.size(), 2u);
  EXPECT_TRUE(L.Sets[0].Team);
  EXPECT_EQ(L.Sets[0].Groups, "02");
  EXPECT_FALSE(L.Sets[1].Team);
}

TEST(GroupPrintSets, SinglesOnceTeamsFreelyAndBackFreesGroups) {
  TGroupPrintSetList L = Loaded();
  L.Go({3, 5});
  L.Go({3});  // used already: not again
  ASSERT_EQ(L.Sets.size(), 2u);
  EXPECT_EQ(L.Sets[0].Groups, "5");  // new rows at the top
  EXPECT_EQ(L.Team({0, 3, 5}), 0);
  EXPECT_EQ(L.Sets[0].Caption, QStringLiteral("0+3+5"));
  EXPECT_EQ(L.Groups[3].Uses, 2);
  EXPECT_TRUE(L.CanRename(0));
  EXPECT_FALSE(L.CanRename(1));
  L.Rename(0, QStringLiteral("外構"));
  L.Rename(1, QStringLiteral("ignored"));
  EXPECT_EQ(L.Sets[1].Caption, QStringLiteral("グループ5"));
  // Back takes row numbers: with the team gone from row 0, 5 moves to row 0 and 3 to row 1.
  L.Back({0});
  EXPECT_EQ(L.Groups[3].Uses, 1) << "still used by its single set";
  EXPECT_EQ(L.Groups[0].Uses, 0);
  L.Back({1});  // the single set of 3
  EXPECT_EQ(L.Groups[3].Uses, 0);
  L.Go({3});
  EXPECT_EQ(L.Sets.front().Groups, "3");
}

TEST(GroupPrintSets, StoreKeepsListOrderAndLeavesLaterNames) {
  TGroupPrintSetData Data;
  Data.Names[5] = "old";
  Data.Masks[7] = 0x40;
  TGroupPrintSetList L = Loaded();
  L.Go({1});
  L.Team({2, 4});
  // The team, added last, is row 0: bits 2 and 4 give 0b10100. Masks past the count are zeroed.
  L.Store(Data);
  EXPECT_EQ(Data.Count, 2);
  EXPECT_EQ(Data.Masks[0], 0b10100);
  EXPECT_EQ(Data.Masks[1], 0b10);
  EXPECT_EQ(Data.Masks[7], 0);
  EXPECT_EQ(Data.Names[0], "2+4");
  EXPECT_EQ(Data.Names[5], "old");
}
