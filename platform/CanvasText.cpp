// Text of the canvas: the cell placed by the alignment and turned by the
// escapement about the reference point, vertical faces, extents.
#include <QFontMetricsF>
#include <QTransform>
#include <cmath>

#include "platform/Canvas.h"
#include "platform/PixelSurface.h"

namespace mvk {

namespace {

// Characters that take a full-width cell and stand upright in vertical
// writing (East Asian wide and full-width forms).
bool IsFullWidth(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// From the text cell (origin at its top-left, x along the baseline) to the
// target: the reference point is where the alignment says on the cell, and
// the cell turns about it.
QTransform CellTransform(int X, int Y, int width, const TResolvedFont& f, int escapement,
                         TTextHAlign h, TTextVAlign v) {
  QTransform t;
  t.translate(X, Y);
  t.rotate(-escapement / 10.0);
  const int ox = h == TTextHAlign::Left ? 0 : h == TTextHAlign::Center ? -(width / 2) : -width;
  const int oy = v == TTextVAlign::Top        ? 0
                 : v == TTextVAlign::Baseline ? -f.Ascent
                                              : -f.CellHeight();
  t.translate(ox, oy);
  return t;
}

}  // namespace

const TResolvedFont& TCanvas::Resolved() const {
  if (!fontCache_ || !(fontCache_->first == Font)) {
    fontCache_.emplace(Font, TResolvedFont::Resolve(Font));
  }
  return fontCache_->second;
}

int TCanvas::TextAscent() const { return Resolved().Ascent; }

QSize TCanvas::TextExtent(const QString& Text) const {
  const TResolvedFont& f = Resolved();
  return QSize(static_cast<int>(std::lround(f.Advance(Text))), f.CellHeight());
}

QRect TCanvas::TextBounds(int X, int Y, const QString& text) const {
  const TResolvedFont& f = Resolved();
  const int w = TextWidth(text);
  const int h = f.CellHeight();
  const QTransform t = CellTransform(X, Y, w, f, Font.Escapement, TextAlignH, TextAlignV);
  // Room for glyphs reaching beyond their cell (italics, accents).
  const int m = h / 2 + 2;
  return t.mapRect(QRectF(-m, -m, w + 2 * m, h + 2 * m)).toAlignedRect();
}

void TCanvas::DrawText(QPainter& p, int X, int Y, const QString& text, bool opaque) {
  const TResolvedFont& f = Resolved();
  const int width = TextWidth(text);
  const QTransform base = p.worldTransform();
  const QTransform cell =
      CellTransform(X, Y, width, f, Font.Escapement, TextAlignH, TextAlignV) * base;
  p.setWorldTransform(cell);
  if (opaque) p.fillRect(QRect(0, 0, width, f.CellHeight()), DrawColor(Brush.Color));
  p.setFont(f.Font);
  p.setPen(DrawColor(Font.Color));
  const QTransform scaled = QTransform::fromScale(f.ScaleX, 1) * cell;
  p.setWorldTransform(scaled);
  if (!f.Vertical) {
    p.drawText(QPointF(0, f.Ascent), text);
  } else {
    // Character by character; full-width ones turn a quarter counter-clockwise
    // about the centre of their cell.
    const QFontMetricsF fm(f.Font);
    const double cy = f.CellHeight() / 2.0;
    double pen = 0;
    for (qsizetype i = 0; i < text.size();) {
      const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
      const QString ch = text.mid(i, n);
      const char32_t code =
          n == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
      const double advance = fm.horizontalAdvance(ch);
      QTransform turn;
      if (IsFullWidth(code)) {
        const double cx = pen + advance / 2;
        turn.translate(cx, cy);
        turn.rotate(-90);
        turn.translate(-cx, -cy);
      }
      p.setWorldTransform(turn * scaled);
      p.drawText(QPointF(pen, f.Ascent), ch);
      pen += advance;
      i += n;
    }
  }
  p.setWorldTransform(base);
}

void TCanvas::TextOut(int X, int Y, const QString& Text) {
  if (!Text.isEmpty() && HasTarget()) {
    const bool opaque = Brush.Style == bsSolid;
    Paint(TextBounds(X, Y, Text), Pen.Mode,
          [&](QPainter& p, TPixelSurface*) { DrawText(p, X, Y, Text, opaque); });
  }
  MoveTo(X + TextWidth(Text), Y);
}

void TCanvas::TextRect(int Left, int Top, int Right, int Bottom, int X, int Y,
                       const QString& Text) {
  if (Right <= Left || Bottom <= Top || !HasTarget()) return;
  const std::optional<QRegion> saved = clip_;
  IntersectClipRect(Left, Top, Right, Bottom);
  const QRect rect(Left, Top, Right - Left, Bottom - Top);
  const bool fill = Brush.Style == bsSolid;
  Paint(rect, Pen.Mode, [&](QPainter& p, TPixelSurface*) {
    if (fill) p.fillRect(rect, DrawColor(Brush.Color));
    if (!Text.isEmpty()) DrawText(p, X, Y, Text, false);
  });
  clip_ = saved;
  clipDirty_ = true;
}

}  // namespace mvk
