// The canvas widget: its window shows the model's screen image, Qt's mouse
// events reach the gestures, and cursor numbers become Qt cursors. The
// widget is used without being shown unless a test needs real resizes.
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "core/MvkLine.h"
#include "core/canvas/MvkCanvas.h"

namespace {

void Send(TMvkCanvas& W, QEvent::Type Type, QPoint At, Qt::MouseButton Button,
          Qt::MouseButtons Held, Qt::KeyboardModifiers Keys = Qt::NoModifier) {
  QMouseEvent Event(Type, QPointF(At), QPointF(W.mapToGlobal(At)), Button, Held, Keys);
  QApplication::sendEvent(&W, &Event);
}

TEST(CanvasWidgetTest, WindowShowsTheScreenImageAfterAPendingPaint) {
  TMvkCanvas W;
  W.SetSize(300, 200);
  EXPECT_EQ(W.width(), 300);
  EXPECT_EQ(W.Width(), 300);
  EXPECT_EQ(W.Screen.size(), QSize(300, 200));
  EXPECT_EQ(W.GetZoom(), 300.0L / 297);
  int Paints = 0;
  W.Color = 0x204060;
  W.OnMvkPaint = [&](bool) {
    ++Paints;
    // The owner draws straight onto the screen.
    W.Canvas.Pen.Color = clRed;
    W.Canvas.MoveTo(10, 10);
    W.Canvas.LineTo(100, 10);
  };
  W.Invalidate();
  EXPECT_TRUE(W.PaintPending());
  EXPECT_EQ(Paints, 0);
  const QImage Shown = W.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(Paints, 1);
  EXPECT_FALSE(W.PaintPending());
  EXPECT_EQ(Shown, W.Screen);
  EXPECT_EQ(Shown.pixel(50, 10) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(Shown.pixel(150, 100) & 0xFFFFFF, 0x604020u);
  // Showing it again copies the image; no new paint.
  W.grab();
  EXPECT_EQ(Paints, 1);
}

TEST(CanvasWidgetTest, QtMouseEventsDriveTheWindowGesture) {
  TMvkCanvas W;
  W.SetSize(400, 300);
  W.PaintNow();
  W.Invalidate();
  W.PaintNow();
  const QImage Before = W.Screen.copy();
  std::vector<QPoint> ZoomIns;
  int Downs = 0;
  W.OnZoomIn = [&](int X, int Y) { ZoomIns.emplace_back(X, Y); };
  W.OnMouseDown = [&](TMouseButton, TShiftState, int, int) { ++Downs; };
  const Qt::MouseButtons Both = Qt::LeftButton | Qt::RightButton;
  Send(W, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
  Send(W, QEvent::MouseButtonPress, {100, 100}, Qt::RightButton, Both);
  Send(W, QEvent::MouseMove, {200, 180}, Qt::NoButton, Both);
  EXPECT_NE(W.Screen, Before);  // the band
  Send(W, QEvent::MouseButtonRelease, {200, 180}, Qt::RightButton, Qt::LeftButton);
  Send(W, QEvent::MouseButtonRelease, {200, 180}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(Downs, 1);  // the second button went to the gesture
  EXPECT_EQ(ZoomIns, std::vector<QPoint>{QPoint(200, 180)});
  EXPECT_EQ(W.View.LastFactor, 4.0L);
  EXPECT_EQ(W.Screen, Before);
}

TEST(CanvasWidgetTest, CrosshairFollowsAMouseWithoutButtons) {
  TMvkCanvas W;
  W.SetSize(200, 100);
  W.Screen.fill(Qt::white);
  W.SetToolCursor(CrosshairCursorMode);
  EXPECT_EQ(W.cursor().shape(), Qt::BlankCursor);
  Send(W, QEvent::MouseMove, {50, 40}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(W.Screen.pixel(10, 40) & 0xFFFFFF, 0u);
  EXPECT_EQ(W.Screen.pixel(50, 90) & 0xFFFFFF, 0u);
  Send(W, QEvent::MouseMove, {60, 30}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(W.Screen.pixel(10, 40) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(W.Screen.pixel(10, 30) & 0xFFFFFF, 0u);
  W.SetToolCursor(crDefault);
  EXPECT_EQ(W.cursor().shape(), Qt::ArrowCursor);
  QImage White(200, 100, QImage::Format_RGB32);
  White.fill(Qt::white);
  EXPECT_EQ(W.Screen, White);
}

TEST(CanvasWidgetTest, CursorNumbersBecomeQtCursors) {
  TMvkCanvas W;
  W.RegisterCursor(5, QCursor(Qt::PointingHandCursor));
  const struct {
    int32_t Mode;
    Qt::CursorShape Shape;
  } Cases[] = {{crDefault, Qt::ArrowCursor}, {crCross, Qt::CrossCursor},
               {5, Qt::PointingHandCursor}, {CrosshairCursorMode, Qt::BlankCursor},
               {77, Qt::ArrowCursor}};
  for (const auto& T : Cases) {
    W.SetToolCursor(T.Mode);
    EXPECT_EQ(W.cursor().shape(), T.Shape) << T.Mode;
  }
  W.SetToolCursor(5);
  W.SetCursorOrDefault(crCross);
  EXPECT_EQ(W.cursor().shape(), Qt::CrossCursor);
  W.SetCursorOrDefault(crDefault);
  EXPECT_EQ(W.cursor().shape(), Qt::PointingHandCursor);
}

// Entities drawn outside a paint in any order over each other and over the
// crosshair (picked, let go, erased in the background colour, made) leave
// the screen as a full repaint of the same entities shows it once the
// repair they asked for has run; the repair is told apart from a paint the
// owner asked for, and XOR drawings ask for none.
TEST(CanvasWidgetTest, DrawingOutsideAPaintIsRepairedToWhatARepaintShows) {
  TMvkCanvas W;
  W.SetSize(240, 160);
  std::vector<std::unique_ptr<TMvkLine>> Lines;
  std::vector<bool> Repairs;
  W.OnMvkPaint = [&](bool) {
    Repairs.push_back(W.Repairing());
    for (const auto& L : Lines) W.DrawData(*L, dmNormal);
  };
  W.Invalidate();
  W.PaintNow();
  W.SetToolCursor(CrosshairCursorMode);
  std::mt19937 Random(88);
  const auto PixelIn = [&] {
    return QPoint(std::uniform_int_distribution<int>(0, 239)(Random),
                  std::uniform_int_distribution<int>(20, 159)(Random));
  };
  const auto NewLine = [&] {
    return std::make_unique<TMvkLine>(W.ScreenToWorld(PixelIn()), 0, W.ScreenToWorld(PixelIn()), 1,
                                      std::uniform_int_distribution<int>(1, 8)(Random), stNormal, 0, 0);
  };
  for (int i = 0; i < 6; ++i) Lines.push_back(NewLine());
  W.Invalidate();
  W.PaintNow();
  for (int Step = 0; Step < 300; ++Step) {
    const int Kind = std::uniform_int_distribution<int>(0, 4)(Random);
    TMvkLine* Some = Lines.empty() ? nullptr
                                   : Lines[std::uniform_int_distribution<std::size_t>(0, Lines.size() - 1)(Random)].get();
    Repairs.clear();
    if (Kind == 0 && Some != nullptr) {
      Some->State = Some->State == stSelected ? stNormal : stSelected;
      W.DrawData(*Some, dmNormal);
    } else if (Kind == 1 && Some != nullptr) {
      W.DrawData(*Some, dmErase);
      Lines.erase(std::find_if(Lines.begin(), Lines.end(), [&](const auto& L) { return L.get() == Some; }));
    } else if (Kind == 2) {
      Lines.push_back(NewLine());
      W.DrawData(*Lines.back(), dmNormal);
    } else if (Kind == 3 && Some != nullptr) {
      // A preview drawn twice takes itself back and asks for nothing.
      W.DrawData(*Some, dmXorPreview);
      W.DrawData(*Some, dmXorPreview);
      EXPECT_FALSE(W.PaintPending());
    } else {
      Send(W, QEvent::MouseMove, PixelIn(), Qt::NoButton, Qt::NoButton);
    }
    const bool Drew = Kind <= 2 && (Kind == 2 || Some != nullptr);
    EXPECT_EQ(W.PaintPending(), Drew) << Step;
    W.PaintNow();
    // A repair paints one box or a few (a slanted line in pieces).
    EXPECT_EQ(!Repairs.empty(), Drew) << Step;
    EXPECT_EQ(std::count(Repairs.begin(), Repairs.end(), false), 0) << Step;
    const QImage Shown = W.Screen.copy();
    W.Invalidate();
    W.PaintNow();
    ASSERT_EQ(Shown, W.Screen) << "step " << Step << ", kind " << Kind;
    EXPECT_FALSE(Repairs.back()) << Step;
  }
}

// A paint the owner asks for while a repair is pending is a full one.
TEST(CanvasWidgetTest, AnAskedPaintWinsOverAPendingRepair) {
  TMvkCanvas W;
  W.SetSize(120, 80);
  std::vector<bool> Repairs;
  W.OnMvkPaint = [&](bool) { Repairs.push_back(W.Repairing()); };
  W.Invalidate();
  W.PaintNow();
  TMvkLine Line(W.ScreenToWorld(QPoint(10, 40)), 0, W.ScreenToWorld(QPoint(100, 40)), 1, 2, stNormal, 0, 0);
  for (const bool AskedAfter : {false, true}) {
    Repairs.clear();
    if (!AskedAfter) W.Invalidate();
    W.DrawData(Line, dmNormal);
    if (AskedAfter) W.Invalidate();
    W.PaintNow();
    EXPECT_EQ(Repairs, std::vector<bool>{false}) << AskedAfter;
    EXPECT_FALSE(W.Repairing());
  }
}

TEST(CanvasWidgetTest, ShiftStateAndButtonsFromQt) {
  EXPECT_EQ(ShiftStateOf(Qt::ShiftModifier | Qt::ControlModifier, Qt::LeftButton | Qt::RightButton),
            ssShift | ssCtrl | ssLeft | ssRight);
  EXPECT_EQ(ShiftStateOf(Qt::AltModifier, Qt::MiddleButton), ssAlt | ssMiddle);
  TMouseButton B;
  ASSERT_TRUE(MouseButtonOf(Qt::RightButton, B));
  EXPECT_EQ(B, mbRight);
  EXPECT_FALSE(MouseButtonOf(Qt::BackButton, B));
}

TEST(CanvasWidgetTest, ResizingTheShownWidgetRefitsThePaper) {
  TMvkCanvas W;
  int Resized = 0;
  W.OnResize = [&] { ++Resized; };
  W.Caption = QStringLiteral("無題");
  W.show();
  W.resize(594, 420);
  QApplication::processEvents();
  EXPECT_EQ(W.Width(), 594);
  EXPECT_EQ(W.Height(), 420);
  EXPECT_EQ(W.DrawHeight, 403);
  EXPECT_EQ(W.Screen.size(), QSize(594, 420));
  EXPECT_EQ(W.GetZoom(), 2.0L);
  EXPECT_GE(Resized, 1);
}

}  // namespace
