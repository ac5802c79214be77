#pragma once
// A canvas model without a widget for the tool and selection tests: 400 x
// 300 pixels at 8 pixels per mm with the world origin at the lower left, so
// world (x, y) is pixel (8x, 300 - 8y). Its own lists and undo log stand in
// for a document.

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <cmath>
#include <memory>

#include "core/MvkCanvasModel.h"
#include "tests/canvas/CanvasFixture.h"

class ToolCanvas : public CanvasFixture<TMvkCanvasModel> {
 protected:
  // Pixels that are not black.
  int Ink(const QRect& Area = QRect(0, 0, W, H)) const {
    return Area.width() * Area.height() - Count(clBlack, Area);
  }

  TMvkList& Doc(int Kind) { return *C.DocLists[static_cast<std::size_t>(Kind)]; }

  // Puts an entity first in its own bucket of document list Kind.
  template <class T>
  T* Put(int Kind, std::unique_ptr<T> E) {
    T* Raw = E.get();
    Doc(Kind).InsertInLayer(Raw->LayerGroup, Raw->Layer, std::move(E));
    return Raw;
  }

  static std::unique_ptr<TMvkLine> MakeLine(TFPoint A, TFPoint B, uint8_t Group = 0,
                                            uint8_t Layer = 0, uint8_t State = stNormal,
                                            uint8_t Colour = 1, uint8_t Type = 1) {
    return std::make_unique<TMvkLine>(A, 0, B, Type, Colour, State, Layer, Group);
  }
};

// The second point of any entity that has one.
inline TFPoint EndOf(const TMvkData& D) {
  TFPoint P;
  D.GetEndPos(P);
  return P;
}

inline ::testing::AssertionResult Near(TFPoint A, TFPoint B, float Tol = 1e-3f) {
  if (std::fabs(A.X - B.X) <= Tol && std::fabs(A.Y - B.Y) <= Tol) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "(" << A.X << ", " << A.Y << ") is not near (" << B.X << ", " << B.Y << ")";
}
