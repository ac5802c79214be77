#include "platform/Cp932.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <vector>

using namespace mvk;

TEST(Cp932, RoundTripsCharactersPlainShiftJisLacks) {
  for (const char* utf8 : {"①", "㎡", "ﾟ", "～", "髙", "線引き 123 abc", "ＭＳ ゴシック"}) {
    const std::string bytes = Utf8ToCp932(utf8);
    EXPECT_FALSE(bytes.empty()) << utf8;
    EXPECT_EQ(bytes.find('?'), std::string::npos) << utf8;
    EXPECT_EQ(Cp932ToUtf8(bytes), utf8);
  }
}

TEST(Cp932, KnownByteValues) {
  EXPECT_EQ(Utf8ToCp932("ﾟ"), "\xDF");
  EXPECT_EQ(Utf8ToCp932("①"), "\x87\x40");
  EXPECT_EQ(Utf8ToCp932("～"), "\x81\x60");
  EXPECT_EQ(Utf8ToCp932("髙"), "\xFB\xFC");
}

TEST(Cp932, BadBytesAndUnmappableCharactersDoNotStopConversion) {
  EXPECT_EQ(Cp932ToQString(std::string("a\x81", 2)), QString::fromUtf8("a\xEF\xBF\xBD"));
  EXPECT_EQ(QStringToCp932(QString::fromUtf8("a😀b")), "a?b");
}

// Each thread converts with converters of its own, kept from text to text:
// a text cut inside a character leaves nothing behind for the next one.
TEST(Cp932, EveryConversionStartsAfreshOnEveryThread) {
  const std::string Cut("\x82\xA0\x82", 3);  // あ and a lead byte alone
  const std::string Whole = Utf8ToCp932("線引き 123");
  const auto Check = [&] {
    for (int i = 0; i < 200; ++i) {
      if (Cp932ToQString(Cut) != QString::fromUtf8("あ\xEF\xBF\xBD")) return false;
      if (Cp932ToUtf8(Whole) != "線引き 123") return false;
      if (QStringToCp932(QString::fromUtf8("a😀")) != "a?" || Utf8ToCp932("①") != "\x87\x40") {
        return false;
      }
    }
    return true;
  };
  std::vector<std::future<bool>> Threads;
  for (int t = 0; t < 4; ++t) Threads.push_back(std::async(std::launch::async, Check));
  EXPECT_TRUE(Check());
  for (auto& T : Threads) EXPECT_TRUE(T.get());
}

// A destructor that converts as its thread ends, after the thread let its
// converters go, still converts.
TEST(Cp932, AConversionAsItsThreadEndsStillConverts) {
  std::string Seen;
  std::thread([&] {
    struct TAtEnd {
      std::string* Out = nullptr;
      ~TAtEnd() {
        if (Out != nullptr) *Out = Cp932ToUtf8(Utf8ToCp932("線引き"));
      }
    };
    thread_local TAtEnd AtEnd;
    AtEnd.Out = &Seen;
    EXPECT_EQ(Cp932ToUtf8(Utf8ToCp932("①")), "①");
  }).join();
  EXPECT_EQ(Seen, "線引き");
}

TEST(Cp932, TruncateNeverSplitsADoubleByteCharacter) {
  const std::string s = Utf8ToCp932("aあいb");  // 1 + 2 + 2 + 1 bytes
  struct Case { std::size_t max; std::size_t expect; };
  for (Case c : {Case{0, 0}, {1, 1}, {2, 1}, {3, 3}, {4, 3}, {5, 5}, {6, 6}, {99, 6}}) {
    EXPECT_EQ(Cp932Truncate(s, c.max).size(), c.expect) << c.max;
  }
  // A dangling lead byte at the end counts as one byte of its own.
  EXPECT_EQ(Cp932Truncate(std::string("ab\x82", 3), 3).size(), 3u);
}

TEST(Cp932, TruncateCountsCharactersWhateverTheirWidth) {
  const std::string s = Utf8ToCp932("aあいb");  // 1 + 2 + 2 + 1 bytes
  struct Case { std::size_t maxBytes; std::size_t maxChars; std::size_t expect; };
  for (Case c : {Case{99, 0, 0}, {99, 1, 1}, {99, 2, 3}, {99, 3, 5}, {99, 4, 6}, {99, 9, 6}, {4, 3, 3}, {5, 2, 3}}) {
    EXPECT_EQ(Cp932Truncate(s, c.maxBytes, c.maxChars).size(), c.expect) << c.maxBytes << " " << c.maxChars;
  }
}
