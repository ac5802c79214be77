// Labels and balloons: a leader with its end mark, a circle for the
// balloon, and the text.

#include <cmath>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "files/MvkSxfHandlers.h"

namespace {

// The head strokes of an arrow mark: from P1 at the head's spread either
// side of the line.
constexpr double ArrowSpread = 0.16515;
// Together with the spread this gives a head 7.5 sizes deep and 1.25 to either side: 7.603 *
// cos(0.16515) is about 7.5, 7.603 * sin(0.16515) about 1.25. The depth must agree with the 7.5 by
// which MakeSxfTerminator shortens the leader.
constexpr double ArrowLength = 7.603;

// Draws marks around the line's current first point and inserts them at once, in the line's
// colour, layer and group. It holds a reference, so a mark drawn after Shorten would sit at the
// moved point.
struct TMarkMaker {
  TSxfReadState& S;
  const TMvkLine& Line;

  void AddLine(TFPoint A, TFPoint B) const {
    S.Insert(lkLines, std::make_unique<TMvkLine>(A, 0, B, 1, Line.Color, stNormal, Line.Layer,
                                                 Line.LayerGroup));
  }
  // The arc's constructor takes the end angle before the start angle. A radius that is zero,
  // negative or NaN draws nothing.
  void AddArc(TFPoint Centre, double Radius, double Start, double End) const {
    if (!(Radius > 0)) return;
    S.Insert(lkArcs, std::make_unique<TMvkArc>(Centre, 0, 0.0f, FoldAngle(End), FoldAngle(Start),
                                               1.0f, static_cast<float>(Radius), 1, Line.Color,
                                               stNormal, Line.Layer, Line.LayerGroup));
  }
  // A is measured from the line's own direction, so marks turn with the leader.
  TFPoint Polar(double R, double A) const {
    TFPoint Out;
    PolarFromDirection(Line.GetPos(), Line.GetEndPos(), Out, R, A);
    return Out;
  }
  void Arrow(double Size, bool Closed) const {
    const TFPoint A = Polar(ArrowLength * Size, ArrowSpread);
    const TFPoint B = Polar(ArrowLength * Size, -ArrowSpread);
    AddLine(Line.GetPos(), A);
    AddLine(Line.GetPos(), B);
    if (Closed) AddLine(A, B);
  }
  // Corners lie at odd multiples of 45°, 1.768 sizes out, which puts the sides 1.25 sizes from the
  // centre (1.768 * cos 45°). The fifth point repeats the first to close the outline.
  void Square(double Size) const {
    const double R = 1.768 * Size;
    const double Q = SxfPi / 4;
    const TFPoint C[5] = {Polar(R, Q), Polar(R, 3 * Q), Polar(R, -3 * Q), Polar(R, -Q), Polar(R, Q)};
    auto Curve = std::make_unique<TMvkCurve>(C[0], 0, 1, Line.Color, stNormal, Line.Layer, Line.LayerGroup);
    for (int i = 0; i < 4; ++i) {
      Curve->Add(std::make_unique<TMvkLine>(C[i], 0, C[i + 1], 1, Line.Color, stNormal, Line.Layer,
                                            Line.LayerGroup));
    }
    S.Insert(lkCurves, std::move(Curve));
  }
  // Two quarter arcs that meet at the first point in an S. For a line along +X and R = 1.768, one
  // runs from (1.768, 1.768) to the origin, the other from (-1.768, -1.768).
  void Ticks(double Size) const {
    const double R = 1.768 * Size;
    const double a = static_cast<double>(Line.GetAngle());
    TFPoint Toward = Line.GetEndPos();
    PointTowards(Line.GetPos(), Toward, R);
    const TFPoint P1 = Line.GetPos();
    const TFPoint Away{2 * P1.X - Toward.X, 2 * P1.Y - Toward.Y};
    AddArc(Toward, R, a + SxfPi / 2, a + SxfPi);
    AddArc(Away, R, a + 3 * SxfPi / 2, a + 2 * SxfPi);
  }
};

// Moves the line's first point toward its end by D.
void Shorten(TMvkLine& Line, double D) {
  // PointTowards overwrites its second argument: Q goes in as the far end and comes out as the new
  // start.
  TFPoint Q = Line.GetEndPos();
  PointTowards(Line.GetPos(), Q, D);
  Line.SetPos(Q);
}

// The leader through Points with its end mark; list 2 or 3.
void InsertLeader(TSxfReadState& S, const std::vector<sxf::TPoint2>& P, uint8_t Colour,
                  uint8_t Layer, int32_t Code, double Size) {
  // Without a segment there is neither leader nor mark, but the callers still add the text and the
  // balloon's circle.
  if (P.size() < 2) return;
  if (P.size() == 2) {
    auto Line = SxfPlacedLine(S, P[0].X, P[0].Y, P[1].X, P[1].Y, 1, Colour, Layer);
    // The mark comes before the insertion, which gives the line away.
    MakeSxfTerminator(S, Code, *Line, Size);
    S.Insert(lkLines, std::move(Line));
    return;
  }
  auto Curve = std::make_unique<TMvkCurve>(TFPoint{}, 0, 1, Colour, stNormal, Layer, S.G);
  for (std::size_t i = 0; i + 1 < P.size(); ++i) {
    Curve->Add(SxfPlacedLine(S, P[i].X, P[i].Y, P[i + 1].X, P[i + 1].Y, 1, Colour, Layer));
  }
  // Only the first segment carries the mark and is shortened.
  MakeSxfTerminator(S, Code, *Curve->GetItem(0), Size);
  // At its first point, where the mark may have moved it.
  Curve->Pos = Curve->Segments.front()->GetPos();
  S.Insert(lkCurves, std::move(Curve));
}

void InsertLabelText(TSxfReadState& S, const sxf::TDimensionText& L, int32_t Colour,
                     uint8_t Layer) {
  // The record's own colour number is passed here, whereas the leader gets the mapped one.
  if (auto T = SxfText(S, L.Part, Colour, L.Part.Angle * SxfDegToRad, Layer)) {
    S.Insert(lkTexts, std::move(T));
  }
}

}  // namespace

void MakeSxfTerminator(TSxfReadState& S, int32_t Code, TMvkLine& Line, double Size) {
  // The leader then stays at full length without a mark.
  if (!std::isfinite(Size)) return;
  const TMarkMaker M{S, Line};
  // Filled-in shapes that the leader should only touch are drawn first, then the line is cut back
  // to their edge. Codes 4 and 11 draw the same shapes as 3 and 1 but keep the full line; unlisted
  // codes leave it plain.
  switch (Code) {
    case 1:
    case 6:
      M.Arrow(Size, true);
      Shorten(Line, 7.5 * Size);
      break;
    case 11:
      M.Arrow(Size, true);
      break;
    case 9:
      M.Arrow(Size, false);
      break;
    case 2:
    case 5:
      M.Square(Size);
      Shorten(Line, 1.25 * Size);
      break;
    case 3:
    case 7:
      M.AddArc(Line.GetPos(), 1.25 * Size, 0, 2 * SxfPi);
      Shorten(Line, 1.25 * Size);
      break;
    case 4:
      M.AddArc(Line.GetPos(), 1.25 * Size, 0, 2 * SxfPi);
      break;
    case 8:
      M.Ticks(Size);
      break;
    case 10:
      // The two angles are opposite, so this is one slanting stroke, 5 sizes long, centred on the
      // first point.
      M.AddLine(M.Polar(2.5 * Size, 3 * SxfPi / 4), M.Polar(2.5 * Size, -SxfPi / 4));
      break;
    default:
      break;
  }
}

void ReadSxfLabel(TSxfReadState& S, const sxf::TLabel& F) {
  const uint8_t Layer = S.MapLayer(F.Style.Layer);
  InsertLeader(S, F.Points, S.MapColour(F.Style.Colour), Layer, F.ArrowCode, F.ArrowSize);
  InsertLabelText(S, F.Label, F.Style.Colour, Layer);
}

void ReadSxfBalloon(TSxfReadState& S, const sxf::TBalloon& F) {
  const uint8_t Layer = S.MapLayer(F.Style.Layer);
  InsertLeader(S, F.Points, S.MapColour(F.Style.Colour), Layer, F.ArrowCode, F.ArrowSize);
  const double R = F.Radius * S.Scale();
  // An unusable radius drops only the circle; the text below is still read.
  if (R > 0 && std::isfinite(R)) {
    auto Circle = std::make_unique<TMvkArc>(S.FigurePoint(F.X, F.Y), 0, 0.0f,
                                            static_cast<float>(2 * SxfPi), 0.0f, 1.0f,
                                            static_cast<float>(R), 1, 1, stNormal, Layer, S.G);
    S.Place(*Circle);
    S.Insert(lkArcs, std::move(Circle));
  }
  InsertLabelText(S, F.Label, F.Style.Colour, Layer);
}
