// Targets, clipping, pen modes, pixels and lines of the canvas.
#include "platform/Canvas.h"

#include <QPaintEngine>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/BandWorkers.h"
#include "platform/CanvasCounters.h"
#include "platform/CanvasPaths.h"
#include "platform/PixelLine.h"
#include "platform/PixelSurface.h"
#include "platform/RasterOp.h"

namespace mvk {

namespace {

// Kept lines are drawn once the bands hold this many: a band still gets
// many thousands of lines at a time, and the memory they take stays a few
// megabytes.
constexpr std::size_t kMaxKept = std::size_t{1} << 18;
// With band workers the kept lines are handed over in smaller batches:
// the workers set one while the paint keeps the next, and a batch that fits
// the cache leaves less to wait for at the end.
constexpr std::size_t kMaxHandedOver = std::size_t{1} << 16;
// A paint's first batch for free workers; each next one twice as large, up
// to kMaxHandedOver.
constexpr std::size_t kFirstHandOver = 1024;
// From this many kept lines on, the band workers share the drawing.
constexpr std::size_t kShareKept = std::size_t{1} << 13;

bool Is32Bit(QImage::Format f) {
  return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
         f == QImage::Format_ARGB32_Premultiplied;
}

}  // namespace

void TCanvas::SetTarget(QImage* image) {
  FlushKept();
  device_ = nullptr;
  image_ = image;
  if (image_ != nullptr && !image_->isNull() && !Is32Bit(image_->format())) {
    *image_ = image_->convertToFormat(QImage::Format_RGB32);
  }
  clipDirty_ = true;
}

void TCanvas::SetTarget(QPainter* painter) {
  FlushKept();
  image_ = nullptr;
  device_ = painter != nullptr && painter->isActive() ? painter : nullptr;
  deviceBase_ = device_ != nullptr ? device_->worldTransform() : QTransform();
  deviceRasterOps_ = device_ != nullptr && device_->paintEngine() != nullptr &&
                     device_->paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
  deviceClip_.reset();
  if (device_ != nullptr && device_->hasClipping()) deviceClip_ = device_->clipPath();
  clipDirty_ = true;
}

int TCanvas::Width() const {
  if (image_ != nullptr) return image_->width();
  return device_ != nullptr && device_->device() != nullptr ? device_->device()->width() : 0;
}

int TCanvas::Height() const {
  if (image_ != nullptr) return image_->height();
  return device_ != nullptr && device_->device() != nullptr ? device_->device()->height() : 0;
}

// Taken afresh at every call: bits() detaches the owner's image from any
// shallow copy, so the drawing lands in the owner's image only.
uint32_t* TCanvas::ImageBits() {
  FlushKept();
  if (image_ == nullptr || image_->isNull()) return nullptr;
  bits_ = reinterpret_cast<uint32_t*>(image_->bits());
  stride_ = image_->bytesPerLine() / 4;
  return bits_;
}

// The canvas's clipping replaces the caller's while it is set; without one
// the painter keeps the clipping it had when it became the target.
void TCanvas::ApplyPainterClip(QPainter& p) {
  if (!clipDirty_) return;
  if (clip_) {
    p.setClipRegion(*clip_);
  } else if (deviceClip_) {
    p.setClipPath(*deviceClip_);
  } else {
    p.setClipping(false);
  }
  clipDirty_ = false;
}

QRect TCanvas::ClipBounds() const {
  const QRect all(0, 0, Width(), Height());
  return clip_ ? all & clip_->boundingRect() : all;
}

const QRegion* TCanvas::FineClip() const {
  return clip_ && clip_->rectCount() > 1 ? &*clip_ : nullptr;
}

TPixelSurface TCanvas::ImageSurface(TPenMode mode) {
  return TPixelSurface{bits_, stride_, QPoint(0, 0), ClipBounds(), FineClip(), mode};
}

void TCanvas::Paint(QRect bounds, TPenMode mode, const TDrawFn& draw) {
  if (mode == pmNop) return;
  if (device_ != nullptr) {
    QPainter& p = *device_;
    p.setWorldTransform(deviceBase_);
    ApplyPainterClip(p);
    const bool rasterOp = mode != pmCopy && deviceRasterOps_;
    fallbackColors_ = mode != pmCopy && !deviceRasterOps_;
    p.setCompositionMode(rasterOp ? RasterOpCompositionMode(mode)
                                  : QPainter::CompositionMode_SourceOver);
    draw(p, nullptr);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    fallbackColors_ = false;
    return;
  }
  if (ImageBits() == nullptr) return;
  if (mode == pmCopy) {
    QPainter p(image_);
    if (clip_) p.setClipRegion(*clip_);
    TPixelSurface s = ImageSurface(pmCopy);
    draw(p, &s);
    return;
  }
  // Other modes: the figure is drawn in copy mode into a mask first, so that
  // each of its pixels meets the raster operation exactly once, whether it
  // belongs to the fill, the outline or both.
  const QRect area = bounds & ClipBounds();
  if (area.isEmpty()) return;
  QImage mask(area.size(), QImage::Format_ARGB32_Premultiplied);
  mask.fill(0);
  TPixelSurface ms{reinterpret_cast<uint32_t*>(mask.bits()),
                   mask.bytesPerLine() / 4,
                   area.topLeft(),
                   area,
                   FineClip(),
                   pmCopy};
  {
    QPainter mp(&mask);
    mp.translate(-area.topLeft());
    if (const QRegion* fine = FineClip()) mp.setClipRegion(*fine);
    draw(mp, &ms);
  }
  for (int y = 0; y < area.height(); ++y) {
    const auto* m = reinterpret_cast<const uint32_t*>(mask.constScanLine(y));
    uint32_t* d = bits_ + (area.top() + y) * stride_ + area.left();
    for (int x = 0; x < area.width(); ++x) {
      if (m[x] >= 0x80000000u) d[x] = ApplyRasterOp(mode, m[x], d[x]);
    }
  }
}

void TCanvas::PaintCopy(const TDrawFn& draw) { Paint(QRect(), pmCopy, draw); }

QColor TCanvas::DrawColor(TColor color) const {
  const TColor c = fallbackColors_ ? CopyFallbackColor(Pen.Mode, color) : color;
  return QColor::fromRgb(ColorToPixel(c));
}

QPen TCanvas::QtPen() const {
  if (Pen.Style == psClear) return QPen(Qt::NoPen);
  QPen pen(DrawColor(Pen.Color));
  if (!ThinPen()) {
    pen.setWidth(Pen.Width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
  }
  pen.setWidth(1);
  pen.setCosmetic(true);
  switch (Pen.Style) {
    case psDash:
      pen.setDashPattern({18, 6});
      break;
    case psDot:
      pen.setDashPattern({3, 3});
      break;
    case psDashDot:
      pen.setDashPattern({9, 6, 3, 6});
      break;
    case psDashDotDot:
      pen.setDashPattern({9, 3, 3, 3, 3, 3});
      break;
    default:
      break;
  }
  return pen;
}

QBrush TCanvas::QtBrush() const {
  const QColor c = DrawColor(Brush.Color);
  switch (Brush.Style) {
    case bsClear:
      return QBrush(Qt::NoBrush);
    case bsHorizontal:
      return QBrush(c, Qt::HorPattern);
    case bsVertical:
      return QBrush(c, Qt::VerPattern);
    case bsFDiagonal:
      return QBrush(c, Qt::FDiagPattern);
    case bsBDiagonal:
      return QBrush(c, Qt::BDiagPattern);
    case bsCross:
      return QBrush(c, Qt::CrossPattern);
    case bsDiagCross:
      return QBrush(c, Qt::DiagCrossPattern);
    case bsSolid:
      break;
  }
  return QBrush(c);
}

// ---- clipping ----

void TCanvas::SetClipRect(int Left, int Top, int Right, int Bottom) {
  ReplaceClip(TRegion(Left, Top, Right, Bottom).Pixels());
}

void TCanvas::IntersectClipRect(int Left, int Top, int Right, int Bottom) {
  const QRegion r = TRegion(Left, Top, Right, Bottom).Pixels();
  ReplaceClip(clip_ ? clip_->intersected(r) : r);
}

void TCanvas::SetClipRegion(const TRegion* Region) {
  ReplaceClip(Region != nullptr ? std::optional<QRegion>(Region->Pixels()) : std::nullopt);
}

// What was kept under the clipping before is set under it first.
void TCanvas::ReplaceClip(std::optional<QRegion> Clip) {
  FlushKept();
  clip_ = std::move(Clip);
  kept_.SetClip(clip_);
  clipDirty_ = true;
}

// ---- pixels ----

TColor TCanvas::GetPixel(int X, int Y) const {
  FlushKept();
  if (image_ == nullptr || image_->isNull()) return clInvalid;
  const QRect bounds = ClipBounds();
  const QRegion* fine = FineClip();
  if (!bounds.contains(X, Y) || (fine != nullptr && !fine->contains(QPoint(X, Y))))
    return clInvalid;
  return PixelToColor(reinterpret_cast<const uint32_t*>(image_->constScanLine(Y))[X]);
}

void TCanvas::SetPixel(int X, int Y, TColor Color) {
  if (device_ != nullptr) {
    PaintCopy([&](QPainter& p, TPixelSurface*) { p.fillRect(X, Y, 1, 1, DrawColor(Color)); });
  } else if (ImageBits() != nullptr) {
    ImageSurface(pmCopy).Plot(X, Y, ColorToPixel(Color));
  }
}

void TCanvas::PlotPixel(int X, int Y) {
  if (device_ != nullptr) {
    Paint(QRect(), Pen.Mode,
          [&](QPainter& p, TPixelSurface*) { p.fillRect(X, Y, 1, 1, DrawColor(Pen.Color)); });
  } else if (Keeping()) {
    KeepLine(QPoint(X, Y), QPoint(X, Y), 0, true);
  } else if (ImageBits() != nullptr) {
    ImageSurface(Pen.Mode).Plot(X, Y, ColorToPixel(Pen.Color));
  }
}

void TCanvas::PlotPixels(std::span<const QPoint> Points) {
  if (device_ != nullptr) {
    for (const QPoint& P : Points) PlotPixel(P.x(), P.y());
  } else if (!Points.empty() && Keeping()) {
    for (const QPoint& P : Points) KeepLine(P, P, 0, true);
  } else if (!Points.empty() && ImageBits() != nullptr) {
    const TPixelSurface s = ImageSurface(Pen.Mode);
    const uint32_t pixel = ColorToPixel(Pen.Color);
    for (const QPoint& P : Points) s.Plot(P.x(), P.y(), pixel);
  }
}

void TCanvas::PlotDottedLine(QPoint A, QPoint B) {
  const TLineStyle& dots = TLineStyle::EveryThird();
  // The walk ends on B, its step STEPS: a dot where that is one of 2, 5, 8...
  const int64_t steps =
      std::max(std::llabs(int64_t(B.x()) - A.x()), std::llabs(int64_t(B.y()) - A.y()));
  const bool withEnd = steps % 3 == 2;
  if (device_ != nullptr) {
    PlotPixel(A.x(), A.y());
    const QRect everywhere(QPoint(INT_MIN, INT_MIN), QPoint(INT_MAX, INT_MAX));
    WalkLine(A, B, everywhere, dots, 0, [&](int x, int y) { PlotPixel(x, y); });
    if (withEnd) PlotPixel(B.x(), B.y());
  } else if (Keeping()) {
    KeepLine(A, B, 0, withEnd, true);
  } else if (ImageBits() != nullptr) {
    // The dots are distinct pixels: each meets the pen mode once, as it
    // would set one by one.
    const TPixelSurface s = ImageSurface(Pen.Mode);
    const uint32_t pixel = ColorToPixel(Pen.Color);
    s.Plot(A.x(), A.y(), pixel);
    StrokeSegment(s, A, B, dots, 0, pixel);
    if (withEnd) s.Plot(B.x(), B.y(), pixel);
  }
}

// ---- lines ----

void TCanvas::MoveTo(int X, int Y) {
  pos_ = QPoint(X, Y);
  dashPhase_ = 0;
}

void TCanvas::LineTo(int X, int Y) {
  const QPoint from = pos_;
  const QPoint to(X, Y);
  pos_ = to;
  if (Pen.Style == psClear || Pen.Mode == pmNop || !HasTarget()) return;
  const QPoint ends[2] = {from, to};
  if (!ThinPen()) {
    Paint(PointsBounds(ends, Pen.Width + 2), Pen.Mode,
          [&](QPainter& p, TPixelSurface*) { p.strokePath(CentreLinePath(ends, false), QtPen()); });
    return;
  }
  if (device_ != nullptr) {
    Paint(QRect(), Pen.Mode, [&](QPainter& p, TPixelSurface* s) { StrokeThin(ends, false, p, s); });
    return;
  }
  if (Keeping()) {
    KeepLine(from, to, dashPhase_, false);
    dashPhase_ += std::max(std::llabs(int64_t(to.x()) - from.x()), std::llabs(int64_t(to.y()) - from.y()));
    return;
  }
  if (ImageBits() == nullptr) return;
  // One segment never meets a pixel twice: straight onto the image.
  dashPhase_ = StrokeSegment(ImageSurface(Pen.Mode), from, to, TLineStyle::Of(Pen.Style),
                             dashPhase_, ColorToPixel(Pen.Color));
}

void TCanvas::LineThrough(int X, int Y) {
  if (image_ == nullptr || !ThinPen() || Pen.Style == psClear || Pen.Mode == pmNop) {
    LineTo(X, Y);
    PlotPixel(X, Y);
    return;
  }
  // The common case on an image, with one look at the image for both.
  const QPoint from = pos_;
  const QPoint to(X, Y);
  pos_ = to;
  if (Keeping()) {
    KeepLine(from, to, dashPhase_, true);
    dashPhase_ += std::max(std::llabs(int64_t(to.x()) - from.x()), std::llabs(int64_t(to.y()) - from.y()));
    return;
  }
  if (ImageBits() == nullptr) return;
  const TPixelSurface s = ImageSurface(Pen.Mode);
  const uint32_t pixel = ColorToPixel(Pen.Color);
  dashPhase_ = StrokeSegment(s, from, to, TLineStyle::Of(Pen.Style), dashPhase_, pixel);
  s.Plot(X, Y, pixel);
}

bool TCanvas::LineThroughInside(QPoint A, QPoint B) {
  if (image_ == nullptr || !ThinPen() || Pen.Style == psClear || Pen.Mode == pmNop) return false;
  // One look at the image's size, out of line, for both questions.
  const QSize size = image_->size();
  const auto w = uint32_t(size.width()), h = uint32_t(size.height());
  if (uint32_t(A.x()) >= w || uint32_t(A.y()) >= h || uint32_t(B.x()) >= w ||
      uint32_t(B.y()) >= h) {
    return false;
  }
  if (KeepingOn(size)) {
    KeepLine(A, B, 0, true);
    dashPhase_ = std::max(std::abs(B.x() - A.x()), std::abs(B.y() - A.y()));
    pos_ = B;
    return true;
  }
  // A kept line takes the clipping with it; one set now would ignore it.
  if (clip_ || ImageBits() == nullptr) return false;
  const uint32_t pixel = ColorToPixel(Pen.Color);
  dashPhase_ = StrokeInside(bits_, stride_, Pen.Mode, A, B, TLineStyle::Of(Pen.Style), 0, pixel);
  pos_ = B;
  uint32_t& end = bits_[B.y() * stride_ + B.x()];
  end = Pen.Mode == pmCopy ? pixel : ApplyRasterOp(Pen.Mode, pixel, end);
  return true;
}

void TCanvas::DeferLines(bool On) {
  FlushKept();
  deferLines_ = On && image_ != nullptr && !image_->isNull();
  if (On) {
    checkAhead_.PaintStarts();
  } else {
    checkAhead_.PaintEnds();
    checkAhead_.HandOver();
  }
  // The bands keep their room from paint to paint (at most kMaxKept lines
  // in all, or twice kMaxHandedOver with band workers): memory fresh from
  // the system at every paint costs more than drawing the lines.
  if (!deferLines_) return;
  // Records are dropped between paints only: dropped during one, they
  // would be made again for the very next text.
  KeepStampsWithinBudget();
  keptSize_ = image_->size();
  shareBands_ = TBandWorkers::Shared().Helpers() > 0;
  keptLimit_ = shareBands_ ? kMaxHandedOver : kMaxKept;
  handOverAt_ = shareBands_ ? kFirstHandOver : keptLimit_;
  kept_.SetHeight(keptSize_.height());
}

bool TCanvas::Keeping() const {
  return deferLines_ && Pen.Mode == pmCopy && ThinPen() && Pen.Style != psClear &&
         image_ != nullptr && image_->size() == keptSize_;
}

void TCanvas::KeepLine(QPoint a, QPoint b, int64_t phase, bool end, bool dots) {
  if (a == b && !end && !dots) return;  // draws nothing
  const int h = keptSize_.height();
  int y0 = std::min(a.y(), b.y()), y1 = std::max(a.y(), b.y());
  if (y1 < 0 || y0 >= h) return;  // nothing of it on the image
  y0 = std::max(y0, 0);
  y1 = std::min(y1, h - 1);
  // Most lines start their pattern afresh: no division for their phase.
  const TLineStyle& style = TLineStyle::Of(Pen.Style);
  const int at = dots || phase == 0 || style.Solid() ? 0 : style.PhaseOf(phase);
  kept_.AddLine(a, b, ColorToPixel(Pen.Color), Pen.Style, static_cast<uint8_t>(at), end, dots, y0,
                y1);
  HandOverWhenFull();
}

bool TCanvas::KeepingStamps() const {
  return deferLines_ && shareBands_ && image_ != nullptr && image_->size() == keptSize_;
}

bool TCanvas::KeptRows(int X, int Y, int left, int top, int right, int bottom, int& y0,
                       int& y1) const {
  const int w = keptSize_.width(), h = keptSize_.height();
  const int64_t top64 = int64_t{Y} + top, bottom64 = int64_t{Y} + bottom;
  const int64_t left64 = int64_t{X} + left, right64 = int64_t{X} + right;
  if (bottom64 < 0 || top64 >= h || right64 < 0 || left64 >= w || top64 > bottom64 ||
      left64 > right64) {
    return false;
  }
  y0 = static_cast<int>(std::max<int64_t>(top64, 0));
  y1 = static_cast<int>(std::min<int64_t>(bottom64, h - 1));
  return true;
}

void TCanvas::KeepStamp(const TGlyphStamp& stamp, int X, int Y, uint32_t pixel) {
  int y0 = 0, y1 = 0;
  if (!KeptRows(X, Y, stamp.Left, stamp.Top, stamp.Right, stamp.Bottom, y0, y1)) return;
  CountOnPaint(CanvasCounters().GlyphPixels,
               BoxPixels(stamp.Left, stamp.Top, stamp.Right, stamp.Bottom));
  kept_.AddStamp(stamp, QPoint(X, Y), pixel, y0, y1);
  HandOverWhenFull();
}

// The image's pixels for kept lines, or null when an image that changed its
// size meanwhile (its owner replaced it) no longer has the pixels the lines
// were kept for.
uint32_t* TCanvas::KeptBits(qsizetype& stride) const {
  const bool fits = image_ != nullptr && !image_->isNull() && image_->size() == keptSize_;
  stride = fits ? image_->bytesPerLine() / 4 : 0;
  return fits ? reinterpret_cast<uint32_t*>(image_->bits()) : nullptr;
}

namespace {

// Adds the time a band takes to set to the counters.
struct TBandTimer {
  std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now();
  TBandTimer() = default;
  TBandTimer(const TBandTimer&) = delete;
  TBandTimer& operator=(const TBandTimer&) = delete;
  ~TBandTimer() {
    const uint64_t ns = NsSince(Start);
    CanvasCounters().BandNs.fetch_add(ns, std::memory_order_relaxed);
    if (TBandWorkers::OnHelper()) {
      CanvasCounters().HelperBandNs.fetch_add(ns, std::memory_order_relaxed);
    }
  }
};

}  // namespace

void TCanvas::KeptJob(int job, std::vector<TPendingRecord>& pending, TKeptBatch& batch,
                      uint32_t* bits, qsizetype stride) const {
  const int made = static_cast<int>(pending.size());
  if (job < made) {
    MakePendingRecord(pending[std::size_t(job)]);
    madeCount_.fetch_add(1, std::memory_order_release);
    return;
  }
  // The jobs are taken in order: every record's drawing has been taken by
  // a thread that is at it now.
  while (madeCount_.load(std::memory_order_acquire) < made) std::this_thread::yield();
  const TBandTimer timer;
  batch.DrawBand(job - made, bits, stride, keptSize_);
}

void TCanvas::SettlePending(std::vector<TPendingRecord>& pending) const {
  for (const TPendingRecord& p : pending) {
    SettlePendingRecord(p);
    // A run may hold the record: it is made again in the next paint.
    dropRuns_ = dropRuns_ || !p.Held;
  }
  pending.clear();
}

void TCanvas::DrawKeptLines() const {
  const std::size_t kept = kept_.Count();
  qsizetype stride = 0;
  uint32_t* bits = KeptBits(stride);
  const int jobs = static_cast<int>(pending_.size()) + kept_.BandCount();
  madeCount_.store(0, std::memory_order_relaxed);
  const auto draw = [&](int job) { KeptJob(job, pending_, kept_, bits, stride); };
  // A few lines are not worth waking the workers for, unless records are
  // to be drawn.
  if (kept < kShareKept && pending_.size() < 2) {
    for (int job = 0; job < jobs; ++job) draw(job);
  } else {
    TBandWorkers::Shared().Run(jobs, draw);
  }
  SettlePending(pending_);
  kept_.Release();
}

void TCanvas::HandOverKept() const {
  SettleKept();  // the lines handed over before come first
  busyBits_ = KeptBits(busyStride_);
  if (busyBits_ == nullptr) {
    DrawKeptLines();  // drops them
    return;
  }
  // After bits(): the copy must not make the owner's image detach now.
  busyImage_ = *image_;
  busyKept_.Swap(kept_);
  busyPending_.swap(pending_);
  kept_.SetHeight(keptSize_.height());
  kept_.SetClip(clip_);
  madeCount_.store(0, std::memory_order_relaxed);
  const int jobs = static_cast<int>(busyPending_.size()) + busyKept_.BandCount();
  const auto draw = [this](int job) {
    KeptJob(job, busyPending_, busyKept_, busyBits_, busyStride_);
  };
  busy_ = TBandWorkers::Shared().Start(jobs, draw);
  if (!busy_) {
    for (int job = 0; job < jobs; ++job) draw(job);
    busyImage_ = QImage();
    busyKept_.Release();
    SettlePending(busyPending_);
  }
}

void TCanvas::HandOverPending() {
  // A few at a time: the workers start on them at once, and a hand-over
  // costs a wake-up of the workers.
  constexpr std::size_t kHandOverPending = 8;
  if (pending_.size() < kHandOverPending || !WorkersFree()) return;
  HandOverKept();
}

void TCanvas::HandOverRecords() {
  if (!pending_.empty() && WorkersFree()) HandOverKept();
}

bool TCanvas::WorkersFree() const { return !busy_ || TBandWorkers::Shared().Finished(); }

void TCanvas::SettleKept() const {
  if (!busy_) return;
  TBandWorkers::Shared().Finish();
  busy_ = false;
  busyImage_ = QImage();
  busyKept_.Release();
  SettlePending(busyPending_);
}

void TCanvas::StrokeThin(std::span<const QPoint> points, bool closed, QPainter& p, TPixelSurface* s,
                         int64_t phase) {
  if (points.size() < 2) return;
  if (s == nullptr) {
    p.strokePath(CentreLinePath(points, closed), QtPen());
    return;
  }
  StrokeThinOn(*s, points, closed, phase);
}

void TCanvas::StrokeThinOn(const TPixelSurface& s, std::span<const QPoint> points, bool closed,
                           int64_t phase) {
  const TLineStyle& style = TLineStyle::Of(Pen.Style);
  const uint32_t pixel = ColorToPixel(Pen.Color);
  for (std::size_t i = 1; i < points.size(); ++i) {
    phase = StrokeSegment(s, points[i - 1], points[i], style, phase, pixel);
  }
  if (closed) StrokeSegment(s, points.back(), points.front(), style, phase, pixel);
}

// An outline without fill. In a pen mode other than copy its pixels are
// gathered first, so that a pixel met twice (a crossing, a retraced
// segment) changes once: the figure behaves as one shape, as a wide pen's
// does, and a second drawing undoes the first exactly.
void TCanvas::StrokeFigure(std::span<const QPoint> points, bool closed) {
  if (points.size() < 2 || Pen.Style == psClear || Pen.Mode == pmNop || !HasTarget()) return;
  if (!ThinPen()) {
    Paint(PointsBounds(points, Pen.Width + 2), Pen.Mode, [&](QPainter& p, TPixelSurface*) {
      p.strokePath(CentreLinePath(points, closed), QtPen());
    });
    return;
  }
  if (image_ == nullptr) {
    Paint(QRect(), Pen.Mode,
          [&](QPainter& p, TPixelSurface* s) { StrokeThin(points, closed, p, s); });
    return;
  }
  if (shareBands_ && Keeping()) {
    // Kept as lines, the pattern running on from segment to segment: the
    // band workers set them beside the paint.
    int64_t phase = 0;
    const auto keep = [&](QPoint a, QPoint b) {
      KeepLine(a, b, phase, false);
      phase += std::max(std::llabs(int64_t(b.x()) - a.x()), std::llabs(int64_t(b.y()) - a.y()));
    };
    for (std::size_t i = 1; i < points.size(); ++i) keep(points[i - 1], points[i]);
    if (closed) keep(points.back(), points.front());
    return;
  }
  if (ImageBits() == nullptr) return;
  if (Pen.Mode == pmCopy) {
    // Copying a pixel twice changes nothing: the segments go straight onto
    // the image, as they would through a painter, without one.
    StrokeThinOn(ImageSurface(pmCopy), points, closed, 0);
    return;
  }
  const QRect bounds = ClipBounds();
  std::vector<uint64_t> keys;
  const auto collect = [&](int x, int y) {
    keys.push_back((uint64_t(uint32_t(y)) << 32) | uint32_t(x));
  };
  const TLineStyle& style = TLineStyle::Of(Pen.Style);
  int64_t phase = 0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    phase = WalkLine(points[i - 1], points[i], bounds, style, phase, collect);
  }
  if (closed) WalkLine(points.back(), points.front(), bounds, style, phase, collect);
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  const TPixelSurface s = ImageSurface(Pen.Mode);
  const uint32_t pixel = ColorToPixel(Pen.Color);
  for (const uint64_t k : keys) {
    s.PlotInBounds(static_cast<int32_t>(uint32_t(k)), static_cast<int32_t>(uint32_t(k >> 32)),
                   pixel);
  }
}

void TCanvas::Polyline(std::span<const QPoint> Points) { StrokeFigure(Points, false); }

}  // namespace mvk
