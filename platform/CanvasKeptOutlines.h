#pragma once
// Outlines of characters kept across sizes, for the records FreeType fills.
//
// QPainterPath::addText lays the text out and loads the glyph from its face
// anew at every size: a third of what a large character's record cost. Qt
// loads a glyph's outline at the face's own size (one pixel to the font
// unit, synthetic bold and slant applied there) and only then scales its
// points to the font's size in whole FreeType fixed-point steps, so the
// outline loaded once serves every size: here it is loaded from the same
// face file with the same FreeType, kept, and scaled and turned into the
// path as Qt does it.
//
// The path is checked against Qt's own the first time a character of a
// face is asked for (with its synthetic bold and slant), both made and
// compared element for element; a character whose path differs is left to
// Qt from then on. The same outline is scaled to every size, and the
// scales are Qt's by its rule, which the tests hold to Qt's paths at sizes
// on both sides of every limit.

#include <QFont>
#include <QPointF>
#include <QString>
#include <memory>
#include <optional>

#include "platform/CanvasOutlineFill.h"

namespace mvk {

struct TKeptGlyph;

// A character's outline at one size, made from the outline kept for it:
// traced, the elements QPainterPath::addText makes of the character.
class TKeptOutline final : public TOutlineSource {
 public:
  TKeptOutline(std::shared_ptr<const TKeptGlyph> glyph, long xScale, long yScale, QPointF at)
      : glyph_(std::move(glyph)), xScale_(xScale), yScale_(yScale), at_(at) {}
  void Trace(TOutlineSink& sink) const override;

 private:
  std::shared_ptr<const TKeptGlyph> glyph_;
  long xScale_,
      yScale_;  // FreeType's 16.16 scales of the points, as Qt applies them
  QPointF at_;  // where Qt places the glyph
};

// The outline of TEXT's one character that QPainterPath::addText(AT, FONT,
// TEXT) makes, from the outline kept for it; nothing where it cannot tell
// (more than one character, a face it cannot find, a character whose check
// failed, a decoration): the caller asks Qt. Safe on any thread.
std::optional<TKeptOutline> FindKeptOutline(QPointF at, const QFont& font, const QString& text);

// Whether outlines are kept (on by default), so that both ways can be
// compared; returns the setting before.
bool UseKeptOutlines(bool on);

// What the kept outlines did since the start: outlines found, checks made
// against Qt's path and checks that failed.
struct TKeptOutlineCounts {
  long long Found = 0;
  long long Checked = 0;
  long long Failed = 0;
};
TKeptOutlineCounts KeptOutlineCounts();

}  // namespace mvk
