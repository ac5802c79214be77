// Fill areas of the STEP AP202 form: colour fills, hatching and tiles over
// composite-curve boundaries.

#include "files/sxf/Step21Ap202Reader.h"

#include <cmath>

namespace sxf::ap202 {

// Turns a fill area into one feature: a colour fill, a tile pattern or a hatching of line sets.
// The first boundary is the outer one and the rest are holes, given as the numbers that Curves
// stored in CurveIds, so Curves has to run first. The kind of the styles decides which feature is
// made: hatch sets are gathered over the whole list, while a colour or a tile style completes the
// feature at once. ReadTiles and VectorOf resolve the tile pattern, and their failure marks the
// feature as damaged.
bool TAp202Reader::FillArea(const TStyled& S, std::vector<TFeature>& Into) const {
  const TEntity* Area = Simple(S.Item, "ANNOTATION_FILL_AREA");
  const TEntity* Style = Simple(S.Style, "FILL_AREA_STYLE");
  const auto* Bounds = ListOf(Param(Area, 1));
  const auto* Styles = ListOf(Param(Style, 1));
  if (!Bounds || Bounds->empty() || !Styles || Styles->empty()) return false;
  const int32_t Layer = Lookup(LayerOf, S.Occurrence->Id, 0);
  // 0 stands for a boundary that is no composite curve read before.
  const int32_t Outer = Lookup(CurveIds, RefOf(&(*Bounds)[0]), 0);
  std::vector<int32_t> Inner;
  for (std::size_t i = 1; i < Bounds->size(); ++i) Inner.push_back(Lookup(CurveIds, RefOf(&(*Bounds)[i]), 0));
  THatching H{Layer, {}, Outer, Inner};
  // Hatch line sets are listed last first.
  for (auto It = Styles->rbegin(); It != Styles->rend(); ++It) {
    const TValue& V = *It;
    if (const TEntity* C = Simple(RefOf(&V), "FILL_AREA_STYLE_COLOUR")) {
      Into.push_back(TColourFill{Layer, Lookup(Colours, RefOf(Param(C, 1)), 1), Outer, Inner});
      return true;
    }
    if (const TEntity* T = Simple(RefOf(&V), "FILL_AREA_STYLE_TILES")) {
      TTiles Tiles;
      Tiles.Layer = Layer;
      Tiles.OuterId = Outer;
      Tiles.InnerIds = Inner;
      if (!ReadTiles(*T, Tiles)) {
        Damaged = true;
        return false;
      }
      Into.push_back(std::move(Tiles));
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
    // The distance between hatch lines is the length of the repeat vector; its direction is not
    // used.
    Set.Spacing = NumberOf(Param(Vector, 2));
    TPoint2 At;
    if (Point(RefOf(Param(E, 3)), At)) Set.X = At.X, Set.Y = At.Y;
    Set.Angle = NumberOf(Param(E, 5)) * RadToDeg;
    // At most four sets are kept. Because the list is walked backwards, these are the last four in
    // the file, the last one first.
    if (H.Sets.size() < 4) H.Sets.push_back(Set);
  }
  Into.push_back(std::move(H));
  return true;
}

// The length is the vector's own magnitude, so the direction need not be normalised: (3, 4) with
// magnitude 10 gives length 10 and about 53.13 degrees. Both outputs are written only on success.
bool TAp202Reader::VectorOf(int64_t Id, double& Length, double& AngleDeg) const {
  const TEntity* V = Simple(Id, "VECTOR");
  const TEntity* D = Simple(RefOf(Param(V, 1)), "DIRECTION");
  const auto* R = ListOf(Param(D, 1));
  const TValue* L = Param(V, 2);
  if (!R || R->size() < 2 || !(*R)[0].IsNumber() || !(*R)[1].IsNumber() || !L || !L->IsNumber()) {
    return false;
  }
  Length = L->Number;
  AngleDeg = std::atan2((*R)[1].Number, (*R)[0].Number) * RadToDeg;
  return true;
}

// May fail after filling part of Out, so the caller must drop it on false.
bool TAp202Reader::ReadTiles(const TEntity& T, TTiles& Out) const {
  const TEntity* Repeat = Simple(RefOf(Param(&T, 1)), "TWO_DIRECTION_REPEAT_FACTOR");
  if (!Repeat || !VectorOf(RefOf(Param(Repeat, 1)), Out.Vector1, Out.Vector1Angle) ||
      !VectorOf(RefOf(Param(Repeat, 2)), Out.Vector2, Out.Vector2Angle)) {
    return false;
  }
  const auto* Tiles = ListOf(Param(&T, 2));
  if (!Tiles || Tiles->empty()) return false;
  // Only the first tile of the list is read.
  const TEntity* Tile = Simple(RefOf(&(*Tiles)[0]), "FILL_AREA_STYLE_TILE_SYMBOL_WITH_STYLE");
  const TStyled S = Styled(RefOf(Param(Tile, 1)));
  if (!S.Occurrence || !S.Occurrence->Part("ANNOTATION_SYMBOL_OCCURRENCE")) return false;
  const TEntity* D = Simple(S.Item, "DEFINED_SYMBOL");
  const TEntity* Pattern = Simple(RefOf(Param(D, 1)), "EXTERNALLY_DEFINED_SYMBOL");
  const TEntity* Target = Simple(RefOf(Param(D, 2)), "SYMBOL_TARGET");
  const TValue* Id = Param(Pattern, 0);
  TPoint2 At;
  double Angle = 0;
  // The pattern's name is a string wrapped in a typed value, so both layers are checked before
  // Items[0] is used.
  if (!Id || Id->Kind != TValue::Typed || Id->Items.empty() ||
      Id->Items[0].Kind != TValue::String || !Target ||
      !Placement(RefOf(Param(Target, 1)), At, Angle)) {
    return false;
  }
  Out.Pattern = Id->Items[0].Text;
  Out.X = At.X;
  Out.Y = At.Y;
  Out.Angle = Angle * RadToDeg;
  Out.ScaleX = NumberOf(Param(Target, 2), 1);
  // ScaleX serves as the fallback, which keeps the pattern's proportions when no second scale is
  // given.
  Out.ScaleY = NumberOf(Param(Target, 3), Out.ScaleX);
  if (const TEntity* Style = Simple(S.Style, "SYMBOL_STYLE")) {
    const TEntity* C = Simple(RefOf(Param(Style, 1)), "SYMBOL_COLOUR");
    Out.Colour = Lookup(Colours, RefOf(Param(C, 0)), 1);
  }
  return true;
}

}  // namespace sxf::ap202
