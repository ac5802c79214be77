#pragma once
// Reads a glyph record from a scratch image where Qt drew the text in white
// on black: runs of full white as spans, grey pixels as edges with their
// coverage.

#include <QImage>
#include <QPoint>

namespace mvk {

struct TGlyphStamp;

// What a drawing in scratch gave: a record, ink that may reach beyond the
// scratch (on its border), or pixels a record cannot reproduce (a colour
// that is not a grey, or a grey where the record takes none).
enum class TTake { Held, Clipped, Unfit };

// Reads the record from SCRATCH (32 bits a pixel), where Qt drew the text
// in white on black with the reference point at -ORIGIN. Edge pixels (grey)
// are taken only where MIXES.
TTake ReadStamp(const QImage& scratch, QPoint origin, bool mixes, TGlyphStamp& stamp);

// Whether ReadStamp compares sixteen pixels at once where the processor
// can (on by default), so that both ways can be checked; returns the
// setting before. Not to be changed while records are read.
bool UseWideCompares(bool on);

}  // namespace mvk
