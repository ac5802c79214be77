/*
 * Breaks the entities of a document down into the plain records of a Jw_cad file, converting
 * millimetres to file units on the way. MakeJwcRecords goes through the document's lists once per
 * kind of record and hands each entity to a TJwcRecordMaker, which appends to the vectors of Out.
 * Dimensions have no record of their own, so they are visited in several passes, each taking the
 * parts that fit: lines, arcs, label and point marks. Arrows become pairs of lines, and curves go
 * as flagged lines into a separate vector. Out is appended to and not cleared, so it should come
 * in empty.
 */
#include "files/MvkJwcDocRecords.h"

#include <algorithm>
#include <cmath>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "files/MvkJwcDecode.h"
#include "files/MvkJwcFormat.h"
#include "files/MvkJwcText.h"
#include "files/MvkJwcWriter.h"

// A kind the file knows is kept. Otherwise the height decides: kind 0 uses the text's own
// character height, a higher kind the height of its character set, with the index held to 11 at
// most. The file's kind nearest to that height is then taken.
uint8_t JwcTextKindOf(const TMvkWorkData& Doc, const TMvkText& T) {
  const uint8_t Kind = T.GetTextKind();
  if (Kind >= 1 && Kind <= JwcTextKinds) return Kind;
  const int Height =
      Kind == 0 ? T.CharHeight : Doc.CharSets[std::min<std::size_t>(Kind, 11)].Height;
  return NearestJwcTextKind(Doc, Height);
}

namespace {

// Holds references to the document and the output, so both must outlive it. K is worked out once
// from the paper and divisor and serves all coordinates and radii.
class TJwcRecordMaker {
 public:
  TJwcRecordMaker(const TMvkWorkData& Doc, TJwcRecords& Out)
      : Doc(Doc), Out(Out), K(JwcUnitFactor(Doc.PaperSizeIndex, Doc.RefSize)) {}

  TFPoint Unit(TFPoint P) const {
    // K is millimetres per file unit, hence the division: with K at 0.5, 10 mm becomes 20 units.
    return {static_cast<float>(P.X / K), static_cast<float>(P.Y / K)};
  }

  void Line(TFPoint P1, TFPoint P2, uint8_t LineType, uint8_t Colour, uint8_t GroupLayer,
            uint8_t Flags, std::vector<TJwcLineRecord>& To) {
    To.push_back({Unit(P1), Unit(P2), LineType, Colour, GroupLayer, Flags});
  }
  void PlainLine(const TMvkLine& L, uint8_t LineType, uint8_t Colour, uint8_t GroupLayer,
                 uint8_t Flags, std::vector<TJwcLineRecord>& To) {
    TFPoint E;
    L.GetEndPos(E);
    Line(L.GetPos(), E, LineType, Colour, GroupLayer, Flags, To);
  }
  void ArrowLines(const TMvkArrow& A, uint8_t Colour, uint8_t GroupLayer) {
    TFPoint H1, H2;
    A.GetHeadPoint(1, H1);
    A.GetHeadPoint(2, H2);
    // The file gets an arrow as two strokes of line type 1, from its tip position to each head
    // point. The point passes leave arrows out for that reason.
    Line(A.GetPos(), H1, 1, Colour, GroupLayer, 0, Out.Lines);
    Line(A.GetPos(), H2, 1, Colour, GroupLayer, 0, Out.Lines);
  }
  void Curve(const TMvkCurve& C) {
    const uint8_t GL = JwcGroupLayerOf(C);
    const int N = C.Count();
    for (int i = 0; i < N; ++i) {
      uint8_t Flags = 0;
      // A curve of one segment gets no flag. Two segments are marked first and last, four are
      // first, middle, middle, last; the flags hold the run together, so the segments must stay in
      // this order.
      if (N > 1) {
        Flags = i == 0       ? JwcFlagFirstSegment
                : i == N - 1 ? JwcFlagLastSegment
                             : JwcFlagMiddleSegment;
      }
      // Type and colour come from the curve, not from the segment.
      PlainLine(*C.GetItem(i), C.LineType, C.Color, GL, Flags, Out.Segments);
    }
  }
  void Arc(const TMvkArc& A, uint8_t Colour, uint8_t GroupLayer) {
    const TJwcArcShape S = JwcArcShapeOf(A);
    TJwcArcRecord R;
    R.Centre = Unit(A.GetPos());
    R.Radius = static_cast<float>(S.Radius / K);
    // Flatness is stored in ten-thousandths: 0.5 becomes 5000 and a full circle's 1.0 becomes
    // 10000. The clamp keeps a very flat arc at 1 instead of 0 and the value within 16 bits.
    R.Flatness =
        static_cast<int16_t>(std::clamp<Extended>(std::round(S.Flatness * 10000.0L), 1, 32767));
    R.StartAngle = RadiansToJwcAngle(S.Start);
    R.EndAngle = RadiansToJwcAngle(S.End);
    R.Tilt = RadiansToJwcAngle(S.Tilt);
    R.LineType = A.LineType;
    R.Color = Colour;
    R.GroupLayer = GroupLayer;
    R.Flags = A.SubKind == skHatching ? JwcFlagHatch : 0;
    Out.Arcs.push_back(R);
  }
  void Text(const TMvkText& T, uint8_t Kind, uint8_t GroupLayer) {
    TJwcTextRecord R;
    R.P1 = Unit(T.GetPos());
    TFPoint E;
    T.GetEndPos(E);
    // A reader takes a text's angle from its two points: a text without
    // length (an empty one) gives it by a point along its angle, and is
    // fitted to its string again.
    if (E == T.GetPos()) {
      const double A = T.Angle;
      E = {static_cast<float>(E.X + std::cos(A)), static_cast<float>(E.Y + std::sin(A))};
    }
    R.P2 = Unit(E);
    // The size of the area before the string is added is the string's offset, so the pointer must
    // be made before the insert. After a first string of 5 bytes and its ending zero, the next
    // text starts at offset 6.
    R.Pointer = JwcPointerOf(static_cast<uint32_t>(Out.TextArea.size()));
    R.Kind = Kind;
    R.GroupLayer = GroupLayer;
    R.Vertical = T.IsVertical() ? JwcVerticalText : 0;
    const std::string String = JwcFieldOf(T.Text);
    Out.TextArea.insert(Out.TextArea.end(), String.begin(), String.end());
    // The zero byte ends the string in the shared area; an empty text still takes this one byte.
    Out.TextArea.push_back(0);
    Out.Texts.push_back(R);
  }
  void Point(const TMvkData& P, uint8_t Colour, uint8_t GroupLayer) {
    Out.Points.push_back({Unit(P.GetPos()), GroupLayer, Colour});
  }

  void Dimension(const TMvkSize& S);
  uint8_t TextKindOf(const TMvkText& T) const;

 private:
  const TMvkWorkData& Doc;
  TJwcRecords& Out;
  Extended K;
};

uint8_t TJwcRecordMaker::TextKindOf(const TMvkText& T) const { return JwcTextKindOf(Doc, T); }


// A dimension's parts go into the records of their kinds, in the
// dimension's group and layer, each with its own pen.
void TJwcRecordMaker::Dimension(const TMvkSize& S) {
  const uint8_t GL = JwcGroupLayerOf(S);
  for (const TMvkLine* Ext : {S.ExtLine1.get(), S.ExtLine2.get()}) {
    if (Ext) PlainLine(*Ext, Ext->LineType, Ext->Color, GL, 0, Out.Lines);
  }
  for (const TMvkData* Part : {S.DimLine1.get(), S.DimLine2.get()}) {
    // The cast gives null both for a missing part and for an arc. A curved dimension line is
    // therefore passed over here and written by the arc pass of MakeJwcRecords.
    if (const auto* L = dynamic_cast<const TMvkLine*>(Part)) {
      PlainLine(*L, L->LineType, L->Color, GL, 0, Out.Lines);
    }
  }
  for (const TMvkDot* Mark : {S.Mark1.get(), S.Mark2.get()}) {
    if (const auto* A = dynamic_cast<const TMvkArrow*>(Mark)) ArrowLines(*A, A->Color, GL);
  }
}

// Visits the items of type T from last to first. Items of another type are passed over, so a list
// with mixed types, such as dots and arrows, can be walked once for each.
template <class T, class F>
void EachBackwards(const TMvkList& List, F Visit) {
  for (int i = List.Count() - 1; i >= 0; --i) {
    if (const auto* D = dynamic_cast<const T*>(List.Item(i))) Visit(*D);
  }
}

template <class T, class F>
void EachForwards(const TMvkList& List, F Visit) {
  for (int i = 0; i < List.Count(); ++i) {
    if (const auto* D = dynamic_cast<const T*>(List.Item(i))) Visit(*D);
  }
}

}  // namespace

void MakeJwcRecords(const TMvkWorkData& Doc, TJwcRecords& Out) {
  TJwcRecordMaker Make(Doc, Out);
  const TMvkList& Dims = *Doc.Lists[lkSizes];
  // The order of the passes is the order of the records in Out: loose lines from last to first,
  // then arrows, then dimension parts.
  EachBackwards<TMvkLine>(*Doc.Lists[lkLines], [&](const TMvkLine& L) {
    Make.PlainLine(L, L.LineType, L.Color, JwcGroupLayerOf(L),
                   L.SubKind == skHatching ? JwcFlagHatch : 0, Out.Lines);
  });
  EachForwards<TMvkArrow>(*Doc.Lists[lkDots], [&](const TMvkArrow& A) {
    Make.ArrowLines(A, A.Color, JwcGroupLayerOf(A));
  });
  EachForwards<TMvkSize>(Dims, [&](const TMvkSize& S) { Make.Dimension(S); });
  EachBackwards<TMvkCurve>(*Doc.Lists[lkCurves], [&](const TMvkCurve& C) { Make.Curve(C); });

  EachBackwards<TMvkArc>(*Doc.Lists[lkArcs],
                         [&](const TMvkArc& A) { Make.Arc(A, A.Color, JwcGroupLayerOf(A)); });
  EachForwards<TMvkSize>(Dims, [&](const TMvkSize& S) {
    for (const TMvkData* Part : {S.DimLine1.get(), S.DimLine2.get()}) {
      if (const auto* A = dynamic_cast<const TMvkArc*>(Part))
        Make.Arc(*A, A->Color, JwcGroupLayerOf(S));
    }
  });

  EachBackwards<TMvkText>(*Doc.Lists[lkTexts], [&](const TMvkText& T) {
    Make.Text(T, Make.TextKindOf(T), JwcGroupLayerOf(T));
  });
  // A label of the dimension kind 11 takes the kind nearest its height.
  EachForwards<TMvkSize>(Dims, [&](const TMvkSize& S) {
    if (S.Label) Make.Text(*S.Label, Make.TextKindOf(*S.Label), JwcGroupLayerOf(S));
  });

  EachBackwards<TMvkDot>(*Doc.Lists[lkDots], [&](const TMvkDot& P) {
    // A point record of colour 0 is a damaged one to a reader: a point of
    // pen 0 is left out.
    if (!dynamic_cast<const TMvkArrow*>(&P) && P.Color != 0) Make.Point(P, P.Color, JwcGroupLayerOf(P));
  });
  EachForwards<TMvkSize>(Dims, [&](const TMvkSize& S) {
    for (const TMvkDot* Mark : {S.Mark1.get(), S.Mark2.get()}) {
      // Marks follow the rule of loose points: arrows were already written as lines, and pen 0 is
      // left out.
      if (Mark && !dynamic_cast<const TMvkArrow*>(Mark) && Mark->Color != 0)
        Make.Point(*Mark, Mark->Color, JwcGroupLayerOf(S));
    }
  });
}
