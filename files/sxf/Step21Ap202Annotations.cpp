// Annotations of the STEP AP202 form: texts, figure placements, point
// markers, terminators, and the dimension and leader callouts.

#include "files/sxf/Step21Ap202Reader.h"

#include <cmath>

#include "files/sxf/Step21Ap202.h"
#include "files/sxf/SxfNames.h"

namespace sxf::ap202 {

// Reads annotation occurrences into features: texts, figure placements, point markers, and the
// dimensions and labels built from callouts. A reader follows references from the styled item to
// its geometry and gives up with false when a needed link is absent, which leaves the counting to
// Features. Callouts are first split into styled parts by CalloutParts; each part's role is then
// told by its partial entities and, for paired parts, by its name. Dimension and Label assemble
// one feature from these parts, reusing Text and Terminator. Angles are handled in radians and
// turned into degrees on being stored.
bool TAp202Reader::Text(const TStyled& S, std::vector<TFeature>& Into) const {
  const TEntity* E = Simple(S.Item, "TEXT_LITERAL_WITH_EXTENT");
  if (!E) return false;
  TText T;
  T.Layer = Lookup(LayerOf, S.Occurrence->Id, 0);
  T.Part.Text = Param(E, 1) ? Param(E, 1)->Text : std::string();
  TPoint2 At;
  double Angle = 0;
  if (!Placement(RefOf(Param(E, 2)), At, Angle)) return false;
  const TEntity* Extent = Simple(RefOf(Param(E, 6)), "PLANAR_EXTENT");
  T.Part.Width = NumberOf(Param(Extent, 1));
  T.Part.Height = NumberOf(Param(Extent, 2));
  T.Part.Angle = Angle * RadToDeg;
  const TValue* Path = Param(E, 4);
  T.Part.Direction = Path && Path->Text == "DOWN" ? 2 : 1;
  TextStyle(S.Style, T);
  // The name tells the base point; the placement stands on the base line
  // below it (for a vertical text: on the column's side).
  const std::string Name = Param(E, 0) ? Param(E, 0)->Text : std::string();
  // Row counts from the bottom (0 base line, 1 middle, 2 top), Column from the left. "topline
  // right" gives row 2, column 2 and base point 9; a name with none of the words gives 1.
  int Row = 0, Column = 0;
  if (Name.find("topline") != std::string::npos) Row = 2;
  if (Name.find("middle") != std::string::npos || Name.find("centerline") != std::string::npos) Row = 1;
  // The leading space matters: without it "centerline left" would also set the column, giving base
  // point 5 instead of 4.
  if (Name.find(" centre") != std::string::npos || Name.find(" center") != std::string::npos) Column = 1;
  if (Name.find("right") != std::string::npos) Column = 2;
  static constexpr int32_t Base[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  T.Part.BasePoint = Base[Row][Column];
  // The shift runs across the writing direction, which for a vertical text is its width.
  const double Up = T.Part.Direction == 1 ? T.Part.Height : T.Part.Width;
  // As the other program writes it: a text on its base line stands half
  // a line below the placement, one on its top line a whole line above.
  const double Lift = Up * (Row == 0 ? -0.5 : Row / 2.0);
  // The shift is turned with the text. For a top line of height 10 the lift is 10: at angle 0 the
  // point moves up by 10, at 90 degrees it moves by -10 in X. On the base line the lift is -5.
  T.Part.X = At.X - Lift * std::sin(Angle);
  T.Part.Y = At.Y + Lift * std::cos(Angle);
  Into.push_back(std::move(T));
  return true;
}

// A style may be a complex instance whose partial entities each bring a piece: colour, spacing,
// slant. Pieces that are absent leave T as it was.
void TAp202Reader::TextStyle(int64_t StyleId, TText& T) const {
  const TInstance* I = Table.Find(StyleId);
  if (!I) return;
  if (const TEntity* S = I->Part("TEXT_STYLE")) {
    if (const TEntity* F = Simple(RefOf(Param(S, 1)), "TEXT_STYLE_FOR_DEFINED_FONT")) {
      T.Colour = Lookup(Colours, RefOf(Param(F, 0)), 1);
    }
  }
  if (const TEntity* S = I->Part("TEXT_STYLE_WITH_SPACING")) T.Part.Spacing = NumberOf(Param(S, 0));
  if (const TEntity* B = I->Part("TEXT_STYLE_WITH_BOX_CHARACTERISTICS")) {
    if (const auto* L = ListOf(Param(B, 0))) {
      for (const TValue& V : *L) {
        // Box characteristics are typed values, so Text holds the type name that tells the slant
        // from the others.
        if (V.Text == "BOX_SLANT_ANGLE") T.Part.Slant = NumberOf(&V) * RadToDeg;
      }
    }
  }
}

// Goes from the mapped item through its map to the figure, and through its target to the position,
// angle and scales. Figure and placement must both be found, or nothing is added.
bool TAp202Reader::Locate(const TStyled& S, std::vector<TFeature>& Into) const {
  const TInstance* Symbol = Table.Find(S.Item);
  const TEntity* Mapped = Symbol ? Symbol->Part("MAPPED_ITEM") : nullptr;
  if (!Mapped) return false;
  const TEntity* Map = Simple(RefOf(Param(Mapped, 0)), "SYMBOL_REPRESENTATION_MAP");
  const TEntity* Figure = Simple(RefOf(Param(Map, 1)), "DRAUGHTING_SUBFIGURE_REPRESENTATION");
  const TEntity* Target = Simple(RefOf(Param(Mapped, 1)), "SYMBOL_TARGET");
  TPoint2 At;
  double Angle = 0;
  if (!Figure || !Target || !Placement(RefOf(Param(Target, 1)), At, Angle)) return false;
  TLocate L;
  L.Layer = Lookup(LayerOf, S.Occurrence->Id, 0);
  // The same prefix stripping as in Figures, so that the placement's name matches the figure's.
  L.Name = FigureName(Param(Figure, 0) ? Param(Figure, 0)->Text : std::string(), nullptr);
  L.X = At.X;
  L.Y = At.Y;
  L.Angle = Angle * RadToDeg;
  L.RatioX = NumberOf(Param(Target, 2), 1);
  L.RatioY = NumberOf(Param(Target, 3), 1);
  Into.push_back(std::move(L));
  return true;
}

bool TAp202Reader::PointMarker(const TStyled& S, std::vector<TFeature>& Into) const {
  const TEntity* D = Simple(S.Item, "DEFINED_SYMBOL");
  const TEntity* Kind = Simple(RefOf(Param(D, 1)), "PRE_DEFINED_POINT_MARKER_SYMBOL");
  const TEntity* Target = Simple(RefOf(Param(D, 2)), "SYMBOL_TARGET");
  TPoint2 At;
  double Angle = 0;
  if (!Kind || !Target || !Placement(RefOf(Param(Target, 1)), At, Angle)) return false;
  const int32_t Code = PointMarkerCode(Param(Kind, 0) ? Param(Kind, 0)->Text : std::string());
  // A symbol outside the seven markers is refused here rather than stored with code 0.
  if (Code == 0) return false;
  int32_t Colour = 1;
  if (const TEntity* Style = Simple(S.Style, "SYMBOL_STYLE")) {
    const TEntity* C = Simple(RefOf(Param(Style, 1)), "SYMBOL_COLOUR");
    Colour = Lookup(Colours, RefOf(Param(C, 0)), 1);
  }
  Into.push_back(TPointMarker{Lookup(LayerOf, S.Occurrence->Id, 0), Colour, At.X, At.Y, Code,
                              Angle * RadToDeg, NumberOf(Param(Target, 2), 1)});
  return true;
}

// Without a target or a placement the default terminator comes back and Direction is not written.
// Direction may be null; the angle it receives is in radians.
TTerminator TAp202Reader::Terminator(const TStyled& S, double* Direction) const {
  TTerminator T;
  const TEntity* D = Simple(S.Item, "DEFINED_SYMBOL");
  const TEntity* Kind = Simple(RefOf(Param(D, 1)), "PRE_DEFINED_TERMINATOR_SYMBOL");
  const TEntity* Target = Simple(RefOf(Param(D, 2)), "SYMBOL_TARGET");
  TPoint2 At;
  double Angle = 0;
  if (!Target || !Placement(RefOf(Param(Target, 1)), At, Angle)) return T;
  const std::string Name = Param(Kind, 0) ? Param(Kind, 0)->Text : std::string();
  T.Code = TerminatorCode(Name);
  T.Flag = 1;
  T.X = At.X;
  T.Y = At.Y;
  T.Size = NumberOf(Param(Target, 2));
  if (Direction) *Direction = Angle;
  return T;
}

// Keeps the order of the callout's list and drops references that resolve to nothing, so callers
// may use Occurrence unchecked.
std::vector<TAp202Reader::TStyled> TAp202Reader::CalloutParts(const TInstance& Callout) const {
  std::vector<TStyled> Parts;
  const TEntity* C = Callout.Part("DRAUGHTING_CALLOUT");
  if (const auto* L = ListOf(Param(C, 0))) {
    for (const TValue& V : *L) {
      const TStyled S = Styled(RefOf(&V));
      if (S.Occurrence) Parts.push_back(S);
    }
  }
  return Parts;
}

std::string TAp202Reader::ItemName(const TInstance& I) {
  const TEntity* R = I.Part("REPRESENTATION_ITEM");
  const TValue* N = Param(R, 0);
  return N ? N->Text : std::string();
}

// Runs the ordinary text reader into a scratch list, since a callout's text belongs inside its
// feature and not beside it. On failure Label and Colour keep their values.
bool TAp202Reader::CalloutText(const TStyled& S, TDimensionText& Label, int32_t& Colour) const {
  std::vector<TFeature> One;
  if (!Text(S, One)) return false;
  const TText& T = std::get<TText>(One[0]);
  Label = {1, 1, T.Part};
  Colour = T.Colour;
  return true;
}

// Sorts the callout's parts into D and succeeds only if a dimension curve was found. An unreadable
// dimension curve ends the reading, whereas an unreadable extension line is merely left out.
bool TAp202Reader::DimensionParts(const TInstance& Callout, TDimParts& D) const {
  D.Style.Layer = Lookup(LayerOf, Callout.Id, 0);
  for (const TStyled& P : CalloutParts(Callout)) {
    const std::string Name = ItemName(*P.Occurrence);
    if (P.Occurrence->Part("DIMENSION_CURVE")) {
      std::vector<TFeature> One;
      const TLineStyle St = CurveStyle(Callout.Id, P.Style);
      if (!Curve(P.Item, St, One)) return false;
      D.Style = St;
      // The curve's own layer wins; St.Layer, looked up from the callout, serves when the curve is
      // on none.
      D.Style.Layer = Lookup(LayerOf, P.Occurrence->Id, St.Layer);
      D.Curve = One[0];
    } else if (P.Occurrence->Part("PROJECTION_CURVE")) {
      // Only the name tells the two extension lines apart; any name but that of the second means
      // the first.
      TExtensionLine& E = Name == "$$SXF_prj_2" ? D.Ext2 : D.Ext1;
      const TEntity* T = Simple(P.Item, "TRIMMED_CURVE");
      const TEntity* Line = Simple(RefOf(Param(T, 1)), "LINE");
      TPoint2 P0, P1, P2;
      if (!Line || !Point(RefOf(Param(Line, 1)), P0) || !TrimPoint(Param(T, 2), P1) ||
          !TrimPoint(Param(T, 3), P2)) {
        continue;
      }
      // The line's own point comes first, then the two trim points.
      E = {1, P0.X, P0.Y, P1.X, P1.Y, P2.X, P2.Y};
    } else if (P.Occurrence->Part("DIMENSION_CURVE_TERMINATOR")) {
      const bool Second = Name == "$$SXF_arw_2";
      (Second ? D.Arrow2 : D.Arrow1) = Terminator(P, Second ? &D.Angle2 : &D.Angle1);
      (Second ? D.HasArrow2 : D.HasArrow1) = true;
    } else if (P.Occurrence->Part("ANNOTATION_TEXT_OCCURRENCE")) {
      int32_t Colour = 0;
      CalloutText(P, D.Label, Colour);
    }
  }
  return D.Curve.has_value();
}

// Chooses the feature by the callout's partial entity and the shape of its curve. An angular
// dimension takes an arc; the radius, diameter and linear ones need a straight line.
bool TAp202Reader::Dimension(const TInstance& Callout, std::vector<TFeature>& Into) const {
  TDimParts D;
  if (!DimensionParts(Callout, D)) return false;
  const TLine* L = std::get_if<TLine>(&*D.Curve);
  const TArc* A = std::get_if<TArc>(&*D.Curve);
  if (Callout.Part("ANGULAR_DIMENSION") && A) {
    Into.push_back(TAngularDim{D.Style, A->X, A->Y, A->Radius, A->Start, A->End, D.Ext1, D.Ext2,
                               D.Arrow1, D.Arrow2, D.Label});
    return true;
  }
  if (!L) return false;
  // A mark pointing back along the line stands outside it (flag 2).
  const double DX = L->X2 - L->X1, DY = L->Y2 - L->Y1;
  // Only the sign of the dot product counts, so the line's length does not matter. On a line from
  // (0,0) to (10,0), a first mark at angle 0 gives 10 and gets flag 2, while one at 180 degrees
  // gives -10 and keeps flag 1. The second mark is tested the other way round.
  if (D.HasArrow1 && std::cos(D.Angle1) * DX + std::sin(D.Angle1) * DY > 0) D.Arrow1.Flag = 2;
  if (D.HasArrow2 && std::cos(D.Angle2) * DX + std::sin(D.Angle2) * DY < 0) D.Arrow2.Flag = 2;
  if (Callout.Part("RADIUS_DIMENSION")) {
    Into.push_back(TRadiusDim{D.Style, L->X1, L->Y1, L->X2, L->Y2,
                              D.HasArrow2 || !D.HasArrow1 ? D.Arrow2 : D.Arrow1, D.Label});
  } else if (Callout.Part("DIAMETER_DIMENSION")) {
    Into.push_back(TDiameterDim{D.Style, L->X1, L->Y1, L->X2, L->Y2, D.Arrow1, D.Arrow2, D.Label});
  } else {
    Into.push_back(TLinearDim{D.Style, L->X1, L->Y1, L->X2, L->Y2, D.Ext1, D.Ext2, D.Arrow1,
                              D.Arrow2, D.Label});
  }
  return true;
}

// Builds a label from the leader curve, its terminator and the text, or a balloon when a circle is
// among the parts. The leader curve is required and must be a polyline.
bool TAp202Reader::Label(const TInstance& Callout, std::vector<TFeature>& Into) const {
  TLabel L;
  // Stands for "no text" until CalloutText replaces it.
  L.Label = {0, -1, {}};
  L.Style.Layer = Lookup(LayerOf, Callout.Id, 0);
  bool HasLeader = false;
  std::optional<TCircle> Circle;
  for (const TStyled& P : CalloutParts(Callout)) {
    if (P.Occurrence->Part("LEADER_CURVE")) {
      std::vector<TFeature> One;
      const TLineStyle St = CurveStyle(Callout.Id, P.Style);
      if (!Curve(P.Item, St, One) || !std::holds_alternative<TPolyline>(One[0])) return false;
      L.Style = St;
      L.Style.Layer = Lookup(LayerOf, P.Occurrence->Id, St.Layer);
      L.Points = std::get<TPolyline>(One[0]).Points;
      HasLeader = true;
    } else if (P.Occurrence->Part("LEADER_TERMINATOR")) {
      const TTerminator T = Terminator(P);
      // Only code and size are kept; the terminator's position is not stored.
      L.ArrowCode = T.Code;
      L.ArrowSize = T.Size;
    } else if (P.Occurrence->Part("ANNOTATION_TEXT_OCCURRENCE")) {
      int32_t Colour = 0;
      CalloutText(P, L.Label, Colour);
    } else if (P.Occurrence->Part("ANNOTATION_CURVE_OCCURRENCE") && Simple(P.Item, "CIRCLE")) {
      // The balloon's circle: a circle of no role of its own. Other curves
      // a callout may hold are passed over.
      std::vector<TFeature> One;
      if (!Curve(P.Item, {}, One)) {
        // Refusing the callout keeps a balloon with an unreadable circle from passing as a plain
        // label.
        Damaged = true;
        return false;
      }
      Circle = std::get<TCircle>(One[0]);
    }
  }
  if (!HasLeader) {
    // A circle without a leader counts as a damaged balloon; with neither, the callout is one of
    // unknown kind.
    Damaged = Circle.has_value();
    return false;
  }
  if (Circle) {
    Into.push_back(TBalloon{L.Style, std::move(L.Points), Circle->X, Circle->Y, Circle->Radius,
                            L.ArrowCode, L.ArrowSize, L.Label});
  } else {
    Into.push_back(std::move(L));
  }
  return true;
}

}  // namespace sxf::ap202
