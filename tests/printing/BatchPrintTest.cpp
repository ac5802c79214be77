/*
 * Checks which tabs batch printing visits and which drawings it offers.
 */
#include <gtest/gtest.h>

#include "core/MvkWorkData.h"
#include "printing/BatchPrint.h"

TEST(BatchPrint, WalksTheMarkedTabsInOrderAndEndsAtTheLast) {
  const std::vector<uint8_t> Marks{1, 0, 1, 1, 0};
  int Remaining = 4;
  std::vector<int> Visited;
  // The search starts after the tab passed in, so tab 0 is not returned though marked; 2 and 3
  // follow, then -1.
  for (int Tab = 0; (Tab = NextBatchTab(Marks, Tab, Remaining)) >= 0;) Visited.push_back(Tab);
  EXPECT_EQ(Visited, (std::vector<int>{2, 3}));
  EXPECT_EQ(Remaining, 0);
  // Never beyond the last tab, however much the counter allows.
  int Many = 100;
  EXPECT_EQ(NextBatchTab(Marks, 4, Many), -1);
}

TEST(BatchPrint, EmptyDrawingsAreNotOffered) {
  TMvkWorkData A("a", "a"), Empty("e", "e"), AuxOnly("x", "x"), B("b", "b");
  A.KindCounts[lkTexts] = 2;
  // Counts under lkAuxPoints alone leave index 2 out.
  AuxOnly.KindCounts[lkAuxPoints] = 5;
  B.KindCounts[lkObjects] = 1;
  const TMvkWorkData* Docs[] = {&A, &Empty, &AuxOnly, &B};
  EXPECT_EQ(BatchCandidates(Docs), (std::vector<int>{0, 3}));
}
