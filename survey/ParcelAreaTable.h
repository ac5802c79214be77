#pragma once
// The parcel area table ("求積表"): the boundary points of one parcel with
// their survey coordinates, the coordinate-method products and the double
// area, area, registered area and tsubo below them. Built as plain rows so
// that the result-table window, the paste into the drawing and mvksurvey
// show the same cells.

#include <QString>
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "core/MvkTypes.h"

class TMvkKakuti;
class TMvkServey;

namespace survey {

// What the pattern dialog adds to the table, in the order of its check boxes.
enum TParcelAreaOption : int {
  paoCategory = 0,   // "地　目" row
  paoOwner = 1,      // "所有者" row
  paoTsubo = 2,      // "坪　数" row
  paoMarker = 3,     // "標　識" column
  paoCalculation = 4,  // "Ｘ－Ｘ" and "Ｙ(X-X)" columns
  paoSideLength = 5,   // "辺　長" column
};
using TParcelAreaOptions = std::array<bool, 6>;
constexpr TParcelAreaOptions DefaultParcelAreaOptions{false, false, false, false, true, false};

struct TParcelAreaTable {
  int ColCount = 3;
  // Every row has ColCount cells.
  std::vector<std::vector<QString>> Rows;
  // Cells drawn centred: the labels of column 0 and the header row.
  std::vector<std::pair<int, int>> Centred;  // (column, row)
  // The point block, header to last point, ruled in every column.
  int RuleFirstRow = -1;
  int RuleLastRow = -1;
  int XColumn = 1;
  int DiffColumn = -1;  // "Ｘ－Ｘ", -1 without the calculation part
  Extended DoubleArea = 0;
  Extended Area = 0;
};

// The table of Parcel with its points looked up by number in Points (the
// drawing's survey point list). A number that names no point is left out,
// so that a parcel damaged in a file still gives a table, not a crash.
TParcelAreaTable BuildParcelAreaTable(const TMvkKakuti& Parcel, std::span<const std::unique_ptr<TMvkServey>> Points,
                                      const TParcelAreaOptions& Options);

// The registered area as a parcel label shows it: cut (never rounded up) to
// two decimals, then "㎡".
QString ParcelAreaText(Extended Area);
// The area in tsubo, cut to two decimals.
Extended ParcelTsubo(Extended Area);

// The rows one per line, the cells separated by "|" (mvksurvey, tests).
QString ParcelAreaTableText(const TParcelAreaTable& Table);

}  // namespace survey
