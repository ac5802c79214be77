#pragma once
// SXF drawings in the STEP AP202 form (.p21): the presentation entities of
// AP202 onto which SXF maps its tables, assemblies and features, read into
// the same model as the feature-comment form (SxfModel.h).
//
// Mapped both ways: colours, line types, widths, text fonts, layers,
// composite curves, composite figures and their placements, the sheet,
// point markers, lines, polylines, circles, arcs, ellipses, elliptic arcs,
// splines (B-spline curves, Step21Ap202Spline.h), texts, linear, radius,
// diameter and angular dimensions, labels, balloons (a leader callout with
// a circle), hatching, tiles (an externally defined pattern symbol repeated
// in two directions) and colour fills, with the terminator symbols 1..11.
// Occurrences of other kinds are counted in UnknownFeatures; one of a
// mapped kind that is damaged in Bad*Features.

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "files/sxf/SxfModel.h"

namespace sxf {

// Reads a whole file. False, with Error set to the reason (for the user),
// when the data is no ISO 10303-21 file, is damaged, or refers to an
// instance it does not hold.
bool ReadAp202File(std::string_view Data, TDrawing& Out, QString& Error);

// AP202's predefined point marker symbols for SXF marker codes 1..7
// (asterisk, circle, dot, plus, square, triangle, x), and back (0: none).
const char* PointMarkerName(int32_t Code);
int32_t PointMarkerCode(std::string_view Name);

// The file of Drawing. FileName (CP932) and TimeStamp go into the header;
// Dropped receives the number of features left out: placements of figures
// the drawing does not hold, point markers of no predefined symbol, fills
// whose boundaries are not there, curves of fewer than two points.
std::string WriteAp202File(const TDrawing& Drawing, std::string_view FileName,
                           std::string_view TimeStamp, int32_t* Dropped = nullptr);

// Takes the text of a file as it is written, a piece at a time; false when
// the piece could not be taken, which ends the write.
using TTextSink = std::function<bool(std::string_view Piece)>;

// The same file handed to Out as it is made: a drawing of millions of
// features is never held whole as text. False when Out refused a piece.
bool WriteAp202File(const TDrawing& Drawing, std::string_view FileName, std::string_view TimeStamp,
                    const TTextSink& Out, int32_t* Dropped = nullptr);

}  // namespace sxf
