#pragma once
// The entity records of the native drawing layouts, written one by one: the
// native drawing writer and the copy data and shape file writer share them,
// so every record (and every line type, sub-kind and style byte in it) is
// written the same way wherever it stands.
//
// What the layouts cannot hold is cut or split here the same way for every
// caller: texts longer than 255 bytes are cut at a character boundary, a
// polyline of more segments than a 16-bit count holds becomes consecutive
// records, and a dimension without a label gets an empty one so that the
// part list ends where every reader expects it.

#include <cstddef>
#include <string>

#include "core/MvkTypes.h"
#include "files/MvkBinaryStream.h"

class TMvkArc;
class TMvkCurve;
class TMvkData;
class TMvkDot;
class TMvkLine;
class TMvkPaint;
class TMvkSize;
class TMvkText;

class TNativeRecordWriter {
 public:
  explicit TNativeRecordWriter(TMvkBinaryWriter& Out) : Out(Out) {}

  // The records a polyline takes (at least one, even without segments).
  static std::size_t PolylineRecords(const TMvkCurve& C);
  // The boundary items a paint takes in the file, long polylines split;
  // above 65535 the paint cannot be written.
  static std::size_t BoundaryItems(const TMvkPaint& P);

  // A point record; an arrow's (not Aux) is followed by its head values.
  void Point(const TMvkDot& D, bool Aux);
  void Line(const TMvkLine& L);
  // One or more polyline records with their segment records.
  void Polyline(const TMvkCurve& C);
  void Arc(const TMvkArc& A);
  // The head and its tagged boundary items.
  void Paint(const TMvkPaint& P);
  // The head, the string (at most 255 bytes) and its zero byte.
  void Text(const TMvkText& T);
  // T, or, when T is null, a text of its own holding Default at At.
  void Label(const TMvkText* T, TFPoint At, const std::string& Default);
  // The head and its tagged parts, the label last.
  void Dimension(const TMvkSize& S);

 private:
  TMvkBinaryWriter& Out;

  void PolylinePiece(const TMvkCurve& C, std::size_t From, std::size_t To);
};
