#include "platform/CanvasKeptBatch.h"

#include <QRect>
#include <algorithm>

#include "platform/CanvasGlyphStamp.h"
#include "platform/CanvasTextRun.h"
#include "platform/ClipParts.h"
#include "platform/PixelLine.h"
#include "platform/PixelSurface.h"

namespace mvk {

void TKeptBatch::SetHeight(int height) {
  bands_.resize(std::size_t(std::max(height + BandRows - 1, 0) / BandRows));
}

TKeptBatch::TRecord TKeptBatch::FarEnds(QPoint a, QPoint b) {
  TRecord r;
  far_.push_back({a, b});
  PutIndex(far_.size() - 1, r.Ax, r.Ay);
  r.Marks = TRecord::Far;
  return r;
}

// A paint sets the same few hundred records again and again: each is held
// once per batch, so that its count of holders (next to the pixels the
// band workers read from it) changes once, not at every text.
std::size_t TKeptBatch::StampIndex(const TGlyphStamp& stamp) {
  TStampSlot& slot =
      stampSlots_[(reinterpret_cast<std::uintptr_t>(&stamp) >> 4) % stampSlots_.size()];
  if (slot.Stamp == &stamp && slot.Index < stamps_.size() && stamps_[slot.Index].get() == &stamp) {
    return slot.Index;
  }
  stamps_.push_back(stamp.shared_from_this());
  slot = {&stamp, stamps_.size() - 1};
  return slot.Index;
}

void TKeptBatch::AddStamp(const TGlyphStamp& stamp, QPoint at, uint32_t pixel, int y0, int y1) {
  TRecord r = WithEnds(at, at);
  PutIndex(StampIndex(stamp), r.Bx, r.By);
  r.Pixel = pixel;
  r.Marks |= TRecord::Stamp;
  Add(r, y0, y1);
}

void TKeptBatch::AddRun(const TTextRun& run, QPoint at, uint32_t pixel, int y0, int y1) {
  TRecord r = WithEnds(at, at);
  runs_.push_back(&run);
  PutIndex(runs_.size() - 1, r.Bx, r.By);
  r.Pixel = pixel;
  r.Marks |= TRecord::Run;
  Add(r, y0, y1, std::max<std::size_t>(run.Glyphs().size(), 1));
}

void TKeptBatch::DrawBand(int band, uint32_t* bits, qsizetype stride, QSize size) {
  std::vector<TRecord>& records = bands_[std::size_t(band)];
  const int w = size.width(), h = size.height();
  const auto inside = [w, h](QPoint p) {
    return uint32_t(p.x()) < uint32_t(w) && uint32_t(p.y()) < uint32_t(h);
  };
  const int top = band * BandRows;
  const int bottom = std::min(top + BandRows, h) - 1;
  const TPixelSurface s{bits, stride, QPoint(0, 0), QRect(0, top, w, bottom - top + 1), nullptr, pmCopy};
  if (bits != nullptr && !records.empty() && clip_) {
    DrawClipped(records, s);
  } else if (bits != nullptr && !records.empty()) {
    // A run lies where the paint made it, long ago and mostly far from the
    // processor setting the band: it is asked for a few records ahead.
    constexpr std::size_t Ahead = 8;
    const std::size_t n = records.size();
    for (std::size_t k = 0; k < n; ++k) {
      if (k + Ahead < n && records[k + Ahead].Has(TRecord::Run)) {
        const TRecord& next = records[k + Ahead];
        const auto* run = reinterpret_cast<const char*>(runs_[IndexOf(next.Bx, next.By)]);
        for (std::size_t line = 0; line < 4; ++line) __builtin_prefetch(run + 64 * line);
      }
      const TRecord& r = records[k];
      const auto [a, b] = EndsOf(r);
      if (r.Has(TRecord::Stamp)) {
        stamps_[IndexOf(r.Bx, r.By)]->Apply(s, a.x(), a.y(), r.Pixel);
        continue;
      }
      if (r.Has(TRecord::Run)) {
        runs_[IndexOf(r.Bx, r.By)]->Apply(s, a.x(), a.y(), r.Pixel);
        continue;
      }
      if (r.Has(TRecord::Dots) && s.InBounds(a.x(), a.y())) bits[a.y() * stride + a.x()] = r.Pixel;
      if (a != b) {
        const TLineStyle& style =
            r.Has(TRecord::Dots) ? TLineStyle::EveryThird() : TLineStyle::Of(r.Style);
        if (s.InBounds(a.x(), a.y()) && s.InBounds(b.x(), b.y())) {
          StrokeInside(bits, stride, pmCopy, a, b, style, r.Phase, r.Pixel);
        } else if (inside(a) && inside(b)) {
          StrokeRows(bits, stride, a, b, top, bottom, style, r.Phase, r.Pixel);
        } else {
          StrokeSegment(s, a, b, style, r.Phase, r.Pixel);
        }
      }
      if (r.Has(TRecord::End) && s.InBounds(b.x(), b.y())) bits[b.y() * stride + b.x()] = r.Pixel;
    }
  }
  records.clear();
}

// Each record on the rectangles of the clipping it may set, as the canvas
// sets them when it draws at once under a clipping. The band's rectangles
// are found once: a repair's clipping has dozens, a band meets a few, and a
// stroke crosses fewer still.
void TKeptBatch::DrawClipped(const std::vector<TRecord>& records, const TPixelSurface& band) const {
  TPixelSurface s = band;
  s.Bounds = band.Bounds & clip_->boundingRect();
  if (s.Bounds.isEmpty()) return;
  s.Region = clip_->rectCount() > 1 ? &*clip_ : nullptr;
  const TClipParts parts(s);
  if (parts.IsEmpty()) return;
  for (const TRecord& r : records) {
    // Named ends: the lambdas below take them (a structured binding cannot
    // be taken by every compiler the build allows).
    const TEnds ends = EndsOf(r);
    const QPoint a = ends.A, b = ends.B;
    if (r.Has(TRecord::Stamp)) {
      const TGlyphStamp& g = *stamps_[IndexOf(r.Bx, r.By)];
      parts.ForEach(a.x() + g.Left, a.y() + g.Top, a.x() + g.Right, a.y() + g.Bottom,
                    [&](const TPixelSurface& part) { g.Apply(part, a.x(), a.y(), r.Pixel); });
      continue;
    }
    if (r.Has(TRecord::Run)) {
      const TTextRun& run = *runs_[IndexOf(r.Bx, r.By)];
      const TTextRun::TBox& box = run.Box();
      parts.ForEach(a.x() + box.Left, a.y() + box.Top, a.x() + box.Right, a.y() + box.Bottom,
                    [&](const TPixelSurface& part) { run.Apply(part, a.x(), a.y(), r.Pixel); });
      continue;
    }
    if (r.Has(TRecord::Dots) && parts.Holds(a.x(), a.y())) s.At(a.x(), a.y()) = r.Pixel;
    if (a != b) {
      const TLineStyle& style = r.Has(TRecord::Dots) ? TLineStyle::EveryThird() : TLineStyle::Of(r.Style);
      parts.ForEachOnSegment(a, b, [&](const TPixelSurface& part) {
        StrokeSegment(part, a, b, style, r.Phase, r.Pixel);
      });
    }
    if (r.Has(TRecord::End) && parts.Holds(b.x(), b.y())) s.At(b.x(), b.y()) = r.Pixel;
  }
}

void TKeptBatch::Release() {
  stamps_.clear();
  runs_.clear();
  far_.clear();
  count_ = 0;
}

void TKeptBatch::Swap(TKeptBatch& other) noexcept {
  bands_.swap(other.bands_);
  stamps_.swap(other.stamps_);
  runs_.swap(other.runs_);
  far_.swap(other.far_);
  std::swap(stampSlots_, other.stampSlots_);
  std::swap(count_, other.count_);
  std::swap(clip_, other.clip_);
}

}  // namespace mvk
