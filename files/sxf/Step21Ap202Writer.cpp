// Writing an SXF drawing in the STEP AP202 form: every table, assembly and
// feature as the presentation entities the reader (Step21Ap202.cpp) maps
// back, in the layout of the files other programs write.

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "files/sxf/Step21.h"
#include "files/sxf/Step21Ap202.h"
#include "files/sxf/SxfArgs.h"
#include "files/sxf/SxfNames.h"

namespace sxf {

namespace {

constexpr double DegToRad = 3.14159265358979323846 / 180.0;

std::string R(double V) { return FormatReal(V); }
std::string Ref(int64_t Id) { return "#" + std::to_string(Id); }
std::string S(std::string_view Cp932) { return step::EncodeString(Cp932); }

std::string RefList(const std::vector<int64_t>& Ids) {
  std::string Out = "(";
  for (std::size_t i = 0; i < Ids.size(); ++i) {
    if (i) Out += ',';
    Out += Ref(Ids[i]);
  }
  return Out + ")";
}

// The occurrence parts every styled annotation shares, with the kind's own
// parts sorted in among them as the standard orders a complex instance.
std::string Occurrence(std::vector<std::string> Parts, int64_t Style, int64_t Item,
                       const std::string& Name = "' '") {
  Parts.push_back("ANNOTATION_OCCURRENCE()");
  Parts.push_back("DRAUGHTING_ANNOTATION_OCCURRENCE()");
  Parts.push_back("GEOMETRIC_REPRESENTATION_ITEM()");
  Parts.push_back("REPRESENTATION_ITEM(" + Name + ")");
  Parts.push_back("STYLED_ITEM((" + Ref(Style) + ")," + Ref(Item) + ")");
  std::sort(Parts.begin(), Parts.end());
  std::string Out = "(\r\n";
  for (const std::string& P : Parts) Out += P + "\r\n";
  return Out + ")";
}

class TWriter {
 public:
  explicit TWriter(const TDrawing& D) : In(D) {}

  std::string Data;
  int32_t Dropped = 0;

  void Write() {
    Units();
    Tables();
    Curves();
    for (const TCompositeFigure& F : In.Figures) Figure(F);
    for (const TSheet& Sh : In.Sheets) Sheet(Sh);
    Layers();
  }

 private:
  const TDrawing& In;
  int64_t Next = 0;
  int64_t Length = 0, Context = 0, Font = 0, Origin = 0;
  std::map<int32_t, int64_t> Colours, LineTypes;
  std::vector<int64_t> Widths;
  std::map<int32_t, std::vector<int64_t>> LayerItems;  // 0: the placements' own layer
  std::vector<int64_t> Invisible;
  std::map<int32_t, int64_t> CurveOf;  // composite curve id -> its COMPOSITE_CURVE
  std::map<std::string, int64_t> FigureMap;  // name -> SYMBOL_REPRESENTATION_MAP
  int64_t SheetId = 0;

  int64_t Add(const std::string& Body) {
    Next += 10;
    Data += Ref(Next) + "=" + Body + ";\r\n";
    return Next;
  }
  int64_t Point(double X, double Y) { return Add("CARTESIAN_POINT(' ',(" + R(X) + "," + R(Y) + "))"); }
  int64_t Axis(double X, double Y, double AngleRad, bool WithDirection = true) {
    const int64_t P = Point(X, Y);
    if (!WithDirection) return Add("AXIS2_PLACEMENT_2D(' '," + Ref(P) + ",$)");
    const int64_t D = Add("DIRECTION(' ',(" + R(std::cos(AngleRad)) + "," + R(std::sin(AngleRad)) + "))");
    return Add("AXIS2_PLACEMENT_2D(' '," + Ref(P) + "," + Ref(D) + ")");
  }

  void Units() {
    Length = Add("(\r\nLENGTH_UNIT()\r\nNAMED_UNIT(*)\r\nSI_UNIT(.MILLI.,.METRE.)\r\n)");
    const int64_t Angle = Add("(\r\nNAMED_UNIT(*)\r\nPLANE_ANGLE_UNIT()\r\nSI_UNIT($,.RADIAN.)\r\n)");
    Context = Add("(\r\nGEOMETRIC_REPRESENTATION_CONTEXT(2)\r\nGLOBAL_UNIT_ASSIGNED_CONTEXT((" +
                  Ref(Angle) + "," + Ref(Length) + "))\r\nREPRESENTATION_CONTEXT('ID1','2D')\r\n)");
    Origin = Axis(0, 0, 0, false);
  }

  void Tables() {
    const TTables& T = In.Tables;
    for (const std::string& N : T.PredefinedColours) Colour(NumberOfColour(N));
    for (std::size_t i = 0; i < T.UserColours.size(); ++i) {
      const TUserColour& C = T.UserColours[i];
      Colours[static_cast<int32_t>(17 + i)] =
          Add("COLOUR_RGB(' '," + R(C.R / 255.0) + "," + R(C.G / 255.0) + "," + R(C.B / 255.0) + ")");
    }
    for (const std::string& N : T.PredefinedLineTypes) LineType(PredefinedLineTypeNumber(N));
    for (std::size_t i = 0; i < T.UserLineTypes.size(); ++i) {
      const TUserLineType& U = T.UserLineTypes[i];
      std::vector<int64_t> Patterns;
      for (std::size_t k = 0; k + 1 < U.Pitches.size(); k += 2) {
        Patterns.push_back(Add("CURVE_STYLE_FONT_PATTERN(" + R(U.Pitches[k]) + "," + R(U.Pitches[k + 1]) + ")"));
      }
      LineTypes[static_cast<int32_t>(16 + i)] = Add("CURVE_STYLE_FONT(" + S(U.Name) + "," + RefList(Patterns) + ")");
    }
    for (double W : T.Widths.empty() ? std::vector<double>{0.13} : T.Widths) {
      Widths.push_back(Add("LENGTH_MEASURE_WITH_UNIT(POSITIVE_LENGTH_MEASURE(" + R(W) + ")," + Ref(Length) + ")"));
    }
    const int64_t Source = Add("EXTERNAL_SOURCE(IDENTIFIER('scadec'))");
    const std::string FontName = T.TextFonts.empty() ? std::string() : T.TextFonts[0];
    Font = Add("EXTERNALLY_DEFINED_TEXT_FONT(IDENTIFIER(" + S(FontName) + ")," + Ref(Source) + ")");
  }

  static int32_t NumberOfColour(const std::string& Name) {
    for (int32_t N = 1; N <= PredefinedColourCount; ++N) {
      if (Name == PredefinedColourName(N)) return N;
    }
    return 1;
  }
  int64_t Colour(int32_t N) {
    if (auto It = Colours.find(N); It != Colours.end()) return It->second;
    if (N < 1 || N > PredefinedColourCount) return Colour(1);
    return Colours[N] = Add("DRAUGHTING_PRE_DEFINED_COLOUR(" + S(PredefinedColourName(N)) + ")");
  }
  int64_t LineType(int32_t N) {
    if (auto It = LineTypes.find(N); It != LineTypes.end()) return It->second;
    if (N < 1 || N > PredefinedLineTypeCount) return LineType(1);
    return LineTypes[N] = Add("DRAUGHTING_PRE_DEFINED_CURVE_FONT(" + S(PredefinedLineTypeName(N)) + ")");
  }
  int64_t Width(int32_t N) {
    return Widths[static_cast<std::size_t>(std::clamp<int64_t>(N, 1, static_cast<int64_t>(Widths.size())) - 1)];
  }
  int64_t CurveStyle(const TLineStyle& St) {
    const int64_t C = Add("CURVE_STYLE(' '," + Ref(LineType(St.LineType)) + "," + Ref(Width(St.Width)) + "," +
                          Ref(Colour(St.Colour)) + ")");
    return Add("PRESENTATION_STYLE_ASSIGNMENT((" + Ref(C) + "))");
  }
  void OnLayer(int32_t Layer, int64_t Item) {
    const bool Known = Layer >= 1 && static_cast<std::size_t>(Layer) <= In.Tables.Layers.size();
    LayerItems[Known ? Layer : 0].push_back(Item);
  }

  // ---- geometry: the item id of a curve feature, 0 for other kinds
  int64_t LineItem(double X1, double Y1, double X2, double Y2) {
    const int64_t A = Point(X1, Y1), B = Point(X2, Y2);
    const int64_t D = Add("DIRECTION(' ',(" + R(X2 - X1) + "," + R(Y2 - Y1) + "))");
    const int64_t V = Add("VECTOR(' '," + Ref(D) + ",1.0)");
    const int64_t L = Add("LINE(' '," + Ref(A) + "," + Ref(V) + ")");
    return Add("TRIMMED_CURVE(' '," + Ref(L) + ",(" + Ref(A) + "),(" + Ref(B) + "),.T.,.CARTESIAN.)");
  }
  int64_t PolylineItem(const std::vector<TPoint2>& P) {
    std::vector<int64_t> Ids;
    for (const TPoint2& Q : P) Ids.push_back(Point(Q.X, Q.Y));
    return Add("POLYLINE(' '," + RefList(Ids) + ")");
  }
  int64_t ConicItem(double X, double Y, double R1, double R2, double RotationDeg, bool Ellipse,
                    bool Trimmed, double StartDeg, double EndDeg) {
    const int64_t A = Ellipse ? Axis(X, Y, RotationDeg * DegToRad) : Axis(X, Y, 0, false);
    const int64_t C = Ellipse ? Add("ELLIPSE(' '," + Ref(A) + "," + R(R1) + "," + R(R2) + ")")
                              : Add("CIRCLE(' '," + Ref(A) + "," + R(R1) + ")");
    if (!Trimmed) return C;
    return Add("TRIMMED_CURVE(' '," + Ref(C) + ",(PARAMETER_VALUE(" + R(StartDeg * DegToRad) +
               ")),(PARAMETER_VALUE(" + R(EndDeg * DegToRad) + ")),.T.,.PARAMETER.)");
  }
  int64_t CurveItem(const TFeature& F) {
    if (const auto* L = std::get_if<TLine>(&F)) return LineItem(L->X1, L->Y1, L->X2, L->Y2);
    if (const auto* P = std::get_if<TPolyline>(&F)) return PolylineItem(P->Points);
    if (const auto* C = std::get_if<TCircle>(&F)) return ConicItem(C->X, C->Y, C->Radius, 0, 0, false, false, 0, 0);
    if (const auto* A = std::get_if<TArc>(&F)) return ConicItem(A->X, A->Y, A->Radius, 0, 0, false, true, A->Start, A->End);
    if (const auto* E = std::get_if<TEllipse>(&F)) {
      return ConicItem(E->X, E->Y, E->RadiusX, E->RadiusY, E->Rotation, true, false, 0, 0);
    }
    if (const auto* E = std::get_if<TEllipseArc>(&F)) {
      return ConicItem(E->X, E->Y, E->RadiusX, E->RadiusY, E->Rotation, true, true, E->Start, E->End);
    }
    return 0;
  }
  static const TLineStyle* StyleOf(const TFeature& F) {
    return std::visit([](const auto& R) -> const TLineStyle* {
      if constexpr (requires { R.Style; }) return &R.Style;
      return nullptr;
    }, F);
  }

  // A text's occurrence; Name is the occurrence's own name.
  int64_t TextOccurrence(const TTextPart& T, int32_t ColourNumber, const std::string& Name = "' '") {
    static const char* const Rows[] = {"baseline", "centerline", "topline"};
    static const char* const Columns[] = {"left", "centre", "right"};
    const int32_t B = T.BasePoint >= 1 && T.BasePoint <= 9 ? T.BasePoint : 1;
    const int Row = (B - 1) / 3, Column = (B - 1) % 3;
    const double Angle = T.Angle * DegToRad;
    const double Up = T.Direction == 1 ? T.Height : T.Width;
    const double Lift = Up * (Row == 0 ? -0.5 : Row / 2.0);
    const int64_t Extent = Add("PLANAR_EXTENT(' '," + R(T.Width) + "," + R(T.Height) + ")");
    const int64_t At = Axis(T.X + Lift * std::sin(Angle), T.Y - Lift * std::cos(Angle), Angle);
    const std::string Place = std::string("$$SXF_") + Rows[Row] + " " + Columns[Column];
    const int64_t Literal = Add("TEXT_LITERAL_WITH_EXTENT(" + S(Place) + "," + S(T.Text) + "," + Ref(At) +
                                ",'baseline " + Columns[Column] + "'," +
                                (T.Direction == 1 ? ".RIGHT." : ".DOWN.") + "," + Ref(Font) + "," +
                                Ref(Extent) + ")");
    const int64_t ForFont = Add("TEXT_STYLE_FOR_DEFINED_FONT(" + Ref(Colour(ColourNumber)) + ")");
    const int64_t Style = Add("(\r\nTEXT_STYLE(' '," + Ref(ForFont) +
                              ")\r\nTEXT_STYLE_WITH_BOX_CHARACTERISTICS((BOX_HEIGHT(" + R(T.Height) +
                              "),BOX_WIDTH(" + R(T.Width) + "),BOX_SLANT_ANGLE(" + R(T.Slant * DegToRad) +
                              "),BOX_ROTATE_ANGLE(" + R(Angle) + ")))\r\nTEXT_STYLE_WITH_SPACING(LENGTH_MEASURE(" +
                              R(T.Spacing) + "))\r\n)");
    const int64_t Psa = Add("PRESENTATION_STYLE_ASSIGNMENT((" + Ref(Style) + "))");
    return Add(Occurrence({"ANNOTATION_TEXT_OCCURRENCE()"}, Psa, Literal, Name));
  }

  int64_t TerminatorOccurrence(const TTerminator& T, double DirX, double DirY, int32_t ColourNumber,
                               const std::vector<std::string>& Parts, const std::string& Name) {
    const int64_t P = Point(T.X, T.Y);
    const int64_t D = Add("DIRECTION(' ',(" + R(DirX) + "," + R(DirY) + "))");
    const int64_t A = Add("AXIS2_PLACEMENT_2D(' '," + Ref(P) + "," + Ref(D) + ")");
    const int64_t Target = Add("SYMBOL_TARGET(' '," + Ref(A) + "," + R(T.Size) + "," + R(T.Size) + ")");
    const int64_t Kind = Add(std::string("PRE_DEFINED_TERMINATOR_SYMBOL('") +
                             (T.Code == 9 ? "open arrow" : "dimension origin") + "')");
    const int64_t Symbol = Add("DEFINED_SYMBOL(' '," + Ref(Kind) + "," + Ref(Target) + ")");
    const int64_t SC = Add("SYMBOL_COLOUR(" + Ref(Colour(ColourNumber)) + ")");
    const int64_t SS = Add("SYMBOL_STYLE(' '," + Ref(SC) + ")");
    const int64_t Psa = Add("PRESENTATION_STYLE_ASSIGNMENT((" + Ref(SS) + "))");
    std::vector<std::string> All = Parts;
    All.push_back("ANNOTATION_SYMBOL_OCCURRENCE()");
    All.push_back("REPRESENTATION_ITEM(" + Name + ")");
    All.push_back("STYLED_ITEM((" + Ref(Psa) + ")," + Ref(Symbol) + ")");
    std::sort(All.begin(), All.end());
    std::string Body = "(\r\n";
    for (const std::string& X : All) Body += X + "\r\n";
    return Add(Body + ")");
  }

  int64_t PointMarker(const TPointMarker& M) {
    const char* Name = PointMarkerName(M.Code);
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

  int64_t Callout(const std::vector<std::string>& Kinds, const std::vector<int64_t>& Parts) {
    std::vector<std::string> All = Kinds;
    All.push_back("DRAUGHTING_CALLOUT(" + RefList(Parts) + ")");
    All.push_back("DRAUGHTING_ELEMENTS()");
    All.push_back("REPRESENTATION_ITEM(' ')");
    std::sort(All.begin(), All.end());
    std::string Body = "(\r\n";
    for (const std::string& X : All) Body += X + "\r\n";
    return Add(Body + ")");
  }

  struct TArrowOut {
    const TTerminator* T;
    double DX, DY;  // the direction it points
    const char* Name;
    const char* End;  // ORIGIN or TARGET
  };

  // A dimension callout of kind Kind: its curve, extension lines, arrows
  // and value.
  int64_t DimensionCallout(const char* Kind, const TLineStyle& St, int64_t Item,
                           const std::vector<const TExtensionLine*>& Exts,
                           const std::vector<TArrowOut>& Arrows, const TDimensionText& Label) {
    const int64_t Psa = CurveStyle(St);
    const int64_t Curve = Add(Occurrence({"ANNOTATION_CURVE_OCCURRENCE()", "DIMENSION_CURVE()"}, Psa, Item));
    std::vector<int64_t> Parts{Curve};
    int Index = 1;
    for (const TExtensionLine* E : Exts) {
      const std::string Name = "'$$SXF_prj_" + std::to_string(Index++) + "'";
      if (E->Flag == 0) continue;
      const int64_t A = Point(E->X1, E->Y1), B = Point(E->X2, E->Y2), O = Point(E->X0, E->Y0);
      const int64_t Dir = Add("DIRECTION(' ',(" + R(E->X2 - E->X1) + "," + R(E->Y2 - E->Y1) + "))");
      const int64_t V = Add("VECTOR(' '," + Ref(Dir) + ",1.0)");
      const int64_t L = Add("LINE(' '," + Ref(O) + "," + Ref(V) + ")");
      const int64_t T = Add("TRIMMED_CURVE(' '," + Ref(L) + ",(" + Ref(A) + "),(" + Ref(B) + "),.T.,.CARTESIAN.)");
      Parts.push_back(Add(Occurrence({"ANNOTATION_CURVE_OCCURRENCE()", "PROJECTION_CURVE()"}, Psa, T, Name)));
    }
    for (const TArrowOut& A : Arrows) {
      Parts.push_back(TerminatorOccurrence(*A.T, A.DX, A.DY, St.Colour,
                                           {std::string("DIMENSION_CURVE_TERMINATOR(.") + A.End + ".)",
                                            "TERMINATOR_SYMBOL(" + Ref(Curve) + ")"},
                                           std::string("'") + A.Name + "'"));
    }
    std::vector<int64_t> Value;
    if (Label.Flag != 0) {
      Value.push_back(TextOccurrence(Label.Part, St.Colour, "'dimension value'"));
      Parts.push_back(Value.back());
    }
    const int64_t C = Callout({"DIMENSION_CURVE_DIRECTED_CALLOUT()", std::string(Kind) + "()"}, Parts);
    const int64_t Structured = Callout({"STRUCTURED_DIMENSION_CALLOUT()"}, Value);
    Add("DIMENSION_CALLOUT_RELATIONSHIP('primary',' '," + Ref(C) + "," + Ref(Structured) + ")");
    OnLayer(St.Layer, Curve);
    return C;
  }

  int64_t LinearDimension(const TLinearDim& D) {
    const double DX = D.X2 - D.X1, DY = D.Y2 - D.Y1;
    return DimensionCallout("LINEAR_DIMENSION", D.Style, LineItem(D.X1, D.Y1, D.X2, D.Y2), {&D.Ext1, &D.Ext2},
                            {{&D.Arrow1, -DX, -DY, "$$SXF_arw_1", "ORIGIN"},
                             {&D.Arrow2, DX, DY, "$$SXF_arw_2", "TARGET"}},
                            D.Label);
  }
  int64_t RadiusDimension(const TRadiusDim& D) {
    return DimensionCallout("RADIUS_DIMENSION", D.Style, LineItem(D.X1, D.Y1, D.X2, D.Y2), {},
                            {{&D.Arrow, D.X2 - D.X1, D.Y2 - D.Y1, "$$SXF_arw_2", "TARGET"}}, D.Label);
  }
  int64_t DiameterDimension(const TDiameterDim& D) {
    const double DX = D.X2 - D.X1, DY = D.Y2 - D.Y1;
    return DimensionCallout("DIAMETER_DIMENSION", D.Style, LineItem(D.X1, D.Y1, D.X2, D.Y2), {},
                            {{&D.Arrow1, -DX, -DY, "$$SXF_arw_1", "ORIGIN"},
                             {&D.Arrow2, DX, DY, "$$SXF_arw_2", "TARGET"}},
                            D.Label);
  }
  int64_t AngularDimension(const TAngularDim& D) {
    const int64_t Arc = ConicItem(D.X, D.Y, D.Radius, 0, 0, false, true, D.Start, D.End);
    return DimensionCallout("ANGULAR_DIMENSION", D.Style, Arc, {&D.Ext1, &D.Ext2},
                            {{&D.Arrow1, D.Arrow1.X - D.X, D.Arrow1.Y - D.Y, "$$SXF_arw_1", "ORIGIN"},
                             {&D.Arrow2, D.Arrow2.X - D.X, D.Arrow2.Y - D.Y, "$$SXF_arw_2", "TARGET"}},
                            D.Label);
  }

  int64_t Label(const TLabel& L) {
    const int64_t Psa = CurveStyle(L.Style);
    const int64_t Leader = Add(Occurrence({"ANNOTATION_CURVE_OCCURRENCE()", "LEADER_CURVE()"}, Psa, PolylineItem(L.Points)));
    std::vector<int64_t> Parts{Leader};
    if (L.Label.Flag != 0) Parts.push_back(TextOccurrence(L.Label.Part, L.Style.Colour, "'dimension value'"));
    if (L.Points.size() >= 2) {
      TTerminator T{L.ArrowCode, 1, L.Points[0].X, L.Points[0].Y, L.ArrowSize};
      Parts.push_back(TerminatorOccurrence(T, L.Points[0].X - L.Points[1].X, L.Points[0].Y - L.Points[1].Y,
                                           L.Style.Colour, {"LEADER_TERMINATOR()", "TERMINATOR_SYMBOL(" + Ref(Leader) + ")"},
                                           "' '"));
    }
    OnLayer(L.Style.Layer, Leader);
    return Callout({"LEADER_DIRECTED_CALLOUT()"}, Parts);
  }

  int64_t FillArea(int32_t Layer, int32_t Outer, const std::vector<int32_t>& Inner,
                   const std::vector<int64_t>& Styles) {
    std::vector<int64_t> Bounds;
    if (auto It = CurveOf.find(Outer); It != CurveOf.end()) Bounds.push_back(It->second);
    for (int32_t Id : Inner) {
      if (auto It = CurveOf.find(Id); It != CurveOf.end()) Bounds.push_back(It->second);
    }
    if (Bounds.empty()) return 0;
    const int64_t Area = Add("ANNOTATION_FILL_AREA(' '," + RefList(Bounds) + ")");
    const int64_t Style = Add("FILL_AREA_STYLE(' '," + RefList(Styles) + ")");
    const int64_t Psa = Add("PRESENTATION_STYLE_ASSIGNMENT((" + Ref(Style) + "))");
    const int64_t At = Point(0, 0);
    const int64_t O = Add(Occurrence({"ANNOTATION_FILL_AREA_OCCURRENCE(" + Ref(At) + ")"}, Psa, Area));
    OnLayer(Layer, O);
    return O;
  }

  int64_t Hatching(const THatching& H) {
    std::vector<int64_t> Styles;
    for (const THatchSet& Set : H.Sets) {
      const int64_t C = Add("CURVE_STYLE(' '," + Ref(LineType(Set.LineType)) + "," + Ref(Width(Set.Width)) + "," +
                            Ref(Colour(Set.Colour)) + ")");
      const double A = Set.Angle * DegToRad;
      const int64_t D = Add("DIRECTION(' ',(" + R(-std::sin(A)) + "," + R(std::cos(A)) + "))");
      const int64_t V = Add("VECTOR(' '," + Ref(D) + "," + R(Set.Spacing) + ")");
      const int64_t Repeat = Add("ONE_DIRECTION_REPEAT_FACTOR(' '," + Ref(V) + ")");
      const int64_t P = Point(Set.X, Set.Y);
      Styles.push_back(Add("FILL_AREA_STYLE_HATCHING(' '," + Ref(C) + "," + Ref(Repeat) + "," + Ref(P) + "," +
                           Ref(P) + "," + R(A) + ")"));
    }
    return FillArea(H.Layer, H.OuterId, H.InnerIds, Styles);
  }

  int64_t Locate(const TLocate& L) {
    const auto It = FigureMap.find(L.Name);
    if (It == FigureMap.end()) return 0;
    const int64_t A = Axis(L.X, L.Y, L.Angle * DegToRad);
    const int64_t Target = Add("SYMBOL_TARGET(' '," + Ref(A) + "," + R(L.RatioX) + "," + R(L.RatioY) + ")");
    const int64_t Symbol = Add("(\r\nANNOTATION_SYMBOL()\r\nGEOMETRIC_REPRESENTATION_ITEM()\r\nMAPPED_ITEM(" +
                               Ref(It->second) + "," + Ref(Target) + ")\r\nREPRESENTATION_ITEM(' ')\r\n)");
    const int64_t Psa = Add("PRESENTATION_STYLE_ASSIGNMENT((NULL_STYLE(.NULL.)))");
    const int64_t O = Add(Occurrence({"ANNOTATION_SUBFIGURE_OCCURRENCE()", "ANNOTATION_SYMBOL_OCCURRENCE()"}, Psa,
                                     Symbol, S("$$SXF_FM_" + L.Name)));
    OnLayer(L.Layer, O);
    return O;
  }

  // The occurrence of one feature of a figure or sheet; 0 when this form
  // has no mapping for it.
  int64_t Feature(const TFeature& F) {
    if (const int64_t Item = CurveItem(F)) {
      const TLineStyle& St = *StyleOf(F);
      const int64_t O = Add(Occurrence({"ANNOTATION_CURVE_OCCURRENCE()"}, CurveStyle(St), Item));
      OnLayer(St.Layer, O);
      return O;
    }
    if (const auto* T = std::get_if<TText>(&F)) {
      const int64_t O = TextOccurrence(T->Part, T->Colour);
      OnLayer(T->Layer, O);
      return O;
    }
    if (const auto* M = std::get_if<TPointMarker>(&F)) return PointMarker(*M);
    if (const auto* D = std::get_if<TLinearDim>(&F)) return LinearDimension(*D);
    if (const auto* D = std::get_if<TRadiusDim>(&F)) return RadiusDimension(*D);
    if (const auto* D = std::get_if<TDiameterDim>(&F)) return DiameterDimension(*D);
    if (const auto* D = std::get_if<TAngularDim>(&F)) return AngularDimension(*D);
    if (const auto* L = std::get_if<TLabel>(&F)) return Label(*L);
    if (const auto* H = std::get_if<THatching>(&F)) return Hatching(*H);
    if (const auto* C = std::get_if<TColourFill>(&F)) {
      const int64_t Style = Add("FILL_AREA_STYLE_COLOUR(' '," + Ref(Colour(C->Colour)) + ")");
      return FillArea(C->Layer, C->OuterId, C->InnerIds, {Style});
    }
    if (const auto* L = std::get_if<TLocate>(&F)) return Locate(*L);
    return 0;
  }

  std::vector<int64_t> Features(const std::vector<TFeature>& List) {
    std::vector<int64_t> Items;
    for (const TFeature& F : List) {
      if (const int64_t O = Feature(F)) {
        Items.push_back(O);
      } else {
        ++Dropped;
      }
    }
    return Items;
  }

  void Curves() {
    for (const TCompositeCurve& C : In.Curves) {
      std::vector<int64_t> Segments;
      for (const TFeature& F : C.Features) {
        if (const int64_t Item = CurveItem(F)) {
          Segments.push_back(Add("COMPOSITE_CURVE_SEGMENT(.CONTINUOUS.,.T.," + Ref(Item) + ")"));
        } else {
          ++Dropped;
        }
      }
      const int64_t Curve = Add("COMPOSITE_CURVE(' '," + RefList(Segments) + ",.T.)");
      CurveOf[C.Id] = Curve;
      const int64_t O = Add(Occurrence({"ANNOTATION_CURVE_OCCURRENCE()"},
                                       CurveStyle({0, C.Colour, C.LineType, C.Width}), Curve));
      if (C.Visible != 1) Invisible.push_back(O);
    }
  }

  void Figure(const TCompositeFigure& F) {
    std::vector<int64_t> Items = Features(F.Features);
    const int64_t Place = Axis(0, 0, 0, false);
    Items.push_back(Place);
    const std::string Prefix = F.Kind == 3 ? "$$SXF_G_" : "$$SXF_FM_";
    const int64_t Rep = Add("DRAUGHTING_SUBFIGURE_REPRESENTATION(" + S(Prefix + F.Name) + "," + RefList(Items) +
                            "," + Ref(Context) + ")");
    const int64_t Map = Add("SYMBOL_REPRESENTATION_MAP(" + Ref(Place) + "," + Ref(Rep) + ")");
    FigureMap.emplace(F.Name, Map);
  }

  void Sheet(const TSheet& Sh) {
    const std::vector<int64_t> Items = Features(Sh.Features);
    std::string Name = Sh.SizeType >= 0 && Sh.SizeType <= 4 ? "A" + std::to_string(Sh.SizeType) : "FREE";
    Name += Sh.Orientation == 0 ? "_vertical" : "_horizontal";
    SheetId = Add("DRAWING_SHEET_REVISION(" + S(Name) + "," + RefList(Items) + "," + Ref(Context) + ",'01')");
    const int64_t Box = Add("PLANAR_BOX(' '," + R(Sh.Width) + "," + R(Sh.Height) + "," + Ref(Origin) + ")");
    Add("PRESENTATION_SIZE(" + Ref(SheetId) + "," + Ref(Box) + ")");
  }

  void Layers() {
    std::vector<int64_t> Hidden;
    for (std::size_t i = 0; i <= In.Tables.Layers.size(); ++i) {
      const auto N = static_cast<int32_t>(i);
      const std::string Name = N == 0 ? "$$SXF_dummy_layer_for_subfigure" : In.Tables.Layers[i - 1].Name;
      if (N == 0 && LayerItems[0].empty()) continue;
      const int64_t A = Add("PRESENTATION_LAYER_ASSIGNMENT(" + S(Name) + ",' '," + RefList(LayerItems[N]) + ")");
      if (SheetId) Add("PRESENTATION_LAYER_USAGE(" + Ref(A) + "," + Ref(SheetId) + ")");
      if (N > 0 && In.Tables.Layers[i - 1].Shown != 1) Hidden.push_back(A);
    }
    Hidden.insert(Hidden.end(), Invisible.begin(), Invisible.end());
    if (!Hidden.empty()) Add("INVISIBILITY(" + RefList(Hidden) + ")");
  }
};

}  // namespace

std::string WriteAp202File(const TDrawing& Drawing, std::string_view FileName, std::string_view TimeStamp,
                           int32_t* Dropped) {
  TWriter W(Drawing);
  W.Write();
  if (Dropped) *Dropped = W.Dropped;
  std::string Out = "ISO-10303-21;\r\nHEADER;\r\nFILE_DESCRIPTION(('SCADEC level2 AP202_mode'),\r\n\t\t'2;1');\r\n";
  Out += "FILE_NAME(" + step::EncodeString(FileName) + ",\r\n\t\t" + step::EncodeString(TimeStamp) +
         ",\r\n\t\t(''),\r\n\t\t(''),\r\n\t\t'MORVEK$$3.0',\r\n\t\t'MORVEK',\r\n\t\t'');\r\n";
  Out += "FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));\r\nENDSEC;\r\nDATA;\r\n";
  Out += W.Data;
  return Out + "ENDSEC;\r\nEND-ISO-10303-21;\r\n";
}

}  // namespace sxf
