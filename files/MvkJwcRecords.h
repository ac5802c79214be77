#pragma once
// The entity records that Jw_cad drawings and symbols share (lines, arcs,
// texts and points), as plain values read from and written to the bytes,
// and the grouping of flagged line records into polylines.
//
// The readers first take every record as a value, so that a file is checked
// whole before anything is made of it; the entities come afterwards.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkLine.h"
#include "core/MvkTypes.h"
#include "files/MvkBinaryStream.h"

struct TJwcLineRecord {
  TFPoint P1;
  TFPoint P2;
  uint8_t LineType = 0;  // the low four bits are the type, the high four attributes
  uint8_t Color = 0;
  uint8_t GroupLayer = 0;  // group x 16 + layer
  uint8_t Flags = 0;
};

struct TJwcArcRecord {
  TFPoint Centre;
  float Radius = 0.0f;
  int16_t Flatness = 10000;  // x 10000
  int32_t StartAngle = 0;    // degrees x 65536
  int32_t EndAngle = 0;
  int32_t Tilt = 0;
  uint8_t LineType = 0;
  uint8_t Color = 0;
  uint8_t GroupLayer = 0;
  uint8_t Flags = 0;
};

struct TJwcTextRecord {
  TFPoint P1;            // insertion point
  TFPoint P2;            // end point
  uint32_t Pointer = 0;  // where the string lies (a far pointer in Jw_cad's files)
  uint8_t Kind = 1;      // 1..10
  uint8_t GroupLayer = 0;
  uint8_t Vertical = 0;  // 32 for vertical writing
  std::string Text;      // filled from the text area
};

struct TJwcPointRecord {
  TFPoint P;
  uint8_t GroupLayer = 0;
  uint8_t Color = 0;
};

TJwcLineRecord ReadJwcLine(TMvkBinaryReader& In);
TJwcArcRecord ReadJwcArc(TMvkBinaryReader& In);
TJwcTextRecord ReadJwcText(TMvkBinaryReader& In);
TJwcPointRecord ReadJwcPoint(TMvkBinaryReader& In);

void WriteJwcLine(TMvkBinaryWriter& Out, const TJwcLineRecord& R);
void WriteJwcArc(TMvkBinaryWriter& Out, const TJwcArcRecord& R);
void WriteJwcText(TMvkBinaryWriter& Out, const TJwcTextRecord& R);
void WriteJwcPoint(TMvkBinaryWriter& Out, const TJwcPointRecord& R);

// The group/layer byte of an entity: group x 16 + layer.
inline uint8_t JwcGroupLayerOf(const TMvkData& D) {
  return static_cast<uint8_t>((D.LayerGroup & 0x0F) * 16 + (D.Layer & 0x0F));
}

// The line type of a record's byte: Jw_cad keeps attribute bits in the high
// four bits.
inline uint8_t JwcLineTypeOf(uint8_t Byte) { return Byte & 0x0F; }
// Whether a text record marks vertical writing.
inline bool JwcIsVertical(uint8_t Byte) { return (Byte & 32) != 0; }

// Fills every record's Text from the text area. A string starts at its
// pointer's address minus AreaStart (the area's own address) and ends at its
// zero byte, at the next string's start or at the area's end, whichever
// comes first. False when a pointer lies outside the area.
bool LocateJwcStrings(std::vector<TJwcTextRecord>& Texts, std::span<const uint8_t> Area,
                      int64_t AreaStart);

// The entities of records, with coordinates multiplied by K (the paper
// factor of a drawing, 1 in a symbol) and state 0; null when a coordinate is
// not a number (or an arc's radius or flatness cannot be one), which makes
// the record damaged. An arc of a circle with a tilt, when FoldCircleTilt,
// takes the tilt into its ends; flags 32 and 48 give an arc sub-kind 1.
std::unique_ptr<TMvkLine> MakeJwcLine(const TJwcLineRecord& R, Extended K, uint8_t Layer,
                                      uint8_t Group);
std::unique_ptr<TMvkArc> MakeJwcArc(const TJwcArcRecord& R, Extended K, bool FoldCircleTilt,
                                    uint8_t Layer, uint8_t Group);

// Angles of arc records: degrees x 65536 <-> radians.
float JwcAngleToRadians(int32_t Value);
int32_t RadiansToJwcAngle(Extended Radians);

// An arc's outline as its record holds it, in radians and unscaled by the
// paper factor: an ellipse too flat for the 16 bits of the flatness about
// its other axis, and a whole figure from 0 round to 0.
struct TJwcArcShape {
  Extended Radius = 0, Flatness = 1, Start = 0, End = 0, Tilt = 0;
};
TJwcArcShape JwcArcShapeOf(const TMvkArc& A);
// An ellipse too flat for its record's flatness: written about its other
// axis, it reads back with that axis's radius, flatness, tilt and angles.
bool JwcArcTakesOtherAxis(const TMvkArc& A);
// A whole figure that ends where it starts at 0: its record, from 0 to 0,
// reads back as running from 0 to a full turn.
bool JwcArcReadsAsFullTurn(const TMvkArc& A);

// Turns the line records of a block, in file order, into lines and
// polylines. A flag above 63 makes a segment: it opens a polyline (first
// point, line type, colour, layer and group of the segment) or joins the one
// that is open. A flag below the last segment's flag (the opening one counts
// as 127) closes the open polyline first, so the first segment of the next
// polyline and any plain line end it. A polyline closed with one segment is
// given back as that line. Plain lines with a flag from 32 to 63 get
// sub-kind 1. Colour is the record's: a polyline takes it even where a line
// holds no such pen (10), as its segments are written with the polyline's.
class TJwcPolylineGrouper {
 public:
  using TLineSink = std::function<void(std::unique_ptr<TMvkLine>)>;
  using TCurveSink = std::function<void(std::unique_ptr<TMvkCurve>)>;

  TJwcPolylineGrouper(TLineSink OnLine, TCurveSink OnCurve);

  void Add(std::unique_ptr<TMvkLine> Line, uint8_t Flags, uint8_t Colour);
  // Closes the polyline still open at the end of the block.
  void Finish();

 private:
  TLineSink OnLine;
  TCurveSink OnCurve;
  std::unique_ptr<TMvkCurve> Open;
  int Mark = 0;

  void Close();
};
