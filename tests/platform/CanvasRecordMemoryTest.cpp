// The records' memory: lists taken and given back on several threads at
// once, in any order, keep what was written in them, and once none is held
// every block is back with the system. Under the address sanitizer a write
// past a list, or into one given back, is reported where it is made.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

#include "platform/CanvasRecordMemory.h"

using namespace mvk;

namespace {

using TList = std::vector<uint32_t, TRecordAllocator<uint32_t>>;

// A list of SIZE words, each its index mixed with SEED.
TList Filled(std::size_t size, uint32_t seed) {
  TList list(size);
  for (std::size_t i = 0; i < size; ++i) list[i] = static_cast<uint32_t>(i) * 2654435761u ^ seed;
  return list;
}

bool Intact(const TList& list, uint32_t seed) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] != (static_cast<uint32_t>(i) * 2654435761u ^ seed)) return false;
  }
  return true;
}

// Takes lists of sizes from a word to past what a block holds, gives back a
// random share of the held ones now and then, and checks every list as it
// goes.
bool Churn(unsigned seed, int rounds) {
  std::mt19937 rng(seed);
  std::vector<std::pair<TList, uint32_t>> held;
  for (int r = 0; r < rounds; ++r) {
    const std::size_t size = rng() % 10 == 0 ? rng() % 40000 + 1 : rng() % 1500 + 1;
    const uint32_t mark = rng();
    held.emplace_back(Filled(size, mark), mark);
    if (rng() % 50 == 0) {
      std::shuffle(held.begin(), held.end(), rng);
      for (const auto& [list, m] : held) {
        if (!Intact(list, m)) return false;
      }
      held.resize(held.size() * (rng() % 4) / 4);
    }
  }
  for (const auto& [list, m] : held) {
    if (!Intact(list, m)) return false;
  }
  return true;
}

TEST(CanvasRecordMemory, ListsKeepTheirWordsAndTheBlocksGoBackOnceNoneIsHeld) {
  ASSERT_EQ(RecordMemoryBlocks(), 0u) << "records of an earlier test still held";
  for (const int threads : {1, 4}) {
    std::vector<std::thread> pool;
    std::vector<char> ok(std::size_t(threads), 0);
    for (int t = 0; t < threads; ++t) {
      pool.emplace_back([&ok, t] { ok[std::size_t(t)] = Churn(1000u + unsigned(t), 3000); });
    }
    for (std::thread& th : pool) th.join();
    for (const char k : ok) EXPECT_TRUE(k) << threads << " threads";
    EXPECT_EQ(RecordMemoryBlocks(), 0u) << threads << " threads";
  }
}

TEST(CanvasRecordMemory, EmptiedBlocksKeptAreNoMoreThanTheHeldOnes) {
  ASSERT_EQ(RecordMemoryBlocks(), 0u);
  std::vector<TList> lists;
  for (int i = 0; i < 8000; ++i) lists.push_back(Filled(1000, uint32_t(i)));
  ASSERT_GT(RecordMemoryBlocks(), 8u);
  // The first few lists keep their block; beside it only the one cut from
  // and as many emptied ones as are held stay.
  for (std::size_t i = 10; i < lists.size(); ++i) lists[i] = TList();
  for (std::size_t i = 0; i < 10; ++i) EXPECT_TRUE(Intact(lists[i], uint32_t(i)));
  EXPECT_LE(RecordMemoryBlocks(), 4u);
  lists.clear();
  EXPECT_EQ(RecordMemoryBlocks(), 0u);
}

#if defined(__SANITIZE_ADDRESS__)
#define MVK_RECORDS_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MVK_RECORDS_CHECKED 1
#endif
#endif

#ifdef MVK_RECORDS_CHECKED
// One word written just past the end of a list of SIZE words: into the
// padding of its last word, the head of the list cut next, or room not
// cut yet.
void WritePast(std::size_t size) {
  TList list(size);
  uint32_t* volatile past = list.data() + size;
  *past = 1;
}

// One word written into a list of SIZE words after it was given back,
// while another list keeps the block.
void WriteGivenBack(std::size_t size) {
  const TList kept(1);
  TList list(size);
  uint32_t* volatile gone = list.data();
  list = TList();
  *gone = 1;
}

TEST(CanvasRecordMemoryDeathTest, AWriteOutsideTheListsIsReportedWhereItIsMade) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ASSERT_EQ(RecordMemoryBlocks(), 0u);
  for (const std::size_t size : {1u, 2u, 3u, 1000u}) {
    EXPECT_DEATH(WritePast(size), "use-after-poison.*WRITE of size 4") << size;
    EXPECT_DEATH(WriteGivenBack(size), "use-after-poison.*WRITE of size 4") << size;
  }
  // The checks leave memory that is handed out as it was.
  EXPECT_TRUE(Churn(7u, 500));
  EXPECT_EQ(RecordMemoryBlocks(), 0u);
}
#endif

}  // namespace
