/*
 * Gathers the colours a feature uses and serves figures and sheets from a drawing held in memory.
 * THeldFeatures takes its totals and colours once, when built; later walks go straight to the
 * drawing's lists.
 */
#include "files/sxf/SxfFeatureSource.h"

namespace sxf {

void AddFeatureColours(const TFeature& Feature, std::set<int32_t>& Colours) {
  VisitFeature(
      [&Colours](const auto& E) {
        // The first match wins: a line style, then a colour of its own, then hatch sets. A record
        // with none adds nothing.
        if constexpr (requires { E.Style.Colour; }) {
          Colours.insert(E.Style.Colour);
        } else if constexpr (requires { E.Colour; }) {
          Colours.insert(E.Colour);
        } else if constexpr (requires { E.Sets; }) {
          for (const auto& Set : E.Sets) Colours.insert(Set.Colour);
        }
      },
      Feature);
}

namespace {

void Walk(const std::vector<TFeature>& Features, const TFeatureSource::TVisit& Visit) {
  for (const TFeature& F : Features) {
    if (!Visit(F)) return;
  }
}

}  // namespace

// Keeps a reference, so D must outlive this object.
THeldFeatures::THeldFeatures(const TDrawing& D) : Drawing(D) {
  for (const TCompositeFigure& F : D.Figures) {
    FigureFeatures += static_cast<int64_t>(F.Features.size());
    for (const TFeature& E : F.Features) AddFeatureColours(E, Colours);
  }
  for (const TSheet& S : D.Sheets) {
    SheetFeatures += static_cast<int64_t>(S.Features.size());
    for (const TFeature& E : S.Features) AddFeatureColours(E, Colours);
  }
}

void THeldFeatures::Figure(std::size_t Index, const TVisit& Visit) const {
  Walk(Drawing.Figures[Index].Features, Visit);
}

void THeldFeatures::Sheet(std::size_t Index, const TVisit& Visit) const {
  Walk(Drawing.Sheets[Index].Features, Visit);
}

}  // namespace sxf
