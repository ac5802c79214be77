// The features the SXF writer makes of points, lines, polylines, arcs,
// texts and dimensions.

#include <charconv>
#include <cmath>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "core/MvkTextLayout.h"
#include "core/MvkWorkData.h"
#include "files/MvkSxfDimensionForms.h"
#include "files/MvkSxfLineTypes.h"
#include "files/MvkSxfTextForms.h"
#include "files/MvkSxfWriteState.h"

namespace {

constexpr double RadToDeg = 180.0 / 3.14159265358979323846;

// An entity's angle in degrees, unnormalised.
double Degrees(double Radians) { return SxfShortest(Radians * RadToDeg, RadToDeg); }

double Scaled(const TSxfWriteState& S, double V) { return SxfShortest(V * S.Factor, S.Factor); }
sxf::TPoint2 Scaled(const TSxfWriteState& S, TFPoint P) { return {Scaled(S, P.X), Scaled(S, P.Y)}; }

sxf::TLineStyle Style(const TSxfWriteState& S, const TMvkData& E, int Group, int Layer,
                      uint8_t LineType) {
  return {S.LayerNumbers[Group][Layer], S.Colour(E.Color, Group), S.LineType(LineType), 1};
}

void WritePoint(TSxfWriteState& S, const TMvkDot& D, int Group, int Layer,
                std::vector<sxf::TFeature>& Out) {
  const int32_t Number = S.LayerNumbers[Group][Layer];
  const int32_t Colour = S.Colour(D.Color, Group);
  if (const auto* A = dynamic_cast<const TMvkArrow*>(&D)) {
    TFPoint H1, H2;
    A->GetHeadPoint(1, H1);
    A->GetHeadPoint(2, H2);
    Out.push_back(sxf::TPolyline{{Number, Colour, 1, 1},
                                 {Scaled(S, H1), Scaled(S, A->GetPos()), Scaled(S, H2)}});
    return;
  }
  const sxf::TPoint2 P = Scaled(S, D.GetPos());
  Out.push_back(sxf::TPointMarker{Number, Colour, P.X, P.Y, 3, 0, 1});
}

void WriteArc(TSxfWriteState& S, const TMvkArc& A, const sxf::TLineStyle& St,
              std::vector<sxf::TFeature>& Out) {
  const sxf::TPoint2 C = Scaled(S, A.GetPos());
  const double R = Scaled(S, A.GetRadius());
  const double Rotation = NormalisedDegrees(A.Tilt);
  const double Start = NormalisedDegrees(A.StartAngle), End = NormalisedDegrees(A.EndAngle);
  const bool Circular = A.Flatness == 1.0f;
  if (A.IsOpenArc()) {
    if (Circular) {
      Out.push_back(SxfCircularArc(St, C.X, C.Y, R, A));
    } else {
      Out.push_back(sxf::TEllipseArc{St, C.X, C.Y, R, Scaled(S, A.GetRadius() * A.Flatness), 0,
                                     Rotation, Start, End});
    }
  } else if (Circular) {
    Out.push_back(sxf::TCircle{St, C.X, C.Y, R});
  } else {
    Out.push_back(sxf::TEllipse{St, C.X, C.Y, R, Scaled(S, A.GetRadius() * A.Flatness), Rotation});
  }
}

void WriteText(TSxfWriteState& S, const TMvkText& T, int Group, int Layer,
               std::vector<sxf::TFeature>& Out) {
  if (S.Options.ColourMode == 1 && T.Color == 0) return;
  sxf::TText F{S.LayerNumbers[Group][Layer], S.Colour(T.Color, Group), 1, {}};
  if (SxfTextPartOf(S, T, F.Part)) Out.push_back(std::move(F));
}

// A terminator from a dimension's end mark: an arrow (of its head length)
// or a point; none for a missing mark.
sxf::TTerminator Terminator(const TSxfWriteState& S, const TMvkDot* Mark) {
  if (!Mark) return {};
  const sxf::TPoint2 P = Scaled(S, Mark->GetPos());
  if (const auto* A = dynamic_cast<const TMvkArrow*>(Mark)) {
    const double Size = SxfShortest(A->HeadLength / SxfArrowLengthPerSize, 1 / SxfArrowLengthPerSize);
    return {9, 1, P.X, P.Y, Size};
  }
  return {7, 1, P.X, P.Y, 0.2};
}

sxf::TExtensionLine Extension(const TSxfWriteState& S, const TMvkLine* L, TFPoint Definition) {
  const sxf::TPoint2 D = Scaled(S, Definition);
  // Without its line the definition point still says what was measured.
  if (!L) return {0, D.X, D.Y, D.X, D.Y, D.X, D.Y};
  const sxf::TPoint2 A = Scaled(S, L->GetPos()),
                     B = Scaled(S, L->GetEndPos());
  return {1, D.X, D.Y, A.X, A.Y, B.X, B.Y};
}

// A dimension the file has no feature for: its parts, each as what it is.
void WriteDimensionParts(TSxfWriteState& S, const TMvkSize& D, int Group, int Layer,
                         std::vector<sxf::TFeature>& Out) {
  for (const TMvkData* Part : D.Parts()) {
    if (!Part) continue;
    int List = lkLines;
    if (dynamic_cast<const TMvkText*>(Part)) List = lkTexts;
    else if (dynamic_cast<const TMvkDot*>(Part)) List = lkDots;
    else if (dynamic_cast<const TMvkArc*>(Part)) List = lkArcs;
    WriteSxfEntity(S, List, *Part, Group, Layer, Out);
  }
}

void WriteDimension(TSxfWriteState& S, const TMvkSize& D, int Group, int Layer,
                    std::vector<sxf::TFeature>& Out) {
  if (!SxfWritesDimensionFeature(D)) return WriteDimensionParts(S, D, Group, Layer, Out);
  // The dimension's colour is its value text's.
  const sxf::TLineStyle St{S.LayerNumbers[Group][Layer], S.Colour(D.Label->Color, Group), 1, 1};
  sxf::TDimensionText Label{1, 1, {}};
  if (!SxfTextPartOf(S, *D.Label, Label.Part)) Label.Part.Text.clear();
  const auto* Line = dynamic_cast<const TMvkLine*>(D.DimLine1.get());
  sxf::TPoint2 A, B;
  if (Line) {
    A = Scaled(S, Line->GetPos());
    B = Scaled(S, Line->GetEndPos());
  }
  // A dimension line in two parts (the marks placed outside): the file's one
  // line runs from the first part's start to the second part's end with
  // its marks turned outwards, where a reader splits it again.
  sxf::TTerminator Arrow1 = Terminator(S, D.Mark1.get()), Arrow2 = Terminator(S, D.Mark2.get());
  if (SxfSplitsAtMarks(D)) {
    B = Scaled(S, static_cast<const TMvkLine&>(*D.DimLine2).GetEndPos());
    Arrow1.Flag = Arrow2.Flag = 2;
  }
  switch (D.DimKind) {
    case sdkDiameter:
      Out.push_back(sxf::TDiameterDim{St, A.X, A.Y, B.X, B.Y, Arrow1, Arrow2, Label});
      break;
    case sdkRadius:
      // The value beyond the circle: the line is written from the centre,
      // its mark where the drawn line starts.
      if (SxfRadiusOutside(D)) A = Scaled(S, D.GetPos());
      Out.push_back(sxf::TRadiusDim{St, A.X, A.Y, B.X, B.Y, Arrow2, Label});
      break;
    case sdkAngle: {
      const auto& Arc = static_cast<const TMvkArc&>(*D.DimLine1);
      const sxf::TPoint2 C = Scaled(S, Arc.GetPos());
      // The second extension line's definition point holds the
      // dimension's second point, the first one's the first extension
      // line's start (the vertex without it).
      const TMvkLine* E1 = D.ExtLine1.get();
      sxf::TExtensionLine Ext1 = Extension(S, E1, E1 ? E1->GetPos() : D.GetPos());
      sxf::TExtensionLine Ext2 = Extension(S, D.ExtLine2.get(), D.GetEndPos());
      Out.push_back(sxf::TAngularDim{St, C.X, C.Y, Scaled(S, Arc.GetRadius()), Degrees(Arc.StartAngle),
                                     Degrees(Arc.EndAngle), Ext1, Ext2, Arrow1, Arrow2, Label});
      break;
    }
    default:
      Out.push_back(sxf::TLinearDim{St, A.X, A.Y, B.X, B.Y,
                                    Extension(S, D.ExtLine1.get(), D.GetPos()),
                                    Extension(S, D.ExtLine2.get(), D.GetEndPos()),
                                    Arrow1, Arrow2, Label});
      break;
  }
}

}  // namespace

sxf::TArc SxfCircularArc(const sxf::TLineStyle& St, double X, double Y, double Radius, const TMvkArc& A) {
  auto Turned = [&A](float Angle) {
    return NormalisedDegrees(A.Tilt == 0 ? Angle : FoldAngle(static_cast<Extended>(Angle) + A.Tilt));
  };
  return sxf::TArc{St, X, Y, Radius, 0, Turned(A.StartAngle), Turned(A.EndAngle)};
}

double NormalisedDegrees(double Radians) {
  double D = Radians * RadToDeg;
  if (D < 0) D += 360;
  // A full turn held as a single lies a little beyond 360 degrees: it
  // stays a full turn rather than becoming 0.
  if (D > 360 && static_cast<float>(Radians) == static_cast<float>(2 * 3.14159265358979323846)) D = 360;
  if (D > 360) D -= 360;
  return SxfShortest(D, RadToDeg);
}

double SxfShortest(double V, double Factor) {
  if (!std::isfinite(V) || !(Factor > 0) || !std::isfinite(Factor)) return V;
  const double Inverse = 1 / Factor;
  auto Same = [&](double D) {
    return static_cast<float>(D / Factor) == static_cast<float>(V / Factor) &&
           static_cast<float>(D * Inverse) == static_cast<float>(V * Inverse);
  };
  char Buf[64];
  for (int Digits = 1; Digits <= 17; ++Digits) {
    const auto R = std::to_chars(Buf, Buf + sizeof Buf, V, std::chars_format::general, Digits);
    double D = 0;
    if (std::from_chars(Buf, R.ptr, D).ec == std::errc() && Same(D)) return D;
  }
  return V;
}

std::string SxfTextString(TSxfForm Form, const std::string& Text) {
  std::string Value = FieldValue(SxfStringField(Form), Text);
  if (Value.find_first_not_of(' ') == std::string::npos) Value.clear();
  return Value;
}

bool SxfTextPartOf(const TSxfWriteState& S, const TMvkText& T, sxf::TTextPart& P) {
  const std::string Text = SxfTextString(S.Options.Form, T.Text);
  if (Text.empty()) return false;
  const uint8_t Kind = T.GetTextKind();
  // The width of the characters travels in the baseline's length.
  double Height = T.CharHeight, Spacing = T.CharSpacing;
  if (Kind >= 1 && Kind < S.Doc.CharSets.size()) {
    const TCharSet& C = S.Doc.CharSets[Kind];
    Height = C.Height;
    Spacing = C.Spacing;
  }
  TFPoint End;
  T.GetEndPos(End);
  const double Baseline = Scaled(S, static_cast<double>(FPointDistance(T.GetPos(), End)));
  P.Text = Text;
  P.Spacing = Spacing / 10 * S.Factor;
  P.Slant = (T.FontStyle & tfItalic) != 0 ? SxfItalicSlant : 0;
  const bool Vertical = T.IsVertical();
  if (Vertical) {
    // A vertical record's width runs across the column, where the
    // characters are as high as the text's height: a reader takes the
    // height from it.
    P.Height = Baseline;
    P.Width = Height / 10 * S.Factor;
    P.Angle = NormalisedDegrees(T.Angle + 3.14159265358979323846 / 2);
    P.Direction = 2;
  } else {
    P.Height = Height / 10 * S.Factor;
    P.Width = Baseline;
    P.Angle = NormalisedDegrees(T.Angle);
    P.Direction = 1;
  }
  // The record holds the text's anchor: its point is where the anchor
  // sits on the text's box as a reader sizes the box from the record.
  P.BasePoint = SxfBasePointOf(T.Anchor, Vertical);
  const TSxfTextSizes Size = SxfTextSizes(P, 1 / S.Factor, false);
  TMvkText Box(TFPoint{}, 0, 0, Text, T.Angle, TFPoint{}, stNormal, 0, 0);
  Box.SetAnchor(SxfAnchorOf(P.BasePoint, P.Direction), Size.Width, Size.Spacing, Size.Height);
  const TFPoint Pos = T.GetPos(), Offset = Box.GetPos();
  const sxf::TPoint2 At = Scaled(S, TFPoint{Pos.X - Offset.X, Pos.Y - Offset.Y});
  P.X = At.X;
  P.Y = At.Y;
  return true;
}

void WriteSxfEntity(TSxfWriteState& S, int List, const TMvkData& E, int Group, int Layer,
                    std::vector<sxf::TFeature>& Out) {
  switch (List) {
    case lkDots:
      WritePoint(S, static_cast<const TMvkDot&>(E), Group, Layer, Out);
      break;
    case lkLines:
      if (S.SkipsLineType(E.LineType)) break;
      Out.push_back(sxf::TLine{Style(S, E, Group, Layer, E.LineType),
                               Scaled(S, E.GetPos().X), Scaled(S, E.GetPos().Y),
                               Scaled(S, E.GetEndCoord(1)), Scaled(S, E.GetEndCoord(2))});
      break;
    case lkCurves: {
      const auto& C = static_cast<const TMvkCurve&>(E);
      if (S.SkipsLineType(E.LineType) || C.Count() == 0) break;
      sxf::TPolyline P{Style(S, E, Group, Layer, E.LineType), {}};
      for (const auto& Seg : C.Segments) P.Points.push_back(Scaled(S, Seg->GetPos()));
      P.Points.push_back(Scaled(S, C.Segments.back()->GetEndPos()));
      Out.push_back(std::move(P));
      break;
    }
    case lkArcs:
      if (S.SkipsLineType(E.LineType)) break;
      WriteArc(S, static_cast<const TMvkArc&>(E), Style(S, E, Group, Layer, E.LineType), Out);
      break;
    case lkTexts:
      WriteText(S, static_cast<const TMvkText&>(E), Group, Layer, Out);
      break;
    case lkSizes:
      WriteDimension(S, static_cast<const TMvkSize&>(E), Group, Layer, Out);
      break;
    default:
      break;
  }
}
