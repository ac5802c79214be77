#include "files/sxf/Step21Ap202.h"

#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "files/sxf/Step21.h"
#include "files/sxf/SxfNames.h"
#include "platform/Cp932.h"

namespace sxf {

namespace {

using step::TEntity;
using step::TInstance;
using step::TValue;

constexpr double RadToDeg = 180.0 / 3.14159265358979323846;

const TValue* Param(const TEntity* E, std::size_t i) {
  return E && i < E->Params.size() ? &E->Params[i] : nullptr;
}
int64_t RefOf(const TValue* V) { return V && V->Kind == TValue::Ref ? V->Id : 0; }
double NumberOf(const TValue* V, double Default = 0) {
  if (!V) return Default;
  if (V->IsNumber()) return V->Number;
  // A typed value such as POSITIVE_LENGTH_MEASURE(0.13).
  if (V->Kind == TValue::Typed && !V->Items.empty() && V->Items[0].IsNumber()) {
    return V->Items[0].Number;
  }
  return Default;
}
const std::vector<TValue>* ListOf(const TValue* V) {
  return V && V->Kind == TValue::List ? &V->Items : nullptr;
}

class TAp202Reader {
 public:
  TAp202Reader(const step::TInstanceTable& T, TDrawing& D) : Table(T), Out(D) {}

  void Read() {
    Tables();
    Layers();
    Curves();
    Figures();
    Sheets();
  }

 private:
  const step::TInstanceTable& Table;
  TDrawing& Out;
  std::unordered_map<int64_t, int32_t> Colours, LineTypes, LayerOf, CurveIds;
  std::unordered_set<int64_t> Invisible;

  const TEntity* Simple(int64_t Id, std::string_view Name) const { return Table.Entity(Id, Name); }

  void Tables() {
    int32_t UserColour = 17, UserLineType = 16;
    for (const TInstance& I : Table.Instances()) {
      if (I.Parts.size() != 1) continue;
      const TEntity& E = I.Parts[0];
      const TValue* Name = Param(&E, 0);
      if (E.Name == "DRAUGHTING_PRE_DEFINED_COLOUR" && Name) {
        Out.Tables.PredefinedColours.push_back(Name->Text);
        for (int32_t N = 1; N <= PredefinedColourCount; ++N) {
          if (Name->Text == PredefinedColourName(N)) Colours[I.Id] = N;
        }
      } else if (E.Name == "COLOUR_RGB") {
        auto Byte = [&](std::size_t k) {
          return static_cast<int32_t>(std::lround(std::clamp(NumberOf(Param(&E, k)), 0.0, 1.0) * 255));
        };
        Out.Tables.UserColours.push_back({Byte(1), Byte(2), Byte(3)});
        Colours[I.Id] = UserColour++;
      } else if (E.Name == "DRAUGHTING_PRE_DEFINED_CURVE_FONT" && Name) {
        Out.Tables.PredefinedLineTypes.push_back(Name->Text);
        LineTypes[I.Id] = PredefinedLineTypeNumber(Name->Text);
      } else if (E.Name == "CURVE_STYLE_FONT" && Name) {
        Out.Tables.UserLineTypes.push_back({Name->Text, {}});
        LineTypes[I.Id] = UserLineType++;
      } else if (E.Name == "EXTERNALLY_DEFINED_TEXT_FONT") {
        const TValue* Id = Param(&E, 0);
        Out.Tables.TextFonts.push_back(Id && !Id->Items.empty() ? Id->Items[0].Text : std::string());
      } else if (E.Name == "INVISIBILITY") {
        if (const auto* L = ListOf(Param(&E, 0))) {
          for (const TValue& V : *L) Invisible.insert(RefOf(&V));
        }
      }
    }
  }

  void Layers() {
    for (const TInstance& I : Table.Instances()) {
      const TEntity* E = I.Part("PRESENTATION_LAYER_ASSIGNMENT");
      if (!E || I.Parts.size() != 1) continue;
      const TValue* Name = Param(E, 0);
      if (!Name || Name->Text == "$$SXF_dummy_layer_for_subfigure") continue;
      Out.Tables.Layers.push_back({Name->Text, Invisible.count(I.Id) ? 0 : 1});
      const auto N = static_cast<int32_t>(Out.Tables.Layers.size());
      if (const auto* Items = ListOf(Param(E, 2))) {
        for (const TValue& V : *Items) LayerOf[RefOf(&V)] = N;
      }
    }
  }

  // ---- occurrences: a styled item naming its style and its geometry
  struct TStyled {
    const TInstance* Occurrence = nullptr;
    int64_t Item = 0;   // the geometry or text
    int64_t Style = 0;  // the style (CURVE_STYLE, TEXT_STYLE, ...)
  };
  TStyled Styled(int64_t Id) const {
    TStyled S;
    S.Occurrence = Table.Find(Id);
    const TEntity* E = S.Occurrence ? S.Occurrence->Part("STYLED_ITEM") : nullptr;
    if (!E) return S;
    S.Item = RefOf(Param(E, 1));
    const auto* Styles = ListOf(Param(E, 0));
    if (Styles && !Styles->empty()) {
      const TEntity* Psa = Simple(RefOf(&(*Styles)[0]), "PRESENTATION_STYLE_ASSIGNMENT");
      const auto* L = ListOf(Param(Psa, 0));
      if (L && !L->empty()) S.Style = RefOf(&(*L)[0]);
    }
    return S;
  }

  TLineStyle CurveStyle(int64_t OccurrenceId, int64_t StyleId) const {
    TLineStyle St;
    const auto L = LayerOf.find(OccurrenceId);
    St.Layer = L == LayerOf.end() ? 0 : L->second;
    if (const TEntity* C = Simple(StyleId, "CURVE_STYLE")) {
      St.LineType = Lookup(LineTypes, RefOf(Param(C, 1)), 1);
      St.Colour = Lookup(Colours, RefOf(Param(C, 3)), 1);
    }
    return St;
  }
  static int32_t Lookup(const std::unordered_map<int64_t, int32_t>& M, int64_t Id, int32_t D) {
    const auto It = M.find(Id);
    return It == M.end() ? D : It->second;
  }

  bool Point(int64_t Id, TPoint2& P) const {
    const TEntity* E = Simple(Id, "CARTESIAN_POINT");
    const auto* C = ListOf(Param(E, 1));
    if (!C || C->size() < 2) return false;
    P = {NumberOf(&(*C)[0]), NumberOf(&(*C)[1])};
    return true;
  }
  // Origin and direction (radians) of an AXIS2_PLACEMENT_2D.
  bool Placement(int64_t Id, TPoint2& At, double& Angle) const {
    const TEntity* E = Simple(Id, "AXIS2_PLACEMENT_2D");
    if (!E || !Point(RefOf(Param(E, 1)), At)) return false;
    Angle = 0;
    if (const TEntity* D = Simple(RefOf(Param(E, 2)), "DIRECTION")) {
      const auto* R = ListOf(Param(D, 1));
      if (R && R->size() >= 2) Angle = std::atan2(NumberOf(&(*R)[1]), NumberOf(&(*R)[0]));
    }
    return true;
  }
  // A trim value: a point, or a parameter (radians on a circle).
  static bool TrimParameter(const TValue* V, double& T) {
    const auto* L = ListOf(V);
    if (!L) return false;
    for (const TValue& X : *L) {
      if (X.Kind == TValue::Typed && X.Text == "PARAMETER_VALUE") {
        T = NumberOf(&X);
        return true;
      }
    }
    return false;
  }
  bool TrimPoint(const TValue* V, TPoint2& P) const {
    const auto* L = ListOf(V);
    if (!L) return false;
    for (const TValue& X : *L) {
      if (X.Kind == TValue::Ref && Point(X.Id, P)) return true;
    }
    return false;
  }

  // The feature of a curve geometry item.
  bool Curve(int64_t Id, const TLineStyle& St, std::vector<TFeature>& Into) const {
    const TInstance* I = Table.Find(Id);
    if (!I || I->Parts.size() != 1) return false;
    const TEntity& E = I->Parts[0];
    if (E.Name == "POLYLINE") {
      TPolyline P{St, {}};
      if (const auto* L = ListOf(Param(&E, 1))) {
        for (const TValue& V : *L) {
          TPoint2 Q;
          if (Point(RefOf(&V), Q)) P.Points.push_back(Q);
        }
      }
      Into.push_back(std::move(P));
      return true;
    }
    if (E.Name == "CIRCLE" || E.Name == "ELLIPSE") return Conic(E, St, nullptr, Into);
    if (E.Name == "TRIMMED_CURVE") {
      const int64_t Basis = RefOf(Param(&E, 1));
      if (Simple(Basis, "LINE")) {
        TLine L{St, 0, 0, 0, 0};
        TPoint2 A, B;
        if (!TrimPoint(Param(&E, 2), A) || !TrimPoint(Param(&E, 3), B)) return false;
        L.X1 = A.X;
        L.Y1 = A.Y;
        L.X2 = B.X;
        L.Y2 = B.Y;
        Into.push_back(L);
        return true;
      }
      const TInstance* B = Table.Find(Basis);
      if (B && B->Parts.size() == 1 &&
          (B->Parts[0].Name == "CIRCLE" || B->Parts[0].Name == "ELLIPSE")) {
        return Conic(B->Parts[0], St, &E, Into);
      }
    }
    return false;
  }

  bool Conic(const TEntity& C, const TLineStyle& St, const TEntity* Trim,
             std::vector<TFeature>& Into) const {
    TPoint2 At;
    double Rotation = 0;
    if (!Placement(RefOf(Param(&C, 1)), At, Rotation)) return false;
    const double R1 = NumberOf(Param(&C, 2)), R2 = NumberOf(Param(&C, 3), R1);
    const bool Ellipse = C.Name == "ELLIPSE";
    if (!Trim) {
      if (Ellipse) {
        Into.push_back(TEllipse{St, At.X, At.Y, R1, R2, Rotation * RadToDeg});
      } else {
        Into.push_back(TCircle{St, At.X, At.Y, R1});
      }
      return true;
    }
    double T1 = 0, T2 = 0;
    if (!TrimParameter(Param(Trim, 2), T1) || !TrimParameter(Param(Trim, 3), T2)) return false;
    // Against the sense: the arc runs clockwise from the first trim.
    const TValue* Sense = Param(Trim, 4);
    const bool Ccw = !(Sense && Sense->Kind == TValue::Enum && Sense->Text == "F");
    const double Start = (Ccw ? T1 : T2) * RadToDeg, End = (Ccw ? T2 : T1) * RadToDeg;
    if (Ellipse) {
      Into.push_back(TEllipseArc{St, At.X, At.Y, R1, R2, 0, Rotation * RadToDeg, Start, End});
    } else {
      Into.push_back(TArc{St, At.X, At.Y, R1, 0, Start, End});
    }
    return true;
  }

  bool Text(const TStyled& S, std::vector<TFeature>& Into) const {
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
    int Row = 0, Column = 0;
    if (Name.find("topline") != std::string::npos) Row = 2;
    if (Name.find("middle") != std::string::npos || Name.find("centerline") != std::string::npos) Row = 1;
    if (Name.find(" centre") != std::string::npos || Name.find(" center") != std::string::npos) Column = 1;
    if (Name.find("right") != std::string::npos) Column = 2;
    static constexpr int32_t Base[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    T.Part.BasePoint = Base[Row][Column];
    const double Up = T.Part.Direction == 1 ? T.Part.Height : T.Part.Width;
    // As the other program writes it: a text on its base line stands half
    // a line below the placement, one on its top line a whole line above.
    const double Lift = Up * (Row == 0 ? -0.5 : Row / 2.0);
    T.Part.X = At.X - Lift * std::sin(Angle);
    T.Part.Y = At.Y + Lift * std::cos(Angle);
    Into.push_back(std::move(T));
    return true;
  }

  void TextStyle(int64_t StyleId, TText& T) const {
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
          if (V.Text == "BOX_SLANT_ANGLE") T.Part.Slant = NumberOf(&V) * RadToDeg;
        }
      }
    }
  }

  bool Locate(const TStyled& S, std::vector<TFeature>& Into) const {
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
    L.Name = FigureName(Param(Figure, 0) ? Param(Figure, 0)->Text : std::string(), nullptr);
    L.X = At.X;
    L.Y = At.Y;
    L.Angle = Angle * RadToDeg;
    L.RatioX = NumberOf(Param(Target, 2), 1);
    L.RatioY = NumberOf(Param(Target, 3), 1);
    Into.push_back(std::move(L));
    return true;
  }

  // A point marker: a predefined marker symbol at a target point.
  bool PointMarker(const TStyled& S, std::vector<TFeature>& Into) const {
    const TEntity* D = Simple(S.Item, "DEFINED_SYMBOL");
    const TEntity* Kind = Simple(RefOf(Param(D, 1)), "PRE_DEFINED_POINT_MARKER_SYMBOL");
    const TEntity* Target = Simple(RefOf(Param(D, 2)), "SYMBOL_TARGET");
    TPoint2 At;
    double Angle = 0;
    if (!Kind || !Target || !Placement(RefOf(Param(Target, 1)), At, Angle)) return false;
    const int32_t Code = PointMarkerCode(Param(Kind, 0) ? Param(Kind, 0)->Text : std::string());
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

  // A terminator (DEFINED_SYMBOL): its kind, point and size.
  TTerminator Terminator(const TStyled& S) const {
    TTerminator T;
    const TEntity* D = Simple(S.Item, "DEFINED_SYMBOL");
    const TEntity* Kind = Simple(RefOf(Param(D, 1)), "PRE_DEFINED_TERMINATOR_SYMBOL");
    const TEntity* Target = Simple(RefOf(Param(D, 2)), "SYMBOL_TARGET");
    TPoint2 At;
    double Angle = 0;
    if (!Target || !Placement(RefOf(Param(Target, 1)), At, Angle)) return T;
    const std::string Name = Param(Kind, 0) ? Param(Kind, 0)->Text : std::string();
    T.Code = Name == "open arrow" ? 9 : 0;
    T.Flag = 1;
    T.X = At.X;
    T.Y = At.Y;
    T.Size = NumberOf(Param(Target, 2));
    return T;
  }

  // The occurrences a callout is made of, with their own names.
  std::vector<TStyled> CalloutParts(const TInstance& Callout) const {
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
  static std::string ItemName(const TInstance& I) {
    const TEntity* R = I.Part("REPRESENTATION_ITEM");
    const TValue* N = Param(R, 0);
    return N ? N->Text : std::string();
  }
  // The text of a callout into Label (its flag 0 and font -1 without one).
  bool CalloutText(const TStyled& S, TDimensionText& Label, int32_t& Colour) const {
    std::vector<TFeature> One;
    if (!Text(S, One)) return false;
    const TText& T = std::get<TText>(One[0]);
    Label = {1, 1, T.Part};
    Colour = T.Colour;
    return true;
  }

  // The parts every dimension callout is made of.
  struct TDimParts {
    TLineStyle Style;
    std::optional<TFeature> Curve;  // the dimension line (a line) or arc
    TExtensionLine Ext1, Ext2;
    TTerminator Arrow1, Arrow2;
    bool HasArrow1 = false, HasArrow2 = false;
    TDimensionText Label{0, -1, {}};
  };

  bool DimensionParts(const TInstance& Callout, TDimParts& D) const {
    D.Style.Layer = Lookup(LayerOf, Callout.Id, 0);
    for (const TStyled& P : CalloutParts(Callout)) {
      const std::string Name = ItemName(*P.Occurrence);
      if (P.Occurrence->Part("DIMENSION_CURVE")) {
        std::vector<TFeature> One;
        const TLineStyle St = CurveStyle(Callout.Id, P.Style);
        if (!Curve(P.Item, St, One)) return false;
        D.Style = St;
        D.Style.Layer = Lookup(LayerOf, P.Occurrence->Id, St.Layer);
        D.Curve = One[0];
      } else if (P.Occurrence->Part("PROJECTION_CURVE")) {
        TExtensionLine& E = Name == "$$SXF_prj_2" ? D.Ext2 : D.Ext1;
        const TEntity* T = Simple(P.Item, "TRIMMED_CURVE");
        const TEntity* Line = Simple(RefOf(Param(T, 1)), "LINE");
        TPoint2 P0, P1, P2;
        if (!Line || !Point(RefOf(Param(Line, 1)), P0) || !TrimPoint(Param(T, 2), P1) ||
            !TrimPoint(Param(T, 3), P2)) {
          continue;
        }
        E = {1, P0.X, P0.Y, P1.X, P1.Y, P2.X, P2.Y};
      } else if (P.Occurrence->Part("DIMENSION_CURVE_TERMINATOR")) {
        const bool Second = Name == "$$SXF_arw_2";
        (Second ? D.Arrow2 : D.Arrow1) = Terminator(P);
        (Second ? D.HasArrow2 : D.HasArrow1) = true;
      } else if (P.Occurrence->Part("ANNOTATION_TEXT_OCCURRENCE")) {
        int32_t Colour = 0;
        CalloutText(P, D.Label, Colour);
      }
    }
    return D.Curve.has_value();
  }

  // Linear, radius, diameter and angular dimensions.
  bool Dimension(const TInstance& Callout, std::vector<TFeature>& Into) const {
    TDimParts D;
    if (!DimensionParts(Callout, D)) return false;
    const TLine* L = std::get_if<TLine>(&*D.Curve);
    const TArc* A = std::get_if<TArc>(&*D.Curve);
    if (Callout.Part("ANGULAR_DIMENSION") && A) {
      Into.push_back(TAngularDim{D.Style, A->X, A->Y, A->Radius, A->Start, A->End, D.Ext1, D.Ext2,
                                 D.Arrow1, D.Arrow2, D.Label});
    } else if (!L) {
      return false;
    } else if (Callout.Part("RADIUS_DIMENSION")) {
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

  bool Label(const TInstance& Callout, std::vector<TFeature>& Into) const {
    TLabel L;
    L.Label = {0, -1, {}};
    L.Style.Layer = Lookup(LayerOf, Callout.Id, 0);
    bool HasLeader = false;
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
        L.ArrowCode = T.Code;
        L.ArrowSize = T.Size;
      } else if (P.Occurrence->Part("ANNOTATION_TEXT_OCCURRENCE")) {
        int32_t Colour = 0;
        CalloutText(P, L.Label, Colour);
      }
    }
    if (!HasLeader) return false;
    Into.push_back(std::move(L));
    return true;
  }

  // Hatching and colour fills of a fill area bounded by composite curves.
  bool FillArea(const TStyled& S, std::vector<TFeature>& Into) const {
    const TEntity* Area = Simple(S.Item, "ANNOTATION_FILL_AREA");
    const TEntity* Style = Simple(S.Style, "FILL_AREA_STYLE");
    const auto* Bounds = ListOf(Param(Area, 1));
    const auto* Styles = ListOf(Param(Style, 1));
    if (!Bounds || Bounds->empty() || !Styles || Styles->empty()) return false;
    const int32_t Layer = Lookup(LayerOf, S.Occurrence->Id, 0);
    const int32_t Outer = Lookup(CurveIds, RefOf(&(*Bounds)[0]), 0);
    std::vector<int32_t> Inner;
    for (std::size_t i = 1; i < Bounds->size(); ++i) Inner.push_back(Lookup(CurveIds, RefOf(&(*Bounds)[i]), 0));
    THatching H{Layer, {}, Outer, Inner};
    for (const TValue& V : *Styles) {
      if (const TEntity* C = Simple(RefOf(&V), "FILL_AREA_STYLE_COLOUR")) {
        Into.push_back(TColourFill{Layer, Lookup(Colours, RefOf(Param(C, 1)), 1), Outer, Inner});
        return true;
      }
      const TEntity* E = Simple(RefOf(&V), "FILL_AREA_STYLE_HATCHING");
      if (!E) return false;
      THatchSet Set;
      if (const TEntity* C = Simple(RefOf(Param(E, 1)), "CURVE_STYLE")) {
        Set.LineType = Lookup(LineTypes, RefOf(Param(C, 1)), 1);
        Set.Colour = Lookup(Colours, RefOf(Param(C, 3)), 1);
      }
      const TEntity* Repeat = Simple(RefOf(Param(E, 2)), "ONE_DIRECTION_REPEAT_FACTOR");
      const TEntity* Vector = Simple(RefOf(Param(Repeat, 1)), "VECTOR");
      Set.Spacing = NumberOf(Param(Vector, 2));
      TPoint2 At;
      if (Point(RefOf(Param(E, 3)), At)) Set.X = At.X, Set.Y = At.Y;
      Set.Angle = NumberOf(Param(E, 5)) * RadToDeg;
      if (H.Sets.size() < 4) H.Sets.push_back(Set);
    }
    Into.push_back(std::move(H));
    return true;
  }

  static std::string FigureName(const std::string& Stored, int32_t* Kind) {
    static constexpr std::pair<const char*, int32_t> Prefixes[] = {
        {"$$SXF_FM_", 1}, {"$$SXF_G_", 3}, {"$$SXF_", 1}};
    for (const auto& [Prefix, K] : Prefixes) {
      if (Stored.rfind(Prefix, 0) == 0) {
        if (Kind) *Kind = K;
        return Stored.substr(std::string_view(Prefix).size());
      }
    }
    if (Kind) *Kind = 1;
    return Stored;
  }

  // The features of the occurrences in Items.
  void Features(const std::vector<TValue>& Items, std::vector<TFeature>& Into) {
    for (const TValue& V : Items) {
      const TStyled S = Styled(RefOf(&V));
      // A figure also lists its own placement, which is no feature.
      if (!S.Occurrence || (!S.Occurrence->Part("STYLED_ITEM") &&
                            !S.Occurrence->Part("DRAUGHTING_CALLOUT"))) {
        continue;
      }
      bool Done = false;
      if (S.Occurrence->Part("ANNOTATION_CURVE_OCCURRENCE")) {
        Done = Curve(S.Item, CurveStyle(S.Occurrence->Id, S.Style), Into);
      } else if (S.Occurrence->Part("ANNOTATION_TEXT_OCCURRENCE")) {
        Done = Text(S, Into);
      } else if (S.Occurrence->Part("ANNOTATION_SUBFIGURE_OCCURRENCE")) {
        Done = Locate(S, Into);
      } else if (S.Occurrence->Part("ANNOTATION_SYMBOL_OCCURRENCE")) {
        Done = PointMarker(S, Into);
      } else if (S.Occurrence->Part("ANNOTATION_FILL_AREA_OCCURRENCE")) {
        Done = FillArea(S, Into);
      } else if (S.Occurrence->Part("LINEAR_DIMENSION") || S.Occurrence->Part("RADIUS_DIMENSION") ||
                 S.Occurrence->Part("DIAMETER_DIMENSION") || S.Occurrence->Part("ANGULAR_DIMENSION")) {
        Done = Dimension(*S.Occurrence, Into);
      } else if (S.Occurrence->Part("LEADER_DIRECTED_CALLOUT")) {
        Done = Label(*S.Occurrence, Into);
      } else if (S.Occurrence->Part("STRUCTURED_DIMENSION_CALLOUT")) {
        continue;  // the value's part of a dimension, read with it
      }
      if (!Done) ++Out.UnknownFeatures;
    }
  }

  void Curves() {
    for (const TInstance& I : Table.Instances()) {
      if (!I.Part("ANNOTATION_CURVE_OCCURRENCE")) continue;
      const TStyled S = Styled(I.Id);
      const TEntity* C = Simple(S.Item, "COMPOSITE_CURVE");
      if (!C) continue;
      const TLineStyle St = CurveStyle(I.Id, S.Style);
      TCompositeCurve Curve;
      Curve.Id = static_cast<int32_t>(Out.Curves.size() + 1);
      Curve.Colour = St.Colour;
      Curve.LineType = St.LineType;
      Curve.Visible = Invisible.count(I.Id) ? 0 : 1;
      if (const auto* Segments = ListOf(Param(C, 1))) {
        for (const TValue& V : *Segments) {
          const TEntity* Seg = Simple(RefOf(&V), "COMPOSITE_CURVE_SEGMENT");
          // The curve's parts carry no style of their own: the curve has it.
          if (!Seg || !this->Curve(RefOf(Param(Seg, 2)), {0, 0, 0, 0}, Curve.Features)) {
            ++Out.BadOtherFeatures;
          }
        }
      }
      CurveIds[S.Item] = Curve.Id;
      Out.Curves.push_back(std::move(Curve));
    }
  }

  void Figures() {
    for (const TInstance& I : Table.Instances()) {
      const TEntity* E = Table.Entity(I.Id, "DRAUGHTING_SUBFIGURE_REPRESENTATION");
      if (!E) continue;
      TCompositeFigure F;
      F.Name = FigureName(Param(E, 0) ? Param(E, 0)->Text : std::string(), &F.Kind);
      if (const auto* Items = ListOf(Param(E, 1))) Features(*Items, F.Features);
      Out.Figures.push_back(std::move(F));
    }
  }

  void Sheets() {
    for (const TInstance& I : Table.Instances()) {
      const TEntity* E = Table.Entity(I.Id, "DRAWING_SHEET_REVISION");
      if (!E) continue;
      TSheet S;
      S.Name = Param(E, 0) ? Param(E, 0)->Text : std::string();
      SheetSize(I.Id, S);
      if (const auto* Items = ListOf(Param(E, 1))) Features(*Items, S.Features);
      Out.Sheets.push_back(std::move(S));
    }
  }

  // "A1_horizontal" and the sheet's PRESENTATION_SIZE box.
  void SheetSize(int64_t SheetId, TSheet& S) const {
    S.SizeType = 9;
    if (S.Name.size() >= 2 && S.Name[0] == 'A' && S.Name[1] >= '0' && S.Name[1] <= '4' &&
        (S.Name.size() == 2 || S.Name[2] == '_')) {
      S.SizeType = S.Name[1] - '0';
    }
    S.Orientation = S.Name.find("vertical") != std::string::npos ? 0 : 1;
    for (const TInstance& I : Table.Instances()) {
      const TEntity* P = Table.Entity(I.Id, "PRESENTATION_SIZE");
      if (!P || RefOf(Param(P, 0)) != SheetId) continue;
      if (const TEntity* Box = Simple(RefOf(Param(P, 1)), "PLANAR_BOX")) {
        S.Width = static_cast<int32_t>(std::lround(std::clamp(NumberOf(Param(Box, 1)), 0.0, 1e6)));
        S.Height = static_cast<int32_t>(std::lround(std::clamp(NumberOf(Param(Box, 2)), 0.0, 1e6)));
      }
    }
  }
};

}  // namespace

const char* PointMarkerName(int32_t Code) {
  static const char* const Names[] = {"asterisk", "circle", "dot", "plus", "square", "triangle", "x"};
  return Code >= 1 && Code <= 7 ? Names[Code - 1] : "";
}

int32_t PointMarkerCode(std::string_view Name) {
  for (int32_t Code = 1; Code <= 7; ++Code) {
    if (Name == PointMarkerName(Code)) return Code;
  }
  return 0;
}

bool ReadAp202File(std::string_view Data, TDrawing& Out, QString& Error) {
  Out = TDrawing();
  step::TInstanceTable Table;
  if (!Table.Parse(Data, Error)) {
    Error = QStringLiteral("SXFファイルを読めません：") + Error;
    return false;
  }
  for (const TEntity& H : Table.Header()) {
    if (H.Name != "FILE_NAME") continue;
    const TValue* System = Param(&H, 5);
    if (System && System->Kind == TValue::String) Out.OriginatingSystem = System->Text;
  }
  TAp202Reader(Table, Out).Read();
  return true;
}

}  // namespace sxf
