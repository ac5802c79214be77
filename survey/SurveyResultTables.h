#pragma once
// The measurement result tables of the result-table window (Tags 0 to 4):
// distances and angles, the area by coordinates with its circular
// segments, coordinates, the inverse traverse and slopes. Built as plain
// rows from the measurement records and the panel's display settings, so
// that the window, the clipboard and the report show the same cells.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/MvkTypes.h"
#include "mainwindow/panels/InfoPanel.h"

namespace survey {

// The panel's display settings and the scale the records are read with.
struct TResultTableSettings {
  int Unit = 0;       // 0 mm, 1 cm, 2 m
  int Decimals = 0;   // 0..3
  int Rounding = 0;   // RoundToDigits mode
  int Axis = 0;       // angles: 1 degrees-minutes-seconds; coordinates: 1 survey axes
  Extended InvScale = 1;
};

// The inverse traverse's two fixed points and its point look-up.
struct TTraverseRows {
  QString StationName, BackSightName;
  Extended StationX = 0, StationY = 0, BackSightX = 0, BackSightY = 0;
  Extended Distance = 0;  // paper mm between the two points' positions
  // Survey point n's X and Y, none for a number that names no point.
  std::function<std::optional<std::pair<Extended, Extended>>(int)> PointXY;
};

struct TResultTable {
  int ColCount = 3;
  std::vector<std::vector<QString>> Rows;  // ColCount cells each, row 0 the header
  std::vector<int> Widths;                 // pixels, per column
  int WindowWidth = 330;
  Extended Area = 0;                       // table 1: the area with its segments
};

Extended UnitDivisor(int Unit);
// Blanks in front of S until it is one longer than Width (Shift-JIS bytes);
// a longer S stays as it is.
QString PadLeft(const QString& S, int Width);
// "%5.<D>n": D decimals with thousands separators.
QString ThousandsText(Extended Value, int Decimals);

// Table Tag (0 to 4) of the records in M; OffsetX and OffsetY are the
// origin (tables 1 and 2) or the start height (OffsetY, table 4) in the
// table's unit. Traverse is read by table 3 only.
TResultTable BuildResultTable(int Tag, const TMeasureState& M, const TResultTableSettings& S, Extended OffsetX,
                              Extended OffsetY, const TTraverseRows* Traverse);

}  // namespace survey
