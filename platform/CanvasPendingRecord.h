#pragma once
// The record of a filled outline whose pixels are still to be drawn.
//
// Rasterizing a large character costs far more than setting its pixels, and
// at every new zoom each character on the screen is rasterized anew. A
// canvas that keeps its texts for the band workers therefore hands out the
// record at once, its box taken from the font's metrics, and draws its
// pixels later, beside the bands, on whichever thread takes the job: every
// record of a batch is drawn before any band of that batch is set.
//
// Only what the paint's thread reads of the record is settled when it is
// handed out (Usable, Filled, the box, Advance); the drawing writes
// its spans and edges alone. A character whose pixels a record cannot hold
// after all sets nothing that once, and is drawn by Qt from then on.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <memory>

#include "platform/CanvasTypes.h"

namespace mvk {

struct TGlyphStamp;
struct TResolvedFont;

// What of the target Qt's fill of an outline follows: its pixel format and
// resolution.
struct TTargetLike {
  QImage::Format Format = QImage::Format_RGB32;
  QPoint Dpm;  // dots per metre across and down
};

struct TPendingRecord {
  std::shared_ptr<TGlyphStamp> Stamp;
  // The font the record is drawn in; it owns the record, and is held here
  // in case the canvas's cache of fonts lets go of it meanwhile.
  std::shared_ptr<const TResolvedFont> Font;
  QString Text;
  int Escapement = 0;
  TTextHAlign AlignH = TTextHAlign::Left;
  TTextVAlign AlignV = TTextVAlign::Top;
  int Width = 0;  // the text's width in pixels, for the alignment
  QColor White;   // white as the canvas draws it
  // The box the pixels are looked for in, about the reference point.
  QRect Box;
  TTargetLike Target;
  // Set by the drawing: whether the record holds the pixels.
  bool Held = false;
};

// Draws the record's pixels. Safe on any thread, for different records at
// once.
void MakePendingRecord(TPendingRecord& pending);

// After the drawing, on the paint's thread: counts the record's memory to
// its font, and a record that could not hold the pixels is marked so that
// Qt draws the character from then on.
void SettlePendingRecord(const TPendingRecord& pending);

}  // namespace mvk
