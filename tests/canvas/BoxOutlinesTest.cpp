// Several box outlines drawn as one set of pixels in not-XOR (the print
// frames): every pixel of any outline changes exactly once, boxes on each
// other never take each other off, and drawing again restores the screen.

#include <QRect>
#include <random>
#include <vector>

#include "core/MvkCanvasModel.h"
#include "core/MvkLine.h"
#include "tests/canvas/CanvasFixture.h"

namespace {

using BoxOutlines = CanvasFixture<TMvkCanvasModel>;
// The fixture's screen.
constexpr int kScreenW = 400, kScreenH = 300;

// A box of whole pixels: world corners at multiples of 1/8 mm.
struct TPixelBox {
  int Left, Top, Right, Bottom;  // pixels, inclusive
  TFRect World() const {
    return TFRect{Left / 8.0f, (kScreenH - Bottom) / 8.0f, Right / 8.0f, (kScreenH - Top) / 8.0f};
  }
  bool OnOutline(int X, int Y) const {
    if (X < Left || X > Right || Y < Top || Y > Bottom) return false;
    return X == Left || X == Right || Y == Top || Y == Bottom;
  }
};

TPixelBox RandomBox(std::mt19937& Rng) {
  // Some sides off the screen on either side, some on its edges.
  std::uniform_int_distribution<int> X(-60, kScreenW + 60), Y(-60, kScreenH + 60);
  int L = X(Rng), R = X(Rng), T = Y(Rng), B = Y(Rng);
  if (L > R) std::swap(L, R);
  if (T > B) std::swap(T, B);
  return TPixelBox{L, T, R, B};
}

// Pairs as the print frames come: the same box twice, a box inside with
// some sides shared, two boxes apart.
std::vector<TPixelBox> RandomFrames(std::mt19937& Rng) {
  const TPixelBox Paper = RandomBox(Rng);
  std::uniform_int_distribution<int> Shape(0, 3);
  switch (Shape(Rng)) {
    case 0: return {Paper, Paper};
    case 1: {
      TPixelBox Area = Paper;
      std::uniform_int_distribution<int> Inset(0, 3);
      Area.Top += Inset(Rng), Area.Bottom -= Inset(Rng);
      if (Area.Top > Area.Bottom) Area.Top = Area.Bottom;
      return {Paper, Area};
    }
    case 2: return {Paper, RandomBox(Rng)};
    default: return {Paper};
  }
}

TEST_F(BoxOutlines, EveryOutlinePixelChangesOnceAndDrawingAgainRestores) {
  C.Colors[1] = clBlue;
  std::mt19937 Rng(20240);
  for (int Round = 0; Round < 60; ++Round) {
    SCOPED_TRACE(Round);
    FillPattern();
    const QImage Before = C.Screen.copy();
    const std::vector<TPixelBox> Boxes = RandomFrames(Rng);
    std::vector<TFRect> World;
    for (const TPixelBox& B : Boxes) World.push_back(B.World());
    C.DrawBoxOutlines(World, 1, pmNotXor);
    int Wrong = 0;
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        bool On = false;
        for (const TPixelBox& B : Boxes) On = On || B.OnOutline(x, y);
        const bool Changed = C.Screen.pixel(x, y) != Before.pixel(x, y);
        Wrong += On != Changed;
      }
    }
    EXPECT_EQ(Wrong, 0);
    C.DrawBoxOutlines(World, 1, pmNotXor);
    EXPECT_EQ(C.Screen, Before);
  }
}

// Two equal boxes show as one, where two not-XOR boxes would have taken
// each other off: every pixel of the outline DrawLineBox draws, its corners
// too, changes once.
TEST_F(BoxOutlines, EqualBoxesShowAsTheOutlineOfOne) {
  C.Colors[1] = clBlue;
  const TPixelBox Box{40, 30, 250, 200};
  Clear();
  const std::vector<TFRect> Twice{Box.World(), Box.World()};
  C.DrawBoxOutlines(Twice, 1, pmNotXor);
  const QImage Union = C.Screen.copy();
  Clear();
  const TFRect Corners = Box.World();
  TMvkLine Line(TFPoint{Corners.x1, Corners.y1}, 0, TFPoint{Corners.x2, Corners.y2}, 1, 1, stNormal, 0, 0);
  C.DrawLineBox(Line, pmCopy);
  int Differ = 0, Outline = 0;
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      const bool Drawn = (C.Screen.pixel(x, y) & 0xFFFFFF) != 0;
      Outline += Drawn;
      Differ += Drawn != ((Union.pixel(x, y) & 0xFFFFFF) != 0);
    }
  }
  // 211 x 171 pixels: the outline is 2 x 211 + 2 x 171 - 4 pixels.
  EXPECT_EQ(Outline, 760);
  EXPECT_EQ(Differ, 0);
}

}  // namespace
