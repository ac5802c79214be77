// The feature handlers for points, lines, polylines, splines, circles,
// arcs, ellipses and texts, and the dispatch by feature kind.

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <variant>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "core/MvkTextLayout.h"
#include "files/MvkSxfHandlers.h"
#include "files/MvkSxfTextForms.h"
#include "platform/Cp932.h"

namespace {

// The line is not placed yet: a caller has to run S.Place on it before it is inserted.
std::unique_ptr<TMvkLine> RawLine(TSxfReadState& S, TFPoint P1, TFPoint P2, uint8_t LineType,
                                  uint8_t Colour, uint8_t Layer) {
  return std::make_unique<TMvkLine>(P1, 0, P2, LineType, Colour, stNormal, Layer, S.G);
}

// A polyline through figure points (each segment placed); list 3.
void InsertPolyline(TSxfReadState& S, const std::vector<TFPoint>& Points, uint8_t LineType,
                    uint8_t Colour, uint8_t Layer) {
  if (Points.size() < 2) return;  // an empty polyline would only be in the way
  auto Curve = std::make_unique<TMvkCurve>(TFPoint{}, 0, LineType, Colour, stNormal, Layer, S.G);
  for (std::size_t i = 0; i + 1 < Points.size(); ++i) {
    auto Segment = RawLine(S, Points[i], Points[i + 1], LineType, Colour, Layer);
    // Placed before the curve takes its position from the first segment below, so whatever placing
    // does to that segment also holds for the curve's position.
    S.Place(*Segment);
    Curve->Add(std::move(Segment));
  }
  // At its first point, as the polyline command makes it.
  Curve->Pos = Curve->Segments.front()->GetPos();
  S.Insert(lkCurves, std::move(Curve));
}

// Keeps order and count, so a size test on the file's points also holds for the result.
std::vector<TFPoint> FigurePoints(TSxfReadState& S, const std::vector<sxf::TPoint2>& P) {
  std::vector<TFPoint> Out;
  Out.reserve(P.size());
  for (const sxf::TPoint2& Q : P) Out.push_back(S.FigurePoint(Q.X, Q.Y));
  return Out;
}

// Takes a radius that is already scaled and angles in radians; Flatness is the second radius
// divided by the first. Circles, arcs, ellipses and the round point marker all end up here.
void InsertArc(TSxfReadState& S, TFPoint Centre, double Radius, double Flatness, double Start,
               double End, double Tilt, uint8_t LineType, uint8_t Colour, uint8_t Layer) {
  // Written as a negated comparison so that a NaN radius is turned away along with zero and
  // negative ones.
  if (!(Radius > 0) || !std::isfinite(Radius) || !std::isfinite(Flatness)) return;
  // An ellipse of equal radii is a circle, whose angles are directions:
  // its tilt turns them, and a whole one has none.
  if (static_cast<float>(Flatness) == 1.0f && Tilt != 0) {
    // The remainder is 0 for a sweep of a full turn, so 0 to 360 degrees keeps its angles and just
    // loses the tilt. A sweep from 0 to 90 degrees with a tilt of 30 becomes 30 to 120.
    if (std::fabs(std::remainder(End - Start, 2 * SxfPi)) > 1e-9) {
      Start += Tilt;
      End += Tilt;
    }
    Tilt = 0;
  }
  // A whole circle or ellipse ends a full turn after its start, as the
  // drawing tools make it; an arc that ends at 360 degrees keeps that end.
  const float Last = End == 2 * SxfPi ? static_cast<float>(2 * SxfPi) : FoldAngle(End);
  // The angles go in as tilt, end, start: the end comes before the start.
  auto Arc = std::make_unique<TMvkArc>(Centre, 0, FoldAngle(Tilt), Last, FoldAngle(Start),
                                       static_cast<float>(Flatness), static_cast<float>(Radius),
                                       LineType, Colour, stNormal, Layer, S.G);
  S.Place(*Arc);
  S.Insert(lkArcs, std::move(Arc));
}

void ReadLine(TSxfReadState& S, const sxf::TLine& F) {
  const uint8_t Layer = S.MapLayer(F.Style.Layer);
  S.Insert(lkLines, SxfPlacedLine(S, F.X1, F.Y1, F.X2, F.Y2, S.MapLineType(F.Style.LineType),
                                  S.MapColour(F.Style.Colour), Layer));
}

void ReadPolyline(TSxfReadState& S, const sxf::TPolyline& F) {
  const uint8_t Layer = S.MapLayer(F.Style.Layer);
  const uint8_t LineType = S.MapLineType(F.Style.LineType);
  const uint8_t Colour = S.MapColour(F.Style.Colour);
  // Two points make a plain line in the line list, not a polyline of one segment. Fewer than two
  // are dropped by InsertPolyline.
  if (F.Points.size() == 2) {
    const auto& P = F.Points;
    S.Insert(lkLines, SxfPlacedLine(S, P[0].X, P[0].Y, P[1].X, P[1].Y, LineType, Colour, Layer));
    return;
  }
  InsertPolyline(S, FigurePoints(S, F.Points), LineType, Colour, Layer);
}

void ReadSpline(TSxfReadState& S, const sxf::TSpline& F) {
  const uint8_t LineType = S.MapLineType(F.Style.LineType);
  const uint8_t Colour = S.MapColour(F.Style.Colour);
  if (F.Points.size() == 2) {
    const auto& P = F.Points;
    S.Insert(lkLines, SxfPlacedLine(S, P[0].X, P[0].Y, P[1].X, P[1].Y, LineType, Colour,
                                    S.PlacementLayer));
    return;
  }
  // The code below needs a first point and at least one chord to measure.
  if (F.Points.size() < 2) return;
  const uint8_t Layer = S.MapLayer(F.Style.Layer);
  const std::vector<TFPoint> P = FigurePoints(S, F.Points);
  Extended Length = 0;
  // The sum of the chords stands in for the curve's length, which is not known before the fit.
  for (std::size_t i = 0; i + 1 < P.size(); ++i) Length += FPointDistance(P[i], P[i + 1]);
  double Step = 0.1 / static_cast<double>(Length);
  // The curve parameter runs from 0 to 1, so a length of 50 gives a step of 0.002 and about 500
  // pieces. A length of 0.5 would give 0.2 and is held at 0.1. The negated test also catches the
  // infinite or NaN step that coinciding points lead to.
  if (!(Step < 0.1)) Step = 0.1;
  // A curve of many metres is still drawn in at most ten thousand pieces.
  Step = std::max(Step, 1e-4);
  int N = static_cast<int>(P.size());
  // The spline routines count points from 1, so element 0 stays unused and the arrays are one
  // longer than the point list.
  std::vector<double> X(P.size() + 1), Y(P.size() + 1), T, ZX, ZY;
  for (std::size_t i = 0; i < P.size(); ++i) {
    X[i + 1] = P[i].X;
    Y[i + 1] = P[i].Y;
  }
  SplineFit(N, X, Y, T, ZX, ZY);
  if (N < 2) return;
  std::vector<TFPoint> Samples;
  TFPoint Q = P.front();
  SplinePoint(N, X, Y, T, ZX, ZY, 0, Q);
  Samples.push_back(Q);
  // Clamping t to 1 makes the last sample fall exactly on the curve's end and stops the loop.
  // Adding 0.1 ten times stays just below 1 in floating point, so a tiny extra piece can close the
  // curve.
  for (double t = 0; t < 1;) {
    t = std::min(1.0, t + Step);
    SplinePoint(N, X, Y, T, ZX, ZY, t, Q);
    Samples.push_back(Q);
  }
  InsertPolyline(S, Samples, LineType, Colour, Layer);
}

// Draws the marker from separate entities around Q. The strokes are offsets multiplied by the
// marker's own Scale, so with Scale 2 an arm of the upright cross is 2.5 long.
void ReadPointMarker(TSxfReadState& S, const sxf::TPointMarker& F) {
  const uint8_t Layer = S.MapLayer(F.Layer);
  const uint8_t Colour = S.MapColour(F.Colour);
  const TFPoint Q = S.FigurePoint(F.X, F.Y);
  const double K = F.Scale;
  auto Dot = [&](uint8_t DotColour) {
    auto D = std::make_unique<TMvkDot>(Q, 0, DotColour, stNormal, Layer, S.G);
    S.Place(*D);
    S.Insert(lkDots, std::move(D));
  };
  auto At = [&](double DX, double DY) {
    return TFPoint{static_cast<float>(Q.X + DX), static_cast<float>(Q.Y + DY)};
  };
  auto Line = [&](TFPoint A, TFPoint B) {
    auto L = RawLine(S, A, B, 1, Colour, Layer);
    S.Place(*L);
    S.Insert(lkLines, std::move(L));
  };
  // A code without a case below still leaves this dot, so an unknown marker keeps its position.
  // Code 3 is left out because it draws its own dot.
  if (F.Code != 3) Dot(9);
  const double R1 = 1.25 * K;
  switch (F.Code) {
    case 1:
      // Three strokes 60 degrees apart: the offset (1.083, 0.625) is 1.25 long, the same as the
      // upright arm.
      Line(At(0, -R1), At(0, R1));
      Line(At(-1.083 * K, 0.625 * K), At(1.083 * K, -0.625 * K));
      Line(At(-1.083 * K, -0.625 * K), At(1.083 * K, 0.625 * K));
      break;
    case 2:
      // A Scale of zero or less gives a radius that InsertArc refuses, and the dot alone remains.
      InsertArc(S, Q, R1, 1, 0, 2 * SxfPi, 0, 1, Colour, Layer);
      break;
    case 3:
      // The point in the colour the file gives it.
      Dot(Colour);
      break;
    case 4:
      Line(At(0, R1), At(0, -R1));
      Line(At(-R1, 0), At(R1, 0));
      break;
    case 5:
      // The first corner is repeated at the end, since InsertPolyline does not close the outline:
      // five points give four sides.
      InsertPolyline(S, {At(-R1, R1), At(R1, R1), At(R1, -R1), At(-R1, -R1), At(-R1, R1)}, 1,
                     Colour, Layer);
      break;
    case 6:
      // An equilateral triangle centred on Q, its corners 1.667 times Scale away; the first corner
      // is repeated to close it.
      InsertPolyline(S,
                     {At(0, 1.667 * K), At(1.443 * K, -0.833 * K), At(-1.443 * K, -0.833 * K),
                      At(0, 1.667 * K)},
                     1, Colour, Layer);
      break;
    case 7:
      // 0.884 on both axes is 1.25 along the diagonal, so this cross has arms as long as the
      // upright one.
      Line(At(-0.884 * K, 0.884 * K), At(0.884 * K, -0.884 * K));
      Line(At(-0.884 * K, -0.884 * K), At(0.884 * K, 0.884 * K));
      break;
    default:
      break;
  }
}

// Any Direction other than 1 is vertical writing, whose angle is turned back by a quarter turn: 90
// degrees in the file becomes 0.
void ReadText(TSxfReadState& S, const sxf::TText& F) {
  const double Angle =
      F.Part.Angle * SxfDegToRad - (F.Part.Direction == 1 ? 0 : SxfPi / 2);
  // SxfText gives null for a blank text, and then nothing is inserted.
  if (auto T = SxfText(S, F.Part, F.Colour, Angle, S.MapLayer(F.Layer))) {
    S.Insert(lkTexts, std::move(T));
  }
}

}  // namespace

// Returns the line to the caller without inserting it, so that it can become a list entry of its
// own or a part of a dimension.
std::unique_ptr<TMvkLine> SxfPlacedLine(TSxfReadState& S, double X1, double Y1, double X2,
                                        double Y2, uint8_t LineType, uint8_t Colour,
                                        uint8_t Layer) {
  auto L = RawLine(S, S.FigurePoint(X1, Y1), S.FigurePoint(X2, Y2), LineType, Colour, Layer);
  S.Place(*L);
  return L;
}

// Layer is already mapped and Angle is in radians, while Colour is still the file's number and is
// mapped here. The caller owns the result and inserts it.
std::unique_ptr<TMvkText> SxfText(TSxfReadState& S, const sxf::TTextPart& P, int32_t Colour,
                                  double Angle, uint8_t Layer) {
  // True for an empty string as well as for one of spaces only. Callers must expect null; the
  // dimension reader then makes an empty label.
  if (P.Text.find_first_not_of(' ') == std::string::npos) return nullptr;
  const TFPoint At = S.FigurePoint(P.X, P.Y);
  const TFPoint End{static_cast<float>(At.X + P.Width), static_cast<float>(At.Y + P.Width)};
  // Counts texts by their bytes, not characters; the text itself is passed on whole.
  S.LongTexts += P.Text.size() > TMvkText::MaxTextBytes ? 1 : 0;
  auto T = std::make_unique<TMvkText>(At, 0, 0, P.Text, FoldAngle(Angle), End, stNormal, Layer,
                                      S.G);
  // This program's own texts keep a width near their height.
  const TSxfTextSizes Size = SxfTextSizes(P, S.Scale(), !S.OwnFile());
  const int32_t Height = Size.Height, Width = Size.Width, Spacing = Size.Spacing;
  const bool Horizontal = P.Direction == 1;
  T->Color = S.MapColour(Colour);
  // The name is set in code page 932, so the UTF-8 literal is converted first.
  T->SetFontName(mvk::Utf8ToCp932("ＭＳ ゴシック"));
  T->SetAttr(2, Height);
  T->SetAttr(3, Width);
  T->SetAttr(4, Spacing);
  // The anchor depends on the sizes, so they are worked out before it.
  T->SetAnchor(SxfAnchorOf(P.BasePoint, P.Direction), Width, Spacing, Height);
  S.Place(*T);
  // Set after anchoring and placing, so both of those run before the text is marked vertical.
  if (!Horizontal) T->SetVertical(true);
  // Any slant other than zero becomes plain italic; its amount is not kept.
  T->SetFontStyle(P.Slant != 0 ? tfItalic : 0);
  return T;
}

// The visitor gets the feature as its concrete type and the matching branch is picked at compile
// time, so a handler is compiled just for its own type. A type without a branch would pass
// silently: a new feature needs its line here.
void ReadSxfFeature(TSxfReadState& S, const sxf::TFeature& Feature) {
  sxf::VisitFeature(
      [&S](const auto& F) {
        using T = std::decay_t<decltype(F)>;
        if constexpr (std::is_same_v<T, sxf::TPointMarker>) ReadPointMarker(S, F);
        if constexpr (std::is_same_v<T, sxf::TLine>) ReadLine(S, F);
        if constexpr (std::is_same_v<T, sxf::TPolyline>) ReadPolyline(S, F);
        if constexpr (std::is_same_v<T, sxf::TCircle>) {
          // Ending at exactly 2 * SxfPi makes InsertArc keep the full turn instead of folding the
          // end angle.
          InsertArc(S, S.FigurePoint(F.X, F.Y), F.Radius * S.Scale(), 1, 0, 2 * SxfPi, 0,
                    S.MapLineType(F.Style.LineType), S.MapColour(F.Style.Colour),
                    S.MapLayer(F.Style.Layer));
        }
        if constexpr (std::is_same_v<T, sxf::TArc>) {
          InsertArc(S, S.FigurePoint(F.X, F.Y), F.Radius * S.Scale(), 1, F.Start * SxfDegToRad,
                    F.End * SxfDegToRad, 0, S.MapLineType(F.Style.LineType),
                    S.MapColour(F.Style.Colour), S.MapLayer(F.Style.Layer));
        }
        if constexpr (std::is_same_v<T, sxf::TEllipse> || std::is_same_v<T, sxf::TEllipseArc>) {
          double Start = 0, End = 2 * SxfPi;
          if constexpr (std::is_same_v<T, sxf::TEllipseArc>) {
            Start = F.Start * SxfDegToRad;
            End = F.End * SxfDegToRad;
          }
          // Guards the division below. RadiusX is the arc's radius and RadiusY / RadiusX its
          // flatness: radii of 20 and 10 give 0.5.
          if (F.RadiusX == 0) return;
          InsertArc(S, S.FigurePoint(F.X, F.Y), F.RadiusX * S.Scale(), F.RadiusY / F.RadiusX,
                    Start, End, F.Rotation * SxfDegToRad, S.MapLineType(F.Style.LineType),
                    S.MapColour(F.Style.Colour), S.MapLayer(F.Style.Layer));
        }
        if constexpr (std::is_same_v<T, sxf::TText>) ReadText(S, F);
        if constexpr (std::is_same_v<T, sxf::TSpline>) ReadSpline(S, F);
        // The four dimension readers insert the finished TMvkSize into the size list themselves.
        if constexpr (std::is_same_v<T, sxf::TLinearDim>) ReadSxfLinearDimension(S, F);
        if constexpr (std::is_same_v<T, sxf::TAngularDim>) ReadSxfAngularDimension(S, F);
        if constexpr (std::is_same_v<T, sxf::TRadiusDim>) ReadSxfRadiusDimension(S, F);
        if constexpr (std::is_same_v<T, sxf::TDiameterDim>) ReadSxfDiameterDimension(S, F);
        if constexpr (std::is_same_v<T, sxf::TLabel>) ReadSxfLabel(S, F);
        if constexpr (std::is_same_v<T, sxf::TBalloon>) ReadSxfBalloon(S, F);
        if constexpr (std::is_same_v<T, sxf::TColourFill>) ReadSxfColourFill(S, F);
        if constexpr (std::is_same_v<T, sxf::THatching>) ReadSxfHatching(S, F);
        if constexpr (std::is_same_v<T, sxf::TTiles>) ReadSxfTiles(S, F);
      },
      Feature);
}
