/*
 * Decodes single shape file records into entities, field by field in stored order; paints,
 * polylines and dimensions call the readers of their parts. The methods share one binary reader,
 * so a field read with the wrong size would shift everything after it. A bad text kind or tag goes
 * through Refuse, which leaves a message and fails the reader, while data that runs out leaves no
 * message. Callers must test Failed before they use a result, since a partly filled entity can
 * come back.
 */
#include "files/MvkMvzRecords.h"

#include <cmath>

#include "files/MvkJwcFormat.h"
#include "files/MvkNativeFormat.h"

namespace {

// The sizes are sums of the fields read below: a line has 16 bytes of points and six single bytes,
// which makes 22.
constexpr std::size_t LineRecordBytes = 22;
constexpr std::size_t PolylineHeadBytes = 18;
// Text records from this version on keep the style bits and the anchor.
constexpr int StyleVersion = 150;
// Text records from this version on keep their colour.
constexpr int TextColourVersion = 117;
constexpr uint8_t MaxTextKind = 11;
constexpr std::size_t FontNameSize = 33;

// Dimension part tags.
enum : uint8_t {
  tagExt1 = 1,
  tagExt2 = 2,
  tagDimLine1 = 3,
  tagDimLine2 = 4,
  tagMark1 = 5,
  tagMark2 = 6,
  tagLabel = 7,
  tagDimArc1 = 13,
  tagDimArc2 = 14,
};
// Paint boundary tags.
enum : uint8_t { tagLine = 2, tagPolyline = 3, tagArc = 4 };

}  // namespace

// Failing the shared reader also stops the loops of the callers; the message is what tells this
// case from data that ran out.
void TMvzRecordReader::Refuse(const char* Message) {
  Why = Message;
  In.Fail();
}

// Two statements, because C++ does not fix the order in which function arguments are evaluated,
// and X must be read before Y.
TFPoint TMvzRecordReader::ReadPoint() {
  const float X = In.F32();
  const float Y = In.F32();
  return {X, Y};
}

std::unique_ptr<TMvkDot> TMvzRecordReader::Point() {
  const TFPoint P = ReadPoint();
  const uint8_t Colour = In.U8();
  const uint8_t SubKind = In.U8();
  const uint8_t Marker = In.U8();
  const uint8_t Group = In.U8();
  const uint8_t Layer = In.U8();
  // A plain dot ends here after 13 bytes; an arrow goes on for 28 more, three singles and 16
  // skipped bytes.
  if (Marker != ArrowMarker) {
    return WithSubKind(std::make_unique<TMvkDot>(P, 0, Colour, 0, Layer, Group), SubKind);
  }
  const float Length = In.F32();
  const float Spread = In.F32();
  const float Direction = In.F32();
  In.Skip(16);  // the head points follow from the three values
  return WithSubKind<TMvkDot>(
      std::make_unique<TMvkArrow>(P, Direction, Spread, Length, Colour, 0, Layer, Group), SubKind);
}

std::unique_ptr<TMvkLine> TMvzRecordReader::Line() {
  const TFPoint P1 = ReadPoint();
  const TFPoint P2 = ReadPoint();
  const uint8_t Colour = In.U8();
  const uint8_t LineType = In.U8();
  const uint8_t SubKind = In.U8();
  In.Skip(1);
  const uint8_t Group = In.U8();
  const uint8_t Layer = In.U8();
  return WithSubKind(std::make_unique<TMvkLine>(P1, 0, P2, LineType, Colour, 0, Layer, Group),
                     SubKind);
}

std::unique_ptr<TMvkCurve> TMvzRecordReader::Polyline() {
  const TFPoint P = ReadPoint();
  const uint8_t Colour = In.U8();
  const uint8_t LineType = In.U8();
  const uint16_t Segments = In.U16();
  const uint8_t SubKind = In.U8();
  In.Skip(1);
  const uint8_t Group = In.U8();
  const uint8_t Layer = In.U8();
  In.Skip(2);
  // Tested before SetCapacity and the loop: 100 segments need 2200 unread bytes.
  if (!In.Fits(Segments, LineRecordBytes)) return nullptr;
  auto Curve =
      WithSubKind(std::make_unique<TMvkCurve>(P, 0, LineType, Colour, 0, Layer, Group), SubKind);
  Curve->SetCapacity(Segments);
  for (int i = 0; i < Segments; ++i) Curve->Add(Line());
  return Curve;
}

std::unique_ptr<TMvkArc> TMvzRecordReader::Arc() {
  const TFPoint C = ReadPoint();
  const float Radius = In.F32();
  const float Flatness = In.F32();
  const float Start = In.F32();
  const float End = In.F32();
  const float Tilt = In.F32();
  const uint8_t Colour = In.U8();
  const uint8_t LineType = In.U8();
  const uint8_t Reversed = In.U8();
  const uint8_t SubKind = In.U8();
  In.Skip(1);
  const uint8_t Group = In.U8();
  const uint8_t Layer = In.U8();
  // The constructor takes the end angle before the start angle, the reverse of the record.
  auto A = WithSubKind(std::make_unique<TMvkArc>(C, 0, Tilt, End, Start, Flatness, Radius, LineType,
                                                 Colour, 0, Layer, Group),
                       SubKind);
  A->Reversed = Reversed;
  return A;
}

std::unique_ptr<TMvkPaint> TMvzRecordReader::Paint() {
  const TFPoint P1 = ReadPoint();
  const TFPoint P2 = ReadPoint();
  const auto Fill = static_cast<TColor>(In.U32());
  const uint8_t Brush = In.U8();
  In.Skip(1);
  const uint16_t Items = In.U16();
  const uint8_t SubKind = In.U8();
  In.Skip(1);
  const uint8_t Group = In.U8();
  const uint8_t Layer = In.U8();
  In.Skip(9);
  // The smallest item is a tag and a polyline head without segments.
  if (!In.Fits(Items, 1 + PolylineHeadBytes)) return nullptr;
  auto P =
      WithSubKind(std::make_unique<TMvkPaint>(P1, 0, P2, Brush, Fill, 0, Layer, Group), SubKind);
  for (int i = 0; i < Items && !In.Failed(); ++i) {
    // The tag decides how long the item is, so after an unknown one the next item cannot be found
    // and the read has to fail.
    switch (In.U8()) {
      case tagLine:
        if (auto L = Line()) P->AppendBoundary(std::move(L));
        break;
      case tagPolyline:
        if (auto C = Polyline()) P->AppendBoundary(std::move(C));
        break;
      case tagArc: P->AppendBoundary(Arc()); break;
      default:
        // A tag that the data did not hold is the end of the file, not a bad tag.
        if (!In.Failed()) Refuse(JwcMsgBadRecord);
        break;
    }
  }
  return P;
}

std::unique_ptr<TMvkText> TMvzRecordReader::Text() {
  const TFPoint P1 = ReadPoint();
  const float X2 = In.F32();
  const float At12 = In.F32();
  const float At16 = In.F32();
  // Old records kept the angle before the end point's Y.
  const bool Old = Version < StyleVersion;
  // In version 117 the fourth single is the angle and the fifth the end point's Y; from 150 on it
  // is the other way round.
  const TFPoint P2{X2, Old ? At16 : At12};
  const float Angle = Old ? At12 : At16;
  const uint8_t Length = In.U8();
  const uint8_t Kind = In.U8();
  const uint8_t Vertical = In.U8();
  const uint8_t Colour = In.U8();
  const int16_t Height = In.I16();
  const int16_t Width = In.I16();
  const int16_t Spacing = In.I16();
  const std::string Font = In.NameField(FontNameSize);
  uint8_t Style[4] = {};
  for (uint8_t& B : Style) B = In.U8();
  const uint8_t SubKind = In.U8();  // after the old style bytes, which end at byte 66
  In.Skip(1);
  const uint8_t Group = In.U8();
  const uint8_t Layer = In.U8();
  const std::string S = In.Chars(Length);
  In.Skip(1);
  // Must come before Kind is used as an index into CharSets below; kinds 0 to 11 pass.
  if (Kind > MaxTextKind) {
    Refuse(JwcMsgBadTextKind);
    return nullptr;
  }
  std::unique_ptr<TMvkText> T;
  // Unless KeepSubKinds was set, an elevation label is made as a plain text.
  if (SubKinds && SubKind == skElevationLabel) {
    auto H = std::make_unique<TMvkHeight>(P1, Kind, S, Angle, P2, 0, Layer, Group);
    H->InsertPos = P2;
    // Kind 0 is fitted with the width and spacing of its own record, the other kinds with those of
    // their character set.
    const bool OwnLook = Kind == 0;
    H->FitToString(OwnLook ? Width : CharSets[Kind].Width,
                   OwnLook ? Spacing : CharSets[Kind].Spacing);
    T = std::move(H);
  } else {
    T = std::make_unique<TMvkText>(P1, 0, Kind, S, Angle, P2, 0, Layer, Group);
  }
  if (Version >= TextColourVersion) {
    T->SetAttr(1, Colour);
  } else if (Kind != 0) {
    T->SetAttr(1, CharSets[Kind].Color);
  }
  T->SetAttr(2, Height);
  T->SetAttr(3, Width);
  T->SetAttr(4, Spacing);
  T->SetVertical(Vertical == 1);
  T->SetFontName(Font);
  uint8_t Flags = 0;
  if (Old) {
    for (int Bit = 0; Bit < 3; ++Bit) {
      // Style bytes 1, 0, 1, 11 give 1 + 4 + 8 = 13, and the 11 also sets FillBack because it is
      // above 9.
      if (Style[Bit] == 1) Flags |= static_cast<uint8_t>(1 << Bit);
    }
    if (Style[3] % 10 == 1) Flags |= 8;
    T->FillBack = Style[3] > 9 ? 1 : 0;
  } else {
    // A first byte of 0x50 gives flags 5; a second byte of 14 gives anchor 4 with FillBack 1.
    Flags = static_cast<uint8_t>(Style[0] >> 4);
    T->Anchor = Style[1] % 10;
    T->FillBack = Style[1] > 9 ? 1 : 0;
  }
  T->SetFontStyle(Flags);
  return WithSubKind(std::move(T), SubKind);
}

std::unique_ptr<TMvkSize> TMvzRecordReader::Dimension() {
  const TFPoint P1 = ReadPoint();
  const TFPoint P2 = ReadPoint();
  const uint8_t SubKind = In.U8();
  In.Skip(1);
  const uint8_t Group = In.U8();
  const uint8_t Layer = In.U8();
  const uint8_t Kind = In.U8();
  const uint8_t Option = In.U8();
  auto S = WithSubKind(std::make_unique<TMvkSize>(P1, 0, Option, Kind, P2, 7, 0, Layer, Group),
                       SubKind);
  // Part counts the tags read. A label ends the dimension early; without one it ends after seven
  // tags.
  for (int Part = 0; Part < 7 && !In.Failed(); ++Part) {
    switch (In.U8()) {
      case tagExt1: S->ExtLine1 = Line(); break;
      case tagExt2: S->ExtLine2 = Line(); break;
      case tagDimLine1: S->DimLine1 = Line(); break;
      case tagDimLine2: S->DimLine2 = Line(); break;
      // Arcs go into the same two slots as straight dimension lines, so a later tag for a slot
      // replaces the earlier part.
      case tagDimArc1: S->DimLine1 = Arc(); break;
      case tagDimArc2: S->DimLine2 = Arc(); break;
      case tagMark1: S->Mark1 = Point(); break;
      case tagMark2: S->Mark2 = Point(); break;
      case tagLabel: S->Label = Text(); return S;
      default:
        // A tag that the data did not hold is the end of the file, not a bad tag.
        if (!In.Failed()) Refuse(JwcMsgBadRecord);
        break;
    }
  }
  return S;
}
