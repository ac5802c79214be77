// What of the screen image the canvas reports changed since the window last
// showed it: never less than the pixels that changed, and for a band step
// or a crosshair move far less than the whole screen.

#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>
#include <functional>
#include <memory>

#include "core/MvkCanvasModel.h"
#include "core/MvkText.h"

namespace {

class CanvasScreenChangesTest : public ::testing::Test {
 protected:
  TMvkCanvasModel C;

  void SetUp() override {
    C.SetSize(800, 600);
    C.SetPixelView(4, {0, 0});
    C.Paint();
    C.TakeScreenChanges();
  }

  // Pixels that differ between the images and lie outside Region.
  static int MissedPixels(const QImage& Before, const QImage& After, const QRegion& Region) {
    int Missed = 0;
    for (int y = 0; y < After.height(); ++y) {
      for (int x = 0; x < After.width(); ++x) {
        if (Before.pixel(x, y) != After.pixel(x, y) && !Region.contains(QPoint(x, y))) ++Missed;
      }
    }
    return Missed;
  }

  static int64_t Area(const QRegion& R) {
    int64_t A = 0;
    for (const QRect& Box : R) A += static_cast<int64_t>(Box.width()) * Box.height();
    return A;
  }
};

TEST_F(CanvasScreenChangesTest, ReportsWhatChangedAndNoMore) {
  const int64_t Whole = 800 * 600;
  TMvkText Label({20, 20}, 0, 3, "ABC", 0.0f, {40, 20}, stNormal, 0, 0);
  const struct {
    const char* What;
    std::function<void()> Draw;
    int64_t MaxArea;  // of the region reported
  } Cases[] = {
      {"nothing", [] {}, 0},
      {"slanted XOR band",
       [&] { C.DrawSegment({10, 10}, {190, 140}, dmXorPreview); },
       Whole / 3},
      {"dotted band",
       [&] {
         C.SetCurLineType(9);
         C.DrawSegment({150, 10}, {10, 120}, dmXorPreview);
         C.SetCurLineType(1);
       },
       Whole / 3},
      {"crosshair move",
       [&] {
         C.SetToolCursor(CrosshairCursorMode);
         C.MouseMove(0, 300, 200);
         C.MouseMove(0, 310, 205);
       },
       Whole / 10},
      {"wide pen", [&] {
         C.Canvas.Pen.Width = 9;
         C.DrawSegment({100, 100}, {101, 30}, dmXorPreview);
         C.Canvas.Pen.Width = 1;
       },
       Whole / 10},
      // Drawers that do not note their boxes give away the whole screen.
      {"fill", [&] { C.Canvas.FillRect(10, 10, 20, 20); }, Whole},
      {"text", [&] { C.DrawData(Label, dmXorPreview); }, Whole},
      {"paint", [&] { C.Paint(); }, Whole},
  };
  for (const auto& Case : Cases) {
    const QImage Before = C.Screen.copy();
    Case.Draw();
    const QRegion Changed = C.TakeScreenChanges();
    EXPECT_EQ(MissedPixels(Before, C.Screen, Changed), 0) << Case.What;
    EXPECT_LE(Area(Changed), Case.MaxArea) << Case.What;
    EXPECT_TRUE(C.TakeScreenChanges().isEmpty()) << Case.What << ": reported twice";
  }
}

// A noted drawer after an unnoted one still reports the whole screen.
TEST_F(CanvasScreenChangesTest, UnnotedDrawingBeforeANotedOneIsNotLost) {
  C.Canvas.FillRect(700, 500, 780, 580);
  C.DrawSegment({10, 10}, {20, 20}, dmXorPreview);
  EXPECT_EQ(C.TakeScreenChanges(), QRegion(0, 0, 800, 600));
}

}  // namespace
