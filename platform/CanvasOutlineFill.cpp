#include "platform/CanvasOutlineFill.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_IMAGE_H
#include FT_OUTLINE_H

#include <QtNumeric>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

#include "platform/CanvasCounters.h"
#include "platform/CanvasGlyphStamp.h"

namespace mvk {

namespace {

// A FreeType library for each thread that fills outlines: one library is not
// to be used by two threads at once.
class TFreeType {
 public:
  TFreeType() {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
  }
  ~TFreeType() {
    if (library_ != nullptr) FT_Done_FreeType(library_);
  }
  TFreeType(const TFreeType&) = delete;
  TFreeType& operator=(const TFreeType&) = delete;
  FT_Library Library() const { return library_; }

 private:
  FT_Library library_ = nullptr;
};

FT_Library ThreadFreeType() {
  thread_local TFreeType freeType;
  return freeType.Library();
}

// The larger of the scales PLACE applies along its axes, as Qt takes it to
// decide how flat a curve must be.
double AxisScale(const QTransform& place) {
  switch (place.type()) {
    case QTransform::TxNone:
    case QTransform::TxTranslate:
      return 1;
    case QTransform::TxScale:
      return std::max(std::abs(place.m11()), std::abs(place.m22()));
    default: {
      // Scaled then turned, or turned then scaled: the pair of sums of
      // squares that differ more holds the scales.
      const double columnX = place.m11() * place.m11() + place.m21() * place.m21();
      const double columnY = place.m12() * place.m12() + place.m22() * place.m22();
      const double rowX = place.m11() * place.m11() + place.m12() * place.m12();
      const double rowY = place.m21() * place.m21() + place.m22() * place.m22();
      return std::abs(columnX - columnY) > std::abs(rowX - rowY)
                 ? std::sqrt(std::max(columnX, columnY))
                 : std::sqrt(std::max(rowX, rowY));
    }
  }
}

struct TCubic {
  double X1, Y1, X2, Y2, X3, Y3, X4, Y4;
};

// Whether C may stand for its chord: the two control points' distances from
// the chord (as the cross products with it, over its length measured along
// the axes), or for a chord shorter than a pixel their distances from the
// start along the axes, summed, stay under TOLERANCE.
bool Flat(const TCubic& c, double tolerance) {
  const double dy = c.Y4 - c.Y1;
  const double dx = c.X4 - c.X1;
  double length = std::abs(dx) + std::abs(dy);
  double off = 0;
  if (length > 1.) {
    off = std::abs(dx * (c.Y1 - c.Y2) - dy * (c.X1 - c.X2)) +
          std::abs(dx * (c.Y1 - c.Y3) - dy * (c.X1 - c.X3));
  } else {
    off = std::abs(c.X1 - c.X2) + std::abs(c.Y1 - c.Y2) + std::abs(c.X1 - c.X3) +
          std::abs(c.Y1 - c.Y3);
    length = 1.;
  }
  return off < tolerance * length;
}

// C cut at its middle into FIRST and SECOND (which may be C itself).
void Halve(const TCubic c, TCubic& first, TCubic& second) {
  const auto halves = [](double a1, double a2, double a3, double a4, double& f2, double& f3,
                         double& mid, double& s2, double& s3) {
    const double inner = (a2 + a3) * .5;
    f2 = (a1 + a2) * .5;
    s3 = (a3 + a4) * .5;
    f3 = (f2 + inner) * .5;
    s2 = (s3 + inner) * .5;
    mid = (f3 + s2) * .5;
  };
  double midX = 0, midY = 0;
  halves(c.X1, c.X2, c.X3, c.X4, first.X2, first.X3, midX, second.X2, second.X3);
  halves(c.Y1, c.Y2, c.Y3, c.Y4, first.Y2, first.Y3, midY, second.Y2, second.Y3);
  first.X1 = c.X1;
  first.Y1 = c.Y1;
  first.X4 = second.X1 = midX;
  first.Y4 = second.Y1 = midY;
  second.X4 = c.X4;
  second.Y4 = c.Y4;
}

// FreeType's counts of points and contours, and the type of a contour's end
// (its later versions count them unsigned).
using TOutlineCount = decltype(FT_Outline::n_points);
using TContourEnd = std::remove_pointer_t<decltype(FT_Outline::contours)>;

// The outline as the polygon FreeType fills: points in 1/64 pixel.
class TPolygon final : public TOutlineSink {
 public:
  explicit TPolygon(const QTransform& place)
      : place_(place),
        axes_(place.type() <= QTransform::TxScale),
        points_(ThreadPoints()),
        ends_(ThreadEnds()),
        tags_(ThreadTags()) {
    const double scale = AxisScale(place);
    tolerance_ = scale == 0 ? 0.25 : 0.25 / scale;
    points_.clear();
    ends_.clear();
  }

  void MoveTo(QPointF to) override {
    Close();
    Add(to.x(), to.y());
  }
  void LineTo(QPointF to) override { Add(to.x(), to.y()); }
  void CubicTo(QPointF c1, QPointF c2, QPointF to) override {
    CurveTo(TCubic{lastX_, lastY_, c1.x(), c1.y(), c2.x(), c2.y(), to.x(), to.y()});
  }
  // A curve from the last point, put in as the chords of its halves.
  void CurveTo(const TCubic& curve) {
    constexpr int kDepth = 32;
    std::array<TCubic, kDepth> stack;
    stack[0] = curve;
    int top = 0;
    while (top >= 0) {
      const TCubic& c = stack[std::size_t(top)];
      if (top == kDepth - 1 || Flat(c, tolerance_)) {
        Add(c.X4, c.Y4);
        --top;
      } else {
        // The first half on top, the second where the whole was.
        Halve(c, stack[std::size_t(top) + 1], stack[std::size_t(top)]);
        ++top;
      }
    }
  }
  void Close() {
    if (tooMany_) return;
    if (points_.size() > (ends_.empty() ? 0 : std::size_t(ends_.back()) + 1)) {
      ends_.push_back(static_cast<TContourEnd>(points_.size() - 1));
      tooMany_ = ends_.size() >= kMax;
    }
  }

  // The polygon for FreeType, unless its points are more than an outline
  // counts.
  bool Outline(FT_Outline& outline) {
    Close();
    if (tooMany_) return false;
    tags_.assign(points_.size(), static_cast<char>(FT_CURVE_TAG_ON));
    outline = FT_Outline{};
    outline.n_points = static_cast<TOutlineCount>(points_.size());
    outline.n_contours = static_cast<TOutlineCount>(ends_.size());
    outline.points = points_.data();
    outline.tags = tags_.data();
    outline.contours = ends_.data();
    outline.flags = FT_OUTLINE_NONE;  // the non-zero winding rule, as Qt fills text
    return true;
  }

 private:
  static constexpr std::size_t kMax = std::min<std::size_t>(
      std::numeric_limits<TOutlineCount>::max(), std::numeric_limits<TContourEnd>::max());

  void Add(double x, double y) {
    lastX_ = x;
    lastY_ = y;
    if (tooMany_) return;
    // A place along the axes maps a point as QTransform::map does, its
    // products and sums in the same order, without a call for each point.
    const QPointF p = axes_ ? QPointF(place_.m11() * x + place_.dx(), place_.m22() * y + place_.dy())
                            : place_.map(QPointF(x, y));
    points_.push_back(FT_Vector{qRound(p.x() * 64), qRound(p.y() * 64)});
    tooMany_ = points_.size() >= kMax;
  }

  // Kept for the thread's next outline.
  static std::vector<FT_Vector>& ThreadPoints() {
    thread_local std::vector<FT_Vector> points;
    return points;
  }
  static std::vector<TContourEnd>& ThreadEnds() {
    thread_local std::vector<TContourEnd> ends;
    return ends;
  }
  static std::vector<char>& ThreadTags() {
    thread_local std::vector<char> tags;
    return tags;
  }

  QTransform place_;
  bool axes_;  // PLACE scales and moves along the axes alone
  double lastX_ = 0, lastY_ = 0;  // the last point, in the outline's coordinates
  double tolerance_ = 0.25;
  bool tooMany_ = false;
  std::vector<FT_Vector>& points_;
  std::vector<TContourEnd>& ends_;
  std::vector<char>& tags_;
};

// PATH's elements, a move that ends it left out.
class TPathSource final : public TOutlineSource {
 public:
  explicit TPathSource(const QPainterPath& path) : path_(path) {}

  void Trace(TOutlineSink& sink) const override {
    const int count = path_.elementCount();
    for (int i = 0; i < count; ++i) {
      const QPainterPath::Element e = path_.elementAt(i);
      switch (e.type) {
        case QPainterPath::MoveToElement:
          if (i + 1 < count) sink.MoveTo(e);
          break;
        case QPainterPath::LineToElement:
          sink.LineTo(e);
          break;
        case QPainterPath::CurveToElement:
          if (i + 2 >= count) return;
          sink.CubicTo(e, path_.elementAt(i + 1), path_.elementAt(i + 2));
          i += 2;
          break;
        case QPainterPath::CurveToDataElement:
          break;
      }
    }
  }

 private:
  const QPainterPath& path_;
};

class TPathSink final : public TOutlineSink {
 public:
  explicit TPathSink(QPainterPath& path) : path_(path) {}
  void MoveTo(QPointF to) override { path_.moveTo(to); }
  void LineTo(QPointF to) override { path_.lineTo(to); }
  void CubicTo(QPointF c1, QPointF c2, QPointF to) override { path_.cubicTo(c1, c2, to); }

 private:
  QPainterPath& path_;
};

// Takes FreeType's spans of coverage, in lists kept for the thread's next
// outline; the record gets them sized to fit. A large character's fill hands
// over a thousand spans, most of them a single pixel of its edge: each is
// taken with the room for its row made once, through the lists' own pointers.
class TSpanSink {
 public:
  TSpanSink(const QRect& view, QPoint shift)
      : view_(view), shift_(shift), spans_(ThreadSpans()), edges_(ThreadEdges()) {}

  static void Runs(int y, int count, const FT_Span* runs, void* user) {
    static_cast<TSpanSink*>(user)->TakeRow(y, runs, count);
  }

  bool OnBorder() const { return onBorder_; }

  // Hands the lists to STAMP, in row order.
  void Give(TGlyphStamp& stamp) const {
    TGlyphStamp::TSpan* const spans = spans_.data();
    TGlyphStamp::TEdge* const edges = edges_.data();
    if (!inOrder_) {
      const auto byRow = [](const auto& a, const auto& b) { return a.Y < b.Y; };
      std::stable_sort(spans, spans + spanCount_, byRow);
      std::stable_sort(edges, edges + edgeCount_, byRow);
    }
    stamp.Spans.assign(spans, spans + spanCount_);
    stamp.Edges.assign(edges, edges + edgeCount_);
  }

 private:
  // The runs of row Y, in order along it.
  void TakeRow(int y, const FT_Span* runs, int count) {
    if (count <= 0) return;
    const FT_Span* const end = runs + count;
    // A row adds at most a span for each run and an edge for each pixel.
    std::size_t pixels = 0;
    for (const FT_Span* run = runs; run != end; ++run) pixels += run->len;
    if (spanCount_ + std::size_t(count) > spanRoom_) {
      spanRoom_ = Room(spans_, spanCount_ + std::size_t(count));
    }
    if (edgeCount_ + pixels > edgeRoom_) edgeRoom_ = Room(edges_, edgeCount_ + pixels);
    bool border = y <= view_.top() || y >= view_.bottom();
    inOrder_ = inOrder_ && y >= lastY_;
    lastY_ = y;
    const auto ry = static_cast<int16_t>(y + shift_.y());
    TGlyphStamp::TSpan* const spans = spans_.data();
    TGlyphStamp::TEdge* edge = edges_.data() + edgeCount_;
    // The span a full run next to it lengthens: the last one, if in this row.
    TGlyphStamp::TSpan* last =
        spanCount_ != 0 && spans[spanCount_ - 1].Y == ry ? &spans[spanCount_ - 1] : nullptr;
    std::size_t spanCount = spanCount_;
    const int left = view_.left(), right = view_.right();
    for (const FT_Span* run = runs; run != end; ++run) {
      const int len = run->len;
      const uint8_t coverage = run->coverage;
      if (coverage == 0 || len == 0) continue;
      const int x = run->x;
      border = border || x <= left || x + len - 1 >= right;
      const auto rx = static_cast<int16_t>(x + shift_.x());
      if (coverage == 255) {
        if (last != nullptr && last->X + last->Length == rx) {
          last->Length = static_cast<int16_t>(last->Length + len);
        } else {
          last = &spans[spanCount++];
          *last = TGlyphStamp::TSpan{ry, rx, static_cast<int16_t>(len)};
        }
        continue;
      }
      for (int k = 0; k < len; ++k) {
        *edge++ = TGlyphStamp::TEdge{ry, static_cast<int16_t>(rx + k), coverage};
      }
    }
    spanCount_ = spanCount;
    edgeCount_ = std::size_t(edge - edges_.data());
    onBorder_ = onBorder_ || border;
  }

  // Makes LIST hold at least SIZE; returns its size.
  template <typename T>
  static std::size_t Room(std::vector<T>& list, std::size_t size) {
    if (size > list.size()) list.resize(std::max(size, 2 * list.size() + 256));
    return list.size();
  }

  static std::vector<TGlyphStamp::TSpan>& ThreadSpans() {
    thread_local std::vector<TGlyphStamp::TSpan> spans;
    return spans;
  }
  static std::vector<TGlyphStamp::TEdge>& ThreadEdges() {
    thread_local std::vector<TGlyphStamp::TEdge> edges;
    return edges;
  }

  QRect view_;
  QPoint shift_;  // from a pixel to its place in the record
  bool onBorder_ = false;
  bool inOrder_ = true;
  int lastY_ = std::numeric_limits<int>::min();
  // Their sizes are the room (spanRoom_ and edgeRoom_); the counts say how
  // much is taken.
  std::vector<TGlyphStamp::TSpan>& spans_;
  std::vector<TGlyphStamp::TEdge>& edges_;
  std::size_t spanRoom_ = spans_.size();
  std::size_t edgeRoom_ = edges_.size();
  std::size_t spanCount_ = 0;
  std::size_t edgeCount_ = 0;
};

}  // namespace

QPainterPath TracedPath(const TOutlineSource& source, Qt::FillRule fill) {
  QPainterPath path;
  path.setFillRule(fill);
  TPathSink sink(path);
  source.Trace(sink);
  return path;
}

TTake FillOutline(const QPainterPath& outline, const QTransform& place, const QRect& view,
                  QPoint origin, TGlyphStamp& stamp) {
  return FillOutline(TPathSource(outline), place, view, origin, stamp);
}

TTake FillOutline(const TOutlineSource& source, const QTransform& place, const QRect& view,
                  QPoint origin, TGlyphStamp& stamp) {
  stamp.Spans.clear();
  stamp.Edges.clear();
  const FT_Library library = ThreadFreeType();
  if (library == nullptr || view.isEmpty() || place.type() >= QTransform::TxProject) {
    return TTake::Unfit;
  }
  // Pixels stay within the spans' 16 bits, and so do the record's places.
  constexpr int kReach = 8192;
  if (std::max({std::abs(view.left()), std::abs(view.right()), std::abs(view.top()),
                std::abs(view.bottom())}) >= kReach) {
    return TTake::Unfit;
  }
  TPolygon polygon(place);
  source.Trace(polygon);
  FT_Outline ft;
  if (!polygon.Outline(ft)) return TTake::Unfit;
  TSpanSink sink(view, origin - view.topLeft());
  FT_Raster_Params params{};
  params.source = &ft;
  params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
  params.gray_spans = &TSpanSink::Runs;
  params.user = &sink;
  params.clip_box = FT_BBox{view.left(), view.top(), view.right() + 1, view.bottom() + 1};
  const auto start = std::chrono::steady_clock::now();
  const FT_Error error = FT_Outline_Render(library, &ft, &params);
  CanvasCounters().RecordDrawNs.fetch_add(NsSince(start), std::memory_order_relaxed);
  if (error != 0) return TTake::Unfit;
  if (sink.OnBorder()) return TTake::Clipped;
  sink.Give(stamp);
  return TTake::Held;
}

}  // namespace mvk
