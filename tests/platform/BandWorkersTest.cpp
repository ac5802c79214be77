// The band workers: every band set exactly once, the caller back only when
// all are set, and callers on several threads at once each served whole.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/BandWorkers.h"

namespace {

TEST(BandWorkers, EveryJobRunsOnceBeforeRunReturns) {
  for (int Helpers : {0, 1, 3}) {
    mvk::TBandWorkers Workers(Helpers);
    for (int Count : {0, 1, 2, 17, 300}) {
      for (int Round = 0; Round < 20; ++Round) {
        std::vector<std::atomic<int>> Calls(static_cast<std::size_t>(Count));
        Workers.Run(Count, [&](int i) { Calls[static_cast<std::size_t>(i)]++; });
        for (int i = 0; i < Count; ++i) {
          ASSERT_EQ(Calls[static_cast<std::size_t>(i)].load(), 1)
              << "job " << i << " of " << Count << " with " << Helpers << " helpers";
        }
      }
    }
  }
}

TEST(BandWorkers, CallersOnSeveralThreadsAreEachServedWhole) {
  mvk::TBandWorkers Workers(2);
  std::atomic<int> Wrong{0};
  std::vector<std::thread> Callers;
  for (int t = 0; t < 4; ++t) {
    Callers.emplace_back([&] {
      for (int Round = 0; Round < 200; ++Round) {
        std::vector<int> Set(40, 0);  // each job writes only its own slot
        Workers.Run(40, [&](int i) { Set[static_cast<std::size_t>(i)] += i + 1; });
        for (int i = 0; i < 40; ++i) Wrong += Set[static_cast<std::size_t>(i)] != i + 1;
      }
    });
  }
  for (std::thread& T : Callers) T.join();
  EXPECT_EQ(Wrong.load(), 0);
}

// Started, the helpers work while the caller goes on; Finish hands back
// only when all is done, and a second start meanwhile is refused.
TEST(BandWorkers, StartedJobsRunBesideTheCaller) {
  mvk::TBandWorkers Workers(2);
  for (int Round = 0; Round < 50; ++Round) {
    std::vector<std::atomic<int>> Calls(64);
    ASSERT_TRUE(Workers.Start(64, [&](int i) { Calls[static_cast<std::size_t>(i)]++; }));
    EXPECT_FALSE(Workers.Start(1, [](int) {}));
    int Alone = 0;
    Workers.Run(3, [&](int) { ++Alone; });  // refused helpers: runs on its caller
    EXPECT_EQ(Alone, 3);
    Workers.Finish();
    for (std::size_t i = 0; i < Calls.size(); ++i) ASSERT_EQ(Calls[i].load(), 1) << i;
  }
  mvk::TBandWorkers None(0);
  EXPECT_FALSE(None.Start(4, [](int) {}));
}

}  // namespace
