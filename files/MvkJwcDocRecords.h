#pragma once
// A document as the records of a Jw_cad drawing, in the order the writer
// puts them in the file: plain lines (the lines from the last to the first,
// then two lines for each arrow, then the line parts of the dimensions),
// polyline segments, arcs (with the arc parts of dimensions), texts (with
// the dimension labels) and their text area, and points (with the dot end
// marks of dimensions). Coordinates are in the file units of the
// document's paper and divisor.

#include <cstdint>
#include <vector>

class TMvkText;

#include "core/MvkWorkData.h"
#include "files/MvkJwcRecords.h"

struct TJwcRecords {
  std::vector<TJwcLineRecord> Lines;     // plain lines, arrows and dimension parts
  std::vector<TJwcLineRecord> Segments;  // the polylines
  std::vector<TJwcArcRecord> Arcs;
  std::vector<TJwcTextRecord> Texts;
  std::vector<uint8_t> TextArea;
  std::vector<TJwcPointRecord> Points;
};

void MakeJwcRecords(const TMvkWorkData& Doc, TJwcRecords& Out);
// The text kind (1..10) a text or dimension label is written with: its
// own, else the kind nearest in character height.
uint8_t JwcTextKindOf(const TMvkWorkData& Doc, const TMvkText& T);
