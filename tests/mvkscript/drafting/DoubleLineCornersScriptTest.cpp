// The double line along a chain of centre lines joins every corner, at the
// widths and scales walls are drawn (50 to 300 mm, 1:1 to 1:500), at the
// whole sheet's view of the window and zoomed in, whether each corner is
// read by a right click or clicked on its pixel. The centre lines are a
// rectangle of a typed size placed by a click, so its corners lie between
// pixels; the double line runs along three of its sides, and each of the
// two corners between them is closed outside and inside: the two faces
// meet there, each end shared by exactly two lines, none left open nor
// crossing over.

#include <QString>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "tests/mvkscript/drafting/DraftingWindow.h"

namespace {

// How near a face's end must lie to the corner it should close (paper mm).
constexpr double kOnCorner = 1e-3;
// The rectangle of centre lines on the paper, before the walls' room: its
// size does not fall on whole pixels at any zoom of the table.
constexpr double kRoomX = 72.8;
constexpr double kRoomY = 54.6;
// Its centre, clicked.
constexpr double kCentreX = 210;
constexpr double kCentreY = 148;

struct TWallCase {
  int Wall;   // real millimetres, half on each side of the centre line
  int Scale;  // 1:Scale
  bool Read;  // corners read by right clicks, else clicked
};

std::string Name(const TWallCase& C) {
  return "wall " + std::to_string(C.Wall) + " at 1:" + std::to_string(C.Scale) + (C.Read ? ", read" : ", clicked");
}

class DoubleLineCorners : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    Window = std::make_unique<TDraftingWindow>(GetParam());
    ASSERT_TRUE(Window->IsStarted());
  }

  static QString Number(double V) { return TDraftingWindow::Number(V); }
  static QString At(double X, double Y) { return TDraftingWindow::At(X, Y); }
  TMvkCanvas& Canvas() { return Window->Canvas(); }
  bool Run(const QString& Lines, const std::string& Where) { return Window->Run(Lines, Where); }
  int EndsAt(double X, double Y) { return Window->LineEndsAt(X, Y, kOnCorner); }

  void Chain(const TWallCase& C) {
    const std::string Where = Name(C) + " at " + std::to_string(GetParam()) + " pixels/mm";
    SCOPED_TRACE(Where);
    ASSERT_TRUE(Window->SetScale(C.Scale));
    const double Wall = static_cast<double>(C.Wall) / C.Scale;  // on the paper
    const double SizeX = kRoomX + 2 * Wall;
    const double SizeY = kRoomY + 2 * Wall;
    // The rectangle as placed: its centre is the clicked pixel's point.
    const QString Room = QStringLiteral("category 7\nitem 3\ntype ") + Number(SizeX * C.Scale) + QLatin1Char(',') +
                         Number(SizeY * C.Scale) + QStringLiteral("\nclick ") + At(kCentreX, kCentreY) +
                         QStringLiteral("\ncategory 5\n");
    if (!Run(Room, Where)) return;
    ASSERT_EQ(Canvas().DocLists[lkLines]->Count(), 4);
    double X0 = 1e9, X1 = -1e9, Y0 = 1e9, Y1 = -1e9;
    const TMvkList& Lines = *Canvas().DocLists[lkLines];
    for (int i = 0; i < 4; ++i) {
      const auto& L = static_cast<const TMvkLine&>(*Lines.Item(i));
      for (const TFPoint P : {L.GetPos(), L.GetEndPos()}) {
        X0 = std::min<double>(X0, P.X);
        X1 = std::max<double>(X1, P.X);
        Y0 = std::min<double>(Y0, P.Y);
        Y1 = std::max<double>(Y1, P.Y);
      }
    }
    // Along the bottom from its left corner A to B, up to C, along the top
    // to D; each base picked a third of the way along its side.
    const QString Corner = C.Read ? QStringLiteral("rclick ") : QStringLiteral("click ");
    const QString Half = Number(C.Wall / 2.0);
    const QString Walls =
        QStringLiteral("category 17\nclick ") + At(X0 + (X1 - X0) / 3, Y0) + QStringLiteral("\ntype ") + Half +
        QLatin1Char(',') + Half + QLatin1Char('\n') + Corner + At(X0, Y0) + QLatin1Char('\n') + Corner + At(X1, Y0) +
        QStringLiteral("\nclick ") + At(X1, Y0 + (Y1 - Y0) / 3) + QLatin1Char('\n') + Corner + At(X1, Y0) +
        QLatin1Char('\n') + Corner + At(X1, Y1) + QStringLiteral("\nclick ") + At(X1 - (X1 - X0) / 3, Y1) +
        QLatin1Char('\n') + Corner + At(X1, Y1) + QLatin1Char('\n') + Corner + At(X0, Y1) + QLatin1Char('\n');
    if (Run(Walls, Where)) {
      EXPECT_EQ(Canvas().DocLists[lkLines]->Count(), 10);
      const double W = Wall / 2;
      EXPECT_EQ(EndsAt(X1 + W, Y0 - W), 2) << "B outside";
      EXPECT_EQ(EndsAt(X1 - W, Y0 + W), 2) << "B inside";
      EXPECT_EQ(EndsAt(X1 + W, Y1 + W), 2) << "C outside";
      EXPECT_EQ(EndsAt(X1 - W, Y1 - W), 2) << "C inside";
    }
    Window->GiveBack(Where);
  }

  std::unique_ptr<TDraftingWindow> Window;
};

// Every wall at every scale, each corner read and clicked. A room of walls
// thicker than its sheet allows is not drawn (150 and 300 mm at 1:1).
TEST_P(DoubleLineCorners, EveryCornerIsJoined) {
  for (const int Scale : {1, 20, 100, 500}) {
    for (const int Wall : {50, 150, 300}) {
      if (static_cast<double>(Wall) / Scale > 60) continue;
      for (const bool Read : {true, false}) Chain({Wall, Scale, Read});
    }
  }
}

// 2 pixels per millimetre: the whole A3 sheet as the window shows it when
// a drawing opens; 8: zoomed in.
INSTANTIATE_TEST_SUITE_P(Zooms, DoubleLineCorners, ::testing::Values(2, 8),
                         [](const ::testing::TestParamInfo<int>& Info) {
                           return "Zoom" + std::to_string(Info.param);
                         });

}  // namespace
