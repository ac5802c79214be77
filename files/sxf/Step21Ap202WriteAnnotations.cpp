// Writing annotations in the STEP AP202 form: texts, point markers,
// terminators, and the dimension and leader callouts.

#include "files/sxf/Step21Ap202WriterParts.h"

#include <cmath>

#include "files/sxf/Step21Ap202.h"
#include "files/sxf/SxfNames.h"

namespace sxf::ap202 {

// Builds text, marker and callout instances from the inside out: each Add gives the id that the
// next instance quotes, so referenced instances come first. TextOccurrence and
// TerminatorOccurrence supply the parts, and Callout gathers their ids into one complex instance.
// The linear, radius, diameter and angular dimensions differ only in the geometry and marks they
// hand to DimensionCallout, while labels and balloons share Leader. Angles arrive in degrees and
// are written in radians.
int64_t TAp202Writer::TextOccurrence(const TTextPart& T, int32_t ColourNumber, const std::string& Name) {
  static const char* const Rows[] = {"baseline", "centerline", "topline"};
  static const char* const Columns[] = {"left", "centre", "right"};
  // A base point outside 1 to 9 counts as 1, which keeps both table lookups in range.
  const int32_t B = T.BasePoint >= 1 && T.BasePoint <= 9 ? T.BasePoint : 1;
  // Base points run along the columns first: 6 gives Row 5 / 3 = 1 and Column 5 % 3 = 2, so
  // "centerline right".
  const int Row = (B - 1) / 3, Column = (B - 1) % 3;
  const double Angle = T.Angle * DegToRad;
  // The size across the text line is the height when Direction is 1, and the width otherwise.
  const double Up = T.Direction == 1 ? T.Height : T.Width;
  const double Lift = Up * (Row == 0 ? -0.5 : Row / 2.0);
  const int64_t Extent = Add("PLANAR_EXTENT(' '," + R(T.Width) + "," + R(T.Height) + ")");
  // The shift is at right angles to the text: at angle 0 it changes only Y, by -Lift, and at 90
  // degrees only X, by +Lift.
  const int64_t At = Axis(T.X + Lift * std::sin(Angle), T.Y - Lift * std::cos(Angle), Angle);
  const std::string Place = std::string("$$SXF_") + Rows[Row] + " " + Columns[Column];
  // The alignment is written as baseline whatever the row, because the placement already holds the
  // shift; the row itself survives only in the literal's name.
  const int64_t Literal = Add("TEXT_LITERAL_WITH_EXTENT(" + S(Place) + "," + S(T.Text) + "," + Ref(At) +
                              ",'baseline " + Columns[Column] + "'," +
                              (T.Direction == 1 ? ".RIGHT." : ".DOWN.") + "," + Ref(Font) + "," +
                              Ref(Extent) + ")");
  const int64_t ForFont = Add("TEXT_STYLE_FOR_DEFINED_FONT(" + Ref(Colour(ColourNumber)) + ")");
  // One complex instance carries box, slant, rotation and spacing together; its parts stand in
  // alphabetical order, as the exchange format asks.
  const int64_t Style = Add("(\r\nTEXT_STYLE(' '," + Ref(ForFont) +
                            ")\r\nTEXT_STYLE_WITH_BOX_CHARACTERISTICS((BOX_HEIGHT(" + R(T.Height) +
                            "),BOX_WIDTH(" + R(T.Width) + "),BOX_SLANT_ANGLE(" + R(T.Slant * DegToRad) +
                            "),BOX_ROTATE_ANGLE(" + R(Angle) + ")))\r\nTEXT_STYLE_WITH_SPACING(LENGTH_MEASURE(" +
                            R(T.Spacing) + "))\r\n)");
  const int64_t Psa = Add("PRESENTATION_STYLE_ASSIGNMENT((" + Ref(Style) + "))");
  return Add(Occurrence({"ANNOTATION_TEXT_OCCURRENCE()"}, Psa, Literal, Name));
}

// Parts holds the entity parts that tell a dimension mark from a leader mark; the rest is common.
// Name goes in as it stands, so callers bring the quotes with it.
int64_t TAp202Writer::TerminatorOccurrence(const TTerminator& T, double DirX, double DirY, int32_t ColourNumber,
                                           const std::vector<std::string>& Parts, const std::string& Name) {
  const int64_t P = Point(T.X, T.Y);
  // The direction is not scaled to unit length, so callers may pass plain coordinate differences;
  // only its angle matters to a reader using atan2.
  const int64_t D = Add("DIRECTION(' ',(" + R(DirX) + "," + R(DirY) + "))");
  const int64_t A = Add("AXIS2_PLACEMENT_2D(' '," + Ref(P) + "," + Ref(D) + ")");
  const int64_t Target = Add("SYMBOL_TARGET(' '," + Ref(A) + "," + R(T.Size) + "," + R(T.Size) + ")");
  const int64_t Kind = Add(std::string("PRE_DEFINED_TERMINATOR_SYMBOL('") + TerminatorName(T.Code) + "')");
  const int64_t Symbol = Add("DEFINED_SYMBOL(' '," + Ref(Kind) + "," + Ref(Target) + ")");
  const int64_t SC = Add("SYMBOL_COLOUR(" + Ref(Colour(ColourNumber)) + ")");
  const int64_t SS = Add("SYMBOL_STYLE(' '," + Ref(SC) + ")");
  const int64_t Psa = Add("PRESENTATION_STYLE_ASSIGNMENT((" + Ref(SS) + "))");
  std::vector<std::string> All = Parts;
  All.push_back("ANNOTATION_SYMBOL_OCCURRENCE()");
  All.push_back("REPRESENTATION_ITEM(" + Name + ")");
  All.push_back("STYLED_ITEM((" + Ref(Psa) + ")," + Ref(Symbol) + ")");
  // Parts of a complex instance must be in alphabetical order, and callers add theirs in front, so
  // the whole list is sorted once complete.
  std::sort(All.begin(), All.end());
  std::string Body = "(\r\n";
  for (const std::string& X : All) Body += X + "\r\n";
  return Add(Body + ")");
}

int64_t TAp202Writer::PointMarker(const TPointMarker& M) {
  const char* Name = PointMarkerName(M.Code);
  // A code without a marker name gives 0, and leaving here means no instance has been added for
  // it.
  if (!*Name) return 0;
  const int64_t A = Axis(M.X, M.Y, M.Angle * DegToRad);
  const int64_t Target = Add("SYMBOL_TARGET(' '," + Ref(A) + "," + R(M.Scale) + "," + R(M.Scale) + ")");
  const int64_t Kind = Add("PRE_DEFINED_POINT_MARKER_SYMBOL('" + std::string(Name) + "')");
  const int64_t Symbol = Add("DEFINED_SYMBOL(' '," + Ref(Kind) + "," + Ref(Target) + ")");
  const int64_t SC = Add("SYMBOL_COLOUR(" + Ref(Colour(M.Colour)) + ")");
  const int64_t SS = Add("SYMBOL_STYLE(' '," + Ref(SC) + ")");
  const int64_t Psa = Add("PRESENTATION_STYLE_ASSIGNMENT((" + Ref(SS) + "))");
  const int64_t O = Add(Occurrence({"ANNOTATION_SYMBOL_OCCURRENCE()"}, Psa, Symbol));
  OnLayer(M.Layer, O);
  return O;
}

// Kinds are the entity parts that say which callout this is. The ids in Parts keep their order,
// while the entity parts are sorted.
int64_t TAp202Writer::Callout(const std::vector<std::string>& Kinds, const std::vector<int64_t>& Parts) {
  std::vector<std::string> All = Kinds;
  All.push_back("DRAUGHTING_CALLOUT(" + RefList(Parts) + ")");
  All.push_back("DRAUGHTING_ELEMENTS()");
  All.push_back("REPRESENTATION_ITEM(' ')");
  // For a linear dimension the sorted order is DIMENSION_CURVE_DIRECTED_CALLOUT,
  // DRAUGHTING_CALLOUT, DRAUGHTING_ELEMENTS, LINEAR_DIMENSION, REPRESENTATION_ITEM.
  std::sort(All.begin(), All.end());
  std::string Body = "(\r\n";
  for (const std::string& X : All) Body += X + "\r\n";
  return Add(Body + ")");
}

int64_t TAp202Writer::DimensionCallout(const char* Kind, const TLineStyle& St, int64_t Item,
                                       const std::vector<const TExtensionLine*>& Exts,
                                       const std::vector<TArrowOut>& Arrows, const TDimensionText& Label) {
  const int64_t Psa = CurveStyle(St);
  // The curve must be added before the marks, since each mark names it in its TERMINATOR_SYMBOL
  // part.
  const int64_t Curve = Add(Occurrence({"ANNOTATION_CURVE_OCCURRENCE()", "DIMENSION_CURVE()"}, Psa, Item));
  std::vector<int64_t> Parts{Curve};
  int Index = 1;
  for (const TExtensionLine* E : Exts) {
    // The index moves on even for an absent line, so the second extension line is still
    // $$SXF_prj_2 when the first has flag 0.
    const std::string Name = "'$$SXF_prj_" + std::to_string(Index++) + "'";
    if (E->Flag == 0) continue;
    // A and B are the visible ends and become the trims; O only anchors the infinite line
    // underneath.
    const int64_t A = Point(E->X1, E->Y1), B = Point(E->X2, E->Y2), O = Point(E->X0, E->Y0);
    const int64_t Dir = Add("DIRECTION(' ',(" + R(E->X2 - E->X1) + "," + R(E->Y2 - E->Y1) + "))");
    const int64_t V = Add("VECTOR(' '," + Ref(Dir) + ",1.0)");
    const int64_t L = Add("LINE(' '," + Ref(O) + "," + Ref(V) + ")");
    // Trimming is by points, the form that TrimPoint looks for when a trimmed line is read back.
    const int64_t T = Add("TRIMMED_CURVE(' '," + Ref(L) + ",(" + Ref(A) + "),(" + Ref(B) + "),.T.,.CARTESIAN.)");
    Parts.push_back(Add(Occurrence({"ANNOTATION_CURVE_OCCURRENCE()", "PROJECTION_CURVE()"}, Psa, T, Name)));
  }
  for (const TArrowOut& A : Arrows) {
    if (!*TerminatorName(A.T->Code)) continue;  // no mark
    Parts.push_back(TerminatorOccurrence(*A.T, A.DX, A.DY, St.Colour,
                                         {std::string("DIMENSION_CURVE_TERMINATOR(.") + A.End + ".)",
                                          "TERMINATOR_SYMBOL(" + Ref(Curve) + ")"},
                                         std::string("'") + A.Name + "'"));
  }
  std::vector<int64_t> Value;
  // With flag 0 there is no text, and the structured callout below is still written, with an empty
  // list of parts.
  if (Label.Flag != 0) {
    Value.push_back(TextOccurrence(Label.Part, St.Colour, "'dimension value'"));
    Parts.push_back(Value.back());
  }
  // The one text occurrence belongs to both callouts, the directed one and the structured one, and
  // the relationship ties the two together.
  const int64_t C = Callout({"DIMENSION_CURVE_DIRECTED_CALLOUT()", std::string(Kind) + "()"}, Parts);
  const int64_t Structured = Callout({"STRUCTURED_DIMENSION_CALLOUT()"}, Value);
  Add("DIMENSION_CALLOUT_RELATIONSHIP('primary',' '," + Ref(C) + "," + Ref(Structured) + ")");
  // The layer is given to the dimension curve, while the id returned is the callout's.
  OnLayer(St.Layer, Curve);
  return C;
}

// The direction a mark of a dimension line points: outwards from the line's
// end (flag 1, the mark inside the extension lines) or back along it (flag
// 2, the mark outside).
static double Outward(const TTerminator& T) { return T.Flag == 2 ? -1 : 1; }

// For a line from (0, 0) to (10, 0), the first mark gets X direction -10 with flag 1 and +10 with
// flag 2; the second mark gets the opposite signs.
int64_t TAp202Writer::LinearDimension(const TLinearDim& D) {
  const double DX = D.X2 - D.X1, DY = D.Y2 - D.Y1;
  const double S1 = Outward(D.Arrow1), S2 = Outward(D.Arrow2);
  return DimensionCallout("LINEAR_DIMENSION", D.Style, LineItem(D.X1, D.Y1, D.X2, D.Y2), {&D.Ext1, &D.Ext2},
                          {{&D.Arrow1, -DX * S1, -DY * S1, "$$SXF_arw_1", "ORIGIN"},
                           {&D.Arrow2, DX * S2, DY * S2, "$$SXF_arw_2", "TARGET"}},
                          D.Label);
}

// There are no extension lines and a single mark, which takes the name and role of the second end.
int64_t TAp202Writer::RadiusDimension(const TRadiusDim& D) {
  return DimensionCallout("RADIUS_DIMENSION", D.Style, LineItem(D.X1, D.Y1, D.X2, D.Y2), {},
                          {{&D.Arrow, D.X2 - D.X1, D.Y2 - D.Y1, "$$SXF_arw_2", "TARGET"}}, D.Label);
}

int64_t TAp202Writer::DiameterDimension(const TDiameterDim& D) {
  const double DX = D.X2 - D.X1, DY = D.Y2 - D.Y1;
  const double S1 = Outward(D.Arrow1), S2 = Outward(D.Arrow2);
  return DimensionCallout("DIAMETER_DIMENSION", D.Style, LineItem(D.X1, D.Y1, D.X2, D.Y2), {},
                          {{&D.Arrow1, -DX * S1, -DY * S1, "$$SXF_arw_1", "ORIGIN"},
                           {&D.Arrow2, DX * S2, DY * S2, "$$SXF_arw_2", "TARGET"}},
                          D.Label);
}

int64_t TAp202Writer::AngularDimension(const TAngularDim& D) {
  // An arc takes the place of the dimension line; DimensionCallout needs only its id and treats it
  // like any other item.
  const int64_t Arc = ConicItem(D.X, D.Y, D.Radius, 0, 0, false, true, D.Start, D.End);
  return DimensionCallout("ANGULAR_DIMENSION", D.Style, Arc, {&D.Ext1, &D.Ext2},
                          {{&D.Arrow1, D.Arrow1.X - D.X, D.Arrow1.Y - D.Y, "$$SXF_arw_1", "ORIGIN"},
                           {&D.Arrow2, D.Arrow2.X - D.X, D.Arrow2.Y - D.Y, "$$SXF_arw_2", "TARGET"}},
                          D.Label);
}

// Circle is null for a label. For a balloon it is read only during the call, so the caller may
// pass a local.
int64_t TAp202Writer::Leader(const TLineStyle& St, const std::vector<TPoint2>& Points, int32_t ArrowCode,
                             double ArrowSize, const TDimensionText& Label, const TCircle* Circle) {
  const int64_t Psa = CurveStyle(St);
  const int64_t Curve =
      Add(Occurrence({"ANNOTATION_CURVE_OCCURRENCE()", "LEADER_CURVE()"}, Psa, PolylineItem(Points)));
  std::vector<int64_t> Parts{Curve};
  // The circle among the parts is what marks the callout as a balloon to a reader.
  if (Circle) {
    const int64_t Item = ConicItem(Circle->X, Circle->Y, Circle->Radius, 0, 0, false, false, 0, 0);
    Parts.push_back(Add(Occurrence({"ANNOTATION_CURVE_OCCURRENCE()"}, Psa, Item)));
  }
  if (Label.Flag != 0) Parts.push_back(TextOccurrence(Label.Part, St.Colour, "'dimension value'"));
  // The mark points from the second point towards the first, so two points are needed: (0, 0) and
  // (5, 5) give direction (-5, -5). The size test must come before the points are indexed.
  if (Points.size() >= 2 && *TerminatorName(ArrowCode)) {
    TTerminator T{ArrowCode, 1, Points[0].X, Points[0].Y, ArrowSize};
    Parts.push_back(TerminatorOccurrence(T, Points[0].X - Points[1].X, Points[0].Y - Points[1].Y,
                                         St.Colour, {"LEADER_TERMINATOR()", "TERMINATOR_SYMBOL(" + Ref(Curve) + ")"},
                                         "' '"));
  }
  OnLayer(St.Layer, Curve);
  return Callout({"LEADER_DIRECTED_CALLOUT()"}, Parts);
}

int64_t TAp202Writer::Label(const TLabel& L) {
  return Leader(L.Style, L.Points, L.ArrowCode, L.ArrowSize, L.Label, nullptr);
}

int64_t TAp202Writer::Balloon(const TBalloon& B) {
  const TCircle Circle{B.Style, B.X, B.Y, B.Radius};
  return Leader(B.Style, B.Points, B.ArrowCode, B.ArrowSize, B.Label, &Circle);
}

}  // namespace sxf::ap202
