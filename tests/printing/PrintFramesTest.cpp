/*
 * Checks where PlacePrintFrames puts the paper frame and the printable area inside it, for a given
 * printer paper, origin, anchor, scale in percent and rotation. The tests share one A4 landscape
 * paper and read the frames through their top-left and bottom-right corners, with Y growing
 * upwards.
 */
#include <gtest/gtest.h>

#include "printing/PrintFrames.h"

namespace {

// A4 landscape seen by a printer with 5 mm margins.
TPrinterPaper A4WithMargins() {
  TPrinterPaper P;
  // The margins come out equal on opposite sides: 297 - 287 - 5 = 5 across and 210 - 200 - 5 = 5
  // down.
  P.PaperWidth = 297, P.PaperHeight = 210;
  P.PageWidth = 287, P.PageHeight = 200;
  P.OffsetX = 5, P.OffsetY = 5;
  return P;
}

float Width(TFPoint TL, TFPoint BR) { return BR.X - TL.X; }
// Top minus bottom, so that a frame standing upright has a positive height.
float Height(TFPoint TL, TFPoint BR) { return TL.Y - BR.Y; }

}  // namespace

TEST(PrintFrames, ScaleTwoHundredHalvesTheFrames) {
  const TPrintFrames Full = PlacePrintFrames(A4WithMargins(), TFPoint{0, 0}, 1, 100, 0);
  const TPrintFrames Half = PlacePrintFrames(A4WithMargins(), TFPoint{0, 0}, 1, 200, 0);
  EXPECT_FLOAT_EQ(Width(Full.PaperTopLeft, Full.PaperBottomRight), 297);
  EXPECT_FLOAT_EQ(Height(Full.PaperTopLeft, Full.PaperBottomRight), 210);
  EXPECT_FLOAT_EQ(Width(Half.PaperTopLeft, Half.PaperBottomRight), 149);  // 148.5 rounded away
  EXPECT_FLOAT_EQ(Height(Half.PaperTopLeft, Half.PaperBottomRight), 105);
  // Anchor 1 sets the paper's lower-left corner on the origin, so the area starts at X 5 and its
  // top lies at 210 - 5 = 205.
  EXPECT_FLOAT_EQ(Full.AreaTopLeft.X, 5);
  EXPECT_FLOAT_EQ(Full.AreaTopLeft.Y, 205);
  EXPECT_FLOAT_EQ(Width(Full.AreaTopLeft, Full.AreaBottomRight), 287);
  // A scale of 0 counts as 100.
  const TPrintFrames Zero = PlacePrintFrames(A4WithMargins(), TFPoint{0, 0}, 1, 0, 0);
  EXPECT_FLOAT_EQ(Width(Zero.PaperTopLeft, Zero.PaperBottomRight), 297);
}

TEST(PrintFrames, RotationExchangesTheSidesAndTurnsTheMargins) {
  TPrinterPaper P = A4WithMargins();
  // Unequal offsets make the turn visible: with 5 on every side, the margins at 180 would equal
  // those at 0.
  P.OffsetX = 3, P.OffsetY = 7;
  const TPrintFrames R90 = PlacePrintFrames(P, TFPoint{0, 0}, 1, 100, 90);
  EXPECT_FLOAT_EQ(Width(R90.PaperTopLeft, R90.PaperBottomRight), 210);
  EXPECT_FLOAT_EQ(Height(R90.PaperTopLeft, R90.PaperBottomRight), 297);
  const TPrintFrames R180 = PlacePrintFrames(P, TFPoint{0, 0}, 1, 100, 180);
  // The margins measured from the opposite edges: 297 - 287 - 3 across, 210 - 200 - 7 down.
  EXPECT_FLOAT_EQ(R180.AreaTopLeft.X - R180.PaperTopLeft.X, 7);
  EXPECT_FLOAT_EQ(R180.PaperTopLeft.Y - R180.AreaTopLeft.Y, 3);
}

TEST(PrintFrames, AnchorsPlaceThePaperFrame) {
  const TFPoint O{500, 400};
  const TPrintFrames TopRight = PlacePrintFrames(A4WithMargins(), O, 5, 100, 0);
  EXPECT_FLOAT_EQ(TopRight.PaperBottomRight.X, 500);
  EXPECT_FLOAT_EQ(TopRight.PaperTopLeft.Y, 400);
  // Both 0 and 9 centre the paper on the origin.
  for (int Anchor : {0, 9}) {
    const TPrintFrames C = PlacePrintFrames(A4WithMargins(), O, Anchor, 100, 0);
    EXPECT_FLOAT_EQ((C.PaperTopLeft.X + C.PaperBottomRight.X) / 2, 500) << Anchor;
    EXPECT_FLOAT_EQ((C.PaperTopLeft.Y + C.PaperBottomRight.Y) / 2, 400) << Anchor;
  }
}
