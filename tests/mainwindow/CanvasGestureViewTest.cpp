// The view of the window's canvas as the mouse and the page keys change it:
// each view is worked out here from the view before it, by the rules the
// canvas keeps (a window drag zooms by its wider side, a back gesture swaps
// two views, a fit of the fitted view does nothing, two buttons clicked in
// place pan, a zoom step takes the central 80 % in and 120 % out, no zoom
// passes a relative scale of 10,000).

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>
#include <gtest/gtest.h>

#include "core/canvas/MvkCanvas.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

class CanvasGestureView : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    Started();
    Form->show();
  }

  TMvkCanvas& Canvas() const { return *Form->CanvasP; }

  void Mouse(QEvent::Type Type, Qt::MouseButton Button, Qt::MouseButtons Held, QPoint P) {
    QMouseEvent Event(Type, QPointF(P), Canvas().mapToGlobal(QPointF(P)), Button, Held, Qt::NoModifier);
    QApplication::sendEvent(&Canvas(), &Event);
  }

  // Left and right pressed at From, both moved to To in steps, released
  // right first, as a user makes the two-button gestures.
  void TwoButtonDrag(QPoint From, QPoint To) {
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, From);
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::LeftButton | Qt::RightButton, From);
    for (int Step = 1; Step <= 4; ++Step) {
      const QPoint P = From + (To - From) * Step / 4;
      Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton | Qt::RightButton, P);
    }
    Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::LeftButton, To);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, To);
  }

  void Key(int Code) {
    QKeyEvent Press(QEvent::KeyPress, Code, Qt::NoModifier);
    QApplication::sendEvent(Form.get(), &Press);
    QKeyEvent Release(QEvent::KeyRelease, Code, Qt::NoModifier);
    QApplication::sendEvent(Form.get(), &Release);
  }

  // The world point under a pixel in a given view.
  TFPoint WorldAt(const TViewState& V, QPoint P) const {
    return {static_cast<float>(P.x() / V.Zoom + V.Origin.X),
            static_cast<float>((Canvas().height() - P.y()) / V.Zoom + V.Origin.Y)};
  }
};

TEST_F(CanvasGestureView, AWindowDragZoomsByItsWiderSideFromItsLowerLeftCorner) {
  struct TCase {
    const char* Name;
    QPoint From, To;
  };
  const TCase Cases[] = {
      {"wider than tall", {100, 100}, {300, 180}},
      {"taller than wide", {100, 100}, {180, 300}},
      {"square", {100, 100}, {200, 200}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Canvas().FitPaper();
    const TViewState Before = Canvas().View;
    const int Dx = C.To.x() - C.From.x();
    const int Dy = C.To.y() - C.From.y();
    const Extended Factor = Dx > Dy ? Extended(Canvas().width()) / Dx : Extended(Canvas().DrawHeight) / Dy;
    const TFPoint Corner = WorldAt(Before, {C.From.x(), C.To.y()});
    TwoButtonDrag(C.From, C.To);
    EXPECT_NEAR(double(Canvas().View.Zoom), double(Before.Zoom * Factor), 1e-9);
    EXPECT_NEAR(Canvas().View.Origin.X, Corner.X, 1e-3);
    EXPECT_NEAR(Canvas().View.Origin.Y, Corner.Y, 1e-3);
    EXPECT_EQ(Canvas().BackView, Before);
  }
}

TEST_F(CanvasGestureView, BackGesturesSwapTwoViewsAndAFitOfTheFittedViewDoesNothing) {
  Canvas().FitPaper();
  const TViewState Fitted = Canvas().View;
  TwoButtonDrag({100, 100}, {300, 180});
  const TViewState Zoomed = Canvas().View;
  ASSERT_NE(Zoomed, Fitted);
  TwoButtonDrag({300, 300}, {260, 300});  // left: back
  EXPECT_EQ(Canvas().View, Fitted);
  TwoButtonDrag({300, 300}, {260, 300});
  EXPECT_EQ(Canvas().View, Zoomed);
  TwoButtonDrag({300, 300}, {340, 260});  // right and up: fit
  EXPECT_EQ(Canvas().View.Zoom, Fitted.Zoom);
  EXPECT_EQ(Canvas().View.Origin, Fitted.Origin);
  const TViewState Back = Canvas().BackView;
  TwoButtonDrag({300, 300}, {340, 260});
  EXPECT_EQ(Canvas().BackView, Back);
  EXPECT_EQ(Canvas().View.Zoom, Fitted.Zoom);
}

TEST_F(CanvasGestureView, ABackGestureBeforeAnyZoomKeepsTheViewAndStoresItAsTheBackView) {
  ASSERT_TRUE(Canvas().BackView.IsEmpty());
  const TViewState Shown = Canvas().View;
  TwoButtonDrag({300, 300}, {260, 300});
  EXPECT_EQ(Canvas().View, Shown);
  EXPECT_EQ(Canvas().BackView, Shown);
}

TEST_F(CanvasGestureView, TwoButtonsClickedInPlacePanThePixelToTheCentre) {
  Canvas().FitPaper();
  const TViewState Before = Canvas().View;
  const QPoint P(150, 120);
  TwoButtonDrag(P, P + QPoint(5, 5));
  const QPoint End = P + QPoint(5, 5);
  const TFPoint Under = WorldAt(Before, End);
  const QPoint Centre(Canvas().width() / 2, Canvas().DrawHeight / 2);
  const TFPoint Now = WorldAt(Canvas().View, {Centre.x(), Canvas().height() - Canvas().DrawHeight + Centre.y()});
  EXPECT_EQ(Canvas().View.Zoom, Before.Zoom);
  EXPECT_NEAR(Now.X, Under.X, 1.0 / double(Before.Zoom));
  EXPECT_NEAR(Now.Y, Under.Y, 1.0 / double(Before.Zoom));
}

TEST_F(CanvasGestureView, PageKeysStepTheZoomByTheirFactors) {
  // The central 80 % of the width in, 120 % out, each side rounded to a
  // pixel: about 1.25 and 1 / 1.2.
  const int W = Canvas().width();
  const auto Half = [](double V) { return static_cast<int>(std::floor(V + 0.5)); };
  const double In = double(W) / (Half(W * 0.9) - Half(W * 0.1));
  const double Out = double(W) / (Half(W * 1.1) + Half(W * 0.1));
  Canvas().FitPaper();
  const Extended Fit = Canvas().View.Zoom;
  Key(Qt::Key_PageUp);
  EXPECT_NEAR(double(Canvas().View.Zoom / Fit), In, 1e-9);
  EXPECT_NEAR(In, 1.25, 0.01);
  const Extended Zoomed = Canvas().View.Zoom;
  Key(Qt::Key_PageDown);
  EXPECT_NEAR(double(Canvas().View.Zoom / Zoomed), Out, 1e-9);
  EXPECT_NEAR(Out, 1 / 1.2, 0.01);
}

TEST_F(CanvasGestureView, NoWindowZoomPassesARelativeScaleOfTenThousand) {
  Canvas().FitPaper();
  for (int Round = 0; Round < 12; ++Round) TwoButtonDrag({100, 100}, {120, 120});
  EXPECT_NEAR(double(Canvas().GetRelativeScale()), 10000.0, 1e-6);
}

}  // namespace
