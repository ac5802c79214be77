// The STEP form written a piece at a time (sxf::WriteAp202File with a
// sink): the same file as the whole text, never held much beyond a piece,
// and a write that fails ends it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "SxfTestSupport.h"
#include "files/sxf/Step21Ap202.h"
#include "files/sxf/SxfFeatureComment.h"

namespace {

// The real twin drawing with its sheet's features taken Copies times, for
// a file of several pieces.
sxf::TDrawing LargeDrawing(int Copies) {
  const QByteArray Bytes = SxfFixture("D0LS004Z.SFC");
  sxf::TDrawing D;
  QString Error;
  EXPECT_TRUE(sxf::ReadFeatureCommentFile(std::string_view(Bytes.constData(), static_cast<std::size_t>(Bytes.size())),
                                          D, Error))
      << Error.toStdString();
  if (D.Sheets.empty()) return D;
  const std::vector<sxf::TFeature> One = D.Sheets[0].Features;
  for (int i = 1; i < Copies; ++i) D.Sheets[0].Features.insert(D.Sheets[0].Features.end(), One.begin(), One.end());
  return D;
}

TEST(SxfStreamedWrite, PiecesMakeTheSameFileAndStaySmall) {
  for (const int Copies : {1, 8}) {
    SCOPED_TRACE(Copies);
    const sxf::TDrawing D = LargeDrawing(Copies);
    int32_t WholeDropped = -1, StreamDropped = -2;
    const std::string Whole = sxf::WriteAp202File(D, "t.p21", "now", &WholeDropped);
    std::string Joined;
    std::size_t Pieces = 0, Largest = 0;
    ASSERT_TRUE(sxf::WriteAp202File(
        D, "t.p21", "now",
        [&](std::string_view Piece) {
          Joined += Piece;
          ++Pieces;
          Largest = std::max(Largest, Piece.size());
          return true;
        },
        &StreamDropped));
    EXPECT_EQ(Joined, Whole);
    EXPECT_EQ(StreamDropped, WholeDropped);
    // A piece is a megabyte and the one instance that passed it.
    EXPECT_LT(Largest, std::size_t{2} << 20);
    if (Whole.size() > std::size_t{3} << 20) {
      EXPECT_GE(Pieces, Whole.size() >> 20);
    }
  }
}

TEST(SxfStreamedWrite, ARefusedPieceEndsTheWrite) {
  const sxf::TDrawing D = LargeDrawing(8);
  for (const int Refused : {0, 1, 2}) {
    SCOPED_TRACE(Refused);
    int Calls = 0;
    EXPECT_FALSE(sxf::WriteAp202File(D, "t.p21", "now", [&](std::string_view) { return Calls++ != Refused; }));
    EXPECT_EQ(Calls, Refused + 1);
  }
}

}  // namespace
