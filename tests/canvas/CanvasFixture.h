#pragma once
// A canvas without a widget, 400 x 300 pixels at 8 pixels per mm with the
// world origin at the lower left: world (x, y) is pixel (8x, 300 - 8y).
// TCanvas is the canvas layer under test.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>
#include <cmath>

#include "core/MvkTypes.h"
#include "platform/CanvasTypes.h"

template <class TCanvas>
class CanvasFixture : public ::testing::Test {
 protected:
  static constexpr int W = 400;
  static constexpr int H = 300;
  static constexpr Extended Zoom = 8;

  TCanvas C;

  void SetUp() override {
    C.SetSize(W, H);
    SetView(Zoom, {0, 0});
    Clear();
  }

  void SetView(Extended NewZoom, TFPoint Origin) {
    C.View.Zoom = NewZoom;
    C.View.Origin = Origin;
    C.UpdateViewCorners();
    C.UpdateCharSets();
    C.DotRadius = 2;
  }

  void Clear() { C.Screen.fill(QColor(0, 0, 0)); }

  // A busy background, so that XOR previews meet every kind of pixel.
  void FillPattern() {
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        C.Screen.setPixel(x, y, qRgb((x * 7) & 0xFF, (y * 5) & 0xFF, ((x + y) * 3) & 0xFF));
      }
    }
  }

  static QRgb Rgb(TColor c) { return qRgb(ColorRed(c), ColorGreen(c), ColorBlue(c)); }

  int Count(TColor Color, const QRect& Area = QRect(0, 0, W, H)) const {
    const QRgb Want = Rgb(Color) & 0xFFFFFF;
    int N = 0;
    for (int y = Area.top(); y <= Area.bottom(); ++y) {
      for (int x = Area.left(); x <= Area.right(); ++x) {
        if ((C.Screen.pixel(x, y) & 0xFFFFFF) == Want) ++N;
      }
    }
    return N;
  }

  static QPoint Px(float X, float Y) {
    return QPoint(static_cast<int>(std::lround(X * Zoom)),
                  H - static_cast<int>(std::lround(Y * Zoom)));
  }
};
