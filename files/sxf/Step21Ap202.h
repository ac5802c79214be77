#pragma once
// SXF drawings in the STEP AP202 form (.p21): the presentation entities of
// AP202 onto which SXF maps its tables, assemblies and features, read into
// the same model as the feature-comment form (SxfModel.h).
//
// Mapped both ways: colours, line types, widths, text fonts, layers,
// composite curves, composite figures and their placements, the sheet,
// point markers, lines, polylines, circles, arcs, ellipses, elliptic arcs,
// texts, linear, radius, diameter and angular dimensions, labels, hatching
// and colour fills. Splines, balloons and tiles have no mapping yet: the
// reader counts them in UnknownFeatures, the writer leaves them out and
// says how many.

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/sxf/SxfModel.h"

namespace sxf {

// Reads a whole file. False, with Error set to the reason (for the user),
// when the data is no ISO 10303-21 file or is damaged.
bool ReadAp202File(std::string_view Data, TDrawing& Out, QString& Error);

// AP202's predefined point marker symbols for SXF marker codes 1..7
// (asterisk, circle, dot, plus, square, triangle, x), and back (0: none).
const char* PointMarkerName(int32_t Code);
int32_t PointMarkerCode(std::string_view Name);

// The file of Drawing. FileName (CP932) and TimeStamp go into the header;
// Dropped receives the number of features left out.
std::string WriteAp202File(const TDrawing& Drawing, std::string_view FileName,
                           std::string_view TimeStamp, int32_t* Dropped = nullptr);

}  // namespace sxf
