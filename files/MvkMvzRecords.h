#pragma once
// The entity records of shape files (.mvz), which the copy command writes in
// the layouts of the native drawing format, read into entities for a
// preview. Each function reads one record with its sub-records; a record
// that does not fit or names no known tag or text kind fails the reader
// (Failed), so that a block is checked as it is read.

#include <cstdint>
#include <memory>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkPaint.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "files/MvkBinaryStream.h"
#include "files/MvkShapeFilePreview.h"

class TMvzRecordReader {
 public:
  // Version: the file's version number ("160"), 0 for "dat".
  TMvzRecordReader(TMvkBinaryReader& In, int Version, const TPreviewCharSets& CharSets)
      : In(In), Version(Version), CharSets(CharSets) {}

  // Why the last failure happened: a message of MvkJwcFormat.h, or null
  // when the data ran out.
  const char* Refusal() const { return Why; }
  bool Failed() const { return In.Failed(); }
  // Keep each record's stored sub-kind (and make elevation labels of texts
  // of sub-kind 4), as the copy data file needs; a preview makes every
  // entity a shape and leaves them 0.
  void KeepSubKinds(bool Keep) { SubKinds = Keep; }

  // A dot, or an arrow when the record is marked 10.
  std::unique_ptr<TMvkDot> Point();
  // Every line as stored: what the file does not keep of it is left out
  // where the entities go into a drawing (DropShapeless).
  std::unique_ptr<TMvkLine> Line();
  // The polyline with its segments.
  std::unique_ptr<TMvkCurve> Polyline();
  // Reversed taken from the record.
  std::unique_ptr<TMvkArc> Arc();
  std::unique_ptr<TMvkPaint> Paint();
  std::unique_ptr<TMvkText> Text();
  std::unique_ptr<TMvkSize> Dimension();

 private:
  TMvkBinaryReader& In;
  int Version;
  const TPreviewCharSets& CharSets;
  const char* Why = nullptr;
  bool SubKinds = false;

  void Refuse(const char* Message);
  TFPoint ReadPoint();
  template <class T>
  std::unique_ptr<T> WithSubKind(std::unique_ptr<T> Data, uint8_t SubKind) const {
    if (SubKinds && Data) Data->SetSubKind(SubKind);
    return Data;
  }
};
