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
#include "core/MvkWorkData.h"
#include "files/MvkSxfLineTypes.h"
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
      Out.push_back(sxf::TArc{St, C.X, C.Y, R, 0, Start, End});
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

// A terminator from a dimension's end mark: an arrow or a point.
sxf::TTerminator Terminator(const TSxfWriteState& S, const TMvkDot* Mark) {
  if (!Mark) return {};
  const sxf::TPoint2 P = Scaled(S, Mark->GetPos());
  return {dynamic_cast<const TMvkArrow*>(Mark) ? 9 : 7, 1, P.X, P.Y, 0.2};
}

// Whether the end mark Mark sits at P (a mark the dimension line ends at).
bool MarkAt(const TMvkDot* Mark, TFPoint P) {
  if (!Mark) return false;
  const TFPoint M = Mark->GetPos();
  return std::fabs(M.X - P.X) < 1e-4f && std::fabs(M.Y - P.Y) < 1e-4f;
}

sxf::TExtensionLine Extension(const TSxfWriteState& S, const TMvkLine* L, TFPoint Definition) {
  const sxf::TPoint2 D = Scaled(S, Definition);
  // Without its line the definition point still says what was measured.
  if (!L) return {0, D.X, D.Y, D.X, D.Y, D.X, D.Y};
  const sxf::TPoint2 A = Scaled(S, L->GetPos()),
                     B = Scaled(S, L->GetEndPos());
  return {1, D.X, D.Y, A.X, A.Y, B.X, B.Y};
}

void WriteDimension(TSxfWriteState& S, const TMvkSize& D, int Group, int Layer,
                    std::vector<sxf::TFeature>& Out) {
  if (!D.DimLine1 || !D.Label) return;
  const sxf::TLineStyle St{S.LayerNumbers[Group][Layer], 1, 1, 1};
  sxf::TDimensionText Label{1, 1, {}};
  if (!SxfTextPartOf(S, *D.Label, Label.Part)) Label.Part.Text.clear();
  Label.Part.BasePoint = 1;
  Label.Part.Direction = 1;
  const auto* Line = dynamic_cast<const TMvkLine*>(D.DimLine1.get());
  const auto* Arc = dynamic_cast<const TMvkArc*>(D.DimLine1.get());
  sxf::TPoint2 A, B;
  if (Line) {
    A = Scaled(S, Line->GetPos());
    B = Scaled(S, Line->GetEndPos());
  }
  // A dimension line in two parts (the marks placed outside): the file's one
  // line runs from the first part's start to the second part's end with
  // its marks turned outwards, where a reader splits it again. Parts that
  // do not meet their marks go out as a line of their own.
  sxf::TTerminator Arrow1 = Terminator(S, D.Mark1.get()), Arrow2 = Terminator(S, D.Mark2.get());
  if (const auto* Second = dynamic_cast<const TMvkLine*>(D.DimLine2.get())) {
    if (Line && D.DimKind <= 3 && MarkAt(D.Mark1.get(), Line->GetEndPos()) &&
        MarkAt(D.Mark2.get(), Second->GetPos())) {
      B = Scaled(S, Second->GetEndPos());
      Arrow1.Flag = Arrow2.Flag = 2;
    } else {
      const sxf::TPoint2 P = Scaled(S, Second->GetPos()), Q = Scaled(S, Second->GetEndPos());
      Out.push_back(sxf::TLine{St, P.X, P.Y, Q.X, Q.Y});
    }
  }
  switch (D.DimKind) {
    case 0:
    case 1:
    case 2:
      if (!Line) return;
      Out.push_back(sxf::TLinearDim{St, A.X, A.Y, B.X, B.Y,
                                    Extension(S, D.ExtLine1.get(), D.GetPos()),
                                    Extension(S, D.ExtLine2.get(), D.GetEndPos()),
                                    Arrow1, Arrow2, Label});
      break;
    case 3:
      if (!Line) return;
      Out.push_back(sxf::TDiameterDim{St, A.X, A.Y, B.X, B.Y, Arrow1, Arrow2, Label});
      break;
    case 4:
      if (!Line) return;
      Out.push_back(
          sxf::TRadiusDim{St, A.X, A.Y, B.X, B.Y, Terminator(S, D.Mark2.get()), Label});
      break;
    case 6: {
      if (!Arc) return;
      const sxf::TPoint2 C = Scaled(S, Arc->GetPos());
      auto Ext = [&](const TMvkLine* L) {
        return L ? Extension(S, L, L->GetPos()) : sxf::TExtensionLine{};
      };
      Out.push_back(sxf::TAngularDim{St, C.X, C.Y, Scaled(S, Arc->GetRadius()),
                                     Degrees(Arc->StartAngle), Degrees(Arc->EndAngle),
                                     Ext(D.ExtLine1.get()), Ext(D.ExtLine2.get()),
                                     Terminator(S, D.Mark1.get()), Terminator(S, D.Mark2.get()),
                                     Label});
      break;
    }
    default:
      break;
  }
}

}  // namespace

double NormalisedDegrees(double Radians) {
  double D = Radians * RadToDeg;
  if (D < 0) D += 360;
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

bool SxfTextPartOf(const TSxfWriteState& S, const TMvkText& T, sxf::TTextPart& P) {
  if (T.Text.find_first_not_of(' ') == std::string::npos) return false;
  const uint8_t Kind = T.GetTextKind();
  double Height = T.CharHeight, Width = T.CharWidth, Spacing = T.CharSpacing;
  if (Kind >= 1 && Kind < S.Doc.CharSets.size()) {
    const TCharSet& C = S.Doc.CharSets[Kind];
    Height = C.Height;
    Width = C.Width;
    Spacing = C.Spacing;
  }
  TFPoint End;
  T.GetEndPos(End);
  const double Baseline = Scaled(S, static_cast<double>(FPointDistance(T.GetPos(), End)));
  const sxf::TPoint2 At = Scaled(S, T.GetPos());
  P.Text = T.Text;
  P.X = At.X;
  P.Y = At.Y;
  P.Spacing = Spacing / 10 * S.Factor;
  P.Slant = 0;
  if (T.IsVertical()) {
    P.Height = Baseline;
    P.Width = Width / 10 * S.Factor;
    P.Angle = NormalisedDegrees(T.Angle + 3.14159265358979323846 / 2);
    P.BasePoint = 7;
    P.Direction = 2;
  } else {
    P.Height = Height / 10 * S.Factor;
    P.Width = Baseline;
    P.Angle = NormalisedDegrees(T.Angle);
    P.BasePoint = 1;
    P.Direction = 1;
  }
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
