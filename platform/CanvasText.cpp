// Text of the canvas: the cell placed by the alignment and turned by the
// escapement about the reference point, vertical faces, extents.
#include <QFontMetricsF>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/Canvas.h"
#include "platform/CanvasCounters.h"
#include "platform/BandWorkers.h"
#include "platform/CanvasGlyphStamp.h"
#include "platform/CanvasKeptOutlines.h"
#include "platform/CanvasOutlineFill.h"
#include "platform/CanvasPendingRecord.h"
#include "platform/CanvasStampReader.h"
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
  // In double and 64 bits: a number at the end of the int range has no
  // negative there.
  t.rotate(-static_cast<double>(escapement) / 10.0);
  const int64_t w = width;
  const int64_t ox = h == TTextHAlign::Left ? 0 : h == TTextHAlign::Center ? -(w / 2) : -w;
  const int oy = v == TTextVAlign::Top        ? 0
                 : v == TTextVAlign::Baseline ? -f.Ascent
                                              : -f.CellHeight();
  t.translate(static_cast<qreal>(ox), oy);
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

// Whether Qt fills the font's glyphs as outlines: beyond the size of its
// glyph cache, by the test Qt makes (the pixel size squared times the area
// scale of the transform, here the width scale).
bool Outlined(const TResolvedFont& f) {
  const double size = f.Font.pixelSize();
  const double limit = MaxCachedGlyphSize();
  return size * size * std::fabs(f.ScaleX) > limit * limit;
}

// Draws TEXT written across on P, whose transform holds the cell scaled to
// the font's width: the painter's font and pen are set.
void DrawAcross(QPainter& p, const QString& text, const TResolvedFont& f) {
  p.drawText(QPointF(0, f.Ascent), text);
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

// Enough for the characters of most drawings in one font, large glyphs
// across the screen's edges at the places they stand.
constexpr std::size_t kMaxStampsPerFont = 8192;
// The runs of one canvas: those of a screen of texts fitted whole (some
// tens of thousands of texts) fit.
constexpr std::size_t kTextRunBudget = std::size_t{24} << 20;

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

// Where the pen ends after a text of WIDTH set at X, held at the int range.
int PenAfter(int X, int width) {
  return static_cast<int>(std::clamp<int64_t>(int64_t{X} + width, INT_MIN, INT_MAX));
}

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
    DrawAcross(p, text, f);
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

namespace {

bool ScratchFits(const QRect& area) {
  return !area.isEmpty() && area.width() < 4096 && area.height() < 4096 &&
         std::max(std::abs(area.left()), std::abs(area.right())) < 8192 &&
         std::max(std::abs(area.top()), std::abs(area.bottom())) < 8192;
}

// The box of TEXT's ink about its reference point, in the font's own
// pixels, from its metrics. A single character's is its glyph's box:
// measuring a text lays it out, ten times the cost, on the paint's thread
// for every character at every new size.
QRectF InkBox(const QFont& font, const QString& text) {
  const QFontMetricsF metrics(font);
  QRectF ink = text.size() == 1 ? metrics.boundingRect(text[0]) : metrics.boundingRect(text);
  if (font.italic()) {
    // The metrics of a face Qt slants itself lean about twice as far as
    // the outline it fills: the ink lies up to a sixth of its height
    // from them across.
    const double lean = 0.25 * std::max(std::abs(ink.top()), std::abs(ink.bottom()));
    ink.adjust(-lean, 0, lean, 0);
  }
  return ink;
}

// Images whose pixels Qt's raster engine mixes an antialiased edge into
// as MixPixel does (images with alpha round otherwise).
bool MixesDirectly(QImage::Format format) { return format == QImage::Format_RGB32; }

// The clock by which a canvas's fonts are told apart as asked for lately.
std::atomic<uint64_t> stampClock{0};

}  // namespace

namespace {

// An image just holding a filled outline's box, in which its record is
// drawn; kept while a series makes records.
thread_local QImage wholeScratch;
thread_local bool stampMade = false;
thread_local int stampIdle = 0;  // series since the last record

// The turn and the alignment as the records number them.
uint32_t Placing(int turn, TTextHAlign h, TTextVAlign v) {
  return static_cast<uint32_t>(turn * 16 + static_cast<int>(h) * 4 + static_cast<int>(v));
}

// The record of a filled text that sets no pixel where it stands (and may
// elsewhere: it serves no run).
const TGlyphStamp& NothingToSet() {
  static const std::shared_ptr<const TGlyphStamp> nothing = [] {
    auto stamp = std::make_shared<TGlyphStamp>();
    stamp->Usable = true;
    stamp->Filled = true;
    stamp->Box();
    return stamp;
  }();
  return *nothing;
}

}  // namespace

namespace {

// A record's text as it stands in its cell: what Qt's drawing of it and the
// fill of its outline by FreeType both place.
struct TRecordText {
  const TResolvedFont& F;
  const QString& Text;
  int Width;  // in pixels, for the alignment
  int Escapement;
  TTextHAlign H;
  TTextVAlign V;
  QColor White;  // white as the canvas draws it

  // From the coordinates DrawAcross draws the text in to a target's pixels,
  // with the reference point at (X, Y).
  QTransform Place(int X, int Y) const {
    return QTransform::fromScale(F.ScaleX, 1) * CellTransform(X, Y, Width, F, Escapement, H, V);
  }
};

// Whether Qt fills the font's glyphs as outlines with antialiased edges on
// a target of FORMAT, mixing them into its pixels as a record does: beyond
// its glyph cache where the width scale is not one (at the face's own
// width it sets whole pixels). Those records FreeType fills, from Qt's
// outline of the text (platform/CanvasOutlineFill.h).
std::atomic<bool> freeTypeFills{true};

bool FilledByFreeType(const TResolvedFont& f, QImage::Format format) {
  return freeTypeFills.load(std::memory_order_relaxed) && Outlined(f) &&
         f.ScaleX != 1.0 && MixesDirectly(format);
}

// A record is made with the box two pixels from the top and the left of a
// scratch just large enough, wherever the text stands: there the whole
// outline is at positive coordinates, where Qt's fill only moves with the
// reference point, and an edge of the screen only cuts pixels off the whole.
constexpr int kRoom = 2;

QPoint RecordReference(const QRect& box) { return QPoint(kRoom - box.left(), kRoom - box.top()); }

// F's Qt font with a sharing of its own on this thread. Qt keeps a font's
// engines per thread and lets go of them when another thread asks for the
// same shared font, so the band workers and the paint each loading the
// engine anew for every record they take after the other.
const QFont& ThreadFont(const TResolvedFont& f) {
  thread_local const TResolvedFont* owner = nullptr;
  thread_local QFont own;
  if (owner != &f || own != f.Font) {
    own = f.Font;
    const int px = own.pixelSize();
    own.setPixelSize(px > 1 ? px - 1 : px + 1);  // a sharing of its own
    own.setPixelSize(px);
    owner = &f;
  }
  return own;
}

// The record of TEXT's outline filled by FreeType, whose pixels lie in BOX:
// whether the record holds them, or nothing where FreeType could not fill
// it.
std::optional<bool> RecordFilledByFreeType(const QRect& box, const TRecordText& text,
                                           TGlyphStamp& stamp) {
  const QPoint ref = RecordReference(box);
  const QTransform place = text.Place(ref.x(), ref.y());
  const QRect view(QPoint(kRoom, kRoom), box.size());
  const QPointF at(0, text.F.Ascent);
  TTake take = TTake::Unfit;
  if (const std::optional<TKeptOutline> kept = FindKeptOutline(at, ThreadFont(text.F), text.Text)) {
    take = FillOutline(*kept, place, view, box.topLeft(), stamp);
    if (take != TTake::Unfit) {
      CanvasCounters().KeptOutlineRecords.fetch_add(1, std::memory_order_relaxed);
    }
  } else {
    QPainterPath outline;
    outline.setFillRule(Qt::WindingFill);
    outline.addText(at, ThreadFont(text.F), text.Text);
    // A character of a face without outlines (one of coloured pictures)
    // has none: Qt draws it.
    if (outline.isEmpty() && !text.Text.trimmed().isEmpty()) return std::nullopt;
    take = FillOutline(outline, place, view, box.topLeft(), stamp);
  }
  if (take == TTake::Unfit) return std::nullopt;
  CanvasCounters().FreeTypeRecords.fetch_add(1, std::memory_order_relaxed);
  return take == TTake::Held;
}

// The record of TEXT drawn by Qt, in white on black, on an image like
// TARGET.
bool RecordDrawnByQt(const TTargetLike& target, const QRect& box, const TRecordText& text,
                     TGlyphStamp& stamp) {
  const QImage::Format format = target.Format;
  const QSize size(box.width() + 2 * kRoom, box.height() + 2 * kRoom);
  QImage& scratch = wholeScratch;
  if (scratch.width() < size.width() || scratch.height() < size.height() ||
      scratch.format() != format) {
    scratch = QImage(size.expandedTo(scratch.size()), format);
  }
  scratch.setDotsPerMeterX(target.Dpm.x());
  scratch.setDotsPerMeterY(target.Dpm.y());
  stampMade = true;
  for (int y = 0; y < size.height(); ++y) {
    std::fill_n(reinterpret_cast<uint32_t*>(scratch.scanLine(y)), size.width(), 0xFF000000u);
  }
  const QPoint ref = RecordReference(box);
  const auto start = std::chrono::steady_clock::now();
  {
    QPainter p(&scratch);
    p.setFont(ThreadFont(text.F));
    p.setPen(text.White);
    p.setWorldTransform(text.Place(ref.x(), ref.y()));
    DrawAcross(p, text.Text, text.F);
  }
  CanvasCounters().RecordDrawNs.fetch_add(NsSince(start), std::memory_order_relaxed);
  // The box alone: ink on its border means the metrics did not hold it all.
  const QImage view(scratch.constScanLine(kRoom) + kRoom * 4, box.width(), box.height(),
                    scratch.bytesPerLine(), format);
  return ReadStamp(view, box.topLeft(), MixesDirectly(format), stamp) == TTake::Held;
}

// The record of a filled outline whose pixels lie in BOX (about the
// reference point), for every place, on an image like TARGET: false when the
// record cannot hold Qt's pixels.
bool RecordWhole(const TTargetLike& target, const QRect& box, const TRecordText& text,
                 TGlyphStamp& stamp) {
  std::optional<bool> held;
  if (FilledByFreeType(text.F, target.Format)) held = RecordFilledByFreeType(box, text, stamp);
  if (!held) held = RecordDrawnByQt(target, box, text, stamp);
  if (!*held) CanvasCounters().UnheldRecords.fetch_add(1, std::memory_order_relaxed);
  return *held;
}

// Lets go of the room the reading left over, and of all the pixels when the
// record does not hold them (HELD false).
void KeepPixels(TGlyphStamp& stamp, bool held) {
  if (!held) {
    stamp.Spans = {};
    stamp.Edges = {};
  }
  stamp.Spans.shrink_to_fit();
  stamp.Edges.shrink_to_fit();
}

QRect BoxOf(const TGlyphStamp& stamp) {
  return QRect(QPoint(stamp.Left, stamp.Top), QPoint(stamp.Right, stamp.Bottom));
}

void AddRecordTime(std::chrono::steady_clock::time_point start, bool helper) {
  const uint64_t ns = NsSince(start);
  CanvasCounters().RecordNs.fetch_add(ns, std::memory_order_relaxed);
  if (helper) {
    CanvasCounters().HelperRecords.fetch_add(1, std::memory_order_relaxed);
    CanvasCounters().HelperRecordNs.fetch_add(ns, std::memory_order_relaxed);
  }
}

}  // namespace

bool UseFreeTypeFills(bool on) { return freeTypeFills.exchange(on); }

void MakePendingRecord(TPendingRecord& pending) {
  const auto start = std::chrono::steady_clock::now();
  const TRecordText text{*pending.Font,    pending.Text,   pending.Width, pending.Escapement,
                         pending.AlignH,   pending.AlignV, pending.White};
  TGlyphStamp& stamp = *pending.Stamp;
  pending.Held = RecordWhole(pending.Target, pending.Box, text, stamp);
  KeepPixels(stamp, pending.Held);
  AddRecordTime(start, TBandWorkers::OnHelper());
}

void SettlePendingRecord(const TPendingRecord& pending) {
  if (!pending.Held) pending.Stamp->Usable = false;
  pending.Font->Stamps().Grew(pending.Stamp->Bytes());
}

bool TCanvas::PendingRecords() const {
  return KeepingStamps() && MixesDirectly(image_->format());
}

TCanvas::TResolvedFontPtr TCanvas::Owner(const TResolvedFont& f) const {
  for (const TFontEntry& e : fonts_) {
    if (e.Resolved.get() == &f) return e.Resolved;
  }
  return nullptr;
}

// WIDTH below 0: the text's width is worked out here, when a record is made.
const TGlyphStamp* TCanvas::StampFor(const QString& text, const TFont& font, const TResolvedFont& f,
                                     int width, QPoint place, const QRect& bounds, bool lend) {
  const int turn = ExactTurn(font.Escapement);
  if (image_ == nullptr || image_->isNull() || image_->devicePixelRatio() != 1 || f.Vertical ||
      font.Underline || font.StrikeOut || turn < 0) {
    return nullptr;
  }
  // Glyphs from the glyph cache are bitmaps set whole (our fonts ask for no
  // antialiasing); beyond its size, by the test Qt makes (the pixel size
  // squared times the area scale of the transform, here the width scale),
  // they are outlines that Qt fills, with antialiased edges.
  if (!(f.Font.pixelSize() > 0)) return nullptr;
  const bool outlined = Outlined(f);
  const uint32_t placing = Placing(turn, TextAlignH, TextAlignV);
  TGlyphStamps& stamps = f.Stamps();
  stamps.SetLastUse(stampClock.load(std::memory_order_relaxed));
  // The first record of a text tells whether it is filled; for a filled
  // one it is only the box that its pixels are looked for in (from the
  // font's metrics, with a margin), and the pixels are recorded once, for
  // every place.
  const TGlyphStamps::TStampPtr* first = stamps.Find(text, placing);
  if (first != nullptr) {
    const TGlyphStamp& known = **first;
    if (!known.Usable) return nullptr;
    if (!known.Filled) return &known;
    // A piece of a series wholly off the screen (the series crosses its
    // edge) sets nothing: no record, and no drawing by Qt either.
    if (known.OutsideAt(place.x(), place.y(), bounds)) return &NothingToSet();
    const TGlyphStamps::TStampPtr* pixels = stamps.Find(text, placing | TGlyphStamps::kPixels);
    if (pixels != nullptr) return (*pixels)->Usable ? pixels->get() : nullptr;
  }
  // Past the budget (room is made before the next paint), or past the
  // records a font holds, a filled outline's record is still made, the same
  // way, only not kept: Qt's own fill is off a record's along the edges
  // (FreeType fills a scaled width; Qt rounds at negative coordinates), and
  // which characters come past the budget depends on the paints before, so
  // the screen would depend on its history. Qt sets the glyphs of its cache
  // as their records do.
  std::size_t held = 0;
  for (const TFontEntry& e : fonts_) held += e.Resolved->Stamps().Bytes();
  const bool keep = stamps.Size() < kMaxStampsPerFont && held < GlyphRecordBudget();
  if (!keep && !(lend && outlined)) return nullptr;
  if (width < 0) width = WidthOf(f, text);
  TFont white = font;
  const auto advance = static_cast<int32_t>(width);
  white.Color = clWhite;
  QRect filledBox;  // a filled outline's: where its pixels are looked for
  if (outlined && first != nullptr) {
    filledBox = BoxOf(**first);
  } else if (outlined) {
    const QRectF ink = InkBox(f.Font, text);
    const QRectF cellInk(ink.left() * f.ScaleX, ink.top() + f.Ascent, ink.width() * f.ScaleX,
                         ink.height());
    const int margin = 2 + f.CellHeight() / 16;
    filledBox = CellTransform(0, 0, width, f, font.Escapement, TextAlignH, TextAlignV)
                    .mapRect(cellInk)
                    .toAlignedRect()
                    .adjusted(-margin, -margin, margin, margin);
    auto probe = std::make_shared<TGlyphStamp>();
    probe->Usable = ScratchFits(filledBox);
    probe->Filled = true;
    probe->SetBox(filledBox);
    probe->Advance = advance;
    const bool usable = probe->Usable;
    const bool outside = probe->OutsideAt(place.x(), place.y(), bounds);
    if (keep) stamps.Add(text, placing, std::move(probe));
    if (!usable) return nullptr;
    if (outside) return &NothingToSet();
  }
  auto stamp = std::make_shared<TGlyphStamp>();
  bool deferred = false;  // the pixels are drawn later
  if (outlined) {
    const QRect& box = filledBox;
    const TTargetLike target{image_->format(),
                             QPoint(image_->dotsPerMeterX(), image_->dotsPerMeterY())};
    stamp->Filled = true;
    TPendingRecord pending{stamp,      keep && PendingRecords() ? Owner(f) : nullptr,
                           text,       font.Escapement,
                           TextAlignH, TextAlignV,
                           width,      DrawColor(clWhite),
                           box,        target};
    CountOnPaint(CanvasCounters().Records, 1);
    if (pending.Font != nullptr) {
      // Its pixels are drawn beside the bands (CanvasPendingRecord.h); what
      // the paint reads of it is settled now: the box is the metrics'.
      stamp->Usable = true;
      stamp->SetBox(box);
      pending_.push_back(std::move(pending));
      ++recordsHandedOut_;
      deferred = true;
    } else {
      const auto start = std::chrono::steady_clock::now();
      const TRecordText whole{f,          text,       width,
                              font.Escapement, TextAlignH, TextAlignV,
                              DrawColor(clWhite)};
      stamp->Usable = RecordWhole(target, box, whole, *stamp);
      AddRecordTime(start, false);
    }
  } else {
    // Drawn once by Qt in white on black onto an image like the target,
    // with the reference point moved by whole pixels only. The scratch
    // first holds the glyphs' own box with a margin, then, should ink reach
    // its border, the cell with a wide margin; ink at that border means it
    // may not hold all of it.
    const QRectF ink = InkBox(f.Font, text);
    const QRectF cellInk(ink.left() * f.ScaleX, ink.top() + f.Ascent, ink.width() * f.ScaleX,
                         ink.height());
    const QTransform cell = CellTransform(0, 0, width, f, font.Escapement, TextAlignH, TextAlignV);
    const int margin = 2 + f.CellHeight() / 16;
    const int grow = f.CellHeight() + 4;
    const QRect areas[] = {
        cell.mapRect(cellInk).toAlignedRect().adjusted(-margin, -margin, margin, margin),
        TextBounds(0, 0, width, font, f).adjusted(-grow, -grow, grow, grow)};
    for (const QRect& area : areas) {
      if (!ScratchFits(area)) continue;
      QImage scratch(area.size(), image_->format());
      scratch.setDotsPerMeterX(image_->dotsPerMeterX());
      scratch.setDotsPerMeterY(image_->dotsPerMeterY());
      scratch.fill(0xFF000000u);
      {
        QPainter p(&scratch);
        p.translate(-area.left(), -area.top());
        DrawText(p, 0, 0, text, false, white, f, width);
      }
      const TTake take = ReadStamp(scratch, area.topLeft(), false, *stamp);
      stamp->Usable = take == TTake::Held;
      if (take != TTake::Clipped) break;
    }
    // A zoom in fills these characters as outlines: they are checked
    // after the paint, ahead of it.
    if (deferLines_ && f.ScaleX != 1.0 && MixesDirectly(image_->format()) &&
        freeTypeFills.load(std::memory_order_relaxed)) {
      checkAhead_.Note(f.Font, text);
    }
  }
  if (!deferred) {
    KeepPixels(*stamp, stamp->Usable);
    stamp->Box();
  }
  stamp->Advance = advance;
  const TGlyphStamp* result = stamp->Usable ? stamp.get() : nullptr;
  if (keep) {
    stamps.Add(text, outlined ? (placing | TGlyphStamps::kPixels) : placing, std::move(stamp));
  } else {
    lent_.push_back(std::move(stamp));
  }
  // Only now: the workers may start on the record at once.
  if (deferred) HandOverPending();
  return result;
}

void TCanvas::TextOutIn(int X, int Y, const QString& text, const TFont& font,
                        const TResolvedFont& f, int width) {
  const bool opaque = Brush.Style == bsSolid;
  Paint(TextBounds(X, Y, width, font, f), Pen.Mode,
        [&](QPainter& p, TPixelSurface*) { DrawText(p, X, Y, text, opaque, font, f, width); });
}

void TCanvas::TextOut(int X, int Y, const QString& Text) {
  // A series of one: a character looks the same whichever call draws it.
  const TTextPiece piece{X, Y, &Font, Text};
  TextOuts(std::span(&piece, 1));
}

namespace {

// The working lists of a series, kept between series so that a paint of many
// texts does not allocate them for each.
struct TSeriesLists {
  std::vector<std::shared_ptr<const TResolvedFont>> Owners;  // the distinct fonts
  std::vector<const TResolvedFont*> Fonts;                   // each piece's
  std::vector<int> Widths;                                   // each piece's, or -1
  std::vector<const TGlyphStamp*> Stamps;
};

// Width -1: not worked out yet.
constexpr int kWidthUnknown = -1;

}  // namespace

namespace {

// The record of a piece that serves every place (glyphs set whole from the
// glyph cache), when one was made: what StampFor would hand back for it
// without its checks of the place. Null where StampFor must decide.
const TGlyphStamps::TStampPtr* FlatRecord(const TTextPiece& piece, const TResolvedFont& f,
                                          TTextHAlign h, TTextVAlign v, uint64_t tick) {
  const TFont& font = *piece.Font;
  const int turn = ExactTurn(font.Escapement);
  if (f.Vertical || font.Underline || font.StrikeOut || turn < 0) return nullptr;
  TGlyphStamps& stamps = f.Stamps();
  stamps.SetLastUse(tick);
  const TGlyphStamps::TStampPtr* first = stamps.Find(piece.Text, Placing(turn, h, v));
  return first != nullptr && (!(*first)->Usable || !(*first)->Filled) ? first : nullptr;
}

}  // namespace

void TCanvas::TextOuts(std::span<const TTextPiece> Pieces) {
  if (Pieces.empty()) return;
  // A plain load and store, not a locked increment: a locked one waits for
  // the pixels the last series wrote, and a tick lost to another thread
  // only blurs which fonts were asked for lately.
  stampClock.store(stampClock.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  thread_local TSeriesLists lists;
  struct TRelease {
    TSeriesLists& L;
    std::vector<std::shared_ptr<const TGlyphStamp>>& Lent;
    ~TRelease() {
      L.Owners.clear();
      Lent.clear();
    }
  } release{lists, lent_};
  // Each piece's font, resolved once for the pieces that share it; widths
  // only where they are needed (a piece set from its record needs none).
  auto& owners = lists.Owners;
  auto& fonts = lists.Fonts;
  auto& widths = lists.Widths;
  auto& stamps = lists.Stamps;
  owners.clear();
  fonts.clear();
  widths.assign(Pieces.size(), kWidthUnknown);
  // A series in one font already resolved (a text without half-size
  // characters) takes it from the cache without a share of it: no other font
  // is resolved during the series, so none is put out of the cache. A share
  // costs two locked counts, and the locked ones wait for the pixels before.
  const TFont* only = Pieces[0].Font;
  for (const TTextPiece& piece : Pieces) only = piece.Font == only ? only : nullptr;
  const TResolvedFont* held = nullptr;
  if (only != nullptr) {
    for (std::size_t k = 0; k < fonts_.size() && held == nullptr; ++k) {
      const std::size_t e = (lastFont_ + k) % fonts_.size();
      if (SameResolution(fonts_[e].Font, *only)) {
        lastFont_ = e;
        held = fonts_[e].Resolved.get();
      }
    }
  }
  for (std::size_t i = 0; i < Pieces.size(); ++i) {
    if (held != nullptr) {
      fonts.push_back(held);
      continue;
    }
    if (i == 0 || Pieces[i].Font != Pieces[i - 1].Font) owners.push_back(Resolved(*Pieces[i].Font));
    fonts.push_back(owners.back().get());
  }
  const auto width = [&](std::size_t i) {
    if (widths[i] == kWidthUnknown) widths[i] = WidthOf(*fonts[i], Pieces[i].Text);
    return widths[i];
  };
  bool stamped = false;  // the records of this series are in STAMPS
  if (HasTarget()) {
    if (Pen.Mode == pmCopy) {
      // In copy mode the pieces may share one painter: each pixel ends as the
      // last piece to reach it leaves it, as with a painter per piece. Pieces
      // that Qt draws as a fixed set of pixels are set directly.
      const bool opaque = Brush.Style == bsSolid;
      stamps.assign(Pieces.size(), nullptr);
      stamped = true;
      bool allStamped = true;
      const bool stamping = !opaque && image_ != nullptr &&
                            !image_->isNull() && image_->devicePixelRatio() == 1;
      const QRect bounds = ClipBounds();
      const uint64_t tick = stampClock.load(std::memory_order_relaxed);
      for (std::size_t i = 0; i < Pieces.size(); ++i) {
        const TTextPiece& piece = Pieces[i];
        if (piece.Text.isEmpty()) continue;
        if (stamping) {
          // A record that serves every place is taken as it is; the others
          // (none yet, filled outlines) are asked for in full.
          const TGlyphStamps::TStampPtr* known =
              FlatRecord(piece, *fonts[i], TextAlignH, TextAlignV, tick);
          stamps[i] = known != nullptr ? ((*known)->Usable ? known->get() : nullptr)
                                       : StampFor(piece.Text, *piece.Font, *fonts[i],
                                                  kWidthUnknown, QPoint(piece.X, piece.Y), bounds,
                                                  true);
        }
        allStamped = allStamped && stamps[i] != nullptr;
      }
      const auto draw = [&](QPainter* p, const TPixelSurface& s) {
        TTextPen pen;
        for (std::size_t i = 0; i < Pieces.size(); ++i) {
          const TTextPiece& piece = Pieces[i];
          if (stamps[i] != nullptr) {
            const TGlyphStamp& g = *stamps[i];
            CountOnPaint(CanvasCounters().GlyphPixels, BoxPixels(g.Left, g.Top, g.Right, g.Bottom));
            const uint32_t pixel = ColorToPixel(piece.Font->Color);
            if (s.Region == nullptr) {
              g.Apply(s, piece.X, piece.Y, pixel);
              continue;
            }
            const QRect box(QPoint(piece.X + g.Left, piece.Y + g.Top),
                            QPoint(piece.X + g.Right, piece.Y + g.Bottom));
            ForEachClipPart(s, box, [&](const TPixelSurface& part) { g.Apply(part, piece.X, piece.Y, pixel); });
          } else if (!piece.Text.isEmpty() && p != nullptr) {
            DrawText(*p, piece.X, piece.Y, piece.Text, opaque, *piece.Font, *fonts[i], width(i),
                     &pen);
          }
        }
      };
      if (allStamped && KeepingStamps()) {
        // Set by the band workers with the lines kept before them.
        for (std::size_t i = 0; i < Pieces.size(); ++i) {
          if (stamps[i] == nullptr) continue;
          KeepStamp(*stamps[i], Pieces[i].X, Pieces[i].Y, ColorToPixel(Pieces[i].Font->Color));
        }
      } else if (allStamped) {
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
              DrawText(p, piece.X, piece.Y, piece.Text, opaque, *piece.Font, *fonts[i], width(i),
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
          TextOutIn(piece.X, piece.Y, piece.Text, *piece.Font, *fonts[i], width(i));
        }
      }
    }
  }
  // The pen ends after the last piece; its record, when it was set from
  // one, knows the width.
  const std::size_t last = Pieces.size() - 1;
  const TGlyphStamp* lastStamp = stamped ? stamps[last] : nullptr;
  const int lastWidth =
      lastStamp != nullptr && lastStamp->Advance >= 0 ? lastStamp->Advance : width(last);
  MoveTo(PenAfter(Pieces.back().X, lastWidth), Pieces.back().Y);
  // The scratch of filled outlines is kept only while series make records.
  stampIdle = stampMade ? 0 : stampIdle + 1;
  if (stampIdle > 1000) {
    wholeScratch = QImage();
  }
  stampMade = false;
}

void TCanvas::KeepStampsWithinBudget() {
  std::size_t heldBytes = 0;
  for (const TFontEntry& e : fonts_) heldBytes += e.Resolved->Stamps().Bytes();
  const std::size_t budget = GlyphRecordBudget();
  if (heldBytes > budget) {
    // The fonts asked for least lately go, down to well below the budget
    // (just below it, the next paint's new records would go over it again).
    std::array<TGlyphStamps*, kFontCacheSize> held{};
    std::size_t n = 0;
    for (const TFontEntry& e : fonts_) held[n++] = &e.Resolved->Stamps();
    TrimGlyphStamps(std::span(held.data(), n), budget / 4 * 3);
    // The runs point at the records a trim may have dropped.
    textRuns_.Clear();
  }
  if (textRuns_.Bytes() > kTextRunBudget || dropRuns_) textRuns_.Clear();
  dropRuns_ = false;
}

void TCanvas::DropTextRecords() {
  FlushKept();
  for (const TFontEntry& e : fonts_) e.Resolved->Stamps().Clear();
  textRuns_.Clear();
}

bool TCanvas::KeepingTextRuns() const {
  return Pen.Mode == pmCopy && Brush.Style != bsSolid && KeepingStamps() && !image_->isNull() &&
         image_->devicePixelRatio() == 1;
}

const TTextRun* TCanvas::MakeTextRun(const TTextRunKey& Key, std::span<const TTextPiece> Pieces,
                                     QPoint Origin) {
  if (textRuns_.Bytes() > kTextRunBudget || !KeepingTextRuns()) return nullptr;
  thread_local std::vector<TTextRun::TGlyph> glyphs;
  glyphs.clear();
  TTextRuns::TOwners fonts;
  const QRect bounds = ClipBounds();
  const uint64_t tick = stampClock.load(std::memory_order_relaxed);
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  const auto fits = [](int v) { return v == static_cast<int16_t>(v); };
  // The pieces of a text share one or two fonts (the full and the half
  // size): each is resolved once for the text, not for every character.
  const TFont* font = nullptr;
  const TResolvedFont* f = nullptr;
  for (const TTextPiece& piece : Pieces) {
    if (piece.Text.isEmpty()) continue;
    if (piece.Font != font) {
      font = piece.Font;
      TResolvedFontPtr resolved = Resolved(*font);
      f = resolved.get();
      if (fonts[0] != resolved && fonts[1] != resolved) {
        if (fonts[1] != nullptr) return nullptr;  // a third font
        fonts[fonts[0] == nullptr ? 0 : 1] = std::move(resolved);
      }
    }
    // A record that serves every place is taken as it is; StampFor makes
    // the others.
    const TGlyphStamps::TStampPtr* known = FlatRecord(piece, *f, TextAlignH, TextAlignV, tick);
    const TGlyphStamp* stamp =
        known != nullptr ? ((*known)->Usable ? known->get() : nullptr)
                         : StampFor(piece.Text, *piece.Font, *f, kWidthUnknown,
                                    QPoint(piece.X, piece.Y), bounds, false);
    const int dx = piece.X - Origin.x(), dy = piece.Y - Origin.y();
    // A piece off the screen here may not be elsewhere: such a text makes no
    // run.
    if (stamp == nullptr || stamp == &NothingToSet() || !fits(dx) || !fits(dy)) return nullptr;
    // A filled outline's pixels are drawn beside the bands, within the box
    // of its first record.
    const TGlyphStamp& box =
        stamp->Filled
            ? **f->Stamps().Find(piece.Text, Placing(ExactTurn(piece.Font->Escapement),
                                                     TextAlignH, TextAlignV))
            : *stamp;
    if (!stamp->Filled && stamp->Left > stamp->Right) continue;  // sets nothing
    glyphs.push_back(TTextRun::TGlyph{stamp, static_cast<int16_t>(dx), static_cast<int16_t>(dy)});
    left = std::min(left, dx + box.Left);
    top = std::min(top, dy + box.Top);
    right = std::max(right, dx + box.Right);
    bottom = std::max(bottom, dy + box.Bottom);
  }
  const TTextRun::TBox box =
      glyphs.empty() ? TTextRun::TBox{} : TTextRun::TBox{left, top, right, bottom};
  CountOnPaint(CanvasCounters().Runs, 1);
  return textRuns_.Add(Key, glyphs, box, fonts);
}

void TCanvas::KeepTextRun(const TTextRun& Run, int X, int Y, TColor Color) {
  const TTextRun::TBox& box = Run.Box();
  const uint64_t tick = stampClock.load(std::memory_order_relaxed) + 1;
  stampClock.store(tick, std::memory_order_relaxed);
  for (const TResolvedFont* f : Run.Fonts()) {
    if (f != nullptr) f->Stamps().SetLastUse(tick);
  }
  int y0 = 0, y1 = 0;
  if (!KeptRows(X, Y, box.Left, box.Top, box.Right, box.Bottom, y0, y1)) return;
  CountOnPaint(CanvasCounters().GlyphPixels, BoxPixels(box.Left, box.Top, box.Right, box.Bottom));
  kept_.AddRun(Run, QPoint(X, Y), ColorToPixel(Color), y0, y1);
  HandOverWhenFull();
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
  ReplaceClip(saved);
}

}  // namespace mvk
