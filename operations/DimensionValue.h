#pragma once
// The value text of a length dimension, as the drawing's dimension
// settings ask for it: the real length in the chosen unit, rounded to the
// chosen decimals, with or without thousands separators, trailing zeros
// and the unit name, in half- or full-width characters.

#include <string>

#include "core/MvkTypes.h"
#include "core/MvkWorkData.h"

// PaperLength is measured on the sheet (mm); InvScale is the group's
// 1 / scale, so PaperLength / InvScale is the length in the real world.
// The text is CP932.
std::string FormatDimensionLength(Extended PaperLength, Extended InvScale, const TDimensionSettings& Settings);
