// The table of a canvas's text runs: a run is found by every part of its
// key and by nothing else, keeps its glyphs as they were handed in, whether
// it is cut from a shared block or longer than one, and a table cleared
// between paints finds none of the runs before it while it makes new ones
// in the room they took.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/CanvasTextRun.h"

using namespace mvk;

namespace {

std::shared_ptr<const TGlyphStamp> Dot(int16_t x) {
  auto stamp = std::make_shared<TGlyphStamp>();
  stamp->Usable = true;
  stamp->Spans = {TGlyphStamp::TSpan{0, x, 1}};
  stamp->Box();
  return stamp;
}

struct TMadeRun {
  std::string Text;
  TTextRunKey Key;
  std::vector<TTextRun::TGlyph> Glyphs;
};

// Run N: a text of its own, N % 7 glyphs (N + 40000 for every
// thousandth, more than a block holds), each at its own offset.
TMadeRun MakeRun(int N, const std::vector<std::shared_ptr<const TGlyphStamp>>& dots) {
  TMadeRun run;
  run.Text = "T" + std::to_string(N);
  const int count = N % 1000 == 999 ? N + 40000 : N % 7;
  for (int i = 0; i < count; ++i) {
    run.Glyphs.push_back(TTextRun::TGlyph{dots[static_cast<std::size_t>(i % 3)].get(),
                                          static_cast<int16_t>(i), static_cast<int16_t>(N % 5)});
  }
  return run;
}

void ExpectRun(const TTextRun* found, const TMadeRun& made) {
  ASSERT_NE(found, nullptr) << made.Text;
  const auto glyphs = found->Glyphs();
  ASSERT_EQ(glyphs.size(), made.Glyphs.size()) << made.Text;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    EXPECT_TRUE(glyphs[i].Stamp == made.Glyphs[i].Stamp && glyphs[i].Dx == made.Glyphs[i].Dx &&
                glyphs[i].Dy == made.Glyphs[i].Dy)
        << made.Text << " glyph " << i;
  }
  EXPECT_TRUE(found->Matches(made.Key)) << made.Text;
}

}  // namespace

TEST(CanvasTextRuns, FoundByTheirKeysBeforeAndAfterAClear) {
  const std::vector<std::shared_ptr<const TGlyphStamp>> dots = {Dot(0), Dot(1), Dot(2)};
  TTextRuns runs;
  for (int pass = 0; pass < 2; ++pass) {
    // The second pass makes other runs of another font in the room the
    // first one's took.
    const uint64_t font = 7 + pass;
    std::vector<TMadeRun> made;
    for (int n = 0; n < 3000; ++n) made.push_back(MakeRun(n, dots));
    for (TMadeRun& m : made) {
      m.Key = TTextRunKey{font, 30 + static_cast<int>(m.Glyphs.size()), -4, 17, m.Text};
      const TTextRun* added = runs.Add(m.Key, m.Glyphs, TTextRun::TBox{0, 0, 3, 4}, {});
      ExpectRun(added, m);
    }
    EXPECT_EQ(runs.Size(), made.size());
    for (const TMadeRun& m : made) {
      ExpectRun(runs.Find(m.Key), m);
      // Every other part of the key tells another run.
      TTextRunKey other = m.Key;
      other.Font = font + 100;
      EXPECT_EQ(runs.Find(other), nullptr) << m.Text;
      other = m.Key;
      other.Dx += 1;
      EXPECT_EQ(runs.Find(other), nullptr) << m.Text;
      other = m.Key;
      other.Dy += 1;
      EXPECT_EQ(runs.Find(other), nullptr) << m.Text;
      other = m.Key;
      other.Align += 1;
      EXPECT_EQ(runs.Find(other), nullptr) << m.Text;
      other = m.Key;
      other.Text = std::string_view(m.Text).substr(1);
      EXPECT_EQ(runs.Find(other), nullptr) << m.Text;
    }
    runs.Clear();
    EXPECT_EQ(runs.Size(), 0u);
    EXPECT_EQ(runs.Bytes(), 0u);
    for (const TMadeRun& m : made) EXPECT_EQ(runs.Find(m.Key), nullptr) << m.Text;
  }
}
