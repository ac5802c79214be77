#include "files/MvkDxfEntities.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cmath>
#include <memory>
#include <optional>

#include "core/MvkArc.h"
#include "core/MvkGeometry.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkNumbers.h"
#include "core/MvkText.h"
#include "files/MvkDxfColours.h"
#include "files/MvkDxfReader.h"
#include "files/MvkDxfText.h"
#include "platform/Cp932.h"

// An extrusion direction. Outside the file's anonymous namespace because
// the builder's attribute record holds one.
struct TDxfVec3 {
  double X = 0, Y = 0, Z = 1;
};

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double TwoPiD = 2 * Pi;
// How far beyond a full turn an end angle written from a single may lie.
constexpr double FullTurnSlack = 1e-6;
constexpr double DegToRad = Pi / 180;
constexpr uint8_t DefaultTextKind = 5;
constexpr int MaxMTextPiece = 128;
// The most an MTEXT's buffer keeps between texts.
constexpr std::size_t MaxKeptMTextBuffer = 64 * 1024;
constexpr uint8_t AuxiliaryLineType = 9;     // shown, never printed
constexpr uint8_t AuxiliaryPointColour = 9;  // the pen of auxiliary points
// Polyline flags: closed; polygon mesh and polyface mesh (not kept).
constexpr int32_t PlClosed = 1, PlMesh = 16, PlPolyface = 64;
// Vertex flag of a spline frame control point (not on the curve).
constexpr int32_t VxSplineFrame = 16;

// A point the drawing can hold: coordinates beyond the range of a single
// (or not numbers at all) would poison every computation that meets them.

// Equal angles, or angles a whole number of turns apart (a hair off, as
// written from singles), draw the whole figure; a sweep a hair above
// nothing is an arc however small, never the whole turn.
bool WholeTurn(double Start, double End) {
  const double Apart = End - Start;
  if (Apart == 0) return true;
  const double Turns = std::round(Apart / TwoPiD);
  return Turns != 0 && std::fabs(Apart - Turns * TwoPiD) < static_cast<double>(AngleTolerance);
}

double FoldTwoPi(double A) {
  double R = std::fmod(A, TwoPiD);
  if (R < 0) R += TwoPiD;
  return R >= TwoPiD ? 0 : R;
}

// A math angle in (-pi, pi].
double FoldHalfTurn(double A) {
  double R = FoldTwoPi(A);
  return R > Pi ? R - TwoPiD : R;
}

TDxfVec3 Cross(TDxfVec3 U, TDxfVec3 V) {
  return {U.Y * V.Z - U.Z * V.Y, U.Z * V.X - U.X * V.Z, U.X * V.Y - U.Y * V.X};
}

bool Normalise(TDxfVec3& V) {
  const double L = std::sqrt(V.X * V.X + V.Y * V.Y + V.Z * V.Z);
  if (!(L > 0) || !std::isfinite(L)) return false;
  V = {V.X / L, V.Y / L, V.Z / L};
  return true;
}

// The plan view of an entity's own coordinate system (the arbitrary-axis
// rule of DXF): an entity drawn from below (extrusion (0, 0, -1), as a
// mirrored arc often is) comes out mirrored in X.
TDxfAffine ObjectSystem(TDxfVec3 N, double Elevation) {
  if (!Normalise(N) || (N.X == 0 && N.Y == 0 && N.Z > 0)) return {};
  constexpr double Limit = 1.0 / 64;
  TDxfVec3 Ax =
      std::fabs(N.X) < Limit && std::fabs(N.Y) < Limit ? Cross({0, 1, 0}, N) : Cross({0, 0, 1}, N);
  if (!Normalise(Ax)) return {};
  TDxfVec3 Ay = Cross(N, Ax);
  if (!Normalise(Ay)) return {};
  // The elevation lies along the extrusion: seen from above, a tilted
  // plane's elevation moves the entity sideways.
  return {Ax.X, Ax.Y, Ay.X, Ay.Y, Elevation * N.X, Elevation * N.Y};
}

}  // namespace

// Attributes that every entity may carry.
struct TDxfEntityBuilder::TCommon {
  bool HasLayer = false;
  std::string_view LayerName;
  TDxfReadState::TLayer* Look = nullptr;  // once looked up
  // The colour number with BYLAYER and BYBLOCK resolved, once asked.
  bool Resolved = false;
  int32_t ResolvedColour = 7;
  bool ResolvedApproximate = false;
  bool HasColour = false;
  int32_t ColourNumber = 0;
  bool HasTrueColour = false;  // code 420, which wins over the indexed colour
  uint32_t TrueColour = 0;
  bool HasWeight = false;
  int32_t Weight = -1;  // 1/100 mm; -1 by layer, -2 by block, -3 the default
  std::string_view LineTypeName;
  TDxfVec3 Extrusion;
  double Elevation = 0;  // the z of the entity's own coordinate system
  // This program's extended data (see DxfOwnApp), in a file of its own.
  std::vector<TDxfPair> Own;
  bool InOwn = false;

  // True when Pair was one of these.
  bool Take(const TDxfPair& Pair, TDxfReadState& State) {
    if (Pair.Code >= 1000) {  // extended data: only this program's own is kept
      if (Pair.Code == 1001) {
        InOwn = State.Own && DxfSameName(Pair.Value, DxfOwnApp);
      } else if (InOwn) {
        Own.push_back(Pair);
      }
      return true;
    }
    switch (Pair.Code) {
      case 8:
        HasLayer = true;
        LayerName = Pair.Value;
        return true;
      case 62:
        HasColour = true;
        ColourNumber = State.Integer(Pair);
        return true;
      case 420:
        HasTrueColour = DxfTrueColourValue(Pair.Value, TrueColour);
        return true;
      case 370:
        HasWeight = true;
        Weight = State.Integer(Pair);
        return true;
      case 67:  // paper space, which the builder has looked at before
        return true;
      case 6:
        LineTypeName = Pair.Value;
        return true;
      case 210:
        Extrusion.X = State.Number(Pair);
        return true;
      case 220:
        Extrusion.Y = State.Number(Pair);
        return true;
      case 230:
        Extrusion.Z = State.Number(Pair);
        return true;
      case 30:  // the first point's z, in the entity's own system
      case 38:  // a light polyline's elevation
        Elevation = State.Number(Pair);
        return true;
      default:
        return false;
    }
  }
};

// This program's extended data of an entity, read value by value after
// its tag; a value missing or of the wrong kind reads as 0. Outside the
// anonymous namespace because the builder's OwnText takes one.
class TOwnValues {
 public:
  TOwnValues(const std::vector<TDxfPair>& V, TDxfReadState& S) : Values(V), State(S) {}
  bool Is(std::string_view Tag) const {
    return !Values.empty() && Values[0].Code == 1000 && Values[0].Value == Tag;
  }
  double Real() {
    const TDxfPair* P = Take();
    return P && P->Code == 1040 ? State.Number(*P) : 0;
  }
  int32_t Int() {
    const TDxfPair* P = Take();
    return P && (P->Code == 1070 || P->Code == 1071) ? State.Integer(*P) : 0;
  }
  std::string_view String() {
    const TDxfPair* P = Take();
    return P && P->Code == 1000 ? P->Value : std::string_view();
  }
  // Whether the next value is of group code Code.
  bool Next(int Code) const { return At < Values.size() && Values[At].Code == Code; }

 private:
  const std::vector<TDxfPair>& Values;
  TDxfReadState& State;
  std::size_t At = 1;  // after the tag
  const TDxfPair* Take() { return At < Values.size() ? &Values[At++] : nullptr; }
};

namespace {

// A single of the extended data: the reals are written from singles.
float Single(double V) { return std::isfinite(V) ? static_cast<float>(V) : 0.0f; }

// Extended data is as hostile as the rest of a file: only values the
// drawing can hold are taken.
constexpr int32_t MaxLineType = 9, MaxSubKind = 5, MaxPen = 10, MaxAnchor = 9;
constexpr int32_t VerticalKinds = 100, MaxTextKind = 11;

bool Within(int32_t V, int32_t Max) { return V >= 0 && V <= Max; }
// A size of a text or text kind: the 16 bits the drawing's fields hold.
bool Within16(int32_t V) { return V >= INT16_MIN && V <= INT16_MAX; }

// The line type and sub-kind that this program's own data gives D; values
// out of range leave D as the DXF entity made it.
void TakeOwnLineType(TOwnValues& Own, TMvkData& D) {
  if (!Own.Is(DxfOwnLineTag)) return;
  const int32_t Type = Own.Int(), Sub = Own.Int();
  if (!Within(Type, MaxLineType) || !Within(Sub, MaxSubKind)) return;
  D.LineType = static_cast<uint8_t>(Type);
  D.SubKind = static_cast<uint8_t>(Sub);
}

// The sun-shadow line this program wrote as a LINE, with its own line
// type, sub-kind and the heights of its ends; values out of range leave
// the DXF entity's line type and a plain sub-kind.
std::unique_ptr<TMvkHLine> SunLine(TOwnValues& Own, TFPoint P1, TFPoint P2, uint8_t Colour, uint8_t Layer,
                                   uint8_t LineType) {
  const int32_t Type = Own.Int(), Sub = Own.Int();
  auto H = std::make_unique<TMvkHLine>(P1, P2, LineType, Colour, stNormal, BucketLayer(Layer), BucketGroup(Layer));
  if (Within(Type, MaxLineType) && Within(Sub, MaxSubKind)) {
    H->LineType = static_cast<uint8_t>(Type);
    H->SubKind = static_cast<uint8_t>(Sub);
  }
  H->StartHeight = Single(Own.Real());
  H->EndHeight = Single(Own.Real());
  return H;
}

constexpr int32_t ByBlock = 0, ByLayer = 256;

// A polyline's or vertex's start or end width (40, 41) or a light
// polyline's constant width (43).
bool IsWidth(const TDxfPair& P) { return P.Code == 40 || P.Code == 41 || P.Code == 43; }

}  // namespace

TDxfEntityBuilder::TDxfEntityBuilder(TDxfReadState& S, const TDxfAffine& M, int Layer, bool Dim,
                                     int D, const TDxfInherited& I)
    : State(S),
      Map(M),
      FixedLayer(Layer),
      IsDimension(Dim),
      Depth(D),
      DefinitionPointsLeft(Dim ? 2 : 0),
      Inherited(I) {}

TDxfReadState::TLayer& TDxfEntityBuilder::Look(TCommon& C) {
  if (C.Look) return *C.Look;
  // An entity without a layer is on layer "0", as DXF defines.
  const std::string_view Own = C.HasLayer ? C.LayerName : std::string_view("0");
  // Inside a block, layer "0" stands for the inserting entity's layer.
  if (FixedLayer >= 0 && Own == "0" && Inherited.Layer) {
    C.Look = Inherited.Layer;
  } else {
    C.Look = &State.LookLayer(Own);
  }
  return *C.Look;
}

uint8_t TDxfEntityBuilder::LayerOf(TCommon& C) {
  if (FixedLayer >= 0) return static_cast<uint8_t>(FixedLayer);
  // A layer looked at before has its place; one met for the first time
  // takes the next.
  if (!C.Look || C.Look->Slot < 0) C.Look = &State.PlaceLayer(C.HasLayer ? C.LayerName : std::string_view("0"));
  return static_cast<uint8_t>(C.Look->Slot);
}

int32_t TDxfEntityBuilder::ColourNumberOf(TCommon& C, bool* Approximate) {
  if (!C.Resolved) {
    C.Resolved = true;
    bool& Approx = C.ResolvedApproximate;
    int32_t& N = C.ResolvedColour;
    if (C.HasTrueColour) {
      bool Exact = false;
      N = DxfNearestIndexedColour(C.TrueColour, Exact);
      Approx = !Exact;
    } else if (const int32_t Own = C.HasColour ? C.ColourNumber : ByLayer; Own == ByLayer) {
      const TDxfReadState::TLayerDef& Def = Look(C).Def;
      Approx = Def.ColourApproximate;
      N = Def.Colour;
    } else if (Own == ByBlock) {
      Approx = Inherited.ColourApproximate;
      N = Inherited.Colour;
    } else {
      N = Own == INT32_MIN ? 7 : (Own < 0 ? -Own : Own);
    }
  }
  if (Approximate) *Approximate = C.ResolvedApproximate;
  return C.ResolvedColour;
}

int32_t TDxfEntityBuilder::WeightOf(TCommon& C) {
  constexpr int32_t WeightByLayer = -1, WeightByBlock = -2;
  const int32_t W = C.HasWeight ? C.Weight : WeightByLayer;
  if (W == WeightByLayer) return Look(C).Def.Weight;
  return W == WeightByBlock ? Inherited.Weight : W;
}

TDxfInherited TDxfEntityBuilder::InheritedFrom(TCommon& C) {
  TDxfInherited I;
  I.Layer = &Look(C);
  I.Colour = ColourNumberOf(C, &I.ColourApproximate);
  I.LineType = LineTypeNameOf(C);
  I.Weight = WeightOf(C);
  return I;
}

TDxfEntityBuilder::TApproximations TDxfEntityBuilder::ApproximationsOf(TCommon& C) {
  TApproximations A;
  ColourNumberOf(C, &A.TrueColour);
  A.Weight = WeightOf(C) >= 0;
  return A;
}

void TDxfEntityBuilder::Tally(const TApproximations& A) {
  State.TrueColourEntities += A.TrueColour ? 1 : 0;
  State.WeightedEntities += A.Weight ? 1 : 0;
}

std::string_view TDxfEntityBuilder::LineTypeNameOf(TCommon& C) {
  const std::string_view N = C.LineTypeName;
  if (N.empty() || DxfSameName(N, "BYLAYER")) return Look(C).Def.LineType;
  if (DxfSameName(N, "BYBLOCK")) return Inherited.LineType;
  return N;
}

uint8_t TDxfEntityBuilder::ColourOf(TCommon& C) { return State.ColourOf(ColourNumberOf(C)); }

bool TDxfEntityBuilder::OnDefpoints(const TCommon& C) const {
  return !IsDimension && C.HasLayer && DxfSameName(C.LayerName, "Defpoints");
}

uint8_t TDxfEntityBuilder::LineTypeOf(TCommon& C) {
  // What lies on "Defpoints" the program that drew it shows and never
  // prints: auxiliary lines.
  if (OnDefpoints(C)) return AuxiliaryLineType;
  const std::string_view N = C.LineTypeName;
  if (N.empty() || DxfSameName(N, "BYLAYER")) return State.LayerLineTypeOf(Look(C));
  const std::string_view Name = LineTypeNameOf(C);
  return Name.empty() ? 1 : State.LineTypeOf(Name);
}

TDxfAffine TDxfEntityBuilder::MapOf(const TCommon& C) const {
  return Map * ObjectSystem(C.Extrusion, C.Elevation);
}

bool DxfIsFigureRecord(std::string_view Type) {
  return Type != "VERTEX" && Type != "SEQEND" && Type != "ATTRIB" && Type != "VIEWPORT";
}

bool DxfIsPaperSpaceBlock(std::string_view Name) {
  constexpr std::string_view Paper = "PAPER_SPACE";
  // "*Paper_Space", "*Paper_Space0", ..., and "$PAPER_SPACE" of R12.
  return Name.size() > Paper.size() && (Name[0] == '*' || Name[0] == '$') &&
         DxfSameName(Name.substr(1, Paper.size()), Paper);
}

namespace {

bool OnPaper(const TDxfRecord& R) {
  for (const TDxfPair& P : R) {
    if (P.Code == 67) return DxfTrim(P.Value) != "0";
  }
  return false;
}

}  // namespace

void TDxfEntityBuilder::Add(const TDxfRecord& R) {
  const std::string_view T = R.Type;
  const bool Continues = T == "VERTEX" || T == "SEQEND" || T == "ATTRIB";
  if (!Continues && Polyline.Open) PolylineEnd();  // a polyline that lost its SEQEND
  // Paper space (a layout's title block, frames, viewports) lies at
  // another scale over the plan: it is left out, and named.
  if (Depth == 0) {
    if (!Continues) InPaperSpace = OnPaper(R);
    if (InPaperSpace) {
      if (DxfIsFigureRecord(T)) ++State.PaperSpaceEntities;
      return;
    }
  }
  if (T == "VERTEX") return Vertex(R);
  if (T == "SEQEND") return PolylineEnd();
  TCommon C;
  const std::size_t Before = State.MadeCount();
  if (!Dispatch(T, R, C)) {
    ++State.SkippedKinds[T];
    return;
  }
  // A polyline is made at its end; the contents of an insert count their
  // own looks.
  if (T != "POLYLINE" && T != "INSERT" && T != "DIMENSION" && State.MadeCount() != Before) {
    Tally(ApproximationsOf(C));
  }
}

bool TDxfEntityBuilder::Dispatch(std::string_view T, const TDxfRecord& R, TCommon& C) {
  if (T == "LINE") {
    Line(R, C);
  } else if (T == "TEXT" || T == "ATTRIB" || T == "ATTDEF") {
    Text(R, C);
  } else if (T == "LWPOLYLINE") {
    LwPolyline(R, C);
  } else if (T == "POLYLINE") {
    PolylineStart(R, C);
  } else if (T == "CIRCLE" || T == "ARC") {
    Circle(R, C, T == "ARC");
  } else if (T == "ELLIPSE") {
    Ellipse(R, C);
  } else if (T == "POINT") {
    Point(R, C);
  } else if (T == "MTEXT") {
    MText(R, C);
  } else if (T == "INSERT") {
    Insert(R, C);
  } else if (T == "DIMENSION") {
    Dimension(R, C);
  } else if (T != "VIEWPORT") {
    // A viewport frames a layout: it draws nothing of its own.
    return false;
  }
  return true;
}

void TDxfEntityBuilder::Finish() {
  if (Polyline.Open) PolylineEnd();
}

void TDxfEntityBuilder::Point(const TDxfRecord& R, TCommon& C) {
  double X = 0, Y = 0;
  for (const TDxfPair& P : R) {
    if (C.Take(P, State)) continue;
    if (P.Code == 10) X = State.Number(P);
    if (P.Code == 20) Y = State.Number(P);
  }
  // A dimension's definition points: the first two of its block, and
  // any on layer "Defpoints", which the program that drew them never
  // prints.
  const bool Definition = IsDimension && C.HasLayer && DxfSameName(C.LayerName, "Defpoints");
  if (DefinitionPointsLeft > 0 || Definition) {
    DefinitionPointsLeft -= DefinitionPointsLeft > 0 ? 1 : 0;
    return;
  }
  const uint8_t Colour = ColourOf(C);
  const TFPoint P = Map.Map(X, Y);
  if (!IsFinitePoint(P)) return LeaveOutUnheld();
  if (OnDefpoints(C)) {
    State.Add(lkAuxPoints, std::make_unique<TMvkDot>(P, 0, AuxiliaryPointColour, stNormal, BucketLayer(LayerOf(C)),
                                                     BucketGroup(LayerOf(C))));
    return;
  }
  auto Dot = std::make_unique<TMvkDot>(P, 0, Colour, stNormal, BucketLayer(LayerOf(C)), BucketGroup(LayerOf(C)));
  TOwnValues Own(C.Own, State);
  TakeOwnLineType(Own, *Dot);
  State.Add(lkDots, std::move(Dot));
}

void TDxfEntityBuilder::Line(const TDxfRecord& R, TCommon& C) {
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  for (const TDxfPair& P : R) {
    if (C.Take(P, State)) continue;
    switch (P.Code) {
      case 10:
        X1 = State.Number(P);
        break;
      case 20:
        Y1 = State.Number(P);
        break;
      case 11:
        X2 = State.Number(P);
        break;
      case 21:
        Y2 = State.Number(P);
        break;
      default:
        break;
    }
  }
  const TFPoint P1 = Map.Map(X1, Y1), P2 = Map.Map(X2, Y2);
  const uint8_t Colour = ColourOf(C);
  const uint8_t Layer = LayerOf(C);
  TOwnValues Own(C.Own, State);
  if (Own.Is(DxfOwnArrowTwinTag)) return;  // the arrow came with its first line
  if (Own.Is(DxfOwnArrowTag)) {
    const float X = Single(Own.Real()), Y = Single(Own.Real());
    const float Direction = Single(Own.Real()), Spread = Single(Own.Real());
    const float Length = Single(Own.Real());
    auto Arrow = std::make_unique<TMvkArrow>(TFPoint{X, Y}, Direction, Spread, Length, Colour, stNormal,
                                             BucketLayer(Layer), BucketGroup(Layer));
    if (const int32_t Sub = Own.Int(); Within(Sub, MaxSubKind)) Arrow->SubKind = static_cast<uint8_t>(Sub);
    State.Add(lkDots, std::move(Arrow));
    return;
  }
  if (!IsFinitePoint(P1) || !IsFinitePoint(P2)) return LeaveOutUnheld();
  if (Own.Is(DxfOwnSunLineTag)) {
    State.Add(lkLines, SunLine(Own, P1, P2, Colour, Layer, LineTypeOf(C)));
    return;
  }
  auto L = std::make_unique<TMvkLine>(P1, 0, P2, LineTypeOf(C), Colour, stNormal, BucketLayer(Layer),
                                      BucketGroup(Layer));
  TakeOwnLineType(Own, *L);
  State.Add(lkLines, std::move(L));
}

void TDxfEntityBuilder::PolylineStart(const TDxfRecord& R, TCommon& C) {
  int32_t Flags = 0;
  bool Wide = false;
  for (const TDxfPair& P : R) {
    if (C.Take(P, State)) continue;
    if (P.Code == 70) Flags = State.Integer(P);
    if (IsWidth(P)) Wide |= State.Number(P) != 0;
  }
  Polyline = TOpenPolyline{};
  Polyline.Wide = Wide;
  Polyline.Open = true;
  Polyline.Skip = (Flags & (PlMesh | PlPolyface)) != 0;
  Polyline.Closed = (Flags & PlClosed) != 0;
  Polyline.Layer = LayerOf(C);
  Polyline.LineType = LineTypeOf(C);
  Polyline.Colour = ColourOf(C);
  Polyline.Map = MapOf(C);
  Polyline.Approximations = ApproximationsOf(C);
  TOwnValues Own(C.Own, State);
  if (Own.Is(DxfOwnLineTag)) {
    const int32_t Type = Own.Int(), Sub = Own.Int();
    if (Within(Type, MaxLineType) && Within(Sub, MaxSubKind)) {
      Polyline.LineType = static_cast<uint8_t>(Type);
      Polyline.SubKind = static_cast<uint8_t>(Sub);
    }
  }
  if (Own.Is(DxfOwnEllipseTag)) {
    // This program's ellipse: its vertices are only for other readers
    // (unless the ellipse is not one the drawing can hold).
    float V[7];
    for (float& X : V) X = Single(Own.Real());
    const int32_t Type = Own.Int(), Sub = Own.Int();
    if (V[5] > 0 && V[6] >= 0 && Within(Type, MaxLineType) && Within(Sub, MaxSubKind)) {
      Polyline.Skip = true;
      auto E = std::make_unique<TMvkArc>(TFPoint{V[0], V[1]}, 0, V[2], V[3], V[4], V[5], V[6],
                                         static_cast<uint8_t>(Type), Polyline.Colour, stNormal,
                                         BucketLayer(Polyline.Layer), BucketGroup(Polyline.Layer));
      E->SubKind = static_cast<uint8_t>(Sub);
      State.Add(lkArcs, std::move(E));
    }
  }
}

void TDxfEntityBuilder::Vertex(const TDxfRecord& R) {
  if (!Polyline.Open || Polyline.Skip) return;
  double X = 0, Y = 0, Bulge = 0;
  int32_t Flags = 0;
  for (const TDxfPair& P : R) {
    if (P.Code == 10) X = State.Number(P);
    if (P.Code == 20) Y = State.Number(P);
    if (P.Code == 42) Bulge = State.Number(P);
    if (P.Code == 70) Flags = State.Integer(P);
    if (IsWidth(P)) Polyline.Wide |= State.Number(P) != 0;
  }
  if (Flags & VxSplineFrame) return;
  Polyline.Points.push_back({X, Y, Bulge});
}

void TDxfEntityBuilder::PolylineEnd() {
  if (!Polyline.Open) return;
  Polyline.Open = false;
  if (!Polyline.Skip) {
    const std::size_t Before = State.MadeCount();
    const std::size_t Made = State.Items[lkCurves].size();
    MakeCurve(Polyline.Map, Polyline.Points, Polyline.Closed, Polyline.LineType, Polyline.Colour,
              Polyline.Layer, Polyline.Wide);
    for (std::size_t i = Made; i < State.Items[lkCurves].size(); ++i) State.Items[lkCurves][i]->SubKind = Polyline.SubKind;
    if (State.MadeCount() != Before) Tally(Polyline.Approximations);
  }
  Polyline.Points.clear();
}

void TDxfEntityBuilder::LwPolyline(const TDxfRecord& R, TCommon& C) {
  int32_t Flags = 0;
  int64_t Expected = -1;  // code 90: the number of vertices, when given
  bool Wide = false;
  std::vector<TDxfVertex> Raw;
  for (const TDxfPair& P : R) {
    if (C.Take(P, State)) continue;
    switch (P.Code) {
      case 90:
        Expected = State.Integer(P);
        break;
      case 70:
        Flags = State.Integer(P);
        break;
      case 10:
        if (Expected >= 0 && static_cast<int64_t>(Raw.size()) >= Expected) break;
        Raw.push_back({State.Number(P), 0.0, 0.0});
        break;
      case 20:
        if (!Raw.empty()) Raw.back().Y = State.Number(P);
        break;
      case 42:
        if (!Raw.empty()) Raw.back().Bulge = State.Number(P);
        break;
      case 40:
      case 41:
      case 43:
        Wide |= State.Number(P) != 0;
        break;
      default:
        break;
    }
  }
  MakeCurve(MapOf(C), Raw, (Flags & PlClosed) != 0, LineTypeOf(C), ColourOf(C), LayerOf(C), Wide);
}

void TDxfEntityBuilder::MakeCurve(const TDxfAffine& M, const std::vector<TDxfVertex>& Vertices,
                                  bool Closed, uint8_t LineType, uint8_t Colour, uint8_t Layer,
                                  bool Wide) {
  // A polyline needs two vertices to have a segment; fewer make nothing.
  const std::size_t N = Vertices.size();
  if (N < 2) return;
  std::vector<TFPoint> Mapped;
  Mapped.reserve(N);
  for (const TDxfVertex& V : Vertices) Mapped.push_back(M.Map(V.X, V.Y));
  if (!std::all_of(Mapped.begin(), Mapped.end(), IsFinitePoint)) return LeaveOutUnheld();
  // A line has no width of its own (its pen gives it one when printed):
  // the read tells how many polylines lost theirs.
  if (Wide) ++State.WidePolylines;
  // Straight runs become polylines; a segment with a bulge becomes the arc
  // it stands for.
  std::vector<TFPoint> Run{Mapped.front()};
  auto EndRun = [&] {
    if (Run.size() >= 2) MakeStraightCurve(Run, LineType, Colour, Layer);
    Run.clear();
  };
  const std::size_t Segments = Closed ? N : N - 1;
  for (std::size_t i = 0; i < Segments; ++i) {
    const TDxfVertex& A = Vertices[i];
    const TDxfVertex& B = Vertices[(i + 1) % N];
    if (BulgeArc(M, A, B, LineType, Colour, Layer)) EndRun();
    Run.push_back(Mapped[(i + 1) % N]);
  }
  EndRun();
}

bool TDxfEntityBuilder::BulgeArc(const TDxfAffine& M, const TDxfVertex& A, const TDxfVertex& B,
                                 uint8_t LineType, uint8_t Colour, uint8_t Layer) {
  // The bulge is the tangent of a quarter of the arc's angle, positive
  // counter-clockwise from A to B.
  const double Bulge = A.Bulge;
  const double DX = B.X - A.X, DY = B.Y - A.Y;
  const double Chord = std::hypot(DX, DY);
  if (!(std::fabs(Bulge) > 1e-9) || !std::isfinite(Bulge) || !(Chord > 0) ||
      !std::isfinite(Chord)) {
    return false;
  }
  const double Sagitta = Bulge * Chord / 2;
  const double Radius = (Chord * Chord / 4 + Sagitta * Sagitta) / (2 * std::fabs(Sagitta));
  const double Off = (Radius - std::fabs(Sagitta)) * (Bulge > 0 ? 1 : -1) / Chord;
  const double CX = (A.X + B.X) / 2 - DY * Off, CY = (A.Y + B.Y) / 2 + DX * Off;
  double Start = std::atan2(A.Y - CY, A.X - CX), End = std::atan2(B.Y - CY, B.X - CX);
  if (Bulge < 0) std::swap(Start, End);
  if (!std::isfinite(Radius) || !std::isfinite(CX) || !std::isfinite(CY)) return false;
  MakeArc(M, CX, CY, Radius, Start, End, false, LineType, Colour, Layer);
  return true;
}

void TDxfEntityBuilder::MakeStraightCurve(const std::vector<TFPoint>& Points, uint8_t LineType,
                                          uint8_t Colour, uint8_t Layer) {
  auto Curve = std::make_unique<TMvkCurve>(Points.front(), 0, LineType, Colour, stNormal, BucketLayer(Layer),
                                           BucketGroup(Layer));
  Curve->SetCapacity(static_cast<int>(Points.size()) - 1);
  for (std::size_t i = 1; i < Points.size(); ++i) {
    Curve->Add(std::make_unique<TMvkLine>(Points[i - 1], 0, Points[i], LineType, Colour, stNormal,
                                          BucketLayer(Layer), BucketGroup(Layer)));
  }
  State.Add(lkCurves, std::move(Curve));
}

void TDxfEntityBuilder::Circle(const TDxfRecord& R, TCommon& C, bool IsArc) {
  double X = 0, Y = 0, Radius = 0, Start = 0, End = TwoPiD;
  for (const TDxfPair& P : R) {
    if (C.Take(P, State)) continue;
    switch (P.Code) {
      case 10:
        X = State.Number(P);
        break;
      case 20:
        Y = State.Number(P);
        break;
      case 40:
        Radius = std::fabs(State.Number(P));
        break;
      // Any angle, below 0 or beyond 360 too: folding them keeps the sweep
      // the other program draws.
      case 50: {
        const double A = State.Number(P) * DegToRad;
        if (IsArc) Start = A;
        break;
      }
      case 51: {
        const double A = State.Number(P) * DegToRad;
        if (IsArc) End = A;
        break;
      }
      default:
        break;
    }
  }
  const bool Full = WholeTurn(Start, End);
  const uint8_t Colour = ColourOf(C);
  const std::size_t Made = State.Items[lkArcs].size();
  MakeArc(MapOf(C), X, Y, Radius, Start, End, Full, LineTypeOf(C), Colour, LayerOf(C));
  TOwnValues Own(C.Own, State);
  if (State.Items[lkArcs].size() > Made) TakeOwnLineType(Own, *State.Items[lkArcs].back());
}

void TDxfEntityBuilder::Ellipse(const TDxfRecord& R, TCommon& C) {
  double X = 0, Y = 0, MX = 1, MY = 0, MZ = 0, Ratio = 1, Start = 0, End = TwoPiD;
  for (const TDxfPair& P : R) {
    if (C.Take(P, State)) continue;
    switch (P.Code) {
      case 10: X = State.Number(P); break;
      case 20: Y = State.Number(P); break;
      case 11: MX = State.Number(P); break;
      case 21: MY = State.Number(P); break;
      case 31: MZ = State.Number(P); break;
      case 40: Ratio = State.Number(P); break;
      case 41: Start = State.Number(P); break;
      case 42: End = State.Number(P); break;
      default: break;
    }
  }
  // The centre and the major axis are world points; the minor axis lies
  // across the major one in the plane of the extrusion, so that the
  // parameter runs counter-clockwise about it (clockwise seen from above
  // when the extrusion points down). Seen from above, the ellipse is the
  // unit circle under the map of its two axes.
  TDxfVec3 N = C.Extrusion;
  if (!Normalise(N)) N = {0, 0, 1};
  const TDxfVec3 Across = Cross(N, {MX, MY, MZ});
  const TDxfAffine Axes{MX, MY, Across.X * Ratio, Across.Y * Ratio, X, Y};
  const bool Full = WholeTurn(Start, End);
  MakeArc(Map * Axes, 0, 0, 1, Start, End, Full, LineTypeOf(C), ColourOf(C), LayerOf(C));
}

void TDxfEntityBuilder::MakeArc(const TDxfAffine& M, double X, double Y, double Radius,
                                double Start, double End, bool Full, uint8_t LineType,
                                uint8_t Colour, uint8_t Layer) {
  const TDxfAxes Ax = DxfAxesOf(M);
  if (!(Ax.SX > 0) || !std::isfinite(Ax.SX)) return;  // a block scaled to nothing
  double Flatness = std::fabs(Ax.SY) / Ax.SX;
  double Tilt = Ax.Tilt;
  double S = Start + Ax.Turn, E = End + Ax.Turn;
  if (Ax.SY < 0) {  // mirrored: the arc runs the other way round
    S = -(End + Ax.Turn);
    E = -(Start + Ax.Turn);
  }
  if (std::fabs(Flatness - 1) < 1e-9) {  // still a circle: its angles are world directions
    Flatness = 1;
    S += Tilt;
    E += Tilt;
    Tilt = 0;
  }
  if (Full) {
    S = 0;
    E = TwoPiD;
  } else {
    S = FoldTwoPi(S);
    // An arc that ends at a full turn (360 degrees, also as a single a
    // little beyond it) keeps that end rather than 0.
    const double Folded = FoldTwoPi(E);
    E = Folded < FullTurnSlack && E > Pi ? TwoPiD : Folded;
    // A sweep too small for the singles of its angles would come back as
    // the whole turn.
    if (static_cast<float>(S) == static_cast<float>(E) && FoldTwoPi(E - S) < Pi) return LeaveOutUnheld();
  }
  const TFPoint Centre = M.Map(X, Y);
  const float Size = static_cast<float>(Radius * Ax.SX);
  if (!IsFinitePoint(Centre) || !std::isfinite(Size)) return LeaveOutUnheld();
  State.Add(lkArcs, std::make_unique<TMvkArc>(Centre, 0, static_cast<float>(FoldTwoPi(Tilt)),
                                              static_cast<float>(E), static_cast<float>(S),
                                              static_cast<float>(Flatness), Size, LineType,
                                              Colour, stNormal, BucketLayer(Layer),
                                              BucketGroup(Layer)));
}

bool TDxfEntityBuilder::MakeText(TFPoint P, double Angle, const TTextLook& Look, const std::string& S,
                                 uint8_t Layer, uint8_t Anchor, const TFPoint* End) {
  if (!IsFinitePoint(P) || (End && !IsFinitePoint(*End))) {
    LeaveOutUnheld();
    return false;
  }
  const uint8_t Kind = Look.Kind;
  State.LongTexts += S.size() > TMvkText::MaxTextBytes ? 1 : 0;
  auto T = std::make_unique<TMvkText>(P, 0, Kind, S, static_cast<float>(FoldHalfTurn(Angle)), P,
                                      stNormal, BucketLayer(Layer), BucketGroup(Layer));
  T->SetVertical(Look.Vertical);
  // The text's own colour, as a line's: the kind it is given for its
  // height does not choose it.
  T->Color = Look.Colour;
  T->FontStyle = Look.FontStyle;
  T->FitToString(State.KindWidth(Kind), State.KindSpacing(Kind));
  if (End) {
    T->SetEndPos(*End);
  } else if (Anchor != 1 && !Look.Vertical) {
    T->SetAnchor(Anchor, State.KindWidth(Kind), State.KindSpacing(Kind), State.KindHeight(Kind));
  }
  State.Add(lkTexts, std::move(T));
  return true;
}

bool TDxfEntityBuilder::OwnText(TOwnValues& Own, TFPoint P, const std::string& S, uint8_t Layer) {
  const int32_t Kind = Own.Int(), Pen = Own.Int(), Anchor = Own.Int(), Fill = Own.Int(), Style = Own.Int();
  const int32_t Height = Own.Int(), Width = Own.Int(), Spacing = Own.Int();
  const std::string_view Font = Own.String();
  const float Angle = Single(Own.Real()), EX = Single(Own.Real()), EY = Single(Own.Real());
  const int32_t Sub = Own.Int(), LineType = Own.Int();
  // An elevation label's point comes last.
  std::optional<TFPoint> Labelled;
  if (Own.Next(1040)) {
    const float LX = Single(Own.Real());
    if (Own.Next(1040)) Labelled = TFPoint{LX, Single(Own.Real())};
  }
  // The sizes are signed, as the drawing's formats hold them: a spacing
  // below 0 draws the characters closer together.
  const bool Usable = (Within(Kind, MaxTextKind) || (Kind >= VerticalKinds && Kind - VerticalKinds <= MaxTextKind)) &&
                      Within(Pen, MaxPen) && Within(Anchor, MaxAnchor) && Within(Fill, 1) &&
                      Within(Style, 15) && Within16(Height) && Within16(Width) && Within16(Spacing) &&
                      Within(Sub, MaxSubKind) && Within(LineType, 255);
  if (!Usable) return false;  // read as any other program's text
  if (!IsFinitePoint(P)) {
    LeaveOutUnheld();
    return true;
  }
  std::unique_ptr<TMvkText> T;
  if (Labelled) {
    auto H = std::make_unique<TMvkHeight>(P, static_cast<uint8_t>(Kind), S, Angle, P, stNormal, BucketLayer(Layer),
                                          BucketGroup(Layer));
    H->InsertPos = *Labelled;
    T = std::move(H);
  } else {
    T = std::make_unique<TMvkText>(P, 0, static_cast<uint8_t>(Kind), S, Angle, P, stNormal, BucketLayer(Layer),
                                   BucketGroup(Layer));
  }
  T->Color = static_cast<uint8_t>(Pen);
  T->Anchor = static_cast<uint8_t>(Anchor);
  T->FillBack = static_cast<uint8_t>(Fill);
  T->FontStyle = static_cast<uint8_t>(Style);
  T->FontName = State.Decoder.ToCp932(Font);
  T->SubKind = static_cast<uint8_t>(Sub);
  T->LineType = static_cast<uint8_t>(LineType);
  if (T->GetTextKind() == 0) {
    T->CharHeight = Height;
    T->CharWidth = Width;
    T->CharSpacing = Spacing;
  } else {
    State.TakeOwnKind(T->GetTextKind(), Height, Width, Spacing);
  }
  T->SetEndPos({EX, EY});
  State.Add(lkTexts, std::move(T));
  return true;
}

namespace {

// The text anchor (1 bottom left, 2 bottom centre, 3 bottom right, 4
// middle right, 5 top right, 6 top centre, 7 top left, 8 middle left, 9
// centre) of a TEXT's alignment: code 72 0 left, 1 centre, 2 right, 4
// middle; code 73 0 baseline, 1 bottom, 2 middle, 3 top.
uint8_t TextAnchorOf(int32_t Horizontal, int32_t Vertical) {
  if (Horizontal == 4) return 9;
  static constexpr uint8_t Anchors[3][3] = {{1, 2, 3}, {8, 9, 4}, {7, 6, 5}};
  const int Column = Horizontal >= 0 && Horizontal <= 2 ? Horizontal : 0;
  const int Row = Vertical == 2 ? 1 : Vertical == 3 ? 2 : 0;
  return Anchors[Row][Column];
}

}  // namespace

namespace {

// The anchor of the same place of a box seen mirrored along its
// baseline: left and right change places.
uint8_t MirroredAnchor(uint8_t Anchor) {
  static constexpr std::array<uint8_t, 10> Across{0, 3, 2, 1, 8, 7, 6, 5, 4, 9};
  return Anchor < Across.size() ? Across[Anchor] : Anchor;
}

// A text's generation flags (code 71): mirrored along its baseline
// (backward) or across it (upside down).
constexpr int32_t TextBackward = 2, TextUpsideDown = 4;
constexpr uint8_t ItalicStyle = 2;  // TMvkText::FontStyle

// Whether an oblique angle (degrees) slants the text.
bool Slanted(double Degrees) { return std::isfinite(Degrees) && std::fmod(Degrees, 360.0) != 0; }

}  // namespace

namespace {

// Attribute flags (code 70): invisible; constant (a definition whose
// value every insert shows, with no attribute of its own).
constexpr int32_t AttributeInvisible = 1, AttributeConstant = 2;
constexpr uint8_t UnderlineStyle = 4;  // TMvkText::FontStyle

}  // namespace

void TDxfEntityBuilder::Text(const TDxfRecord& R, TCommon& C) {
  double X = 0, Y = 0, X2 = 0, Y2 = 0, Height = 0, Angle = 0, WidthFactor = 1, Oblique = 0;
  int32_t Horizontal = 0, VAlign = 0, Generation = 0, Flags = 0;
  const bool IsDefinition = R.Type == "ATTDEF";
  const bool IsAttribute = IsDefinition || R.Type == "ATTRIB";
  bool HasHeight = false, HasSecond = false;
  std::string_view Raw, Style, Tag;
  for (const TDxfPair& P : R) {
    if (C.Take(P, State)) continue;
    switch (P.Code) {
      case 11:
        X2 = State.Number(P);
        HasSecond = true;
        break;
      case 21:
        Y2 = State.Number(P);
        HasSecond = true;
        break;
      case 41:
        WidthFactor = State.Number(P);
        break;
      case 51:
        Oblique = State.Number(P);
        break;
      case 71:
        Generation = State.Integer(P);
        break;
      case 72:
        Horizontal = State.Integer(P);
        break;
      case 73:  // an attribute's 73 is its field length; its 74 the vertical alignment
      case 74:
        if ((P.Code == 74) == IsAttribute) VAlign = State.Integer(P);
        break;
      case 70:
        if (IsAttribute) Flags = State.Integer(P);
        break;
      case 1:
        Raw = P.Value;
        break;
      case 2:
        Tag = P.Value;
        break;
      case 7:
        Style = P.Value;
        break;
      case 10:
        X = State.Number(P);
        break;
      case 20:
        Y = State.Number(P);
        break;
      case 40:
        Height = State.Number(P);
        HasHeight = true;
        break;
      case 50:
        Angle = State.Number(P) * DegToRad;
        break;
      default:
        break;
    }
  }
  // What the program that made the file shows: an attribute's value
  // unless it is invisible; of an attribute definition outside any block
  // its tag, inside one only a constant value (an insert's attributes
  // stand for the others).
  if (IsDefinition && FixedLayer < 0) {
    Raw = Tag;
  } else if (IsDefinition && !(Flags & AttributeConstant)) {
    return;
  } else if (IsAttribute && (Flags & AttributeInvisible)) {
    return;
  }
  // An attribute without a value shows nothing.
  if (IsAttribute && DxfTrim(Raw).empty()) return;
  const TDxfAffine M = MapOf(C);
  const TDxfTextCodes Codes = DxfTextCodes(State.Decoder.ToCp932(Raw), State.Decoder);
  const std::string& Bytes = Codes.Bytes;
  // This program's own text: no text kind is handed out for its height.
  TOwnValues Own(C.Own, State);
  if (Own.Is(DxfOwnTextTag) && OwnText(Own, M.Map(X, Y), Bytes, LayerOf(C))) return;
  // The text's box in its own frame, along its angle and mirrored as its
  // flags say, in the drawing.
  const double FlipX = (Generation & TextBackward) ? -1 : 1, FlipY = (Generation & TextUpsideDown) ? -1 : 1;
  const TDxfAffine Frame = M * TDxfAffine::Rotation(Angle) * TDxfAffine::Scaling(FlipX, FlipY);
  double AX, AY;
  Frame.MapVector(1, 0, AX, AY);
  const double Along = std::hypot(AX, AY);
  if (!(Along > 0)) return;
  // The height is measured across the baseline, where a non-uniform
  // block scale may differ from the scale along it.
  const double Across = std::fabs(Frame.Determinant()) / Along;
  const double Ratio = WidthFactor * Along / Across;  // character width over height
  // A mirrored text (seen from below, backward, upside down, in a mirrored
  // insert) cannot be drawn so: it takes the same box, read from its other
  // end, the way up its frame gives.
  const bool Mirrored = Frame.Determinant() < 0;
  TTextLook Look;
  Look.Colour = ColourOf(C);
  // A vertical text's DXF angle turns its column, which runs down at 0;
  // the drawing's vertical text runs along its own angle.
  Look.Vertical = State.IsVerticalStyle(Style);
  double Direction = (Mirrored ? std::atan2(-AY, -AX) : std::atan2(AY, AX)) - (Look.Vertical ? Pi / 2 : 0);
  Look.FontStyle = static_cast<uint8_t>((Slanted(Oblique) ? ItalicStyle : 0) | (Codes.Underline ? UnderlineStyle : 0));
  TFPoint At = M.Map(X, Y);
  uint8_t Anchor = 1;
  bool Made = false;
  // Our own texts stand at their first point, the bottom left of a box
  // whose spacing the DXF text cannot hold; the alignment is for others.
  const bool Aligned = (Horizontal != 0 || VAlign != 0) && HasSecond && !Look.Vertical && !State.Own;
  const TFPoint Second = Aligned ? M.Map(X2, Y2) : At;
  if (Aligned && (Horizontal == 3 || Horizontal == 5) && (Second.X != At.X || Second.Y != At.Y)) {
    // "Aligned" and "fit" fill the baseline from the first point to the
    // second: aligned at the height that keeps the width factor, fit at
    // its own height with the characters widened.
    const double Span = std::hypot(static_cast<double>(Second.X) - At.X, static_cast<double>(Second.Y) - At.Y);
    const double PerWidth = TextLength(Bytes, 10, 0);  // mm of text per mm of character width
    const double Shape = std::isfinite(Ratio) && Ratio > 0 ? Ratio : 1;
    Look.Kind = DefaultTextKind;
    if (PerWidth > 0 && Horizontal == 3) {
      Look.Kind = State.TextKindOf(Span / PerWidth / Shape, Shape);
    } else if (PerWidth > 0 && HasHeight && Height * Across > 0) {
      Look.Kind = State.TextKindOf(Height * Across, Span / PerWidth / (Height * Across));
    } else if (HasHeight) {
      Look.Kind = State.TextKindOf(Height * Across, Ratio);
    }
    // The text reads from the end that keeps its box on the side its
    // frame puts up.
    double UpX, UpY;
    M.MapVector(-(Y2 - Y) * FlipY, (X2 - X) * FlipY, UpX, UpY);
    const bool Reverse = -(Second.Y - At.Y) * UpX + (Second.X - At.X) * UpY < 0;
    const TFPoint From = Reverse ? Second : At, To = Reverse ? At : Second;
    Direction = std::atan2(static_cast<double>(To.Y) - From.Y, static_cast<double>(To.X) - From.X);
    Made = MakeText(From, Direction, Look, Bytes, LayerOf(C), 1, &To);
  } else {
    if (Aligned && Horizontal != 3 && Horizontal != 5) {
      // An aligned text stands where its alignment point says.
      At = Second;
      Anchor = TextAnchorOf(Horizontal, VAlign);
    }
    if (Mirrored) Anchor = MirroredAnchor(Anchor);
    Look.Kind = HasHeight ? State.TextKindOf(Height * Across, Ratio) : DefaultTextKind;
    Made = MakeText(At, Direction, Look, Bytes, LayerOf(C), Anchor);
  }
  if (Made) {
    State.ObliqueTexts += Slanted(Oblique) ? 1 : 0;
    State.MirroredTexts += Mirrored ? 1 : 0;
    State.LostTextLooks += Codes.LookLost ? 1 : 0;
    State.UnknownCharacterCodes += Codes.UnknownCode ? 1 : 0;
  }
}

// The look of one run of an MTEXT line, what that look lost, and where
// its bytes start in the layout's text.
struct TDxfEntityBuilder::TMTextRunLook {
  TTextLook Look;
  std::size_t Start = 0;
  bool Oblique = false;            // read as italic
  bool ColourApproximate = false;  // a true colour read as the nearest indexed one
  bool LookLost = false;           // overline, strike-through, part underlined
  bool UnknownCode = false;        // a character code of no character
};
// The bytes of one piece in one look: a span of the layout's text.
struct TDxfEntityBuilder::TMTextPieceRun {
  std::size_t From = 0;
  std::size_t Size = 0;
  std::size_t Look = 0;  // in the layout's looks
};
// A line of the layout: where its bytes and looks end; or, of no bytes,
// the number of empty lines in a row it stands for.
struct TDxfEntityBuilder::TMTextLine {
  std::size_t TextEnd = 0;
  std::size_t LooksEnd = 0;
  std::size_t Empty = 0;
};

namespace {

// MTEXT lines stand 5/3 of their height apart, as the program that draws
// them sets them.
constexpr double MTextLineSpacing = 5.0 / 3.0;

bool IsBlankByte(char C) { return C == ' ' || C == '\t'; }

// The widths (mm) of the characters of a kind, single-byte and
// double-byte, and the spacing after each.
struct TMTextGlyphs {
  double Single = 0, Double = 0, SingleGap = 0, DoubleGap = 0;
  TMTextGlyphs(int Width, int Spacing)
      : Single(Width / 20.0), Double(Width / 10.0), SingleGap(Spacing / 20.0), DoubleGap(Spacing / 10.0) {}
};

// The bytes [At, At + Bytes) of a line that fit in a box Box mm wide and
// where the next piece starts (after the blanks where it broke). Breaks
// come at a blank or beside a double-byte character; a word wider than
// the box is cut at it; never more than Most bytes, and never nothing.
// GlyphsAt(Pos) gives the sizes of the character at Pos.
template <typename TGlyphsAt>
std::pair<std::size_t, std::size_t> WrapMTextLine(std::string_view All, std::size_t At, double Box, std::size_t Most,
                                                  TGlyphsAt&& GlyphsAt) {
  const double Limit = Box * (1 + 1e-9);
  double Used = 0;
  std::size_t Pos = At, Break = std::string_view::npos, BreakNext = 0;
  bool PreviousDouble = false;
  while (Pos < All.size()) {
    const bool Double = mvk::IsCp932LeadByte(static_cast<uint8_t>(All[Pos])) && Pos + 1 < All.size();
    const std::size_t Len = Double ? 2 : 1;
    if (Pos > At) {
      if (IsBlankByte(All[Pos])) {
        Break = Pos;
        BreakNext = Pos + 1;
      } else if (Double || PreviousDouble) {
        Break = Pos;
        BreakNext = Pos;
      }
    }
    const TMTextGlyphs& Sizes = GlyphsAt(Pos);
    const double Glyph = Double ? Sizes.Double : Sizes.Single;
    const bool Over = Pos + Len - At > Most || (Box > 0 && Used + Glyph > Limit);
    if (Over && Pos > At) {
      std::size_t End = Pos, Next = Pos;
      if (Break != std::string_view::npos && !IsBlankByte(All[Pos])) {
        End = Break;
        Next = BreakNext;
      }
      while (Next < All.size() && IsBlankByte(All[Next])) ++Next;
      while (End > At + 1 && IsBlankByte(All[End - 1])) --End;
      return {End - At, Next};
    }
    Used += Glyph + (Double ? Sizes.DoubleGap : Sizes.SingleGap);
    PreviousDouble = Double;
    Pos += Len;
  }
  return {All.size() - At, All.size()};
}

}  // namespace

TDxfEntityBuilder::TMTextLayout TDxfEntityBuilder::LayOutMText(TDxfMTextRuns&& Runs, const TTextLook& Base,
                                                               double Across) {
  TMTextLayout Out;
  // The characters of all runs, about the bytes they become: the text is
  // made room for once (a text of one run takes that run's bytes whole).
  std::size_t Characters = 0;
  for (const auto& Line : Runs.Lines)
    for (const TDxfMTextRun& R : Line) Characters += static_cast<std::size_t>(R.Text.size());
  for (auto& Line : Runs.Lines) {
    // The line's runs as bytes, one after the other at the end of the text.
    const std::size_t LineStart = Out.Text.size();
    for (TDxfMTextRun& R : Line) {
      std::string Cp932 = State.Decoder.UnicodeToCp932(R.Text);
      R.Text = QString();
      TDxfTextCodes Codes = DxfTextCodes(std::move(Cp932), State.Decoder);
      if (Codes.Bytes.empty()) continue;
      TMTextRunLook Part;
      const bool Oblique = Slanted(R.Look.Oblique);
      Part.Look = Base;
      if (R.Look.Height > 0) Part.Look.Kind = State.TextKindOf(R.Look.Height * Across, R.Look.WidthFactor);
      if (R.Look.Colour >= 0) Part.Look.Colour = State.ColourOf(R.Look.Colour);
      Part.Look.FontStyle = static_cast<uint8_t>((R.Look.Bold ? 1 : 0) | (R.Look.Italic || Oblique ? ItalicStyle : 0) |
                                                 (R.Look.Underline || Codes.Underline ? UnderlineStyle : 0));
      Part.Oblique = Oblique && !R.Look.Italic;
      Part.ColourApproximate = R.Look.Colour >= 0 && R.Look.ColourApproximate;
      Part.LookLost = Codes.LookLost || R.Look.Overline || R.Look.Strike;
      Part.UnknownCode = Codes.UnknownCode;
      Part.Start = Out.Text.size();
      if (Out.Text.empty() && Codes.Bytes.size() >= Characters) {
        Out.Text = std::move(Codes.Bytes);
      } else {
        if (Out.Text.capacity() < Characters) Out.Text.reserve(Characters);
        Out.Text += Codes.Bytes;
      }
      Out.Looks.push_back(Part);
    }
    const bool Empty = Out.Text.size() == LineStart;
    if (Empty && !Out.Lines.empty() && Out.Lines.back().Empty > 0) {
      ++Out.Lines.back().Empty;
    } else {
      Out.Lines.push_back({Out.Text.size(), Out.Looks.size(), Empty ? std::size_t{1} : 0});
    }
  }
  // The texts are made with the layout held: it takes no more than it needs.
  Out.Looks.shrink_to_fit();
  Out.Lines.shrink_to_fit();
  return Out;
}

template <typename TPieceFn>
double TDxfEntityBuilder::WalkMText(const TMTextLayout& Layout, double Box, std::size_t Piece, double Step,
                                    TPieceFn&& Fn) {
  double Height = 0;
  bool Started = false;
  std::vector<TMTextPieceRun> Spans;
  // Empty lines one after another are one step down: a text of nothing
  // but line ends costs no piece per line. An empty piece waits for the
  // empty ones after it (none join the first piece).
  double Waiting = 0;
  bool HasWaiting = false, WaitingFirst = false;
  auto Flush = [&] {
    if (HasWaiting) Fn(Waiting, Spans.data(), std::size_t{0});
    HasWaiting = false;
  };
  // A piece of the spans in Spans whose highest run is Tallest mm.
  auto AddPiece = [&](double Tallest) {
    const double Advance = Started ? Tallest * MTextLineSpacing : Tallest;
    const bool First = !Started;
    Started = true;
    Height += Advance;
    if (!Spans.empty()) {
      Flush();
      Fn(Advance, Spans.data(), Spans.size());
    } else if (HasWaiting && !WaitingFirst) {
      Waiting += Advance;
    } else {
      Flush();
      Waiting = Advance;
      HasWaiting = true;
      WaitingFirst = First;
    }
  };
  std::size_t LineStart = 0, FirstLook = 0;
  for (const TMTextLine& Line : Layout.Lines) {
    if (Line.Empty > 0) {
      Spans.clear();
      for (std::size_t k = 0; k < Line.Empty; ++k) AddPiece(Step);
      continue;
    }
    const std::string_view All = std::string_view(Layout.Text).substr(LineStart, Line.TextEnd - LineStart);
    const TMTextRunLook* Parts = Layout.Looks.data() + FirstLook;
    const std::size_t Count = Line.LooksEnd - FirstLook;
    auto StartOf = [&](std::size_t k) { return Parts[k].Start - LineStart; };
    // The run at a place: the one asked before, most often.
    std::size_t Near = 0;
    auto SizesOf = [&](std::size_t k) {
      const uint8_t Kind = Parts[k].Look.Kind;
      return TMTextGlyphs(State.KindWidth(Kind), State.KindSpacing(Kind));
    };
    TMTextGlyphs NearSizes = SizesOf(0);
    auto GlyphsAt = [&](std::size_t Pos) -> const TMTextGlyphs& {
      if (Pos < StartOf(Near) || (Near + 1 < Count && Pos >= StartOf(Near + 1))) {
        const auto Run = std::upper_bound(Parts, Parts + Count, Pos,
                                          [&](std::size_t P, const TMTextRunLook& L) { return P < L.Start - LineStart; }) -
                         Parts - 1;
        Near = static_cast<std::size_t>(std::max<std::ptrdiff_t>(Run, 0));
        NearSizes = SizesOf(Near);
      }
      return NearSizes;
    };
    std::size_t First = 0;  // the run the piece starts in
    for (std::size_t At = 0; At < All.size();) {
      const auto [N, Next] = WrapMTextLine(All, At, Box, Piece, GlyphsAt);
      Spans.clear();
      double Tallest = 0;
      while (First + 1 < Count && StartOf(First + 1) <= At) ++First;
      for (std::size_t k = First; k < Count && StartOf(k) < At + N; ++k) {
        const std::size_t From = std::max(At, StartOf(k));
        const std::size_t To = std::min(At + N, k + 1 < Count ? StartOf(k + 1) : All.size());
        if (From >= To) continue;
        Spans.push_back({LineStart + From, To - From, FirstLook + k});
        Tallest = std::max(Tallest, State.KindHeight(Parts[k].Look.Kind) / 10.0);
      }
      AddPiece(Tallest);
      At = Next;
    }
    LineStart = Line.TextEnd;
    FirstLook = Line.LooksEnd;
  }
  Flush();
  return Height;
}

void TDxfEntityBuilder::MText(const TDxfRecord& R, TCommon& C) {
  double X = 0, Y = 0, Height = 0, Width = 0, Angle = 0, DirX = 0, DirY = 0, DirZ = 0;
  int32_t Attachment = 1;
  bool HasHeight = false, HasWidth = false;
  MTextBuffer.clear();
  std::size_t Size = 0;
  for (const TDxfPair& P : R) Size += P.Code == 3 || P.Code == 1 ? P.Value.size() : 0;
  MTextBuffer.reserve(Size);
  std::string_view Last;
  for (const TDxfPair& P : R) {
    if (C.Take(P, State)) continue;
    switch (P.Code) {
      case 3:
        MTextBuffer.append(P.Value);
        break;
      case 71:
        Attachment = State.Integer(P);
        break;
      case 1:
        Last = P.Value;
        break;
      case 10:
        X = State.Number(P);
        break;
      case 20:
        Y = State.Number(P);
        break;
      case 11:
        DirX = State.Number(P);
        break;
      case 21:
        DirY = State.Number(P);
        break;
      case 31:
        DirZ = State.Number(P);
        break;
      case 40:
        Height = State.Number(P);
        HasHeight = true;
        break;
      case 41:
        Width = State.Number(P);
        HasWidth = true;
        break;
      case 50:
        Angle = State.Number(P) * DegToRad;
        break;
      default:
        break;
    }
  }
  MTextBuffer.append(Last);
  // MTEXT stands at a world point; its direction is a world direction (or
  // its angle in the plane of its extrusion), and up lies across it in
  // that plane: seen from below, the text is mirrored.
  TDxfVec3 N = C.Extrusion;
  if (!Normalise(N)) N = {0, 0, 1};
  TDxfVec3 Dir{DirX, DirY, DirZ};
  TDxfAffine Frame = ObjectSystem(N, 0) * TDxfAffine::Rotation(Angle);
  if (Normalise(Dir)) {
    TDxfVec3 Up = Cross(N, Dir);
    if (Normalise(Up)) Frame = {Dir.X, Dir.Y, Up.X, Up.Y, 0, 0};
  }
  const TDxfAffine L = Map * Frame;
  double VX, VY;
  L.MapVector(1, 0, VX, VY);
  const double Along = std::hypot(VX, VY);
  if (!(Along > 0)) return;
  const double Across = std::fabs(L.Determinant()) / Along;
  // A mirrored text takes its box read from the other end (as TEXT does).
  const bool Mirrored = L.Determinant() < 0;
  const uint8_t Kind = HasHeight ? State.TextKindOf(Height * Across) : DefaultTextKind;
  const double Direction = Mirrored ? std::atan2(-VY, -VX) : std::atan2(VY, VX);
  // The box width on the paper; none (0) when the file gives none.
  const double Box = HasWidth && std::isfinite(Width * Along) && Width * Along > 0 ? Width * Along : 0;
  // The raw text gives way to its characters, and those to the layout's
  // bytes, so that a long text is held about once at a time.
  TDxfMTextRuns Runs;
  {
    const QString Characters = State.Decoder.ToUnicode(MTextBuffer);
    // A long text's buffer is given back; a short one's kept for the next.
    if (MTextBuffer.capacity() > MaxKeptMTextBuffer) std::string().swap(MTextBuffer);
    Runs = DxfMTextRuns(Characters, HasHeight ? Height : 0);
  }
  const bool LayoutLost = Runs.LayoutLost;
  const TMTextLayout Layout = LayOutMText(std::move(Runs), {Kind, ColourOf(C), 0, false}, Across);
  const double Step = State.KindHeight(Kind) / 10.0;
  // The attachment point (1 top left .. 9 bottom right, by rows) is where
  // the insertion point lies on the box of all lines: the first baseline
  // lies one line below a top, the last on a bottom.
  // The pieces are laid out twice rather than held when the height of
  // them all places the first; from the top, the first stands at 0.
  const int Attach = Attachment >= 1 && Attachment <= 9 ? Attachment - 1 : 0;
  double First = 0, AllHeight = 0;
  if (Attach / 3 != 0) {
    bool Seen = false;
    AllHeight = WalkMText(Layout, Box, MaxMTextPiece, Step, [&](double Advance, const TMTextPieceRun*, std::size_t) {
      if (!Seen) First = Advance;
      Seen = true;
    });
  }
  const double FirstUp = Attach / 3 == 0 ? -First : Attach / 3 == 1 ? AllHeight / 2 - First : AllHeight - First;
  const auto Placed = static_cast<uint8_t>(1 + Attach % 3);  // bottom left, centre, right
  const uint8_t Anchor = Mirrored ? MirroredAnchor(Placed) : Placed;
  double PX, PY;
  Map.Apply(X, Y, PX, PY);
  const double UpX = -std::sin(Direction), UpY = std::cos(Direction);
  const double AlongX = std::cos(Direction), AlongY = std::sin(Direction);
  const uint8_t Layer = LayerOf(C);
  double Up = FirstUp + First;
  // What the MTEXT's codes give that its texts hold only so far, once an
  // MTEXT.
  bool Made = false, Oblique = false, ColourApproximate = false, LookLost = false, UnknownCode = false;
  std::string Bytes;            // of one run, reused
  std::vector<double> Lengths;  // mm, of the runs of one piece
  WalkMText(Layout, Box, MaxMTextPiece, Step, [&](double Advance, const TMTextPieceRun* Spans, std::size_t Runs) {
    Up -= Advance;
    // The runs of a piece end to end, the piece placed as the attachment
    // says; a piece of one run is placed by its own anchor, at no length.
    Lengths.assign(Runs, 0.0);
    double Total = 0;
    for (std::size_t k = 0; k < Runs && Runs > 1; ++k) {
      const uint8_t RunKind = Layout.Looks[Spans[k].Look].Look.Kind;
      Bytes.assign(Layout.Text, Spans[k].From, Spans[k].Size);
      Lengths[k] = TextLength(Bytes, State.KindWidth(RunKind), State.KindSpacing(RunKind));
      Total += Lengths[k];
    }
    double Offset = Runs == 1 ? 0 : Anchor == 2 ? -Total / 2 : Anchor == 3 ? -Total : 0;
    for (std::size_t k = 0; k < Runs; ++k) {
      const TMTextRunLook& Run = Layout.Looks[Spans[k].Look];
      const TFPoint At{static_cast<float>(PX + UpX * Up + AlongX * Offset), static_cast<float>(PY + UpY * Up + AlongY * Offset)};
      Offset += Lengths[k];
      Bytes.assign(Layout.Text, Spans[k].From, Spans[k].Size);
      if (!MakeText(At, Direction, Run.Look, Bytes, Layer, Runs == 1 ? Anchor : 1)) continue;
      Made = true;
      State.MirroredTexts += Mirrored ? 1 : 0;
      Oblique |= Run.Oblique;
      ColourApproximate |= Run.ColourApproximate;
      LookLost |= Run.LookLost;
      UnknownCode |= Run.UnknownCode;
    }
  });
  if (!Made) return;
  State.ObliqueTexts += Oblique ? 1 : 0;
  // An MTEXT of a true colour of its own is counted as such already.
  bool EntityApproximate = false;
  ColourNumberOf(C, &EntityApproximate);
  State.TrueColourEntities += ColourApproximate && !EntityApproximate ? 1 : 0;
  State.LostTextLooks += LookLost ? 1 : 0;
  State.UnknownCharacterCodes += UnknownCode ? 1 : 0;
  State.LostTextLayouts += LayoutLost ? 1 : 0;
}

void TDxfEntityBuilder::Insert(const TDxfRecord& R, TCommon& C) {
  std::string_view Name;
  double X = 0, Y = 0, SX = 1, SY = 1, Angle = 0, ColumnSpacing = 0, RowSpacing = 0;
  int32_t Columns = 1, Rows = 1;
  for (const TDxfPair& P : R) {
    if (C.Take(P, State)) continue;
    switch (P.Code) {
      case 2:
        Name = P.Value;
        break;
      case 10:
        X = State.Number(P);
        break;
      case 20:
        Y = State.Number(P);
        break;
      case 41:
        SX = State.Number(P);
        break;
      case 42:
        SY = State.Number(P);
        break;
      case 50:
        Angle = State.Number(P) * DegToRad;
        break;
      case 70:
        Columns = State.Integer(P);
        break;
      case 71:
        Rows = State.Integer(P);
        break;
      case 44:
        ColumnSpacing = State.Number(P);
        break;
      case 45:
        RowSpacing = State.Number(P);
        break;
      default:
        break;
    }
  }
  if (State.Failed()) return;
  // An insert of rows and columns places a copy at each: the grid turns
  // with the insert but keeps its spacing whatever the insert's scales.
  // Copies at one place (a spacing of 0) are drawn once; the expansion
  // budget bounds the rest, whatever counts the file gives.
  if (ColumnSpacing == 0) Columns = 1;
  if (RowSpacing == 0) Rows = 1;
  // An insert of a block the file does not define counts once, whatever
  // its rows and columns.
  if (State.BlockIndex.Find(Name) < 0) {
    ++State.MissingBlockInserts;
    return;
  }
  const TDxfAffine Place = MapOf(C) * TDxfAffine::Translation(X, Y) * TDxfAffine::Rotation(Angle);
  const uint8_t Layer = LayerOf(C);
  const TDxfInherited From = InheritedFrom(C);
  for (int32_t Row = 0; Row < std::max(Rows, 1); ++Row) {
    for (int32_t Column = 0; Column < std::max(Columns, 1); ++Column) {
      if (!State.MayExpand()) {
        ++State.Ctx.SkippedInserts;
        return;
      }
      const TDxfAffine Placement = Place * TDxfAffine::Translation(Column * ColumnSpacing, Row * RowSpacing) *
                                   TDxfAffine::Scaling(SX, SY);
      if (!ExpandDxfBlock(State, Name, Placement, Layer, false, Depth + 1, From)) ++State.Ctx.SkippedInserts;
    }
  }
}

void TDxfEntityBuilder::Dimension(const TDxfRecord& R, TCommon& C) {
  std::string_view Name;
  for (const TDxfPair& P : R) {
    if (C.Take(P, State)) continue;
    if (P.Code == 2) Name = P.Value;
  }
  if (State.Failed() || Name.empty()) return;
  // A dimension's block is drawn where it stands in the world.
  if (!ExpandDxfBlock(State, Name, Map, LayerOf(C), true, Depth + 1, InheritedFrom(C)))
    ++State.Ctx.SkippedInserts;
}

bool ExpandDxfBlock(TDxfReadState& State, std::string_view Name, const TDxfAffine& Placement,
                    uint8_t Layer, bool IsDimension, int Depth, const TDxfInherited& Inherited) {
  // Every insert counts, even of a block with nothing in it: nested inserts
  // of empty blocks cost time without making anything.
  if (!State.MayExpand()) return false;
  ++State.InsertsVisited;
  const int Number = State.BlockIndex.Find(Name);
  if (Number < 0) {
    ++State.MissingBlockInserts;
    return true;  // nothing to draw is no refusal
  }
  const auto& Active = State.ActiveBlocks;
  if (std::find(Active.begin(), Active.end(), Number) != Active.end()) {
    ++State.SelfInserts;
    return false;
  }
  if (Depth > TDxfReadState::MaxInsertDepth) {
    ++State.DeepInserts;
    return false;
  }
  const TDxfBlock& Block = State.Blocks[static_cast<std::size_t>(Number)];
  // Dimension blocks hold world coordinates; other blocks are drawn from
  // their base point.
  const TDxfAffine Map =
      IsDimension ? Placement : Placement * TDxfAffine::Translation(-Block.BaseX, -Block.BaseY);
  State.ActiveBlocks.push_back(Number);
  TDxfEntityBuilder Builder(State, Map, Layer, IsDimension, Depth, Inherited);
  ForEachDxfRecord(Block.Pairs, [&](const TDxfRecord& R) {
    if (State.Failed() || !State.MayExpand()) return;
    Builder.Add(R);
  });
  Builder.Finish();
  State.ActiveBlocks.pop_back();
  return true;
}
