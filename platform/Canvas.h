#pragma once
// The drawing canvas: the classic device-context drawing model (pen, brush,
// font, raster operations, current position, regions) over QPainter.
//
// Targets. A canvas draws either on a QImage that its owner keeps (a canvas
// control's screen, a preview, a thumbnail) or through a QPainter that its
// caller has begun on any device (a printer page, a PDF file).
//  - On an image every result is pixel-exact and reproducible: aliasing is
//    off, and every pen mode is done in software, so that drawing a figure
//    twice in pmXor or pmNotXor gives the image back byte for byte. The
//    canvas holds no painter between calls (one costs well under a
//    microsecond to begin), so the owner may resize, replace or read the
//    image at any time; a shallow copy taken by someone else is never
//    drawn on. The image must outlive the canvas's use of it.
//  - Through a painter, the pen modes map onto QPainter's raster-operation
//    composition modes where the device has them; a device without them (a
//    printer, a PDF) draws in copy mode: pmBlack, pmWhite and pmNotCopy give
//    their fixed colours, pmNop draws nothing, the other modes draw the plain
//    colour. The painter's transform at SetTarget is the base of all drawing;
//    a clipping selected on the canvas replaces the painter's own meanwhile.
//
// Pixel conventions, as the classic platform: a pixel (x, y) is the unit
// square right of and below the point (x, y); rectangles exclude their right
// column and bottom row; LineTo leaves out the last pixel of the line.
//
// Pen modes apply to lines, shape outlines and fills, pixels set by PlotPixel
// and text. FillRect, FrameRect, FillRegion, SetPixel and the picture calls
// always copy.

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPoint>
#include <QRegion>
#include <QSize>
#include <QString>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/CanvasFont.h"
#include "platform/CanvasKeptBatch.h"
#include "platform/CanvasOutlineCheckAhead.h"
#include "platform/CanvasPendingRecord.h"
#include "platform/CanvasPen.h"
#include "platform/CanvasTextRun.h"
#include "platform/CanvasTypes.h"
#include "platform/Region.h"

namespace mvk {

struct TPixelSurface;

// One text of a series drawn by TCanvas::TextOuts: where, in which font and
// what.
struct TTextPiece {
  int X = 0;
  int Y = 0;
  const TFont* Font = nullptr;
  QString Text;
};

class TCanvas {
 public:
  TCanvas() = default;  // no target: drawing calls do nothing
  explicit TCanvas(QImage* image) { SetTarget(image); }
  explicit TCanvas(QPainter* painter) { SetTarget(painter); }
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;
  ~TCanvas() { SettleKept(); }

  // An image of a 32-bit format (another format is converted to RGB32 in
  // place), or null. The canvas does not own it.
  void SetTarget(QImage* image);
  // A painter already begun by the caller, or null. The caller ends it.
  void SetTarget(QPainter* painter);
  QImage* Image() const { return image_; }
  // Size of the target in pixels (0 without one).
  int Width() const;
  int Height() const;

  TPen Pen;
  TBrush Brush;
  TFont Font;
  TFillMode PolyFillMode = fmAlternate;
  // Where the point of TextOut lies on the text cell (the cell turned by the
  // escapement); left and top by default.
  TTextHAlign TextAlignH = TTextHAlign::Left;
  TTextVAlign TextAlignV = TTextVAlign::Top;

  // ---- pixels ----
  // The pixel's colour; clInvalid outside the target or the clipping, or on
  // a device that cannot be read.
  TColor GetPixel(int X, int Y) const;
  // Sets one pixel to COLOR, ignoring the pen mode (the platform's pixel
  // property); clipped.
  void SetPixel(int X, int Y, TColor Color);
  // Sets one pixel in the pen colour and the pen mode, so that pixel
  // patterns drawn as XOR previews erase themselves when drawn again.
  void PlotPixel(int X, int Y);
  // PlotPixel for each point in turn.
  void PlotPixels(std::span<const QPoint> Points);
  // PlotPixels of the dotted run from A to B: of the pixels LineThrough
  // walks from A to B (both ends), those at steps 0, 2, 5, 8, ... Kept as
  // one line while lines are deferred, where the dots would be kept one by
  // one.
  void PlotDottedLine(QPoint A, QPoint B);

  // ---- lines ----
  QPoint PenPos() const { return pos_; }
  void SetPenPos(QPoint P) { MoveTo(P.x(), P.y()); }
  // Also starts the dash pattern afresh; LineTo calls without a MoveTo in
  // between run it on across their joints.
  void MoveTo(int X, int Y);
  // From the current position to (X, Y), that pixel left out (one-pixel
  // pens); the current position becomes (X, Y).
  void LineTo(int X, int Y);
  // LineTo, then PlotPixel(X, Y): the line with its last pixel.
  void LineThrough(int X, int Y);
  // MoveTo(A) then LineThrough(B.x(), B.y()) where that is the plain case:
  // a one-pixel pen that draws, on an image, both ends inside it, and no
  // clipping unless the line is kept (the kept lines carry theirs). False,
  // with nothing done, in every other case.
  bool LineThroughInside(QPoint A, QPoint B);
  // While on, the lines LineThroughInside draws in copy mode are kept and
  // drawn later, band of rows by band of rows, each band's lines in the
  // order they came: the same pixels, but a band stays in the processor's
  // cache while its lines are drawn, where lines drawn at once land all
  // over the image. Any other use of the image's pixels through the
  // canvas (and turning it off) draws the kept lines first. Only for an
  // owner that reads its image through the canvas meanwhile (a paint).
  // Turning it off also hands the characters the paint drew small to be
  // checked for the zoom in (platform/CanvasOutlineCheckAhead.h); on a
  // single processor those checks wait while it is on.
  void DeferLines(bool On);
  // Waits until the characters handed over so are checked.
  void SettleOutlineChecks() { checkAhead_.Wait(); }
  // Open figure through the points, the last pixel left out; the current
  // position is neither used nor changed. A figure touches each of its
  // pixels once, also where it crosses or retraces itself.
  void Polyline(std::span<const QPoint> Points);
  // Closed figure, filled with the brush by PolyFillMode and outlined with
  // the pen. The filled pixels are exactly those of
  // TRegion(Points, PolyFillMode) on an image.
  void Polygon(std::span<const QPoint> Points);

  // ---- shapes; the box (X1, Y1)-(X2, Y2) excludes its right column and bottom row ----
  // Outline with the pen, inside with the brush. With the pen psClear the
  // fill covers one column and row less, as the classic platform does.
  void Rectangle(int X1, int Y1, int X2, int Y2);
  void Ellipse(int X1, int Y1, int X2, int Y2);
  // The elliptic arc of the box from the ray through (X3, Y3) to the ray
  // through (X4, Y4), counter-clockwise on the screen, both rays from the
  // box's centre; equal rays give the whole ellipse. Arc is the outline
  // only; Chord closes it with a straight line, Pie with the two radii, and
  // both are filled with the brush.
  void Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
  void Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
  void Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
  // With the brush, in copy mode; nothing when Right <= Left or Bottom <= Top.
  void FillRect(int Left, int Top, int Right, int Bottom);
  // A one-pixel frame in the brush colour (as the platform's FrameRect).
  void FrameRect(int Left, int Top, int Right, int Bottom);
  void FillRegion(const TRegion& Region);

  // ---- text ----
  // Draws TEXT with the font, the cell placed by the text alignment at
  // (X, Y) and turned by the font's escapement about that point. With a
  // solid brush the cell is first filled in the brush colour. The current
  // position becomes (X + TextWidth(Text), Y).
  void TextOut(int X, int Y, const QString& Text);
  // The pieces in turn, each drawn with the piece's font in place of the
  // canvas's (which stays as it is); the current position ends after the
  // last piece, as TextOut leaves it.
  void TextOuts(std::span<const TTextPiece> Pieces);
  // Lets go of the records of every font's texts and of the runs, once what
  // the band workers still set from them is set: a closed drawing's
  // characters would otherwise hold their records' memory until others
  // put them out of the budget.
  void DropTextRecords();
  // ---- whole texts set as runs (see CanvasTextRun.h) ----
  // Whether a text drawn now in the font's colour may be set from a run: a
  // paint in copy mode without a background, whose records band workers set
  // (under a repair's clipping too, a rectangle of it at a time).
  bool KeepingTextRuns() const;
  // The run made for KEY, or null.
  const TTextRun* FindTextRun(const TTextRunKey& Key) const { return textRuns_.Find(Key); }
  // The run of PIECES about the reference point ORIGIN, held for KEY; null
  // where a piece has no record that serves other places (turned by another
  // angle, vertical, underlined, wholly off the screen here), or the runs
  // are full.
  const TTextRun* MakeTextRun(const TTextRunKey& Key, std::span<const TTextPiece> Pieces,
                              QPoint Origin);
  // Keeps RUN set at (X, Y) in COLOR with the lines; only while
  // KeepingTextRuns().
  void KeepTextRun(const TTextRun& Run, int X, int Y, TColor Color);
  // Whether the records of filled outlines made now are drawn beside the
  // bands (see CanvasPendingRecord.h).
  bool PendingRecords() const;
  // How many records of filled outlines this canvas has handed out to be
  // drawn beside the bands, ever.
  uint64_t RecordsHandedOut() const { return recordsHandedOut_; }
  // Hands the records handed out and not yet taken to the band workers now,
  // with what is kept so far, or, where the workers are still at those
  // handed over before, as soon as they are free: they draw them while the
  // paint goes on.
  void HandOverRecords();
  // TextOut clipped to the rectangle; with a solid brush the whole
  // rectangle is first filled in the brush colour. Position unchanged.
  void TextRect(int Left, int Top, int Right, int Bottom, int X, int Y, const QString& Text);
  // Width of the advance and height of the cell (ascent + descent), unturned.
  QSize TextExtent(const QString& Text) const;
  int TextWidth(const QString& Text) const { return TextExtent(Text).width(); }
  int TextHeight(const QString& Text) const { return TextExtent(Text).height(); }
  // Ascent of the font's cell: from its top to the baseline.
  int TextAscent() const;

  // ---- clipping (target coordinates) ----
  // Replaces the clipping by the rectangle (right and bottom excluded).
  void SetClipRect(int Left, int Top, int Right, int Bottom);
  // Narrows the clipping to its part inside the rectangle.
  void IntersectClipRect(int Left, int Top, int Right, int Bottom);
  // Replaces the clipping by a copy of REGION; null removes the clipping.
  void SetClipRegion(const TRegion* Region);
  bool HasClip() const { return clip_.has_value(); }

  // ---- pictures (copy mode, no smoothing) ----
  void Draw(int X, int Y, const QImage& Picture);
  void StretchDraw(int Left, int Top, int Right, int Bottom, const QImage& Picture);
  // The rectangle of SOURCE's image scaled into the rectangle of this canvas;
  // nothing when SOURCE does not draw on an image.
  void CopyRect(int Left, int Top, int Right, int Bottom, const TCanvas& Source, int SourceLeft,
                int SourceTop, int SourceRight, int SourceBottom);

 private:
  using TDrawFn = std::function<void(QPainter&, TPixelSurface*)>;

  bool HasTarget() const { return image_ != nullptr || device_ != nullptr; }
  uint32_t* ImageBits();
  QRect ClipBounds() const;
  const QRegion* FineClip() const;
  TPixelSurface ImageSurface(TPenMode mode);
  void ApplyPainterClip(QPainter& p);
  // Runs DRAW once in the pen mode: straight onto the target in copy mode,
  // else into a mask of BOUNDS that is then combined with the image.
  void Paint(QRect bounds, TPenMode mode, const TDrawFn& draw);
  // Same in copy mode whatever the pen mode.
  void PaintCopy(const TDrawFn& draw);
  QColor DrawColor(TColor color) const;
  QPen QtPen() const;
  QBrush QtBrush() const;
  bool ThinPen() const { return Pen.Width <= 1; }
  void StrokeThin(std::span<const QPoint> points, bool closed, QPainter& p, TPixelSurface* s,
                  int64_t phase = 0);
  void StrokeThinOn(const TPixelSurface& s, std::span<const QPoint> points, bool closed,
                    int64_t phase);
  void StrokeFigure(std::span<const QPoint> points, bool closed);
  void ArcShape(int kind, int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
  using TResolvedFontPtr = std::shared_ptr<const TResolvedFont>;
  TResolvedFontPtr Resolved(const TFont& font) const;
  TResolvedFontPtr Resolved() const { return Resolved(Font); }
  // The font and pen colour last set on a painter that draws a series of
  // texts (Font null: none yet).
  struct TTextPen {
    const TResolvedFont* Font = nullptr;
    QColor Color;
  };
  void DrawText(QPainter& p, int X, int Y, const QString& text, bool opaque, const TFont& font,
                const TResolvedFont& f, int width, TTextPen* pen = nullptr);
  QRect TextBounds(int X, int Y, int width, const TFont& font, const TResolvedFont& f) const;
  void TextOutIn(int X, int Y, const QString& text, const TFont& font, const TResolvedFont& f,
                 int width);
  // The record of TEXT drawn in copy mode without a background, or null
  // where Qt must draw it (see CanvasGlyphStamp.h). AT is where the text
  // stands and BOUNDS the clipping: a filled outline's record depends on them.
  // Past the records' budget a filled outline's record is made all the same
  // where LEND, held in lent_ until the series that asked for it ends; else
  // Qt draws the text.
  const TGlyphStamp* StampFor(const QString& text, const TFont& font, const TResolvedFont& f,
                              int width, QPoint at, const QRect& bounds, bool lend);
  // The records of the series under way that the budget leaves unkept; a
  // batch that sets one holds it on.
  std::vector<std::shared_ptr<const TGlyphStamp>> lent_;
  // The canvas's share of F, or null when F is not among its fonts.
  TResolvedFontPtr Owner(const TResolvedFont& f) const;
  // Drops the single places of fonts whose records are full, and the
  // records of the fonts asked for least lately while all hold more than
  // their budget.
  void KeepStampsWithinBudget();

  // Whether a line drawn now in the pen would be kept (copy mode, a thin
  // pen, the image kept for; a clipping is kept with the lines).
  bool Keeping() const;
  // Keeping() for a canvas already known to draw on an image of SIZE with a
  // thin pen that draws and no clipping.
  bool KeepingOn(QSize size) const {
    return deferLines_ && Pen.Mode == pmCopy && size == keptSize_;
  }
  void KeepLine(QPoint a, QPoint b, int64_t phase, bool end, bool dots = false);
  // Whether the records of texts drawn now in copy mode would be kept with
  // the lines (band workers set them, under the clipping of the moment).
  bool KeepingStamps() const;
  // The rows Y0..Y1 of the kept image that the box from (LEFT, TOP) to
  // (RIGHT, BOTTOM) about (X, Y) covers; false where it misses the image.
  bool KeptRows(int X, int Y, int left, int top, int right, int bottom, int& y0, int& y1) const;
  // Keeps STAMP set at (X, Y) in PIXEL with the lines.
  void KeepStamp(const TGlyphStamp& stamp, int X, int Y, uint32_t pixel);
  // Runs are let go only between paints (DeferLines), when no batch that
  // points at them is left.
  TTextRuns textRuns_;
  bool deferLines_ = false;
  QSize keptSize_;  // the image's size when the lines were kept
  std::size_t keptLimit_ = 0;  // kept lines are drawn or handed over at this many
  std::size_t handOverAt_ = 0;  // and handed over at this many once the workers are free
  // Band workers set the kept lines: outlines are kept too (on the paint's
  // own thread they cost more kept than drawn at once).
  bool shareBands_ = false;
  mutable TKeptBatch kept_;
  // Kept lines handed over to the band workers, set while the paint goes
  // on; the image's pixels they are set on; a shallow copy of the image
  // that keeps those pixels alive should its owner replace it meanwhile.
  // Every call that touches the image waits for them first (FlushKept), so
  // no one else reads or writes those pixels, nor detaches the copy, while
  // the workers run.
  mutable TKeptBatch busyKept_;
  mutable uint32_t* busyBits_ = nullptr;
  mutable qsizetype busyStride_ = 0;
  mutable QImage busyImage_;
  mutable bool busy_ = false;
  // Draws the kept lines (const: a reading call must see them drawn).
  void DrawKeptLines() const;
  // Hands the kept lines over to the band workers (or draws them at once
  // where there are none).
  void HandOverKept() const;
  // Waits until the lines handed over are set.
  void SettleKept() const;
  uint32_t* KeptBits(qsizetype& stride) const;
  // Hands the batch over once it holds keptLimit_ records, or, now and
  // then, once the workers are free for the records it holds: a batch of
  // handOverAt_ records (a paint's first batches are small, so that the
  // workers set them while the paint walks on, even when it keeps a few
  // thousand lines in all), or records waiting to be made.
  void HandOverWhenFull() {
    const std::size_t count = kept_.Count();
    if (count >= keptLimit_) {
      HandOverKept();
    } else if (count % 256 == 0 && (count >= handOverAt_ || !pending_.empty()) && WorkersFree()) {
      if (count >= handOverAt_) handOverAt_ = std::min(2 * handOverAt_, keptLimit_);
      HandOverKept();
    }
  }
  bool WorkersFree() const;
  void FlushKept() const {
    if (busy_) SettleKept();
    if (kept_.Count() != 0 || !pending_.empty()) DrawKeptLines();
  }
  // The records whose pixels are still to be drawn: those of the kept lines,
  // and those of the lines handed over. The jobs of a hand-over draw them
  // first (madeCount_ counts them), then the bands.
  mutable std::vector<TPendingRecord> pending_;
  uint64_t recordsHandedOut_ = 0;
  mutable std::vector<TPendingRecord> busyPending_;
  mutable std::atomic<int> madeCount_{0};
  // Job JOB of a hand-over: the drawing of a record of PENDING, or then a
  // band of BATCH on BITS.
  void KeptJob(int job, std::vector<TPendingRecord>& pending, TKeptBatch& batch, uint32_t* bits,
               qsizetype stride) const;
  // Hands the kept lines and records over once some records wait and the
  // workers are free: they draw them while the paint walks on.
  void HandOverPending();
  // Counts the drawn records of PENDING to their fonts and lets go of them.
  void SettlePending(std::vector<TPendingRecord>& pending) const;
  // A record could not hold its pixels: the runs are let go when the next
  // paint starts.
  mutable bool dropRuns_ = false;

  QImage* image_ = nullptr;
  QPainter* device_ = nullptr;
  QTransform deviceBase_;
  std::optional<QPainterPath> deviceClip_;  // the caller's clipping
  bool deviceRasterOps_ = false;
  uint32_t* bits_ = nullptr;  // image_'s pixels during one call
  qsizetype stride_ = 0;
  bool clipDirty_ = true;  // the device painter's clip is out of date
  bool fallbackColors_ = false;
  std::optional<QRegion> clip_;
  void ReplaceClip(std::optional<QRegion> Clip);
  QPoint pos_;
  int64_t dashPhase_ = 0;
  // Fonts resolved lately: the text kinds of a drawing take turns, and
  // resolving a font costs far more than drawing a character with it.
  struct TFontEntry {
    TFont Font;
    TResolvedFontPtr Resolved;
  };
  static constexpr std::size_t kFontCacheSize = 64;
  mutable std::vector<TFontEntry> fonts_;
  mutable std::size_t lastFont_ = 0;
  mutable std::size_t nextVictim_ = 0;
  // The characters this canvas's paints drew from Qt's glyph cache, checked
  // for their kept outlines after each paint.
  TOutlineCheckAhead checkAhead_;
};

}  // namespace mvk
