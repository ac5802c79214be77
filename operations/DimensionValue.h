#pragma once
// The value text of a length dimension, as the drawing's dimension
// settings ask for it: the real length in the chosen unit, rounded to the
// chosen decimals, with or without thousands separators, trailing zeros
// and the unit name, in half- or full-width characters.

#include <string>

#include "core/MvkTypes.h"
#include "core/MvkWorkData.h"

// A length measured on the sheet (mm) between points that lie no farther
// than Reach from the sheet's origin. The points are singles: the length
// is exact only to what singles hold that far out, however short it is.
struct TPaperLength {
  Extended Length = 0;
  Extended Reach = 0;
};

TPaperLength PaperLengthBetween(TFPoint A, TFPoint B);

// InvScale is the group's 1 / scale, so Measured.Length / InvScale is the
// length in the real world. The value is the same wherever and in which
// direction the length was measured. The text is CP932.
std::string FormatDimensionLength(TPaperLength Measured, Extended InvScale, const TDimensionSettings& Settings);
