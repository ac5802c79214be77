#pragma once
// Linear, diameter and radius dimensions: the value text, the parts
// (extension lines with their gap and overshoot, the dimension line, end
// marks) and the three rubber bands of the dimension command (modes 40 to
// 43), with what the command keeps between its steps.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/MvkCanvasModel.h"
#include "core/MvkTypes.h"
#include "core/MvkWorkData.h"
#include "mainwindow/CommandState.h"
#include "operations/DimensionValue.h"

class TMvkSize;
class TMvkText;

// Dimension kinds as the dimension keeps them (6 and 7: AngleDimension.h).
enum : uint8_t { dkAligned = 0, dkHorizontal = 1, dkVertical = 2, dkDiameter = 3, dkRadius = 4, dkValueText = 5 };
// Where the value text goes: above the middle, centred on a filled box, at
// a given point, outside (text and arrows beyond the second end), or above
// the middle when it fits between the arrows and outside otherwise.
enum : uint8_t { dpAbove = 0, dpFilled = 1, dpAtPoint = 2, dpOutside = 3, dpFit = 4 };
// Command modes of the dimension command's bands.
enum : int32_t { kDimParallelMode = 40, kDimLineMode = 41, kDimDirectionMode = 42, kCircleDimMode = 43 };
// The angle band of the dimension command's own steps (the arc length, the
// angle between two lines) under a mode of its own, so that Esc reaches
// the dimension command instead of the angle input.
enum : int32_t { kDimAngleBandMode = 37 };

struct TDimensionValues {
  TDimensionSettings Settings;
  Extended InvScale = 1;
  // 0: value texts are turned to read upright; 1: they keep the direction
  // from the first to the second end.
  uint8_t TextDirection = 0;
  // The text kind of a plain value text (kind dkValueText).
  int ValueTextKind = 1;
};

// What the dimension command keeps between its steps and its bands read.
struct TDimensionCommandValues {
  TDimensionValues Values;
  TFPoint NextDimOrigin, NextDimEnd;  // the next extension line of a chain
  TFPoint DimLineOffset;              // from the second to the first measured point
  TFPoint DimChainStart;              // the start given at the top menu
  TFPoint DimDirectionPoint;          // first point of a direction by two points
  TFPoint DimValueStart;              // start of the last value text
  uint8_t CircleDimKind = dkDiameter;
  int32_t ValueTextsPlaced = 0;
  TMvkData* PickedArc = nullptr;
  TMvkSize* LastDimension = nullptr;  // the dimension a chain made last
  // The dimension a move replaces (mode 2 of the line band) and its index.
  TMvkSize* Replaced = nullptr;
};
TDimensionCommandValues& DimensionCommandValues();

// The value text of a length on the sheet: the settings' unit, rounding,
// separators and zeros, and for diameters and radii the mark. CP932.
std::string DimensionValueText(TPaperLength Measured, uint8_t Kind, const TDimensionValues& V);

// The value text of the dimension D1-D2 placed as Placement asks (Pos for
// placements 2 and 3), made but not inserted anywhere. Outside is set when
// the text went beyond D2 because it did not fit between the arrows.
std::unique_ptr<TMvkText> FormatDimValue(TMvkCanvasModel& Canvas, const TDimensionValues& V, TFPoint D1, TFPoint D2,
                                         TFPoint Pos, uint8_t Kind, uint8_t Placement, bool& Outside);

// The dimension of kind 0 to 4 with every part, in the canvas's current
// group and layer, not inserted. Kinds 0-2: extension lines from Origin1
// and Origin2 past the dimension-line ends D1 and D2. Kind 3: D1-D2 the
// diameter, Origin1 the text point. Kind 4: D1 the centre, D2 on the
// circle, Origin1 the text point.
std::unique_ptr<TMvkSize> BuildDimension(TMvkCanvasModel& Canvas, const TDimensionValues& V, TFPoint Origin1,
                                         TFPoint D1, TFPoint Origin2, TFPoint D2, uint8_t Kind, uint8_t Placement);
// Draws the dimension, puts it at Place in its bucket of the dimension list
// (0 first) and logs it as added; the caller closes the undo step.
TMvkSize* CommitDimension(TMvkCanvasModel& Canvas, std::unique_ptr<TMvkSize> Dim, int Place = 0);

// The first extension line from S.StartPoint towards P (mode 42): the gap
// of S.DimOffsets from the start, with bit 0x01 the fixed length, with bit
// 0x02 stepped to SpecifiedAngle + n x 90 degrees. Returns the line's end;
// Start receives its start. Preview draws it in XOR.
TFPoint DimDirectionBand(TMvkCanvasModel& Canvas, TCommandState& S, TFPoint P, bool Preview, TFPoint& Start);

// The dimension between S.DimPoint1 and S.DimPoint2 through P (mode 41),
// S.CmdOption the kind. Mode 1 previews its three lines in XOR, 3 makes
// and commits it, 2 replaces Replaced (logged deleted, the new one added)
// and returns the new one.
TMvkSize* DimLineBand(TMvkCanvasModel& Canvas, TCommandState& S, TFPoint P, int Mode);

// The parallel of the current extension line (S.SecondPoint-SecondEndPoint)
// through P: its origin and end.
std::array<TFPoint, 2> ParallelExtension(const TCommandState& S, TFPoint P);
// Mode 40: the next extension line through P and the dimension line to it,
// in XOR.
void DimParallelBand(TMvkCanvasModel& Canvas, TCommandState& S, TFPoint P);

// Continuous dimensioning: Make closes the dimension from the current
// extension line to NextDimOrigin-NextDimEnd and steps on to it; otherwise
// the current line goes back to the first side of Last.
TMvkSize* ChainNextDimension(TMvkCanvasModel& Canvas, TCommandState& S);
void ChainStepBack(TCommandState& S, const TMvkSize& Last);

// True for a circle or an arc of one: what the diameter, radius and
// arc-length dimensions can measure (an ellipse has no one radius).
bool IsCircular(const TMvkData& Data);
// The diameter or radius dimension of the picked circle towards P (mode
// 43): Commit makes it, otherwise the preview line is drawn in XOR. An
// ellipse gets neither.
TMvkSize* CircleDimension(TMvkCanvasModel& Canvas, TCommandState& S, TFPoint P, bool Commit);

// Moves the marked definition point (state 6: the first, 7: the second) of
// every marked linear dimension to P, each logged as modified. Dimensions
// whose extension line is missing or runs parallel to the dimension line
// are only unmarked. Returns how many changed.
int MoveDimDefinitionPoints(TMvkCanvasModel& Canvas, const TDimensionValues& V, TFPoint P);

// Colours of the decomposed parts: lines, points and arrows, texts.
using TDecomposeColours = std::array<uint8_t, 3>;
// Replaces Dim by clones of its parts (each in its own list, first in the
// dimension's bucket, logged as added; the dimension logged as deleted).
// Counts receives +1 per list kind of each part and -1 for the dimension.
void DecomposeDimension(TMvkCanvasModel& Canvas, TMvkSize& Dim, const TDecomposeColours& Colours,
                        std::array<int, 10>& Counts);
