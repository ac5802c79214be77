// The canvas model's view: paper sizes, world <-> pixel mapping, fit, window
// zoom, zoom steps, the two-button gestures, the crosshair, pen widths and
// print colours. Drives TMvkCanvasBase directly, without a widget.
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

#include "core/MvkCanvasBase.h"
#include "core/MvkNumbers.h"
#include "core/MvkWorkData.h"
#include "platform/Cp932.h"

namespace {

// Checks the canvas by calling it as a window would and comparing the state, events and pixels it
// leaves with values worked out by hand. The early tests build their own canvas, while the
// gesture, crosshair and paint tests share a fixture that records the callbacks. Marks such as
// bands and crosshairs are drawn in XOR over a textured screen, so comparing the image before and
// after shows whether they were taken back. The last tests attach a document, and there the order
// of lifetimes matters: the document outlives the canvas.
constexpr Extended kSqrt2 = 1.4142135623730950488L;

// A QImage pixel as a TColor (0x00BBGGRR).
TColor PixelColor(const QImage& Image, int X, int Y) {
  const QRgb C = Image.pixel(X, Y);
  // QRgb keeps red in the higher byte and TColor keeps it in the lowest, so the channels are taken
  // apart and put together again rather than copied as one number.
  return RGBColor(qRed(C), qGreen(C), qBlue(C));
}

// Every pixel that differs between two images of one size.
std::vector<QPoint> Differences(const QImage& A, const QImage& B) {
  // The loops run over A's size, so B must be at least as large. The points come out row by row,
  // and an empty result means the images are equal.
  std::vector<QPoint> Result;
  for (int y = 0; y < A.height(); ++y)
    for (int x = 0; x < A.width(); ++x)
      if (A.pixel(x, y) != B.pixel(x, y)) Result.emplace_back(x, y);
  return Result;
}

// A screen with some texture, so XOR marks that do not erase show up.
void Texture(TMvkCanvasBase& C) {
  // The masks keep each channel in a byte by wrapping: x = 40 gives 280, which becomes 24.
  for (int y = 0; y < C.Screen.height(); ++y)
    for (int x = 0; x < C.Screen.width(); ++x)
      C.Screen.setPixel(x, y, qRgb((x * 7) & 0xFF, (y * 13) & 0xFF, ((x + y) * 3) & 0xFF));
}

TEST(CanvasViewTest, FreshCanvasIsA4FittedWithDefaultKinds) {
  TMvkCanvasBase C;
  // No SetSize has been called yet, so 105 x 105 is the control's initial size, and the zoom below
  // is the A4 length fitted to that width: 105 / 297.
  EXPECT_EQ(C.Width(), 105);
  EXPECT_EQ(C.Height(), 105);
  EXPECT_EQ(C.GetPaperSize(), A4);
  EXPECT_EQ(C.PaperLength, 297);
  // The scroll length is the paper length times 2.4545, rounded to float: 297 gives 728.9865.
  EXPECT_EQ(C.ScrollLength, static_cast<float>(297 * 2.4545L));
  EXPECT_FLOAT_EQ(C.ScrollLength, 728.9865f);
  EXPECT_EQ(C.GetZoom(), 105.0L / 297);
  EXPECT_EQ(C.View.LastFactor, 1.0L);
  EXPECT_EQ(C.RefSize, 518);
  EXPECT_EQ(C.CurLineType, 1);
  EXPECT_EQ(C.CurDotColor, 9);
  EXPECT_EQ(C.Colors[1], 0xFFFF00u);
  EXPECT_EQ(C.Colors[10], 0x008080u);
  EXPECT_EQ(C.CharSets[1].Height, 20);
  EXPECT_EQ(C.CharSets[11].Width, 40);
  EXPECT_EQ(C.CharSets[1].Color, 1);
  EXPECT_EQ(mvk::Cp932ToQString(C.CharSets[5].FontName), QStringLiteral("ＭＳ ゴシック"));
  ASSERT_NE(C.ScratchArc, nullptr);
  EXPECT_EQ(C.ScratchArc->Flatness, 1.0f);
  EXPECT_FALSE(C.ScratchArc->IsOpenArc());
  EXPECT_EQ(C.UndoTop(), -1);
  EXPECT_EQ(C.UndoSteps(), 0);
  for (int k = 0; k < 10; ++k) ASSERT_NE(C.DocLists[k], nullptr);
}

TEST(CanvasViewTest, PaperSizeLookupAndUnchangedSizeKeepsTheView) {
  TMvkCanvasBase C;
  C.SetSize(800, 600);
  const struct {
    TPaperSize Size;
    int Long;
  } Sizes[] = {{A0, 1189}, {A1, 841}, {A2, 594}, {A3, 420}, {A4, 297},
               {A2A, 1682}, {A3A, 2378}, {A4A, 3364}, {A5A, 4756}, {Zukei, 100}};
  for (const auto& S : Sizes) {
    C.SetPaperSize(S.Size);
    EXPECT_EQ(C.PaperLength, S.Long);
    EXPECT_EQ(C.GetPaperSize(), S.Size);
    // Each new size refits at once, with the long side across the 800 pixels: A4 gives 800 / 297,
    // about 2.69 pixels per mm.
    EXPECT_EQ(C.GetZoom(), 800.0L / S.Long);
  }
  // The current size again: no refit.
  C.View.Zoom = 5;
  // Zukei is still set from the end of the loop. A refit would give 800 / 100 = 8, so a zoom that
  // stays at 5 shows that none took place.
  C.SetPaperSize(Zukei);
  EXPECT_EQ(C.GetZoom(), 5);
  // A length not in the table reads as A3.
  C.PaperLength = 500;
  EXPECT_EQ(C.GetPaperSize(), A3);
}

// In the first case 800 / 297 = 2.694 pixels per mm makes the paper's short side, 210 mm, about
// 566 pixels high. That leaves 34 of the 600 pixels, 17 on each side or 6.4 mm, hence the offset
// -17 and the origin -6. A caption takes 17 pixels from the drawable height, which brings the
// origin to -3.
TEST(CanvasViewTest, FitPutsThePaperAcrossTheWidthCentredToAWholeMillimetre) {
  const struct {
    TPaperSize Size;
    int W, H;
    bool Caption;
    int DrawHeight;
    float OriginY;
    QPoint Offset;
  } Cases[] = {
      {A4, 800, 600, false, 600, -6, {0, -17}},    {A4, 800, 600, true, 583, -3, {0, -9}},
      {A4, 640, 900, false, 900, -104, {0, -224}}, {A4, 640, 900, true, 883, -100, {0, -215}},
      {A3, 800, 600, false, 600, -9, {0, -17}},    {A3, 800, 600, true, 583, -5, {0, -9}},
      {A3, 640, 900, false, 900, -147, {0, -224}}, {A3, 640, 900, true, 883, -141, {0, -215}},
  };
  for (const auto& T : Cases) {
    SCOPED_TRACE(testing::Message() << PaperLongSide(T.Size) << " " << T.W << "x" << T.H
                                    << (T.Caption ? " caption" : ""));
    TMvkCanvasBase C;
    // The caption is in place before the size and the fit, because the drawable height they work
    // with depends on it: 583 instead of 600.
    C.Caption = T.Caption ? QStringLiteral("図面") : QString();
    C.SetSize(T.W, T.H);
    C.SetPaperSize(T.Size);
    C.FitPaper();
    EXPECT_EQ(C.DrawHeight, T.DrawHeight);
    EXPECT_EQ(C.GetZoom(), static_cast<Extended>(T.W) / PaperLongSide(T.Size));
    EXPECT_EQ(C.View.Origin, (TFPoint{0.0f, T.OriginY}));
    EXPECT_EQ(C.View.PaperOffset, T.Offset);
    EXPECT_EQ(C.FitZoom, C.GetZoom());
    EXPECT_NEAR(static_cast<double>(C.GetRelativeScale()),
                static_cast<double>(C.GetZoom() / C.DispK), 1e-12);
    // The paper spans the width exactly; the mapping counts from the
    // control's bottom edge, caption or not.
    EXPECT_EQ(C.WorldToScreen(TFPoint{0, 0}).x(), 0);
    EXPECT_EQ(C.WorldToScreenX(static_cast<float>(PaperLongSide(T.Size))), T.W);
    // The view's origin is the world point at the lower left, and pixel y grows downwards, so its
    // y maps to the full height H, not to 0.
    EXPECT_EQ(C.WorldToScreenY(C.View.Origin.Y), T.H);
    // Vertically centred in the drawable area within half a millimetre.
    const Extended Top = C.Height() - C.DrawHeight;
    // The short side of an A sheet is the long side divided by the square root of 2, so this is
    // the pixel row of the paper's upper edge.
    const Extended PaperTop = C.WorldToScreenY(static_cast<float>(PaperLongSide(T.Size) / kSqrt2));
    const Extended Above = PaperTop - Top;
    const Extended Below = C.Height() - C.WorldToScreenY(0);
    // Rounding the origin to a whole millimetre can move the paper by half a millimetre. One
    // margin grows by that much and the other shrinks, hence twice 0.5 mm times the zoom. The 2
    // covers the rounding to pixels.
    EXPECT_LE(std::fabs(static_cast<double>(Above - Below)), 2 * 0.5 * C.GetZoom() + 2);
  }
}

TEST(CanvasViewTest, WorldToScreenAndBackWithinHalfAPixel) {
  const struct {
    Extended Zoom;
    TFPoint Origin;
  } Views[] = {{105.0L / 297, {0, -3}}, {2.6936L, {-12.5f, 40.25f}}, {327.0L, {150.3f, 99.9f}},
               {0.01L, {-5000, -3000}}};
  for (const auto& V : Views) {
    TMvkCanvasBase C;
    C.SetSize(640, 480);
    C.View.Zoom = V.Zoom;
    C.View.Origin = V.Origin;
    for (int X : {0, 1, 319, 639, 640}) {
      for (int Y : {0, 17, 240, 479, 480}) {
        const QPoint P(X, Y);
        // Starting from a pixel, the way there and back must be exact, even at the edges 640 and
        // 480, which lie just outside the screen.
        EXPECT_EQ(C.WorldToScreen(C.ScreenToWorld(P)), P) << X << "," << Y;
      }
    }
    for (float WX : {-7.3f, 0.0f, 13.37f, 155.5f}) {
      for (float WY : {-1.1f, 0.0f, 41.9f}) {
        const TFPoint W{V.Origin.X + WX, V.Origin.Y + WY};
        const TFPoint Back = C.ScreenToWorld(C.WorldToScreen(W));
        // Starting from a world point, rounding to a pixel loses up to half a pixel, which is 0.5
        // / zoom in mm: 50 mm at zoom 0.01. The small factor here and the 1e-6 terms below allow
        // for float coordinates.
        const double HalfPixel = 0.5 / static_cast<double>(V.Zoom) * (1 + 1e-5);
        EXPECT_LE(std::fabs(Back.X - W.X), HalfPixel + std::fabs(W.X) * 1e-6);
        EXPECT_LE(std::fabs(Back.Y - W.Y), HalfPixel + std::fabs(W.Y) * 1e-6);
      }
    }
    // The drag offset moves the drawing, not the inverse mapping.
    C.DragOffset = TFPoint{1.0f, 2.0f};
    // The offset is added before the origin is subtracted. In the second view x = 0 gives (1 +
    // 12.5) * 2.6936 = 36.4, so pixel 36.
    EXPECT_EQ(C.WorldToScreenX(0), RoundHalfAway((1.0L - V.Origin.X) * V.Zoom));
    EXPECT_EQ(C.WorldToScreenY(0), 480 - RoundHalfAway((2.0L - V.Origin.Y) * V.Zoom));
  }
}

// A 400 x 300 canvas fitted to A4 without caption.
struct CanvasViewZoomTest : testing::Test {
  TMvkCanvasBase C;
  int BeforeZoom = 0;
  // Pixel positions passed to the three zoom callbacks, in order. Together with Ups they show
  // which gesture the canvas took the mouse events for.
  std::vector<QPoint> ZoomIns, ZoomOuts, NonZooms;
  std::vector<TMouseButton> Ups;
  void SetUp() override {
    C.SetSize(400, 300);
    C.OnBeforeZoom = [this] { ++BeforeZoom; };
    C.OnZoomIn = [this](int X, int Y) { ZoomIns.emplace_back(X, Y); };
    C.OnZoomOut = [this](int X, int Y) { ZoomOuts.emplace_back(X, Y); };
    C.OnNonZoom = [this](int X, int Y) { NonZooms.emplace_back(X, Y); };
    C.OnMouseUp = [this](TMouseButton B, TShiftState, int, int) { Ups.push_back(B); };
  }
  // Both buttons pressed at From, moved through Moves, released at the last.
  void TwinDrag(QPoint From, std::vector<QPoint> Moves) {
    // The buttons go down one after the other, as a mouse reports them. The shift state of the
    // second press already holds both buttons.
    C.MouseDown(mbLeft, ssLeft, From.x(), From.y());
    C.MouseDown(mbRight, ssLeft | ssRight, From.x(), From.y());
    // The first move after a gesture is swallowed; one inside the zone
    // changes nothing either way.
    C.MouseMove(ssLeft | ssRight, From.x(), From.y());
    // With no moves the buttons are released at From, which makes the gesture a two-button click.
    QPoint At = From;
    for (QPoint M : Moves) {
      C.MouseMove(ssLeft | ssRight, M.x(), M.y());
      At = M;
    }
    // The first release still reports the left button as held. The gesture is carried out only at
    // the second release, when no button is left.
    C.MouseUp(mbRight, ssLeft, At.x(), At.y());
    C.MouseUp(mbLeft, 0, At.x(), At.y());
  }
};

TEST_F(CanvasViewZoomTest, WindowZoomTakesTheWidthOrHeightFactor) {
  const struct {
    QPoint To;
    bool Whole;
    Extended Factor;
  } Cases[] = {
      {{300, 150}, false, 400.0L / 200},  // wider than tall: width
      {{150, 250}, false, 300.0L / 150},  // taller than wide: height
      {{200, 200}, false, 300.0L / 100},  // equal extents: height
      {{150, 250}, true, 400.0L / 50},    // whole: width always
  };
  const TViewState Fitted = C.View;
  for (const auto& T : Cases) {
    // ZoomToRect changes the view, so each case starts again from the fitted one.
    C.View = Fitted;
    C.DownPixel = QPoint(100, 100);
    // The window's lower left corner, with x from the press and y from the far corner, because
    // pixel y grows downwards. It has to be converted before the zoom, while the old view still
    // applies, and it becomes the new origin.
    const TFPoint Corner = C.ScreenToWorld(QPoint(100, T.To.y()));
    C.ZoomToRect(T.To.x(), T.To.y(), T.Whole);
    // For the window to (150, 250) the width factor is 400 / 50 = 8 and the height factor 300 /
    // 150 = 2. The height wins unless Whole asks for the width.
    EXPECT_EQ(C.View.LastFactor, T.Factor);
    EXPECT_EQ(C.GetZoom(), Fitted.Zoom * T.Factor);
    EXPECT_EQ(C.View.Origin, Corner);
  }
}

TEST_F(CanvasViewZoomTest, WindowZoomStopsAtTheCap) {
  C.View.Zoom = 9000 * C.DispK;  // relative scale 9000
  C.DownPixel = QPoint(100, 100);
  C.ZoomToRect(300, 150, false);  // factor 2 would make 18000
  // 10000 / FitRelScale is how far the cap lies above the fitted view, and FitZoom turns that into
  // pixels per mm.
  EXPECT_EQ(C.GetZoom(), 10000 / C.FitRelScale * C.FitZoom);
  EXPECT_NEAR(static_cast<double>(C.GetRelativeScale()), 10000.0, 1e-9);
  // LastFactor holds the factor really applied, 10000 / 9000 = 1.11, and not the 2 that the window
  // asked for.
  EXPECT_NEAR(static_cast<double>(C.View.LastFactor), 10000.0 / 9000, 1e-12);
  // A step in from the cap stays there.
  C.ZoomInStep(true);
  EXPECT_NEAR(static_cast<double>(C.GetRelativeScale()), 10000.0, 1e-9);
}

TEST_F(CanvasViewZoomTest, ZoomStepsAndTakingThemBack) {
  const TViewState Fitted = C.View;
  // A step in by 1.25 shows 1 / 1.25 = 0.8 of the screen, 320 x 240 pixels about the centre. That
  // leaves margins of 40 and 30, so the new lower left corner is pixel (40, 300 - 30).
  const TFPoint Corner = C.ScreenToWorld(QPoint(40, 270));
  C.ZoomInStep(true);
  EXPECT_NEAR(static_cast<double>(C.View.LastFactor), 1.25, 1e-12);
  EXPECT_EQ(C.BackView, Fitted);
  EXPECT_EQ(C.View.Origin, Corner);
  // With false the step is not an opposite zoom: it puts back the view saved in BackView, so the
  // result equals the earlier view exactly.
  C.ZoomInStep(false);
  EXPECT_EQ(C.View, Fitted);
  C.ZoomOutStep(true);
  EXPECT_NEAR(static_cast<double>(C.View.LastFactor), 1 / 1.2, 1e-12);
  C.ZoomOutStep(false);
  EXPECT_EQ(C.View, Fitted);
}

TEST_F(CanvasViewZoomTest, WindowGestureZoomsAndLeavesNoMark) {
  Texture(C);
  const QImage Before = C.Screen.copy();
  const TViewState Fitted = C.View;
  C.MouseDown(mbLeft, ssLeft, 100, 100);
  C.MouseDown(mbRight, ssLeft | ssRight, 100, 100);
  C.MouseMove(ssLeft | ssRight, 150, 150);
  C.MouseMove(ssLeft | ssRight, 200, 180);
  // The band from the press to the mouse is on the screen, in XOR.
  EXPECT_FALSE(Differences(Before, C.Screen).empty());
  // This pixel is on the upper edge of the band, which runs from (100, 100) to (200, 180).
  EXPECT_NE(C.Screen.pixel(150, 100), Before.pixel(150, 100));
  EXPECT_EQ(C.GestureState, gsWindow);
  C.MouseUp(mbRight, ssLeft, 200, 180);  // one button still held: nothing yet
  EXPECT_EQ(C.View, Fitted);
  C.MouseUp(mbLeft, 0, 200, 180);
  EXPECT_EQ(BeforeZoom, 1);
  EXPECT_EQ(ZoomIns, std::vector<QPoint>{QPoint(200, 180)});
  // The window is 100 x 80 pixels, wider than tall, so the width sets the factor: 400 / 100 = 4.
  EXPECT_EQ(C.View.LastFactor, 400.0L / 100);
  EXPECT_EQ(C.BackView, Fitted);
  // The view has changed but nothing has repainted the screen, so equal images mean that the band
  // itself was erased.
  EXPECT_TRUE(Differences(Before, C.Screen).empty());
  // The releases that end a gesture are not passed on to the owner as mouse events.
  EXPECT_TRUE(Ups.empty());
  // The move that follows a gesture is swallowed.
  EXPECT_EQ(C.SkipMove, 1);
  C.MouseMove(0, 10, 10);
  EXPECT_EQ(C.SkipMove, 0);
}

TEST_F(CanvasViewZoomTest, BackGestureTogglesBetweenTwoViews) {
  const TViewState Fitted = C.View;
  // No earlier zoom: the view stays and becomes the back view.
  TwinDrag({200, 100}, {{150, 100}});
  EXPECT_EQ(C.View, Fitted);
  EXPECT_EQ(C.BackView, Fitted);
  TwinDrag({100, 100}, {{300, 150}});
  const TViewState Zoomed = C.View;
  ASSERT_NE(Zoomed, Fitted);
  // Going back swaps the view with BackView, so a second back gesture returns to the zoomed view.
  TwinDrag({200, 100}, {{150, 100}});
  EXPECT_EQ(C.View, Fitted);
  TwinDrag({200, 100}, {{150, 100}});
  EXPECT_EQ(C.View, Zoomed);
  // The first back gesture is counted too, although it left the view as it was.
  EXPECT_EQ(ZoomOuts.size(), 3u);
}

TEST_F(CanvasViewZoomTest, FitGestureOnTheFittedViewChangesNothing) {
  TwinDrag({100, 100}, {{300, 150}});  // zoom in
  // The zoom in has already raised the counter, so it starts again from zero for the fit gestures.
  BeforeZoom = 0;
  // Up and to the right of the press is the fit zone; down and to the right is the window zone.
  TwinDrag({200, 200}, {{240, 150}});  // fit
  EXPECT_EQ(BeforeZoom, 1);
  EXPECT_EQ(NonZooms.size(), 1u);
  const TViewState Fitted = C.View;
  EXPECT_EQ(Fitted.LastFactor, 1.0L);
  EXPECT_EQ(C.FitCheckView, Fitted);
  // The view is already the fitted one, so neither OnBeforeZoom nor OnNonZoom is raised and both
  // counts stay at 1.
  TwinDrag({200, 200}, {{240, 150}});  // fit again
  EXPECT_EQ(BeforeZoom, 1);
  EXPECT_EQ(NonZooms.size(), 1u);
  EXPECT_EQ(C.View, Fitted);
}

TEST_F(CanvasViewZoomTest, GestureMarksComeAndGoWithTheZones) {
  Texture(C);
  const QImage Before = C.Screen.copy();
  C.MouseDown(mbLeft, ssLeft, 200, 150);
  C.MouseDown(mbRight, ssLeft | ssRight, 200, 150);
  // Through back, fit and window zones and back to the middle; also a jump
  // straight from one zone to another.
  for (QPoint P : {QPoint(150, 150), QPoint(250, 100), QPoint(250, 200), QPoint(150, 150),
                   QPoint(260, 210), QPoint(205, 150)}) {
    // On a change of zone the old mark must be erased before the new one is drawn, or its XOR
    // pixels would remain. The last point, 5 pixels from the press, is back in the middle zone,
    // where there is no mark.
    C.MouseMove(ssLeft | ssRight, P.x(), P.y());
  }
  EXPECT_EQ(C.GestureState, gsNone);
  EXPECT_TRUE(Differences(Before, C.Screen).empty());
  C.MouseMove(ssLeft | ssRight, 250, 100);
  EXPECT_EQ(C.GestureState, gsFit);
  EXPECT_FALSE(Differences(Before, C.Screen).empty());
  // Here the left button goes up first, the reverse of TwinDrag; the mark must be erased in this
  // order too.
  C.MouseUp(mbLeft, ssRight, 250, 100);
  C.MouseUp(mbRight, 0, 250, 100);
  EXPECT_TRUE(Differences(Before, C.Screen).empty());
}

TEST_F(CanvasViewZoomTest, TwoButtonClickPansTheClickedPixelToTheCentre) {
  for (bool Moved : {false, true}) {
    SCOPED_TRACE(Moved ? "moved within the zone" : "no move");
    C.FitPaper();
    ZoomIns.clear();
    // Converted before the gesture, since the pan changes the view that ScreenToWorld uses.
    const TFPoint Clicked = C.ScreenToWorld(QPoint(300, 50));
    if (Moved) {
      TwinDrag({300, 50}, {{310, 60}, {300, 50}});
    } else {
      TwinDrag({300, 50}, {});
    }
    const QPoint Now = C.WorldToScreen(Clicked);
    EXPECT_LE(std::abs(Now.x() - 200), 1);
    EXPECT_LE(std::abs(Now.y() - 150), 1);
    // The reported point is the click plus half the canvas size: 300 + 200 and 50 + 150. That is
    // the lower right corner of the panned view in the pixels of the old one.
    EXPECT_EQ(ZoomIns, std::vector<QPoint>{QPoint(500, 200)});
    EXPECT_TRUE(Ups.empty());
    EXPECT_EQ(C.GestureState, gsNone);
  }
}

TEST_F(CanvasViewZoomTest, PlainClicksReachTheOwner) {
  std::vector<QPoint> Downs, Moves;
  C.OnMouseDown = [&](TMouseButton, TShiftState, int X, int Y) { Downs.emplace_back(X, Y); };
  C.OnMouseMove = [&](TShiftState, int X, int Y) { Moves.emplace_back(X, Y); };
  C.MouseDown(mbLeft, ssLeft, 10, 20);
  C.MouseMove(ssLeft, 12, 22);
  C.MouseUp(mbLeft, 0, 12, 22);
  EXPECT_EQ(Downs, std::vector<QPoint>{QPoint(10, 20)});
  EXPECT_EQ(Moves, std::vector<QPoint>{QPoint(12, 22)});
  EXPECT_EQ(Ups, std::vector<TMouseButton>{mbLeft});
  EXPECT_EQ(C.View.LastFactor, 1.0L);
}

TEST_F(CanvasViewZoomTest, ResetViewRestoresTheFixedView) {
  C.ZoomInStep(true);
  C.SetFixView(true);
  const TViewState Fixed = C.View;
  C.ZoomInStep(true);
  // While a view is fixed, resetting returns to that view instead of fitting the paper. Once it is
  // released, the same call gives the fitted zoom 400 / 297 again.
  C.ResetView(7, 8);
  EXPECT_EQ(C.View, Fixed);
  EXPECT_EQ(NonZooms, std::vector<QPoint>{QPoint(7, 8)});
  C.SetFixView(false);
  C.ResetView(0, 0);
  EXPECT_EQ(C.View.LastFactor, 1.0L);
  EXPECT_EQ(C.GetZoom(), 400.0L / 297);
}

TEST_F(CanvasViewZoomTest, ScrollPositionAndViewOriginAreInverse) {
  C.ZoomInStep(true);
  C.ZoomInStep(true);
  const int H = C.GetScrollPos(1);
  const int V = C.GetScrollPos(2);
  const TFPoint Origin = C.View.Origin;
  C.SetViewOrigin(0, 0, 0);
  C.SetViewOrigin(H, V, 1);
  // Scroll positions are whole numbers, so the origin comes back only to within a pixel, which is
  // 1 / zoom in mm.
  EXPECT_NEAR(C.View.Origin.X, Origin.X, 1 / C.GetZoom());
  EXPECT_NEAR(C.View.Origin.Y, Origin.Y, 1 / C.GetZoom());
  // The polygon is closed, its fifth point repeating the first. Point 1 is the lower left corner
  // and point 3 the upper right.
  EXPECT_EQ(C.ViewPolygon[0], C.ViewPolygon[4]);
  EXPECT_EQ(C.ViewPolygon[1], C.View.Origin);
  EXPECT_EQ(C.ViewPolygon[3], C.ViewTopRight);
}

// ---- crosshair ----

struct TCrossCase {
  // In radians, counterclockwise on the screen: for Pi / 4 the first line goes through (50, -50),
  // up and to the right, as pixel y grows downwards.
  double Angle;
  QPoint Along;  // a pixel of the first line, relative to the centre
  QPoint Across;  // a pixel of the second line
};

TEST_F(CanvasViewZoomTest, CrosshairAtAnyAngleDrawsAndErases) {
  const double Pi = std::numbers::pi;
  // Pi / 2 - 1e-9 is the delicate case: the line is not quite vertical and its slope is about 1e9,
  // yet it must light the same pixels as a vertical one.
  const TCrossCase Cases[] = {
      {0, {150, 0}, {0, 120}},          {Pi / 2, {0, -90}, {150, 0}},
      {-Pi / 2, {0, 120}, {-150, 0}},   {Pi / 4, {50, -50}, {50, 50}},
      {Pi / 2 - 1e-9, {0, -90}, {150, 0}}, {3 * Pi / 2, {0, 120}, {-150, 0}},
  };
  for (const auto& T : Cases) {
    SCOPED_TRACE(T.Angle);
    Texture(C);
    const QImage Before = C.Screen.copy();
    const QPoint At(200, 140);
    C.CrossAngle = T.Angle;
    C.DrawCrosshair(At);
    for (QPoint Rel : {T.Along, T.Across, -T.Along, -T.Across}) {
      const QPoint P = At + Rel;
      // The crosshair inverts what is under it, so each pixel must be the complement of the
      // background. The mask leaves out alpha.
      EXPECT_EQ(C.Screen.pixel(P) & 0xFFFFFF, ~Before.pixel(P) & 0xFFFFFF) << P.x() << "," << P.y();
    }
    // Every row (or column) of the control is crossed by the lines: they
    // reach the edges.
    const auto D = Differences(Before, C.Screen);
    // A vertical and a horizontal line change about 300 + 400 pixels, and at 45 degrees the two
    // lines cross 300 rows each. Lines that stopped short of the edges could fall below 400.
    EXPECT_GE(D.size(), 300u + 100u);
    C.DrawCrosshair(At);
    EXPECT_TRUE(Differences(Before, C.Screen).empty());
  }
}

TEST_F(CanvasViewZoomTest, CrosshairFollowsTheMouseInCursorMode99) {
  Texture(C);
  const QImage Before = C.Screen.copy();
  C.SetToolCursor(99);
  EXPECT_EQ(C.ControlCursor, crNone);
  EXPECT_EQ(C.DefaultCursor, crNone);
  EXPECT_TRUE(Differences(Before, C.Screen).empty());  // drawn at the next move
  C.MouseMove(0, 50, 60);
  // The second move has to erase the cross at (50, 60) before drawing the one at (80, 90); the
  // comparison below allows for a single cross only.
  C.MouseMove(0, 80, 90);
  QImage Expected = Before.copy();
  {
    TMvkCanvasBase Ref;
    Ref.SetSize(400, 300);
    Ref.Screen = Expected;
    // The image was replaced from outside, so the canvas is pointed at it again before it draws.
    Ref.Canvas.SetTarget(&Ref.Screen);
    Ref.DrawCrosshair(QPoint(80, 90));
    Expected = Ref.Screen.copy();
  }
  EXPECT_TRUE(Differences(Expected, C.Screen).empty());
  // In mode 99 a new angle redraws the visible cross at once, without waiting for a mouse move.
  C.SetCrosshairAngle(std::numbers::pi / 4);
  EXPECT_FALSE(Differences(Expected, C.Screen).empty());
  // Leaving mode 99 takes the cross off the screen, which must then match the background again.
  C.SetToolCursor(0);
  EXPECT_EQ(C.CrossHidden, 1);
  EXPECT_TRUE(Differences(Before, C.Screen).empty());
  // Other modes only note the angle.
  C.SetCrosshairAngle(0.3);
  EXPECT_EQ(C.CrossAngle, 0.3);
  EXPECT_TRUE(Differences(Before, C.Screen).empty());
}

// ---- paint, pen widths and print colours ----

TEST_F(CanvasViewZoomTest, PaintFillsTheAreaDrawsTheBarAndRaisesOnMvkPaint) {
  std::vector<bool> ReZooms;
  C.OnMvkPaint = [&](bool ReZoom) { ReZooms.push_back(ReZoom); };
  C.Color = 0x102030;
  C.Paint();
  C.Paint();
  // The first paint reports a changed zoom; the second finds the zoom equal to PaintedZoom and
  // reports none.
  EXPECT_EQ(ReZooms, (std::vector<bool>{true, false}));
  EXPECT_EQ(C.PaintedZoom, C.GetZoom());
  EXPECT_EQ(PixelColor(C.Screen, 5, 5), 0x102030u);
  C.SetCaptionBar(QStringLiteral("MORVEK"), clWhite, clGray);
  EXPECT_EQ(C.DrawHeight, 283);
  EXPECT_EQ(PixelColor(C.Screen, 398, 10), clGray);  // the bar
  EXPECT_EQ(PixelColor(C.Screen, 5, 30), 0x102030u);  // the area below it
  // Setting the caption bar painted the canvas by itself: the third entry came without a call to
  // Paint.
  EXPECT_EQ(ReZooms.size(), 3u);
  EXPECT_EQ(C.DotRadius, 2);
}

TEST_F(CanvasViewZoomTest, PenWidthsFollowTheZoomAndAClampedDivisor) {
  TPrintColorTable Table;
  Table.Widths = {1, 3, 4, 5, 6, 10, 2};
  // The relative scale is the zoom divided by DispK. A scale of 3 keeps the widths in the table
  // easy to work out.
  C.View.Zoom = 3 * C.DispK;  // relative scale 3
  const struct {
    uint8_t Divisor;
    std::array<uint8_t, 7> Widths;
  } Cases[] = {
      {1, {1, 1, 1, 1, 1, 1, 1}},
      {0, {1, 1, 1, 1, 1, 1, 1}},         // below the range: 1
      {8, {1, 3, 4, 5, 6, 10, 2}},        // 3 / 3 x w
      {6, {1, 2, 2, 3, 4, 6, 1}},         // 3 / 5 x w = 0.6 w
      {10, {3, 9, 12, 15, 18, 30, 6}},    // 3 / 1 x w
      {11, {3, 9, 12, 15, 18, 30, 6}},    // would divide by zero: taken as 10
      {200, {3, 9, 12, 15, 18, 30, 6}},
  };
  for (const auto& T : Cases) {
    SCOPED_TRACE(int(T.Divisor));
    // Divisors 6, 8 and 10 divide the scale by 11 less the divisor, then multiply by the table
    // width and round. For 6, width 3 gives 3 / 5 * 3 = 1.8, so 2. Divisor 1 does not follow this
    // and leaves all pens at 1.
    C.SetPrintColorMode(true, Table, T.Divisor);
    C.Paint();
    EXPECT_EQ(C.PenWidths, T.Widths);
    C.SetPrintColorMode(false, Table, 1);
    // A divisor set directly is clamped too.
    C.PrintWidthDivisor = T.Divisor;
    // Print colours are off by now, so the widths follow the divisor alone. Paint is what
    // recomputes them.
    C.Paint();
    EXPECT_EQ(C.PenWidths, T.Widths);
    C.PrintWidthDivisor = 1;
  }
}

TEST_F(CanvasViewZoomTest, PrintColoursKeepEachGroupsPensApart) {
  TPrintColorTable Table;
  // Every entry gets a different colour, so a match below identifies the exact slot that was read.
  for (int i = 0; i < 106; ++i) Table.Colors[i] = 0x010000u * i + 7;
  C.Colors[0] = 0x123456;
  C.SetPrintColorMode(true, Table, 3);
  EXPECT_EQ(C.Colors[0], clWhite);
  EXPECT_EQ(C.PrintWidthDivisor, 3);
  // For colours 1 to 6 the slot is group * 6 + colour: 3 * 6 + 2 = 20, and 15 * 6 + 6 = 96 is the
  // last one.
  EXPECT_EQ(C.PrintColorOf(2, 3), Table.Colors[20]);
  EXPECT_EQ(C.PrintColorOf(1, 0), Table.Colors[1]);
  EXPECT_EQ(C.PrintColorOf(6, 15), Table.Colors[96]);
  // Colours 7..10 have their own slots, whatever the group, and never read
  // the next group's pens.
  std::vector<int> Slots;
  for (int Colour = 7; Colour <= 10; ++Colour) {
    for (int Group : {0, 5, 15}) {
      // By the formula for colours 1 to 6, colour 7 of group 0 would land on slot 7, which is
      // colour 1 of group 1. These colours therefore have fixed slots from 97 on.
      const int Slot = PrintColorSlot(Colour, Group);
      EXPECT_GT(Slot, 96);
      EXPECT_LT(Slot, 106);
      EXPECT_EQ(C.PrintColorOf(Colour, Group), Table.Colors[Slot]);
    }
    Slots.push_back(PrintColorSlot(Colour, 0));
  }
  EXPECT_EQ(Slots, (std::vector<int>{97, 98, 99, 100}));
  C.SetPrintColorMode(false, Table, 3);
  // The screen's own colour 0 was kept while print colours were on and comes back when they are
  // switched off.
  EXPECT_EQ(C.Colors[0], 0x123456u);
  EXPECT_EQ(C.PrintWidthDivisor, 1);
  EXPECT_EQ(C.PrintColorMode, 0);
}

// ---- the attached document ----

struct TCountingCanvas : TMvkCanvasBase {
  // DrawData is overridden to note the mode instead of drawing, so a test can see what the
  // document asks its canvas to draw.
  std::vector<int> Modes;
  void DrawData(TMvkData&, int Mode) override { Modes.push_back(Mode); }
};

TEST(CanvasDocumentTest, AttachedDocumentsListsAndUndoDrawThroughTheCanvas) {
  // Declared outside the block so that it outlives the canvas, which the last lines of the test
  // depend on.
  TMvkWorkData Doc("a.mvk", "/tmp/a.mvk");
  {
    TCountingCanvas C;
    C.AttachDocument(Doc);
    // The canvas points at the document's own lists and does not copy them, so an insert through
    // DocLists changes the document.
    for (int k = 0; k < 10; ++k) EXPECT_EQ(C.DocLists[k], Doc.Lists[k].get());
    EXPECT_EQ(C.SurveyPoints, &Doc.SurveyPoints);
    EXPECT_EQ(C.ErasedList, &Doc.ErasedList);
    EXPECT_EQ(C.UndoList, &Doc.UndoList);
    TMvkData* Line = nullptr;
    {
      auto New = std::make_unique<TMvkLine>(TFPoint{0, 0}, 0, TFPoint{1, 1}, 1, 1, stNormal, 0, 0);
      // The plain pointer is taken before the list takes over ownership; LogChange needs it
      // afterwards.
      Line = New.get();
      C.DocLists[lkLines]->InsertInLayer(0, 0, std::move(New));
    }
    C.LogChange(Line, ckAdded, lkLines);
    // A logged change is only pending until CloseUndoStep turns it into a step that can be undone.
    EXPECT_EQ(C.UndoPending(), 1);
    ASSERT_TRUE(Doc.UndoList.CloseUndoStep("線引き"));
    EXPECT_EQ(C.UndoSteps(), 1);
    EXPECT_EQ(C.UndoTop(), 0);
    int Counts[10];
    std::string Caption;
    ASSERT_TRUE(Doc.UndoList.Undo(Counts, Caption, false));
    EXPECT_EQ(C.Modes, std::vector<int>{4});  // the undone line is erased on the canvas
    C.DetachDocument();
    EXPECT_NE(C.DocLists[lkLines], Doc.Lists[lkLines].get());
    // After detaching, the canvas reports the same empty undo state as a fresh one.
    EXPECT_EQ(C.UndoTop(), -1);
    // Attached again so that the canvas is destroyed while the document still knows it.
    C.AttachDocument(Doc);
  }
  // The canvas is gone; the document's log no longer calls it.
  int Counts[10];
  std::string Caption;
  // The redo must restore the line without drawing through the destroyed canvas; the count of 1
  // shows the line is back.
  Doc.UndoList.Redo(Counts, Caption);
  EXPECT_EQ(Doc.Lists[lkLines]->Count(), 1);
}

TEST(CanvasDocumentTest, DrawingScaleScalesTheCurrentGroupOnly) {
  TMvkCanvasBase C;
  C.CurGroup = 2;
  C.DocLists[lkLines]->InsertInLayer(
      2, 0, std::make_unique<TMvkLine>(TFPoint{10, 20}, 0, TFPoint{30, 40}, 1, 1, stNormal, 0, 2));
  C.DocLists[lkLines]->InsertInLayer(
      3, 0, std::make_unique<TMvkLine>(TFPoint{10, 20}, 0, TFPoint{30, 40}, 1, 1, stNormal, 0, 3));
  TFPoint P{8, 4};
  C.SetDrawingScale(false, P, 0);  // no scale: nothing
  EXPECT_EQ(C.DrawScale, 1.0L);
  // Coordinates are multiplied by old scale / new scale, here 1 / 2. The line's (10, 20) becomes
  // (5, 10), and P, passed along, goes from (8, 4) to (4, 2).
  C.SetDrawingScale(true, P, 2);  // 1:1 -> 1:2 halves the group
  EXPECT_EQ(C.DrawScale, 2.0L);
  EXPECT_EQ(P, (TFPoint{4, 2}));
  const TMvkData* InGroup = C.DocLists[lkLines]->Item(C.DocLists[lkLines]->LayerStart(2, 0));
  const TMvkData* Other = C.DocLists[lkLines]->Item(C.DocLists[lkLines]->LayerStart(3, 0));
  EXPECT_EQ(InGroup->GetPos(), (TFPoint{5, 10}));
  EXPECT_EQ(Other->GetPos(), (TFPoint{10, 20}));
}

}  // namespace
