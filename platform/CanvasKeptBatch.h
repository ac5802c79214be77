#pragma once
// What a canvas keeps during a paint to set later, band by band (see
// TCanvas::DeferLines): one-pixel lines, dotted runs and the records of
// texts, each in the bands of rows it touches, in the order drawn. Each band
// is set by one thread from first to last, so the pixels come out as
// drawing everything at once in that order leaves them.
//
// A record takes 16 bytes: a paint keeps hundreds of thousands, and their
// memory is what setting them waits for. Ends beyond 16 bits, and the texts'
// records, are held beside the bands.

#include <QPoint>
#include <QRegion>
#include <QSize>
#include <QtGlobal>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/CanvasTypes.h"

namespace mvk {

struct TGlyphStamp;
class TTextRun;
struct TPixelSurface;

class TKeptBatch {
 public:
  // Rows of a band: a band of a screen image stays in the processor's
  // second-level cache while its records are set.
  static constexpr int BandRows = 64;

  // Bands for an image of HEIGHT rows; what is kept stays.
  void SetHeight(int height);
  int BandCount() const { return static_cast<int>(bands_.size()); }
  // Records kept, a record in several bands counted in each.
  std::size_t Count() const { return count_; }

  // The line from A to B on rows Y0..Y1 of the image, in PIXEL with the
  // pen STYLE from position PHASE (within one period); END sets B too. A
  // dotted run (DOTS) is A and every third pixel of the walk from phase 0.
  void AddLine(QPoint a, QPoint b, uint32_t pixel, TPenStyle style, uint8_t phase, bool end,
               bool dots, int y0, int y1) {
    TRecord r = WithEnds(a, b);
    r.Pixel = pixel;
    r.Style = style;
    r.Phase = phase;
    r.Marks |= static_cast<uint8_t>((end ? TRecord::End : 0) | (dots ? TRecord::Dots : 0));
    Add(r, y0, y1);
  }
  // STAMP set with its reference point at AT in PIXEL, on rows Y0..Y1.
  void AddStamp(const TGlyphStamp& stamp, QPoint at, uint32_t pixel, int y0, int y1);
  // RUN the same way; it must outlive the batch's records (it counts as
  // many records as it has characters).
  void AddRun(const TTextRun& run, QPoint at, uint32_t pixel, int y0, int y1);

  // The clipping the records are set under (the canvas's while they are
  // kept), or none.
  void SetClip(const std::optional<QRegion>& clip) { clip_ = clip; }

  // Sets band BAND's records on BITS (an image of SIZE, or none: the
  // records are dropped) and empties the band. Bands may be set at once on
  // different threads.
  void DrawBand(int band, uint32_t* bits, qsizetype stride, QSize size);
  // Once every band is set or dropped: lets go of what the records used.
  void Release();

  void Swap(TKeptBatch& other) noexcept;

 private:
  struct TRecord {
    int16_t Ax = 0, Ay = 0, Bx = 0, By = 0;
    uint32_t Pixel = 0;
    TPenStyle Style = psSolid;
    uint8_t Phase = 0;
    enum : uint8_t { End = 1, Dots = 2, Stamp = 4, Far = 8, Run = 16 };
    uint8_t Marks = 0;
    bool Has(uint8_t mark) const { return (Marks & mark) != 0; }
  };
  static_assert(sizeof(TRecord) == 16);
  struct TEnds {
    QPoint A, B;
  };
  // A stamp held lately, and its place in stamps_.
  struct TStampSlot {
    const TGlyphStamp* Stamp = nullptr;
    std::size_t Index = 0;
  };

  std::vector<std::vector<TRecord>> bands_;
  std::vector<std::shared_ptr<const TGlyphStamp>> stamps_;
  std::vector<const TTextRun*> runs_;
  std::vector<TEnds> far_;
  std::array<TStampSlot, 256> stampSlots_{};
  std::size_t count_ = 0;
  std::optional<QRegion> clip_;

  void Add(const TRecord& record, int y0, int y1, std::size_t weight = 1) {
    for (int band = y0 / BandRows; band <= y1 / BandRows; ++band) {
      bands_[std::size_t(band)].push_back(record);
      count_ += weight;
    }
  }
  // The record with ends A and B: in it where they fit 16 bits, else in far_.
  TRecord WithEnds(QPoint a, QPoint b) {
    const auto fits = [](int v) { return v == static_cast<int16_t>(v); };
    if (!fits(a.x()) || !fits(a.y()) || !fits(b.x()) || !fits(b.y())) return FarEnds(a, b);
    TRecord r;
    r.Ax = static_cast<int16_t>(a.x());
    r.Ay = static_cast<int16_t>(a.y());
    r.Bx = static_cast<int16_t>(b.x());
    r.By = static_cast<int16_t>(b.y());
    return r;
  }
  TRecord FarEnds(QPoint a, QPoint b);
  // DrawBand's records under a clipping, on BAND (the band's rows).
  void DrawClipped(const std::vector<TRecord>& records, const TPixelSurface& band) const;
  std::size_t StampIndex(const TGlyphStamp& stamp);
  TEnds EndsOf(const TRecord& r) const {
    if (r.Has(TRecord::Far)) return far_[IndexOf(r.Ax, r.Ay)];
    return {QPoint(r.Ax, r.Ay), QPoint(r.Bx, r.By)};
  }
  // A place in a side list, kept in two 16-bit fields.
  static void PutIndex(std::size_t index, int16_t& low, int16_t& high) {
    low = static_cast<int16_t>(static_cast<uint16_t>(index & 0xFFFFu));
    high = static_cast<int16_t>(static_cast<uint16_t>((index >> 16) & 0xFFFFu));
  }
  static std::size_t IndexOf(int16_t low, int16_t high) {
    return std::size_t{static_cast<uint16_t>(low)} | std::size_t{static_cast<uint16_t>(high)} << 16;
  }
};

}  // namespace mvk
