#pragma once
// Where the drawing reader finds the features of a drawing's composite
// figures and sheets: in the drawing itself (THeldFeatures), or still in the
// file's bytes, parsed one at a time as they are walked (a file form's own
// source), so that a read never holds the whole drawing beside the document
// it becomes. Curves and tables are always held in the drawing.

#include <cstdint>
#include <functional>
#include <set>

#include "files/sxf/SxfModel.h"

namespace sxf {

class TFeatureSource {
 public:
  virtual ~TFeatureSource() = default;
  // Hands Visit the features of figure Index (of TDrawing::Figures) or of
  // sheet Index (of TDrawing::Sheets) in file order, while it returns true.
  // A figure may be walked again from inside the walk of another.
  using TVisit = std::function<bool(const TFeature&)>;
  virtual void Figure(std::size_t Index, const TVisit& Visit) const = 0;
  virtual void Sheet(std::size_t Index, const TVisit& Visit) const = 0;

  // The features of all figures and of all sheets, and the colours they use.
  int64_t FigureFeatures = 0;
  int64_t SheetFeatures = 0;
  std::set<int32_t> Colours;
};

// The features held in Drawing's own lists.
class THeldFeatures final : public TFeatureSource {
 public:
  explicit THeldFeatures(const TDrawing& Drawing);
  void Figure(std::size_t Index, const TVisit& Visit) const override;
  void Sheet(std::size_t Index, const TVisit& Visit) const override;

 private:
  const TDrawing& Drawing;
};

// Adds the colour numbers Feature uses to Colours.
void AddFeatureColours(const TFeature& Feature, std::set<int32_t>& Colours);

}  // namespace sxf
