// Text of the canvas: the cell placed by the alignment and turned by the
// escapement about the reference point, vertical faces, extents.
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/Canvas.h"
#include "platform/CanvasGlyphStamp.h"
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

// Qt draws glyphs from its glyph cache up to this size in device pixels,
// and as outlines beyond it.
double MaxCachedGlyphSize() {
  static const double size = [] {
    const int env = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE");
    return env > 0 ? double(env) : 64.0;
  }();
  return size;
}

// The turns QTransform::rotate makes exactly (whole right angles it lists),
// numbered 0..5; -1 for any other escapement.
int ExactTurn(int escapement) {
  switch (escapement) {
    case 0:
      return 0;
    case -900:
      return 1;  // 90 degrees
    case 900:
      return 2;  // -90
    case -1800:
      return 3;  // 180
    case -2700:
      return 4;  // 270
    case 2700:
      return 5;  // -270
    default:
      return -1;
  }
}

// Enough for the characters of most drawings in one font, while 64 fonts of
// records stay within some tens of megabytes.
constexpr std::size_t kMaxStampsPerFont = 1024;

}  // namespace

TCanvas::TResolvedFontPtr TCanvas::Resolved(const TFont& font) const {
  if (lastFont_ < fonts_.size() && SameResolution(fonts_[lastFont_].Font, font)) {
    return fonts_[lastFont_].Resolved;
  }
  for (std::size_t i = 0; i < fonts_.size(); ++i) {
    if (SameResolution(fonts_[i].Font, font)) {
      lastFont_ = i;
      return fonts_[i].Resolved;
    }
  }
  TFontEntry entry{font, std::make_shared<const TResolvedFont>(TResolvedFont::Resolve(font))};
  if (fonts_.size() < kFontCacheSize) {
    lastFont_ = fonts_.size();
    fonts_.push_back(std::move(entry));
  } else {
    lastFont_ = nextVictim_;
    nextVictim_ = (nextVictim_ + 1) % kFontCacheSize;
    fonts_[lastFont_] = std::move(entry);
  }
  return fonts_[lastFont_].Resolved;
}

namespace {

int WidthOf(const TResolvedFont& f, const QString& text) {
  return static_cast<int>(std::lround(f.Advance(text)));
}

}  // namespace

int TCanvas::TextAscent() const { return Resolved()->Ascent; }

QSize TCanvas::TextExtent(const QString& Text) const {
  const TResolvedFontPtr f = Resolved();
  return QSize(WidthOf(*f, Text), f->CellHeight());
}

QRect TCanvas::TextBounds(int X, int Y, int width, const TFont& font,
                          const TResolvedFont& f) const {
  const int h = f.CellHeight();
  const QTransform t = CellTransform(X, Y, width, f, font.Escapement, TextAlignH, TextAlignV);
  // Room for glyphs reaching beyond their cell (italics, accents).
  const int m = h / 2 + 2;
  return t.mapRect(QRectF(-m, -m, width + 2 * m, h + 2 * m)).toAlignedRect();
}

void TCanvas::DrawText(QPainter& p, int X, int Y, const QString& text, bool opaque,
                       const TFont& font, const TResolvedFont& f, int width, TTextPen* pen) {
  const QTransform base = p.worldTransform();
  const QTransform cell =
      CellTransform(X, Y, width, f, font.Escapement, TextAlignH, TextAlignV) * base;
  p.setWorldTransform(cell);
  if (opaque) p.fillRect(QRect(0, 0, width, f.CellHeight()), DrawColor(Brush.Color));
  // Setting the painter's font anew makes it look the font up again; a
  // series of pieces in one font sets it once.
  const QColor color = DrawColor(font.Color);
  if (pen == nullptr || pen->Font != &f) p.setFont(f.Font);
  if (pen == nullptr || pen->Font == nullptr || pen->Color != color) p.setPen(color);
  if (pen != nullptr) *pen = TTextPen{&f, color};
  const QTransform scaled = QTransform::fromScale(f.ScaleX, 1) * cell;
  p.setWorldTransform(scaled);
  if (!f.Vertical) {
    p.drawText(QPointF(0, f.Ascent), text);
  } else {
    // Character by character; full-width ones turn a quarter counter-clockwise
    // about the centre of their cell.
    const double cy = f.CellHeight() / 2.0;
    double pen = 0;
    for (qsizetype i = 0; i < text.size();) {
      const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
      const QString ch = text.mid(i, n);
      const char32_t code =
          n == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
      const double advance = f.FontAdvance(ch);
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

const TGlyphStamp* TCanvas::StampFor(const QString& text, const TFont& font, const TResolvedFont& f,
                                     int width) {
  const int turn = ExactTurn(font.Escapement);
  if (image_ == nullptr || image_->isNull() || image_->devicePixelRatio() != 1 || f.Vertical ||
      font.Underline || font.StrikeOut || turn < 0) {
    return nullptr;
  }
  // Well inside the glyph cache's size, whatever rounding Qt does there.
  const double size = f.Font.pixelSize();
  const double limit = MaxCachedGlyphSize();
  if (!(size > 0 && size * size * std::fabs(f.ScaleX) < 0.95 * limit * limit)) return nullptr;
  const auto placing = static_cast<uint8_t>(turn * 16 + static_cast<int>(TextAlignH) * 4 +
                                            static_cast<int>(TextAlignV));
  TGlyphStamps& stamps = f.Stamps();
  if (const TGlyphStamps::TStampPtr* known = stamps.Find(text, placing)) {
    return (*known)->Usable ? known->get() : nullptr;
  }
  if (stamps.Size() >= kMaxStampsPerFont) return nullptr;
  // Drawn once by Qt in white on black onto an image like the target, with
  // the reference point moved by whole pixels only. The image reaches well
  // beyond the cell; ink at its border means it may not hold all of it.
  auto stamp = std::make_shared<TGlyphStamp>();
  const int grow = f.CellHeight() + 4;
  const QRect area = TextBounds(0, 0, width, font, f).adjusted(-grow, -grow, grow, grow);
  if (!area.isEmpty() && area.width() < 4096 && area.height() < 4096 &&
      std::max(std::abs(area.left()), std::abs(area.right())) < 8192 &&
      std::max(std::abs(area.top()), std::abs(area.bottom())) < 8192) {
    QImage scratch(area.size(), image_->format());
    scratch.setDotsPerMeterX(image_->dotsPerMeterX());
    scratch.setDotsPerMeterY(image_->dotsPerMeterY());
    scratch.fill(0xFF000000u);
    {
      QPainter p(&scratch);
      p.translate(-area.left(), -area.top());
      TFont white = font;
      white.Color = clWhite;
      DrawText(p, 0, 0, text, false, white, f, width);
    }
    stamp->Usable = true;
    for (int y = 0; y < scratch.height() && stamp->Usable; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(scratch.constScanLine(y));
      for (int x = 0; x < scratch.width(); ++x) {
        const uint32_t v = row[x] & 0x00FFFFFFu;
        if (v == 0) continue;
        const bool border = x == 0 || y == 0 || y == scratch.height() - 1;
        if (v != 0x00FFFFFFu || border) {
          // Blended pixels, or ink that may reach beyond the image.
          stamp->Usable = false;
          break;
        }
        const int start = x;
        while (x + 1 < scratch.width() && (row[x + 1] & 0x00FFFFFFu) == 0x00FFFFFFu) ++x;
        if (x == scratch.width() - 1) {
          stamp->Usable = false;
          break;
        }
        stamp->Spans.push_back(TGlyphStamp::TSpan{static_cast<int16_t>(y + area.top()),
                                                  static_cast<int16_t>(start + area.left()),
                                                  static_cast<int16_t>(x - start + 1)});
      }
    }
  }
  if (!stamp->Usable) stamp->Spans.clear();
  const TGlyphStamp* result = stamp->Usable ? stamp.get() : nullptr;
  stamps.Add(text, placing, std::move(stamp));
  return result;
}

void TCanvas::TextOutIn(int X, int Y, const QString& text, const TFont& font,
                        const TResolvedFont& f, int width) {
  const bool opaque = Brush.Style == bsSolid;
  Paint(TextBounds(X, Y, width, font, f), Pen.Mode,
        [&](QPainter& p, TPixelSurface*) { DrawText(p, X, Y, text, opaque, font, f, width); });
}

void TCanvas::TextOut(int X, int Y, const QString& Text) {
  const TResolvedFontPtr f = Resolved();
  const int width = WidthOf(*f, Text);
  if (!Text.isEmpty() && HasTarget()) TextOutIn(X, Y, Text, Font, *f, width);
  MoveTo(X + width, Y);
}

void TCanvas::TextOuts(std::span<const TTextPiece> Pieces) {
  if (Pieces.empty()) return;
  // Each piece's font and width, worked out once.
  std::vector<TResolvedFontPtr> fonts;
  std::vector<int> widths;
  fonts.reserve(Pieces.size());
  widths.reserve(Pieces.size());
  for (const TTextPiece& piece : Pieces) {
    fonts.push_back(Resolved(*piece.Font));
    widths.push_back(WidthOf(*fonts.back(), piece.Text));
  }
  if (HasTarget()) {
    if (Pen.Mode == pmCopy) {
      // In copy mode the pieces may share one painter: each pixel ends as the
      // last piece to reach it leaves it, as with a painter per piece. Pieces
      // that Qt draws as a fixed set of pixels are set directly.
      const bool opaque = Brush.Style == bsSolid;
      std::vector<const TGlyphStamp*> stamps(Pieces.size(), nullptr);
      bool allStamped = true;
      for (std::size_t i = 0; i < Pieces.size(); ++i) {
        const TTextPiece& piece = Pieces[i];
        if (piece.Text.isEmpty()) continue;
        if (!opaque && FineClip() == nullptr) {
          stamps[i] = StampFor(piece.Text, *piece.Font, *fonts[i], widths[i]);
        }
        allStamped = allStamped && stamps[i] != nullptr;
      }
      const auto draw = [&](QPainter* p, const TPixelSurface& s) {
        TTextPen pen;
        for (std::size_t i = 0; i < Pieces.size(); ++i) {
          const TTextPiece& piece = Pieces[i];
          if (stamps[i] != nullptr) {
            stamps[i]->Apply(s, piece.X, piece.Y, ColorToPixel(piece.Font->Color));
          } else if (!piece.Text.isEmpty() && p != nullptr) {
            DrawText(*p, piece.X, piece.Y, piece.Text, opaque, *piece.Font, *fonts[i], widths[i],
                     &pen);
          }
        }
      };
      if (allStamped) {
        if (ImageBits() != nullptr) draw(nullptr, ImageSurface(pmCopy));
      } else {
        Paint(QRect(), pmCopy, [&](QPainter& p, TPixelSurface* s) {
          if (s != nullptr) {
            draw(&p, *s);
            return;
          }
          TTextPen pen;
          for (std::size_t i = 0; i < Pieces.size(); ++i) {
            const TTextPiece& piece = Pieces[i];
            if (!piece.Text.isEmpty()) {
              DrawText(p, piece.X, piece.Y, piece.Text, opaque, *piece.Font, *fonts[i], widths[i],
                       &pen);
            }
          }
        });
      }
    } else {
      // Other modes combine each piece with the screen on its own: pieces
      // that overlap meet the raster operation once each.
      for (std::size_t i = 0; i < Pieces.size(); ++i) {
        const TTextPiece& piece = Pieces[i];
        if (!piece.Text.isEmpty()) {
          TextOutIn(piece.X, piece.Y, piece.Text, *piece.Font, *fonts[i], widths[i]);
        }
      }
    }
  }
  MoveTo(Pieces.back().X + widths.back(), Pieces.back().Y);
}

void TCanvas::TextRect(int Left, int Top, int Right, int Bottom, int X, int Y,
                       const QString& Text) {
  if (Right <= Left || Bottom <= Top || !HasTarget()) return;
  const std::optional<QRegion> saved = clip_;
  IntersectClipRect(Left, Top, Right, Bottom);
  const QRect rect(Left, Top, Right - Left, Bottom - Top);
  const bool fill = Brush.Style == bsSolid;
  const TResolvedFontPtr f = Resolved();
  const int width = WidthOf(*f, Text);
  Paint(rect, Pen.Mode, [&](QPainter& p, TPixelSurface*) {
    if (fill) p.fillRect(rect, DrawColor(Brush.Color));
    if (!Text.isEmpty()) DrawText(p, X, Y, Text, false, Font, *f, width);
  });
  clip_ = saved;
  clipDirty_ = true;
}

}  // namespace mvk
