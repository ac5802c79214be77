#pragma once
// The radial traverse: the coordinates (and optionally the elevations) of
// new survey points observed from one known station, each by a horizontal
// angle from the back sight, a distance and, with slope distances, a
// vertical angle. A pure function of the input rows, the station and the
// panel's options; the dialog shows its result rows.
//
// Survey coordinates: X northing, Y easting, metres; direction angles
// clockwise from north, so a point at direction a and horizontal distance d
// lies at X + d cos a, Y + d sin a.

#include <QString>
#include <string>
#include <vector>

#include "survey/SurveyTable.h"

namespace survey {

struct TTraverseStation {
  double X = 0, Y = 0;
  float Height = 0;
};

struct TTraverseOptions {
  std::string Direction = "0.0000";  // station to back sight, D.MMSS text
  std::string InstrumentHeight = "0.000";
  std::string FirstNumber = "1";
};

struct TTraverseResult {
  bool Ok = false;
  QString Message;                // why nothing was computed
  TSurveyTable Results{TTableMode::List};  // row R: the point of input row R
  std::vector<int> ComputedRows;  // the input rows computed, in order
  int ResultCount() const { return static_cast<int>(ComputedRows.size()); }
  int FirstNumber = 1;
};

// Computes every input row whose number and horizontal angle are filled.
// The input table's traverse options (slope or horizontal distances,
// vertical angle origin, elevations, attributes) apply. Rows the
// computation skips stay empty in the result.
TTraverseResult ComputeRadialTraverse(const TSurveyTable& Input, const TTraverseStation& Station,
                                      const TTraverseOptions& Options);

}  // namespace survey
