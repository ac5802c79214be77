#pragma once
// A render canvas without a widget, 400 x 300 pixels at 8 pixels per mm with
// the world origin at the lower left: world (x, y) is pixel (8x, 300 - 8y).

#include <gtest/gtest.h>

#include <QDateTime>
#include <QImage>
#include <QRect>
#include <memory>

#include "core/MvkCanvasRender.h"
#include "core/MvkLine.h"
#include "platform/Cp932.h"
#include "tests/canvas/CanvasFixture.h"

class RenderCanvas : public CanvasFixture<TMvkCanvasRender> {
 protected:
  void SetUp() override {
    CanvasFixture::SetUp();
    C.TextClock = [] { return QDateTime(QDate(2007, 3, 4), QTime(9, 5, 6)); };
  }

  // Bounds of every pixel that is not black.
  QRect Ink(const QImage& Image) const {
    QRect R;
    for (int y = 0; y < Image.height(); ++y) {
      for (int x = 0; x < Image.width(); ++x) {
        if ((Image.pixel(x, y) & 0xFFFFFF) != 0) R |= QRect(x, y, 1, 1);
      }
    }
    return R;
  }
  QRect Ink() const { return Ink(C.Screen); }
};

// A line of the given type and colour, in layer 0 of group 0.
inline std::unique_ptr<TMvkLine> Line(TFPoint A, TFPoint B, uint8_t Type = 1, uint8_t Color = 3) {
  return std::make_unique<TMvkLine>(A, 0, B, Type, Color, stNormal, 0, 0);
}
