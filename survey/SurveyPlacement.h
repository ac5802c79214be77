#pragma once
// Survey points on the paper: survey coordinates (X northing, Y easting, in
// metres) and paper positions (millimetres) turned into each other by the
// drawing's survey coordinate system, the four labels of a point laid out
// around it, and the changes of a drawing's survey point list that the
// survey command, the table and the traverse make: a point made from a
// paper position, the list rebuilt from the table, every point moved after
// the coordinate system changed, a point removed. Every change is logged in
// the document's undo log (when one is given); closing the step is the
// caller's. Nothing here draws or asks: the window does.

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "core/MvkCharSet.h"
#include "core/MvkServey.h"
#include "core/MvkUndoLog.h"
#include "survey/SurveyTable.h"

namespace survey {

// The survey coordinate system of a drawing and the scale it is shown at.
struct TSurveyFrame {
  TFPoint OriginPoint;       // SurveyOriginPoint: the origin on the paper
  double OriginX = 0.0;      // the survey coordinates at that point
  double OriginY = 0.0;
  float AxisAngle = 0.0f;    // degrees the survey north is turned clockwise from paper +Y
  Extended InvScale = 1.0L;  // 1 / scale of the survey group
};

// The 1 / scale of the survey group (SurveyGroup 0: group 0, g: group g - 1)
// from the groups' scales x 100; a scale that is not positive counts as 1:1,
// so that no drawing file makes a division by zero.
Extended SurveyGroupInvScale(const std::array<int32_t, 16>& GroupScales, uint8_t SurveyGroup);

TFPoint SurveyToPaper(const TSurveyFrame& Frame, double X, double Y);
// Whether survey coordinates (X, Y) make a point on the paper in Frame.
bool SurveyPointOnPaper(const TSurveyFrame& Frame, double X, double Y);
// X and Y rounded to the millimetre, halves away from zero.
void PaperToSurvey(const TSurveyFrame& Frame, TFPoint P, double& X, double& Y);

// The text kinds of the four labels (SurveyLabelKind) and the drawing's
// text kinds their size and colour come from.
struct TSurveyLabelStyle {
  std::array<uint8_t, 4> Kinds{1, 1, 1, 1};
  std::span<const TCharSet> CharSets;
};

// Label Index (0 the number, 1 the name, 2 the elevation, 3 the marker) with
// Text, placed around the paper point P: a horizontal text of its kind's
// size and colour whose box stands by the label's anchor and offset.
std::unique_ptr<TMvkText> MakeSurveyLabel(const TSurveyLabelStyle& Style, TFPoint P, int Index,
                                          const std::string& Text);
// The elevation label's text for Digits decimals (halves away from zero);
// a single blank for 0 digits.
std::string ElevationText(float Elevation, int Digits);
// Moves a text by (DX, DY): its first point and its baseline's end.
void OffsetText(TMvkText& Text, float DX, float DY);

// A document's survey point list with what placing points needs.
struct TSurveyPlacement {
  TSurveySlots& Points;
  TSurveyFrame Frame;
  TSurveyLabelStyle Labels;
  TMvkUndoLog* Log = nullptr;  // every change is logged here when given
};

// A new point at the paper point P (number 1 in an empty list, else the
// next number), named Prefix followed by its number; returns its number.
int MakeSurveyPoint(TSurveyPlacement& Place, TFPoint P, const std::string& Prefix);

// How the table's rows become points.
struct TTableApply {
  int FirstNumber = 1;  // the number of row 1
  // The radial traverse's results: rows without a name leave their number
  // alone and the list is only grown; otherwise the list takes the table's
  // length and a row without a name removes its point.
  bool Traverse = false;
  // In a traverse: the station, never replaced, and the question asked
  // before any other existing point is replaced (no question: replaced).
  int Station = -1;
  std::function<bool(int Number, const TMvkServey& Old)> MayReplace;
  std::function<void(int Number)> StationRefused;
  // Counts the rows whose point would lie off the paper: they make no
  // point (and, outside a traverse, remove the one their number had).
  int* Skipped = nullptr;
};

// Rebuilds the points from the table's rows; returns the points made,
// replaced or removed. A row whose X, Y or elevation is no number is
// passed over. A row at the same coordinates as its point keeps the boxes
// of the labels whose text is unchanged (and always that of the number).
int ApplySurveyTable(TSurveyPlacement& Place, const TSurveyTable& Table, const TTableApply& How);

// Every point moved to where its coordinates put it, its labels along;
// returns the points moved.
int RepositionSurveyPoints(TSurveyPlacement& Place);

// Moves point Number to where its coordinates put it (with the labels);
// the caller logs the change.
void PlaceSurveyPoint(const TSurveyFrame& Frame, TMvkServey& Point);

// Removes point Number (its slot stays, empty); false when there is none.
bool RemoveSurveyPoint(TSurveyPlacement& Place, int Number);

// The point numbered Number, or null.
TMvkServey* SurveyPointAt(TSurveySlots& Points, int Number);

}  // namespace survey
