#pragma once
// A large character's record filled by FreeType's rasterizer rather than
// Qt's.
//
// Beyond its glyph cache Qt fills a character as an outline with its own
// antialiased rasterizer, the larger part of what a zoom step close in on
// texts costs. FreeType's smooth rasterizer fills the same polygon about
// three times as fast, and its coverage of a pixel differs from Qt's by at
// most three units of 255 along the edges, nowhere inside. Only the
// rasterizer changes: the outline is Qt's own (its path of the text in the
// same font, with the same face, size and synthetic bold or slant), made
// into the polygon Qt makes of it (each curve halved until it lies as flat
// as Qt asks, in the text's own coordinates) and mapped and rounded to
// 1/64 pixel as Qt maps and rounds it.

#include <QPainterPath>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QTransform>

#include "platform/CanvasStampReader.h"

namespace mvk {

struct TGlyphStamp;

// Takes an outline element by element, as a QPainterPath holds them: a
// subpath closed by a line back to its start where it ends elsewhere.
class TOutlineSink {
 public:
  virtual void MoveTo(QPointF to) = 0;
  virtual void LineTo(QPointF to) = 0;
  virtual void CubicTo(QPointF c1, QPointF c2, QPointF to) = 0;

 protected:
  ~TOutlineSink() = default;
};

// An outline that gives its elements to a sink, without a path between.
class TOutlineSource {
 public:
  virtual void Trace(TOutlineSink& sink) const = 0;

 protected:
  ~TOutlineSource() = default;
};

// The path SOURCE traces, with FILL's rule.
QPainterPath TracedPath(const TOutlineSource& source, Qt::FillRule fill);

// Fills OUTLINE (in the text's coordinates, as QPainterPath::addText makes
// it) mapped by PLACE to the pixels of a target, and records what the fill
// sets inside VIEW (in those pixels), each pixel at its place less
// VIEW's top-left plus ORIGIN, as ReadStamp reads a drawing: full pixels as
// spans, the others as edges. Clipped: ink on VIEW's border, which may not
// hold all of it; Unfit: FreeType could not fill it (the caller lets Qt
// draw it). Safe on any thread.
TTake FillOutline(const QPainterPath& outline, const QTransform& place, const QRect& view,
                  QPoint origin, TGlyphStamp& stamp);
// The same fill of the outline SOURCE traces: the record the fill of the
// path it traces (TracedPath) makes.
TTake FillOutline(const TOutlineSource& source, const QTransform& place, const QRect& view,
                  QPoint origin, TGlyphStamp& stamp);

// Whether the canvases' records of large characters are filled by FreeType
// where they can be (on by default), so that both ways can be compared;
// returns the setting before. Not to be changed while records are made.
bool UseFreeTypeFills(bool on);

}  // namespace mvk
