/*
 * Turns drawing entities into the byte records of the native format, appending field after field
 * to the one output stream Out. The small records nest in the larger ones: polylines and paint
 * boundaries repeat line records, and dimensions embed lines, arcs, points and a text. Nested
 * parts of varying kind are preceded by a tag byte, and repeated ones by a count in the enclosing
 * header. The order and width of the writes are therefore the format itself, and a count must
 * agree with what is written after it. Polylines too long for one record are split into several.
 */
#include "files/MvkNativeRecordWriter.h"

#include <algorithm>
#include <limits>
#include <typeinfo>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkPaint.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "files/MvkNativeFormat.h"
#include "files/MvkFieldText.h"

namespace {

// What a part of a paint boundary or a dimension line is written as.
enum class TPart { Line, Polyline, Arc, Other };

// The callers static_cast on the result, so a kind may be returned only for an object that really
// is of that class. Exact types are compared first; the dynamic_casts then catch derived classes,
// which are written as their base. Null gives Other.
TPart PartKind(const TMvkData* E) {
  if (!E) return TPart::Other;
  const std::type_info& Type = typeid(*E);
  if (Type == typeid(TMvkLine)) return TPart::Line;
  if (Type == typeid(TMvkCurve)) return TPart::Polyline;
  if (Type == typeid(TMvkArc)) return TPart::Arc;
  if (dynamic_cast<const TMvkCurve*>(E)) return TPart::Polyline;
  if (dynamic_cast<const TMvkLine*>(E)) return TPart::Line;
  if (dynamic_cast<const TMvkArc*>(E)) return TPart::Arc;
  return TPart::Other;
}

// Saturates instead of wrapping: 40000 becomes 32767, where a bare cast would turn it negative.
int16_t Clamp16(int32_t V) {
  return static_cast<int16_t>(std::clamp<int32_t>(V, std::numeric_limits<int16_t>::min(),
                                                  std::numeric_limits<int16_t>::max()));
}

}  // namespace

// Rounds up, so MaxStoredItems + 1 segments take 2 records. An empty polyline still counts as 1,
// because the writing loops emit one record without segments for it.
std::size_t TNativeRecordWriter::PolylineRecords(const TMvkCurve& C) {
  const std::size_t N = C.Segments.size();
  return N == 0 ? 1 : (N + MaxStoredItems - 1) / MaxStoredItems;
}

// Counts the tagged items Paint will write, not the boundary parts: a line, an arc and a polyline
// of MaxStoredItems + 1 segments give 4. Any change to how Paint splits or skips parts has to be
// made here too.
std::size_t TNativeRecordWriter::BoundaryItems(const TMvkPaint& P) {
  std::size_t N = 0;
  for (const auto& Part : P.Boundary) {
    switch (PartKind(Part.get())) {
      case TPart::Polyline: N += PolylineRecords(static_cast<const TMvkCurve&>(*Part)); break;
      case TPart::Line:
      case TPart::Arc: ++N; break;
      case TPart::Other: break;
    }
  }
  return N;
}

void TNativeRecordWriter::Point(const TMvkDot& D, bool Aux) {
  // Aux forces the plain form even for an arrow: no marker, no head data and a zero SubKind.
  const bool Plain = Aux || typeid(D) == typeid(TMvkDot);
  const auto* Arrow = Plain ? nullptr : dynamic_cast<const TMvkArrow*>(&D);
  Out.F32(D.GetCoord(1));
  Out.F32(D.GetCoord(2));
  Out.U8(D.Color);
  Out.U8(Aux ? ZeroByte : D.SubKind);
  // This byte announces whether the seven floats of an arrow follow the layer, so it must be
  // decided before the early return below.
  Out.U8(Arrow ? ArrowMarker : ZeroByte);
  Out.U8(D.LayerGroup);
  Out.U8(D.Layer);
  if (!Arrow) return;
  Out.F32(Arrow->HeadLength);
  Out.F32(Arrow->HeadSpread);
  Out.F32(Arrow->Direction);
  for (int Side : {1, 2}) {
    TFPoint H;
    Arrow->GetHeadPoint(Side, H);
    Out.F32(H.X);
    Out.F32(H.Y);
  }
}

void TNativeRecordWriter::Line(const TMvkLine& L) {
  Out.F32(L.GetCoord(1));
  Out.F32(L.GetCoord(2));
  Out.F32(L.GetEndCoord(1));
  Out.F32(L.GetEndCoord(2));
  Out.U8(L.Color);
  Out.U8(L.LineType);
  Out.U8(L.SubKind);
  Out.U8(ZeroByte);
  Out.U8(L.LayerGroup);
  Out.U8(L.Layer);
}

void TNativeRecordWriter::Polyline(const TMvkCurve& C) {
  const std::size_t N = C.Segments.size();
  // The From == 0 test lets an empty polyline through once; From < N alone would write nothing for
  // it.
  for (std::size_t From = 0; From == 0 || From < N; From += MaxStoredItems) {
    PolylinePiece(C, From, std::min(N, From + MaxStoredItems));
  }
}

// One polyline record for segments From..To-1. A continuation starts where
// its first segment starts, so the pieces draw as the whole did.
void TNativeRecordWriter::PolylinePiece(const TMvkCurve& C, std::size_t From, std::size_t To) {
  // For From == 0 the start comes from the polyline itself, which also keeps an empty one from
  // indexing Segments.
  const TMvkData& Start = From == 0 ? static_cast<const TMvkData&>(C) : *C.Segments[From];
  Out.F32(Start.GetCoord(1));
  Out.F32(Start.GetCoord(2));
  Out.U8(C.Color);
  Out.U8(C.LineType);  // as the polyline holds it: every line type survives
  Out.U16(static_cast<uint16_t>(To - From));
  Out.U8(C.SubKind);
  Out.U8(ZeroByte);
  Out.U8(C.LayerGroup);
  Out.U8(C.Layer);
  Out.Fill(2);
  for (std::size_t i = From; i < To; ++i) Line(*C.Segments[i]);
}

void TNativeRecordWriter::Arc(const TMvkArc& A) {
  Out.F32(A.GetCoord(1));
  Out.F32(A.GetCoord(2));
  Out.F32(A.GetRadius());
  Out.F32(A.Flatness);
  Out.F32(A.StartAngle);
  Out.F32(A.EndAngle);
  Out.F32(A.Tilt);
  Out.U8(A.Color);
  Out.U8(A.LineType);
  Out.U8(A.Reversed);
  Out.U8(A.SubKind);
  Out.U8(ZeroByte);
  Out.U8(A.LayerGroup);
  Out.U8(A.Layer);
}

void TNativeRecordWriter::Paint(const TMvkPaint& P) {
  Out.F32(P.GetCoord(1));
  Out.F32(P.GetCoord(2));
  Out.F32(P.GetEndCoord(1));
  Out.F32(P.GetEndCoord(2));
  Out.U32(P.FillColor);
  Out.U8(P.BrushStyle);
  Out.U8(ZeroByte);
  // The count goes out ahead of the items, so it is worked out in a separate pass over the
  // boundary.
  Out.U16(static_cast<uint16_t>(BoundaryItems(P)));
  Out.U8(P.SubKind);
  Out.U8(ZeroByte);
  Out.U8(P.LayerGroup);
  Out.U8(P.Layer);
  Out.Fill(9);
  for (const auto& Part : P.Boundary) {
    switch (PartKind(Part.get())) {
      case TPart::Polyline: {
        const auto& C = static_cast<const TMvkCurve&>(*Part);
        const std::size_t N = C.Segments.size();
        for (std::size_t From = 0; From == 0 || From < N; From += MaxStoredItems) {
          // Each piece carries its own tag and counts as a separate boundary item.
          Out.U8(BoundaryPolylineTag);
          PolylinePiece(C, From, std::min(N, From + MaxStoredItems));
        }
        break;
      }
      case TPart::Line:
        Out.U8(BoundaryLineTag);
        Line(static_cast<const TMvkLine&>(*Part));
        break;
      case TPart::Arc:
        Out.U8(BoundaryArcTag);
        Arc(static_cast<const TMvkArc&>(*Part));
        break;
      case TPart::Other: break;  // nothing the format can hold
    }
  }
}

void TNativeRecordWriter::Text(const TMvkText& T) {
  // Converted before anything is written, because the header holds the byte length of this result,
  // not of T.Text.
  const std::string Text = FieldValue(TTextField::NativeField, T.Text, MaxStoredTextBytes);
  const auto* Height =
      typeid(T) == typeid(TMvkText) ? nullptr : dynamic_cast<const TMvkHeight*>(&T);
  // Needs both the class and the SubKind; for such a label the end point fields carry the scaled
  // insertion point instead of the end coordinates.
  const bool Elevation = Height && T.SubKind == skElevationLabel;
  Out.F32(T.GetCoord(1));
  Out.F32(T.GetCoord(2));
  Out.F32(Elevation ? Height->InsertPos.X * T.ScaleFactor : T.GetEndCoord(1));
  Out.F32(Elevation ? Height->InsertPos.Y * T.ScaleFactor : T.GetEndCoord(2));
  Out.F32(T.Angle);
  Out.U8(static_cast<uint8_t>(Text.size()));
  Out.U8(T.GetTextKind());
  Out.U8(T.IsVertical() ? 1 : 0);
  Out.U8(T.Color);
  Out.I16(Clamp16(T.CharHeight));
  Out.I16(Clamp16(T.CharWidth));
  Out.I16(Clamp16(T.CharSpacing));
  Out.NameField(T.FontName, StoredFontNameBytes + 1, StoredFontNameBytes);
  // The four low style bits are stored in the high half of the byte: 0x03 is written as 0x30.
  Out.U8(static_cast<uint8_t>((T.FontStyle & 0x0F) << 4));
  // Two values share one byte: the units digit is the anchor, and 10 is added for a filled
  // background, so anchor 7 with fill gives 17.
  Out.U8(static_cast<uint8_t>(T.Anchor % 10 + (T.FillBack ? 10 : 0)));
  Out.Fill(2);
  Out.U8(T.SubKind);
  Out.U8(ZeroByte);
  Out.U8(T.LayerGroup);
  Out.U8(T.Layer);
  Out.Raw(Text);
  // The closing zero is not included in the length byte written above.
  Out.U8(ZeroByte);
}

// A label the format needs but the entity lacks is written as a text of
// its own at the entity's point, so that every reader stays aligned.
void TNativeRecordWriter::Label(const TMvkText* T, TFPoint At, const std::string& Default) {
  if (T) {
    Text(*T);
    return;
  }
  const TMvkText Stand(At, 0, 0, Default, 0.0f, At, stNormal, 0, 0);
  Text(Stand);
}

void TNativeRecordWriter::Dimension(const TMvkSize& S) {
  Out.F32(S.GetCoord(1));
  Out.F32(S.GetCoord(2));
  Out.F32(S.GetEndCoord(1));
  Out.F32(S.GetEndCoord(2));
  Out.U8(S.SubKind);
  Out.U8(ZeroByte);
  Out.U8(S.LayerGroup);
  Out.U8(S.Layer);
  Out.U8(S.DimKind);
  Out.U8(S.DimOption);
  auto TaggedLine = [this](uint8_t Tag, const TMvkLine* L) {
    if (!L) return;
    Out.U8(Tag);
    Line(*L);
  };
  // The tag tells a straight dimension line from an arc. A null part or one of another kind writes
  // nothing, not even its tag, since a tag without its record would misalign the rest.
  auto DimPart = [this](uint8_t LineTag, uint8_t ArcTag, const TMvkData* D) {
    const TPart Kind = PartKind(D);
    if (Kind == TPart::Line) {
      Out.U8(LineTag);
      Line(static_cast<const TMvkLine&>(*D));
    } else if (Kind == TPart::Arc) {
      Out.U8(ArcTag);
      Arc(static_cast<const TMvkArc&>(*D));
    }
  };
  auto Mark = [this](uint8_t Tag, const TMvkDot* D) {
    if (!D) return;
    Out.U8(Tag);
    // Aux is false so that an arrow used as a mark keeps its head.
    Point(*D, false);
  };
  TaggedLine(DimExtLine1Tag, S.ExtLine1.get());
  TaggedLine(DimExtLine2Tag, S.ExtLine2.get());
  DimPart(DimLine1Tag, DimArc1Tag, S.DimLine1.get());
  DimPart(DimLine2Tag, DimArc2Tag, S.DimLine2.get());
  Mark(DimMark1Tag, S.Mark1.get());
  Mark(DimMark2Tag, S.Mark2.get());
  // The label ends the part list: it is written even when the dimension has none.
  Out.U8(DimLabelTag);
  Label(S.Label.get(), S.GetPos(), std::string());
}
