#include "core/PictureTurns.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Above this many pixels a turned picture is not built (400 MB of pixels).
constexpr int64_t MaxTurnedPixels = 100LL * 1000 * 1000;

QRgb* Row(QImage& Image, int Y) { return reinterpret_cast<QRgb*>(Image.scanLine(Y)); }

const QRgb* Row(const QImage& Image, int Y) {
  return reinterpret_cast<const QRgb*>(Image.constScanLine(Y));
}

// The turn's 10-bit fixed-point factor: halves go to the even integer.
int64_t Fixed10(Extended V) { return static_cast<int64_t>(std::nearbyint(V * 1024)); }

}  // namespace

QImage ToPixelStore(const QImage& Picture) {
  if (Picture.isNull()) return QImage();
  const QImage::Format Want =
      Picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
  return Picture.format() == Want ? Picture : Picture.convertToFormat(Want);
}

QImage TurnPictureQuarter(const QImage& Picture, int Kind) {
  if (Kind < 1 || Kind > 3 || Picture.isNull()) return Picture;
  const QImage Src = ToPixelStore(Picture);
  const int W = Src.width();
  const int H = Src.height();
  QImage Dst = Kind == 2 ? QImage(W, H, Src.format()) : QImage(H, W, Src.format());
  if (Dst.isNull()) return QImage();
  // Row r, column c goes to: clockwise (c, H-1-r); half turn (H-1-r, W-1-c);
  // counter-clockwise (W-1-c, r), as (row, column) of the turned picture.
  for (int R = 0; R < H; ++R) {
    const QRgb* In = Row(Src, R);
    for (int C = 0; C < W; ++C) {
      switch (Kind) {
        case 1: Row(Dst, C)[H - 1 - R] = In[C]; break;
        case 2: Row(Dst, H - 1 - R)[W - 1 - C] = In[C]; break;
        default: Row(Dst, W - 1 - C)[R] = In[C]; break;
      }
    }
  }
  return Dst;
}

QSize FreeTurnSize(QSize Size, Extended Angle) {
  const Extended W = Size.width();
  const Extended H = Size.height();
  const Extended Cs = std::cos(Angle);
  const Extended Sn = std::sin(Angle);
  // The corners (0, 0) and (W, 0) about the centre; the other two are their
  // reflections through it, so these two give the half-extents.
  const Extended X1 = -W / 2, X2 = W / 2, Y = -H / 2;
  const Extended U = std::max(std::fabs(X1 * Cs - Y * Sn), std::fabs(X2 * Cs - Y * Sn));
  const Extended V = std::max(std::fabs(X1 * Sn + Y * Cs), std::fabs(X2 * Sn + Y * Cs));
  return QSize(2 * static_cast<int>(std::nearbyint(U)), 2 * static_cast<int>(std::nearbyint(V)));
}

// Conceptually the picture is centred in a square work picture of side
// 2 max(u, v), every pixel (j, i) of a fresh square takes the work pixel at
// (c + ((x ci - y si) >> 10), c + ((x si + y ci) >> 10)) with x = j - c,
// y = i - c, c the square's half side and ci, si the fixed-point cosine and
// sine of -Angle, and the result is the 2u x 2v middle of that square. The
// work and fresh squares are never built: each result pixel is sampled
// straight from the picture through the same integer arithmetic, which
// gives the same pixels without two squares of memory.
QImage TurnPictureFree(const QImage& Picture, Extended Angle) {
  if (Angle == 0 || Picture.isNull()) return Picture;
  const QImage Src = ToPixelStore(Picture);
  const int W = Src.width();
  const int H = Src.height();
  const QSize Out = FreeTurnSize(Src.size(), Angle);
  if (Out.isEmpty()) return QImage();
  if (static_cast<int64_t>(Out.width()) * Out.height() > MaxTurnedPixels) return QImage();
  const int Side = std::max(Out.width(), Out.height());
  const int Half = Side / 2;
  const int PicLeft = (Side - W) / 2;  // the picture's place in the square
  const int PicTop = (Side - H) / 2;
  const int OutLeft = (Side - Out.width()) / 2;  // the result's place in it
  const int OutTop = (Side - Out.height()) / 2;
  const int64_t Ci = Fixed10(std::cos(-Angle));
  const int64_t Si = Fixed10(std::sin(-Angle));

  QImage Dst(Out, QImage::Format_ARGB32);
  if (Dst.isNull()) return QImage();
  Dst.fill(Qt::transparent);
  for (int Ri = 0; Ri < Out.height(); ++Ri) {
    QRgb* Line = Row(Dst, Ri);
    const int64_t Y = Ri + OutTop - Half;
    for (int Rj = 0; Rj < Out.width(); ++Rj) {
      const int64_t X = Rj + OutLeft - Half;
      const int64_t Sx = Half + ((X * Ci - Y * Si) >> 10);
      const int64_t Sy = Half + ((X * Si + Y * Ci) >> 10);
      if (Sx < 0 || Sy < 0 || Sx >= Side || Sy >= Side) continue;  // outside the square
      const int64_t Px = Sx - PicLeft;
      const int64_t Py = Sy - PicTop;
      if (Px < 0 || Py < 0 || Px >= W || Py >= H) continue;  // square, but not picture
      Line[Rj] = Row(Src, static_cast<int>(Py))[Px];
    }
  }
  return Dst;
}
