#pragma once
// Free functions on numbers and on what the user types: rounding, snapping,
// typed angles and lengths, comma lists, the numeric key filter, text
// lengths, line-type mappings and the per-kind entity counters.

#include <cstdint>
#include <span>
#include <string>

#include "core/MvkTypes.h"
#include "platform/CanvasTypes.h"

int RoundHalfAway(Extended X);
// Mode 0 rounds half away from zero, 2 rounds up, any other rounds down;
// a double's noise around a whole step is not cut away.
Extended RoundToDigits(int Digits, uint8_t Mode, Extended X);
// The same for a value measured on the drawing's single-precision geometry:
// within that precision of a whole unit of the digits it is that unit.
Extended RoundLengthToDigits(int Digits, uint8_t Mode, Extended X);
// The same for a value known to lie within Allowance (in the value's own
// unit) of what the geometry holds: within it of a whole unit of the
// digits the value is that unit, and in mode 0 within it of a half it is
// that half, rounded away from zero. An allowance of half a unit or more
// leaves nothing to tell apart: the value is rounded to the nearest.
Extended RoundMeasuredToDigits(int Digits, uint8_t Mode, Extended X, Extended Allowance);
// What a value worked out from singles lying no farther than Reach from the
// origin may miss by, in their unit: a few units in the last place of a
// single that far out.
Extended SingleAllowance(Extended Reach);
void SnapToPitch(Extended& X, Extended Base, Extended Pitch);
// Key is a character code (0 once swallowed); backspace is 8.
bool NumericKeyFilter(char& Key, uint8_t Mode);
int ParseFloatList(std::span<Extended> Values, const std::string& S);
int SplitCommaList(const std::string& S, std::span<std::string> Items);

// Typed angles and lengths. Texts are CP932 bytes.
void AngleToDMSText(std::string& S, Extended Degrees);
void ToFullWidthAngle(std::string& S);
bool AngleInputToDegrees(uint8_t Mode, Extended& X);
Extended DegreesToAngleInput(uint8_t Mode, Extended X);
bool LengthInputToMM(uint8_t Mode, Extended& X, double Factor);
Extended ConvertLength(uint8_t Mode, Extended X, double Factor);

// Length in mm of a one-line text (CP932 bytes) in a text kind.
float TextLength(const std::string& S, int Width, int Spacing);

TPenStyle LineTypeToPenStyle(uint8_t LineType);
uint8_t PenStyleToLineType(TPenStyle Style);
uint8_t ListKindOfIndex(uint8_t I);
void ClearKindCounts(int (&Counts)[10]);
void IncKindCount(int Kind, int (&Counts)[10]);
