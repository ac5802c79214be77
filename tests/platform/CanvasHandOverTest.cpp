// Lines and outlines kept during a paint are handed to the band workers in
// batches and set while the paint goes on. Whatever else the paint does
// meanwhile (a line in another pen mode, a pixel read, a fill, a copy from
// the image, another batch, the owner replacing the image), every pixel
// must end as drawing each line at once would leave it.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Region.h"

using namespace mvk;

namespace hand_over_test {

constexpr int W = 1000, H = 800;  // thirteen bands of rows

struct TStep {
  QPoint A, B;
  TColor Color;
  TPenStyle Style;
  int Other;  // 0: a kept line; else something that is not kept
};

// Enough lines for several batches, short and long, across band edges and
// the image's edges (some reaching far beyond), overlapping so that the
// order of setting shows.
std::vector<TStep> Steps(unsigned Seed, int Count) {
  std::mt19937 Random(Seed);
  const auto Pick = [&](int Low, int High) { return Low + int(Random() % unsigned(High - Low)); };
  const TPenStyle Styles[] = {psSolid, psSolid, psDash, psDot, psDashDot, psDashDotDot};
  std::vector<TStep> Out;
  for (int i = 0; i < Count; ++i) {
    const QPoint A(Pick(-20, W + 20), Pick(-20, H + 20));
    const int Reach = i % 100 == 0 ? 400 : 4;
    QPoint B(A.x() + Pick(-Reach, Reach), A.y() + Pick(-Reach, Reach));
    // Now and then an end far beyond the image, past 16 bits.
    if (i % 1009 == 7) B = QPoint(Pick(-90000, 90000), i % 2 == 0 ? Pick(-90000, 90000) : B.y());
    const int Other = i % 400009 == 399999 ? 1 + (i / 400009) % 4 : 0;
    Out.push_back({A, B, RGBColor(uint8_t(Random()), uint8_t(Random()), uint8_t(Random())),
                   Styles[Random() % 6], Other});
  }
  return Out;
}

// Small texts the glyph cache holds and large ones Qt fills as outlines,
// some across the image's edges.
void DrawTexts(TCanvas& C, const TStep& S) {
  static const TFont Fonts[] = {[] {
                                  TFont F;
                                  F.Name = QStringLiteral("IPAGothic");
                                  F.Height = 14;
                                  return F;
                                }(),
                                [] {
                                  TFont F;
                                  F.Name = QStringLiteral("IPAGothic");
                                  F.Height = 90;
                                  F.Escapement = 900;
                                  return F;
                                }()};
  static const QString Texts[] = {QString::fromUtf8("洋室"), QStringLiteral("W1,8"),
                                  QString::fromUtf8("畳")};
  const TFont& Font = Fonts[(S.A.y() & 1)];
  TFont Colored = Font;
  Colored.Color = S.Color;
  C.Brush.Style = bsClear;
  const QString& Text = Texts[std::size_t(S.A.x()) % std::size(Texts)];
  std::vector<TTextPiece> Pieces;
  for (int i = 0; i < Text.size(); ++i) {
    Pieces.push_back({S.A.x() + 40 * i, S.A.y(), &Colored, Text.mid(i, 1)});
  }
  C.TextOuts(Pieces);
  C.Brush.Style = bsSolid;
}

void Draw(TCanvas& C, const TStep& S) {
  C.Pen = TPen{S.Color, 1, S.Style, pmCopy};
  switch (S.Other) {
    case 1:  // XOR is never kept
      C.Pen.Mode = pmXor;
      C.MoveTo(S.A.x(), S.A.y());
      C.LineTo(S.B.x(), S.B.y());
      break;
    case 2:
      (void)C.GetPixel(W / 2, H / 2);
      break;
    case 3:
      C.Brush.Color = S.Color;
      C.Brush.Style = bsSolid;
      C.FillRect(S.A.x(), S.A.y(), S.A.x() + 30, S.A.y() + 40);
      break;
    case 4:  // a copy of the image onto itself
      C.CopyRect(0, 0, 40, 40, C, W - 40, H - 40, W, H);
      break;
    case 5:
      DrawTexts(C, S);
      break;
    default:
      if ((S.A.x() & 3) == 0) {  // an outline, its pattern running on
        const QPoint Points[] = {S.A, S.B, QPoint(S.B.x() + 5, S.A.y()), S.A};
        C.Polyline(Points);
      } else if ((S.A.x() & 3) == 1) {  // the plain case where it holds
        if (!C.LineThroughInside(S.A, S.B)) {
          C.MoveTo(S.A.x(), S.A.y());
          C.LineThrough(S.B.x(), S.B.y());
        }
      } else {
        C.MoveTo(S.A.x(), S.A.y());
        C.LineThrough(S.B.x(), S.B.y());
      }
      break;
  }
}

QImage Blank() {
  QImage I(W, H, QImage::Format_RGB32);
  I.fill(Qt::black);
  return I;
}

TEST(CanvasHandOver, PaintedInBatchesAsDrawnAtOnce) {
  // Past the size of one batch several times over.
  const std::vector<TStep> D = Steps(20261213u, 1700000);
  QImage Painted = Blank(), Drawn = Blank();
  {
    TCanvas P(&Painted);
    P.DeferLines(true);
    for (const TStep& S : D) Draw(P, S);
    P.DeferLines(false);
  }
  {
    TCanvas I(&Drawn);
    for (const TStep& S : D) Draw(I, S);
  }
  int Differ = 0;
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) Differ += Painted.pixel(x, y) != Drawn.pixel(x, y);
  }
  EXPECT_EQ(Differ, 0);
}

// Texts among the lines: their records are set by the band workers in
// turn with the lines kept before and after them.
TEST(CanvasHandOver, TextsSetInTurnWithTheLines) {
  std::vector<TStep> D = Steps(20261214u, 300000);
  for (std::size_t i = 0; i < D.size(); i += 97) D[i].Other = 5;
  QImage Painted = Blank(), Drawn = Blank();
  TCanvas P(&Painted), I(&Drawn);
  for (int Paint = 0; Paint < 2; ++Paint) {  // the second paint sets records made in the first
    P.DeferLines(true);
    for (const TStep& S : D) Draw(P, S);
    P.DeferLines(false);
    for (const TStep& S : D) Draw(I, S);
    int Differ = 0;
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) Differ += Painted.pixel(x, y) != Drawn.pixel(x, y);
    }
    EXPECT_EQ(Differ, 0) << "paint " << Paint;
  }
}

// A repair paints under a clipping (a slanted line's pieces, a single box)
// that may change during the paint: what was kept is set under the
// clipping it was kept under, each pixel once, as drawing at once leaves it.
TEST(CanvasHandOver, UnderAClippingAsDrawnAtOnce) {
  std::vector<TStep> D = Steps(20261215u, 300000);
  for (std::size_t i = 0; i < D.size(); i += 89) D[i].Other = 5;
  TRegion Pieces;
  for (int k = 0; k < 40; ++k) {
    const int X = 30 + 23 * k, Y = 20 + 19 * k;
    Pieces.Union(TRegion(X - 9, Y - 9, X + 32, Y + 28));
  }
  TRegion Corner(0, 0, W / 3, H);
  Corner.Union(TRegion(0, H - 70, W, H));
  const TRegion Box(W / 2 - 65, 3, W / 2 + 64, H - 200);
  const TRegion* Clips[] = {&Pieces, &Corner, &Box, nullptr};
  QImage Painted = Blank(), Drawn = Blank();
  TCanvas P(&Painted), I(&Drawn);
  P.DeferLines(true);
  for (std::size_t i = 0; i < D.size(); ++i) {
    // The clipping changes a few times in the middle of the kept lines.
    if (i % 70000 == 0) {
      const TRegion* Clip = Clips[(i / 70000) % std::size(Clips)];
      P.SetClipRegion(Clip);
      I.SetClipRegion(Clip);
    }
    Draw(P, D[i]);
    Draw(I, D[i]);
  }
  P.DeferLines(false);
  int Differ = 0;
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) Differ += Painted.pixel(x, y) != Drawn.pixel(x, y);
  }
  EXPECT_EQ(Differ, 0);
}

// The owner replaces the image by one of another size while a batch may be
// set on the old one: the old pixels stay alive for the workers, the lines
// kept for the old image are dropped, the new one gets what comes after,
// and a copy of the image the owner kept is not touched.
TEST(CanvasHandOver, ImageReplacedMidPaint) {
  const std::vector<TStep> D = Steps(7u, 600000);
  QImage Screen = Blank();
  const QImage Kept = Screen;  // shallow: must stay black
  QImage After(W, H + 10, QImage::Format_RGB32);
  After.fill(Qt::black);
  TCanvas P(&Screen);
  P.DeferLines(true);
  for (std::size_t i = 0; i < D.size(); ++i) {
    if (i == 300000) {
      Screen = QImage(W, H + 10, QImage::Format_RGB32);
      Screen.fill(Qt::black);
    }
    Draw(P, D[i]);
  }
  P.DeferLines(false);
  {
    TCanvas I(&After);
    for (std::size_t i = 300000; i < D.size(); ++i) Draw(I, D[i]);
  }
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) ASSERT_EQ(Kept.pixel(x, y), qRgb(0, 0, 0)) << x << " " << y;
  }
  int Differ = 0;
  for (int y = 0; y < H + 10; ++y) {
    for (int x = 0; x < W; ++x) Differ += Screen.pixel(x, y) != After.pixel(x, y);
  }
  EXPECT_EQ(Differ, 0);
}

}  // namespace hand_over_test
