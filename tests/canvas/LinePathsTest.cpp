// The short ways a paint draws line work by, against the long ones: inside
// a paint plain lines skip the general checks and every line is kept to be
// drawn band by band; outside one (after the screen's changes were taken)
// each entity goes the general way and is drawn at once. Both must leave
// the same image byte for byte.

#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkCanvasRender.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "platform/PixelLine.h"
#include "platform/PixelSurface.h"
#include "tests/canvas/ReferenceWalk.h"

namespace {

struct TPathEntity {
  std::unique_ptr<TMvkData> Data;
  int Mode = dmNormal;
};

std::unique_ptr<TMvkLine> PathLine(TFPoint A, TFPoint B, uint8_t Type, uint8_t State,
                                   uint8_t Color = 3) {
  return std::make_unique<TMvkLine>(A, 0, B, Type, Color, State, 0, 0);
}

// 400 x 300 pixels at 8 pixels per mm, the world origin at the lower left:
// the view spans 50 x 37.5 mm; rows 63/64, 127/128 and 191/192 part bands.
std::vector<TPathEntity> PathDrawing(unsigned Seed) {
  std::vector<TPathEntity> D;
  const auto Add = [&](std::unique_ptr<TMvkData> Data, int Mode = dmNormal) {
    D.push_back({std::move(Data), Mode});
  };
  const struct {
    TFPoint A, B;
  } Cases[] = {
      {{5, 5}, {45, 5}},               // horizontal
      {{45, 30}, {5, 30}},             // backwards
      {{10, 2}, {10, 35}},             // vertical across every band
      {{12, 35}, {12, 2}},             // upwards
      {{3, 3}, {47, 34}},              // shallow
      {{20, 1}, {24, 36}},             // steep
      {{0, 0}, {49.875f, 37.5f}},      // corner to corner: row 300 lies off the image
      {{0, 37.5f}, {49.875f, 0.125f}}, // the first and last pixels
      {{-0.1f, 10}, {50.1f, 12}},      // just beyond both sides
      {{25, -20}, {26, 60}},           // beyond top and bottom
      {{-1e6f, 15}, {1e6f, 16}},       // far off
      {{-1e30f, -1e30f}, {1e30f, 1e30f}},  // beyond any pixel
      {{30, 29.5f}, {31, 16.5f}},      // over two band edges
      {{60, 5}, {70, 30}},             // off the view
      {{7, 7}, {7, 7}},                // a point
  };
  // Every line type and state, the platform types the common case.
  const uint8_t Types[] = {1, 2, 3, 6, 8, 1, 4, 5, 7, 9, 0};
  const uint8_t States[] = {stNormal, stNormal, stSelected, stGrey, stDragStart, stDragEnd,
                            stPartlyInside};
  int n = 0;
  for (const auto& Case : Cases) {
    for (uint8_t State : States) {
      const uint8_t Type = Types[n++ % std::size(Types)];
      Add(PathLine(Case.A, Case.B, Type, State, static_cast<uint8_t>(1 + n % 7)));
    }
  }
  std::mt19937 Random(Seed);
  const auto Coord = [&](float Low, float High) {
    return Low + (High - Low) * static_cast<float>(Random() % 100000) / 100000.0f;
  };
  for (int i = 0; i < 400; ++i) {
    const TFPoint A{Coord(-10, 60), Coord(-10, 48)};
    const TFPoint B{A.X + Coord(-30, 30), A.Y + Coord(-30, 30)};
    const uint8_t Type = Types[Random() % std::size(Types)];
    const uint8_t State = Random() % 5 == 0 ? uint8_t(States[Random() % std::size(States)]) : uint8_t(stNormal);
    auto L = PathLine(A, B, Type, State, static_cast<uint8_t>(Random() % 11));
    if (i % 37 == 0) L->SetScaleFactor(0.5f);
    Add(std::move(L), i % 53 == 0 ? dmXorPreview : i % 61 == 0 ? dmErase : dmNormal);
    switch (i % 25) {
      case 5: {  // a polyline
        auto C = std::make_unique<TMvkCurve>(A, 0, Type, 2, stNormal, 0, 0);
        TFPoint P = A;
        for (int s = 0; s < 4; ++s) {
          const TFPoint Q{P.X + Coord(-15, 15), P.Y + Coord(-15, 15)};
          C->Add(PathLine(P, Q, Type, stNormal, 2));
          P = Q;
        }
        Add(std::move(C));
        break;
      }
      case 12:  // an arc, through the same polyline drawer
        Add(std::make_unique<TMvkArc>(A, 0, 0.0f, 5.0f, 1.0f, 1.0f, Coord(1, 20), Type, 4,
                                      stNormal, 0, 0));
        break;
      case 19:  // a point, drawn as a filled circle between the lines
        Add(std::make_unique<TMvkDot>(A, 0, 5, stNormal, 0, 0));
        break;
      default:
        break;
    }
  }
  return D;
}

class LinePaths : public ::testing::TestWithParam<TFPoint> {
 protected:
  TMvkCanvasRender Painted, Drawn;

  void SetUp() override {
    for (TMvkCanvasRender* C : {&Painted, &Drawn}) {
      C->SetSize(400, 300);
      C->View.Zoom = 8;
      C->View.Origin = TFPoint{0, 0};
      C->UpdateViewCorners();
      C->DragOffset = GetParam();
    }
  }
};

TEST_P(LinePaths, PaintedAsDrawnOneByOne) {
  const std::vector<TPathEntity> D = PathDrawing(7);
  Painted.OnMvkPaint = [&](bool) {
    for (const TPathEntity& E : D) Painted.DrawData(*E.Data, E.Mode);
  };
  Painted.Paint();
  Drawn.Paint();
  Drawn.TakeScreenChanges();  // from here on each drawer notes its box: no short way
  for (const TPathEntity& E : D) Drawn.DrawData(*E.Data, E.Mode);
  ASSERT_EQ(Painted.Screen.size(), Drawn.Screen.size());
  int Differ = 0;
  for (int y = 0; y < Drawn.Screen.height(); ++y) {
    for (int x = 0; x < Drawn.Screen.width(); ++x) {
      Differ += Painted.Screen.pixel(x, y) != Drawn.Screen.pixel(x, y);
    }
  }
  EXPECT_EQ(Differ, 0);
  EXPECT_EQ(Painted.Canvas.PenPos(), Drawn.Canvas.PenPos());
  EXPECT_EQ(Painted.DashCount, Drawn.DashCount);
}

// Without a drag, with one that moves lines across the edges.
INSTANTIATE_TEST_SUITE_P(Drags, LinePaths,
                         ::testing::Values(TFPoint{0, 0}, TFPoint{1.25f, -0.5f},
                                           TFPoint{-12.5f, 7.25f}));

// The segment writer cuts a segment with an end outside its bounds to the
// steps inside them along both axes; the walk tests every pixel. Bounds off
// the buffer's origin (a mask) and ends near the limits of int.
TEST(LinePaths, CutSegmentsSetTheWalksPixels) {
  const struct {
    QPoint A, B;
  } Cases[] = {
      {{-5, 3}, {95, 60}},           {{95, 60}, {-5, 3}},
      {{30, -100}, {40, 200}},       {{40, 200}, {30, -100}},
      {{-2147483000, 10}, {2147483000, 70}},
      {{10, -2147483000}, {70, 2147483000}},
      {{-2147483000, -2147483000}, {2147483000, 2147483000}},
      {{20, 21}, {300, 21}},         {{50, -7}, {50, 500}},
      {{120, 90}, {-40, -30}},       {{0, 49}, {1000, 50}},
  };
  std::mt19937 Random(3);
  std::vector<std::pair<QPoint, QPoint>> Segments;
  for (const auto& C : Cases) Segments.emplace_back(C.A, C.B);
  for (int i = 0; i < 400; ++i) {
    const auto Coord = [&](int Span) { return int(Random() % Span) - Span / 3; };
    Segments.emplace_back(QPoint(Coord(i % 4 == 0 ? 5000 : 200), Coord(150)),
                          QPoint(Coord(200), Coord(i % 7 == 0 ? 5000 : 150)));
  }
  // A 90 x 60 buffer standing for pixels (17, 9) .. (106, 68).
  const QPoint Origin(17, 9);
  const QRect Bounds[] = {QRect(17, 9, 90, 60), QRect(30, 20, 40, 25), QRect(17, 30, 90, 1)};
  for (const QRect& B : Bounds) {
    for (TPenStyle Style : {psSolid, psDashDot}) {
      for (TPenMode Mode : {pmCopy, pmNotXor}) {
        for (const auto& [A, Z] : Segments) {
          QImage Cut(90, 60, QImage::Format_RGB32), Walked(90, 60, QImage::Format_RGB32);
          Cut.fill(0xFF102030u);
          Walked.fill(0xFF102030u);
          const auto Surface = [&](QImage& I) {
            return mvk::TPixelSurface{reinterpret_cast<uint32_t*>(I.bits()),
                                      I.bytesPerLine() / 4, Origin, B, nullptr, Mode};
          };
          const mvk::TLineStyle& LineStyle = mvk::TLineStyle::Of(Style);
          const int64_t CutEnd =
              mvk::StrokeSegment(Surface(Cut), A, Z, LineStyle, 5, 0xFF80C0E0u);
          const mvk::TPixelSurface S = Surface(Walked);
          const int64_t WalkEnd = mvk::WalkLine(A, Z, S.Bounds, LineStyle, 5, [&](int x, int y) {
            S.PlotInBounds(x, y, 0xFF80C0E0u);
          });
          ASSERT_EQ(Cut, Walked) << A.x() << "," << A.y() << " " << Z.x() << "," << Z.y();
          ASSERT_EQ(CutEnd, WalkEnd);
        }
      }
    }
  }
}

}  // namespace

namespace {

// Two hundred random segments on and around a 400 x 300 screen, after CASES.
void AddRandomSegments(std::vector<std::pair<QPoint, QPoint>>& Segments, unsigned Seed) {
  std::mt19937 Random(Seed);
  for (int i = 0; i < 200; ++i) {
    const auto Coord = [&](int Span) { return int(Random() % Span) - Span / 6; };
    Segments.emplace_back(QPoint(Coord(480), Coord(360)), QPoint(Coord(480), Coord(360)));
  }
}

// DRAW (C, true) on FAST and DRAW (C, false) on SLOW, two 400 x 300 screens
// at zoom 8, in a paint or after one.
void PaintPair(TMvkCanvasRender& Fast, TMvkCanvasRender& Slow, bool InPaint,
               const std::function<void(TMvkCanvasRender&, bool)>& Draw) {
  for (TMvkCanvasRender* C : {&Fast, &Slow}) {
    C->SetSize(400, 300);
    C->View.Zoom = 8;
    C->UpdateViewCorners();
  }
  for (TMvkCanvasRender* C : {&Fast, &Slow}) {
    const bool IsFast = C == &Fast;
    if (InPaint) {
      C->OnMvkPaint = [&, C, IsFast](bool) { Draw(*C, IsFast); };
      C->Paint();
    } else {
      C->Paint();
      Draw(*C, IsFast);
    }
  }
}

}  // namespace

// A dotted segment (an auxiliary line, a dragged one) sets those dots with
// the pen, inside a paint (kept to be drawn band by band) and outside it,
// in copy and XOR modes; ends far off are first cut to the screen's circle.
TEST(LinePaths, DottedSegmentsSetTheWalksEveryThirdPixel) {
  const struct {
    QPoint A, B;
  } Cases[] = {
      {{7, 7}, {7, 7}},        {{7, 7}, {8, 7}},        {{7, 7}, {9, 7}},
      {{7, 7}, {10, 7}},       {{3, 63}, {390, 64}},    {{40, 10}, {40, 290}},
      {{41, 290}, {41, 10}},   {{0, 0}, {399, 299}},    {{399, 0}, {0, 299}},
      {{100, 100}, {150, 150}}, {{150, 100}, {100, 150}}, {{-1, 127}, {400, 128}},
      {{200, -1}, {203, 300}}, {{-60, -40}, {460, 350}}, {{-20000, 150}, {20000, 152}},
      {{-90000, -70000}, {90000, 70000}}, {{500, 500}, {600, 700}},
  };
  std::vector<std::pair<QPoint, QPoint>> Segments;
  for (const auto& C : Cases) Segments.emplace_back(C.A, C.B);
  AddRandomSegments(Segments, 29);
  for (const bool InPaint : {true, false}) {
    for (const TPenMode Mode : {pmCopy, pmNotXor}) {
      TMvkCanvasRender Dotted, OneByOne;
      const auto Draw = [&](TMvkCanvasRender& C, bool Run) {
        int n = 0;
        for (auto [A, B] : Segments) {
          C.Canvas.Pen = mvk::TPen{TColor(0x204080 + 0x10305 * (n++ % 9)), 1, psSolid, Mode};
          if (Run) {
            C.DrawDottedSegment(A, B);
            ASSERT_EQ(C.Canvas.PenPos(), B);
          } else if (C.ClipToScreen(A, B)) {
            C.Canvas.PlotPixels(ReferenceDots(A, B));
          }
        }
      };
      PaintPair(Dotted, OneByOne, InPaint, Draw);
      ASSERT_TRUE(Dotted.Screen == OneByOne.Screen)
          << (InPaint ? "in a paint" : "outside") << " mode " << int(Mode);
    }
  }
}

namespace {

// A patterned segment as the canvas drew it pixel by pixel: from the end
// with the smaller major coordinate, the count rising by one a pixel of
// the reference walk (every pixel), a line to the pixel where it reaches an
// even threshold, a move at an odd one.
void PatternPixelByPixel(TMvkCanvasRender& C, QPoint A, QPoint B, int First, int Count) {
  const QPoint End = B;
  if (!C.ClipToScreen(A, B)) {
    C.Canvas.MoveTo(End.x(), End.y());
    return;
  }
  const bool XMajor = std::abs(B.x() - A.x()) > std::abs(B.y() - A.y());
  if (XMajor ? B.x() < A.x() : B.y() < A.y()) std::swap(A, B);
  C.Canvas.MoveTo(A.x(), A.y());
  int64_t N = C.DashCount + 1;
  const std::vector<QPoint> Walk = ReferenceWalk(A, B);
  for (std::size_t K = 1; K < Walk.size(); ++K) {
    const int X = Walk[K].x(), Y = Walk[K].y();
    ++N;
    for (int i = 0; i < Count; ++i) {
      if (N != C.DashPattern[First + i]) continue;
      if (i % 2 == 0) {
        C.Canvas.LineTo(X, Y);
      } else {
        C.Canvas.MoveTo(X, Y);
        if (i == Count - 1) N = 0;
      }
      break;
    }
  }
  C.DashCount = static_cast<int32_t>(N);
  C.Canvas.LineTo(B.x(), B.y());
  C.Canvas.MoveTo(End.x(), End.y());
}

}  // namespace

// Dashed, dash-dot and dash-dot-dot segments jump from threshold to
// threshold of their pattern; they must make the lines and moves of the
// walk that counts every pixel, from any count the previous segment left
// (also one beyond every threshold), in a paint and outside, copy and XOR.
TEST(LinePaths, PatternSegmentsDrawAsCountedPixelByPixel) {
  std::vector<std::pair<QPoint, QPoint>> Segments = {
      {{7, 7}, {7, 7}},       {{7, 7}, {8, 7}},         {{10, 20}, {390, 20}},
      {{390, 30}, {10, 31}},  {{30, 290}, {31, 5}},     {{0, 0}, {299, 299}},
      {{299, 0}, {0, 299}},   {{-60, 63}, {460, 128}},  {{-20000, 150}, {20000, 152}},
      {{-90000, -70000}, {90000, 70000}}, {{500, 500}, {600, 700}},
  };
  AddRandomSegments(Segments, 31);
  const struct {
    uint8_t Type;
    int First, Count;
  } Types[] = {{4, 0, 2}, {5, 2, 4}, {7, 6, 6}};
  for (const bool InPaint : {true, false}) {
    for (const TPenMode Mode : {pmCopy, pmNotXor}) {
      TMvkCanvasRender Jumped, Counted;
      const auto Draw = [&](TMvkCanvasRender& C, bool Jump) {
        int n = 0;
        for (const auto& [A, B] : Segments) {
          const auto& T = Types[n % 3];
          if (n % 17 == 0) C.DashCount = n % 2 == 0 ? 0 : 1000;
          C.Canvas.Pen = mvk::TPen{TColor(0x208040 + 0x30105 * (n++ % 7)), 1, psSolid, Mode};
          if (Jump) {
            C.DrawPatternSegment(A, B, T.Type);
          } else {
            PatternPixelByPixel(C, A, B, T.First, T.Count);
          }
        }
      };
      PaintPair(Jumped, Counted, InPaint, Draw);
      ASSERT_TRUE(Jumped.Screen == Counted.Screen)
          << (InPaint ? "in a paint" : "outside") << " mode " << int(Mode);
      EXPECT_EQ(Jumped.DashCount, Counted.DashCount);
      EXPECT_EQ(Jumped.Canvas.PenPos(), Counted.Canvas.PenPos());
    }
  }
}
