// Filled shapes, arcs, rectangles, regions and pictures of the canvas.
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Canvas.h"
#include "platform/CanvasPaths.h"
#include "platform/PixelSurface.h"

namespace mvk {

namespace {

enum TArcKind { akArc, akChord, akPie };

// Direction of the ray from the box's centre through pixel (x, y) on the
// screen, counter-clockwise from the right, in doubled coordinates so that
// the centre of an even-sized box is a whole number.
struct TRay {
  int64_t dx;
  int64_t dy;  // upwards
};

TRay RayTo(int x, int y, int l, int t, int r, int b) {
  return TRay{int64_t(2) * x + 1 - l - r, int64_t(t) + b - 2 * int64_t(y) - 1};
}

bool SameDirection(TRay a, TRay b) {
  return a.dx * b.dy - a.dy * b.dx == 0 && a.dx * b.dx + a.dy * b.dy > 0;
}

// QPainterPath measures arc angles on the circle that is then stretched to
// the ellipse; the classic arc ends where the ray meets the ellipse itself.
double ArcParameterDegrees(TRay ray, double rx, double ry) {
  const double theta = std::atan2(double(ray.dy), double(ray.dx));
  const double t =
      rx > 0 && ry > 0 ? std::atan2(rx * std::sin(theta), ry * std::cos(theta)) : theta;
  return t * 180.0 / std::numbers::pi;
}

// The classic calls accept the corners of a box in either order.
void Box(int& X1, int& Y1, int& X2, int& Y2) {
  if (X1 > X2) std::swap(X1, X2);
  if (Y1 > Y2) std::swap(Y1, Y2);
}

}  // namespace

// The centre line of a box's outline; the inside-frame style keeps a wide
// pen's stroke within the box.
static QRectF OutlineRect(int X1, int Y1, int X2, int Y2, const TPen& pen) {
  QRectF r(X1 + 0.5, Y1 + 0.5, X2 - X1 - 1, Y2 - Y1 - 1);
  if (pen.Style == psInsideFrame && pen.Width > 1) {
    const double inset = std::min({(pen.Width - 1) / 2.0, r.width() / 2, r.height() / 2});
    r.adjust(inset, inset, -inset, -inset);
  }
  return r;
}

void TCanvas::Polygon(std::span<const QPoint> Points) {
  if (Points.size() < 2 || !HasTarget()) return;
  if (Brush.Style == bsClear || Points.size() < 3) {
    StrokeFigure(Points, true);
    return;
  }
  Paint(PointsBounds(Points, Pen.Width + 2), Pen.Mode, [&](QPainter& p, TPixelSurface* s) {
    if (s != nullptr) {
      // On an image the fill is the region of the polygon, so that what is
      // drawn and what the region tests report are the same pixels.
      const QRegion inside = TRegion(Points, PolyFillMode).Pixels().intersected(s->Bounds);
      const QBrush brush = QtBrush();
      for (const QRect& r : inside) p.fillRect(r, brush);
    } else {
      QPolygonF poly;
      for (const QPoint& pt : Points) poly << PixelCentre(pt);
      p.setPen(Qt::NoPen);
      p.setBrush(QtBrush());
      p.drawPolygon(poly, PolyFillMode == fmWinding ? Qt::WindingFill : Qt::OddEvenFill);
    }
    if (Pen.Style == psClear) return;
    if (ThinPen()) {
      StrokeThin(Points, true, p, s);
    } else {
      p.strokePath(CentreLinePath(Points, true), QtPen());
    }
  });
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  Box(X1, Y1, X2, Y2);
  if (X2 <= X1 || Y2 <= Y1 || !HasTarget()) return;
  const QRect box(X1, Y1, X2 - X1, Y2 - Y1);
  const int m = Pen.Width + 2;
  Paint(box.adjusted(-m, -m, m, m), Pen.Mode, [&](QPainter& p, TPixelSurface* s) {
    const QRect inner(X1, Y1, box.width() - 1, box.height() - 1);
    if (Brush.Style != bsClear && !inner.isEmpty()) p.fillRect(inner, QtBrush());
    if (Pen.Style == psClear) return;
    if (!ThinPen()) {
      QPainterPath path;
      path.addRect(OutlineRect(X1, Y1, X2, Y2, Pen));
      p.strokePath(path, QtPen());
    } else if (box.width() == 1 || box.height() == 1) {
      p.fillRect(box, DrawColor(Pen.Color));
    } else {
      const QPoint corners[4] = {{X1, Y1}, {X2 - 1, Y1}, {X2 - 1, Y2 - 1}, {X1, Y2 - 1}};
      StrokeThin(corners, true, p, s);
    }
  });
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  Box(X1, Y1, X2, Y2);
  if (X2 <= X1 || Y2 <= Y1 || !HasTarget()) return;
  const int m = Pen.Width + 2;
  Paint(QRect(X1, Y1, X2 - X1, Y2 - Y1).adjusted(-m, -m, m, m), Pen.Mode,
        [&](QPainter& p, TPixelSurface*) {
          p.setPen(QtPen());
          p.setBrush(QtBrush());
          p.drawEllipse(OutlineRect(X1, Y1, X2, Y2, Pen));
        });
}

void TCanvas::Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  ArcShape(akArc, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}

void TCanvas::Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  ArcShape(akChord, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}

void TCanvas::Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  ArcShape(akPie, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}

void TCanvas::ArcShape(int kind, int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  Box(X1, Y1, X2, Y2);
  if (X2 <= X1 || Y2 <= Y1 || !HasTarget()) return;
  const QRectF e = OutlineRect(X1, Y1, X2, Y2, Pen);
  const TRay from = RayTo(X3, Y3, X1, Y1, X2, Y2);
  const TRay to = RayTo(X4, Y4, X1, Y1, X2, Y2);
  const double rx = e.width() / 2, ry = e.height() / 2;
  const double start = ArcParameterDegrees(from, rx, ry);
  double sweep = ArcParameterDegrees(to, rx, ry) - start;
  if (SameDirection(from, to)) sweep = 360;
  while (sweep <= 0) sweep += 360;
  while (sweep > 360) sweep -= 360;
  QPainterPath path;
  if (kind == akPie) {
    path.moveTo(e.center());
    path.arcTo(e, start, sweep);
  } else {
    path.arcMoveTo(e, start);
    path.arcTo(e, start, sweep);
  }
  if (kind != akArc) path.closeSubpath();
  const int m = Pen.Width + 2;
  Paint(QRect(X1, Y1, X2 - X1, Y2 - Y1).adjusted(-m, -m, m, m), Pen.Mode,
        [&](QPainter& p, TPixelSurface*) {
          if (kind != akArc && Brush.Style != bsClear) p.fillPath(path, QtBrush());
          if (Pen.Style != psClear) p.strokePath(path, QtPen());
        });
}

void TCanvas::FillRect(int Left, int Top, int Right, int Bottom) {
  if (Right <= Left || Bottom <= Top || Brush.Style == bsClear || !HasTarget()) return;
  PaintCopy([&](QPainter& p, TPixelSurface*) {
    p.fillRect(QRect(Left, Top, Right - Left, Bottom - Top), QtBrush());
  });
}

void TCanvas::FrameRect(int Left, int Top, int Right, int Bottom) {
  if (Right <= Left || Bottom <= Top || Brush.Style == bsClear || !HasTarget()) return;
  const int w = Right - Left, h = Bottom - Top;
  PaintCopy([&](QPainter& p, TPixelSurface*) {
    const QBrush brush = QtBrush();
    p.fillRect(QRect(Left, Top, w, 1), brush);
    if (h > 1) p.fillRect(QRect(Left, Bottom - 1, w, 1), brush);
    if (h > 2) {
      p.fillRect(QRect(Left, Top + 1, 1, h - 2), brush);
      if (w > 1) p.fillRect(QRect(Right - 1, Top + 1, 1, h - 2), brush);
    }
  });
}

void TCanvas::FillRegion(const TRegion& Region) {
  if (Brush.Style == bsClear || Region.IsEmpty() || !HasTarget()) return;
  PaintCopy([&](QPainter& p, TPixelSurface*) {
    const QBrush brush = QtBrush();
    for (const QRect& r : Region.Pixels()) p.fillRect(r, brush);
  });
}

void TCanvas::Draw(int X, int Y, const QImage& Picture) {
  if (Picture.isNull() || !HasTarget()) return;
  PaintCopy([&](QPainter& p, TPixelSurface*) { p.drawImage(QPoint(X, Y), Picture); });
}

void TCanvas::StretchDraw(int Left, int Top, int Right, int Bottom, const QImage& Picture) {
  if (Picture.isNull() || Right <= Left || Bottom <= Top || !HasTarget()) return;
  PaintCopy([&](QPainter& p, TPixelSurface*) {
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QRect(Left, Top, Right - Left, Bottom - Top), Picture);
  });
}

void TCanvas::CopyRect(int Left, int Top, int Right, int Bottom, const TCanvas& Source,
                       int SourceLeft, int SourceTop, int SourceRight, int SourceBottom) {
  if (Source.image_ == nullptr || SourceRight <= SourceLeft || SourceBottom <= SourceTop) return;
  Source.FlushKept();  // the source's pixels as drawn so far
  // A copy first: the source may be this canvas's own image.
  const QImage part = Source.image_->copy(
      QRect(SourceLeft, SourceTop, SourceRight - SourceLeft, SourceBottom - SourceTop));
  StretchDraw(Left, Top, Right, Bottom, part);
}

}  // namespace mvk
