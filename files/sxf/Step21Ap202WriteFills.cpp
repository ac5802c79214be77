// Writing fill areas in the STEP AP202 form: colour fills, hatching and
// tiles over composite-curve boundaries.

#include "files/sxf/Step21Ap202WriterParts.h"

#include <cmath>

namespace sxf::ap202 {

// Writes fill areas: Hatching and Tiles each build their fill styles, then pass them to FillArea,
// which adds the boundary, the style assignment and the layer. Boundaries are looked up by curve
// id in CurveOf, so the composite curves must be registered there first. Ids not found are left
// out, and the result is 0 when none remains.
int64_t TAp202Writer::FillArea(int32_t Layer, int32_t Outer, const std::vector<int32_t>& Inner,
                               const std::vector<int64_t>& Styles, int64_t At) {
  std::vector<int64_t> Bounds;
  if (auto It = CurveOf.find(Outer); It != CurveOf.end()) Bounds.push_back(It->second);
  for (int32_t Id : Inner) {
    if (auto It = CurveOf.find(Id); It != CurveOf.end()) Bounds.push_back(It->second);
  }
  if (Bounds.empty()) return 0;
  const int64_t Area = Add("ANNOTATION_FILL_AREA(' '," + RefList(Bounds) + ")");
  const int64_t Style = Add("FILL_AREA_STYLE(' '," + RefList(Styles) + ")");
  const int64_t Psa = Add("PRESENTATION_STYLE_ASSIGNMENT((" + Ref(Style) + "))");
  // Id 0 stands for no point given, as with a hatching without sets; the origin is used then.
  if (!At) At = Point(0, 0);
  const int64_t O = Add(Occurrence({"ANNOTATION_FILL_AREA_OCCURRENCE(" + Ref(At) + ")"}, Psa, Area));
  OnLayer(Layer, O);
  return O;
}

int64_t TAp202Writer::Hatching(const THatching& H) {
  std::vector<int64_t> Styles;
  int64_t First = 0;
  for (const THatchSet& Set : H.Sets) {
    const int64_t C = Add("CURVE_STYLE(' '," + Ref(LineType(Set.LineType)) + "," + Ref(Width(Set.Width)) + "," +
                          Ref(Colour(Set.Colour)) + ")");
    const double A = Set.Angle * DegToRad;
    // The repeat runs at right angles to the hatch lines: angle 0 gives (0, 1), so horizontal
    // lines are stacked upwards, Spacing apart.
    const int64_t D = Add("DIRECTION(' ',(" + R(-std::sin(A)) + "," + R(std::cos(A)) + "))");
    const int64_t V = Add("VECTOR(' '," + Ref(D) + "," + R(Set.Spacing) + ")");
    const int64_t Repeat = Add("ONE_DIRECTION_REPEAT_FACTOR(' '," + Ref(V) + ")");
    const int64_t P = Point(Set.X, Set.Y);
    // The first set's point also places the whole occurrence, and the reversal below does not
    // change that choice.
    if (!First) First = P;
    // One point serves as both the reference line's point and the pattern start.
    Styles.push_back(Add("FILL_AREA_STYLE_HATCHING(' '," + Ref(C) + "," + Ref(Repeat) + "," + Ref(P) + "," +
                         Ref(P) + "," + R(A) + ")"));
  }
  // Listed last first, as the other program's files list them.
  std::reverse(Styles.begin(), Styles.end());
  return FillArea(H.Layer, H.OuterId, H.InnerIds, Styles, First);
}

int64_t TAp202Writer::Tiles(const TTiles& T) {
  const int64_t A = Axis(T.X, T.Y, T.Angle * DegToRad);
  const int64_t Target = Add("SYMBOL_TARGET(' '," + Ref(A) + "," + R(T.ScaleX) + "," + R(T.ScaleY) + ")");
  const int64_t Pattern = Add("EXTERNALLY_DEFINED_SYMBOL(IDENTIFIER(" + S(T.Pattern) + ")," + Ref(Source) + ")");
  const int64_t Symbol = Add("DEFINED_SYMBOL(' '," + Ref(Pattern) + "," + Ref(Target) + ")");
  const int64_t SC = Add("SYMBOL_COLOUR(" + Ref(Colour(T.Colour)) + ")");
  const int64_t SS = Add("SYMBOL_STYLE(' '," + Ref(SC) + ")");
  const int64_t Psa = Add("PRESENTATION_STYLE_ASSIGNMENT((" + Ref(SS) + "))");
  // The tile symbol is put on no layer here; only the fill area that uses it is, through FillArea.
  const int64_t O = Add(Occurrence({"ANNOTATION_SYMBOL_OCCURRENCE()"}, Psa, Symbol));
  const int64_t Tile = Add("FILL_AREA_STYLE_TILE_SYMBOL_WITH_STYLE(' '," + Ref(O) + ")");
  // Separate declarators run in order, so the first vector is added before the second.
  const int64_t V1 = VectorAt(T.Vector1, T.Vector1Angle), V2 = VectorAt(T.Vector2, T.Vector2Angle);
  const int64_t Repeat = Add("TWO_DIRECTION_REPEAT_FACTOR(' '," + Ref(V1) + "," + Ref(V2) + ")");
  const int64_t Style = Add("FILL_AREA_STYLE_TILES(' '," + Ref(Repeat) + ",(" + Ref(Tile) + "),1.0)");
  return FillArea(T.Layer, T.OuterId, T.InnerIds, {Style}, Point(T.X, T.Y));
}

}  // namespace sxf::ap202
