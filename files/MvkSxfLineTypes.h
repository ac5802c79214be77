#pragma once
// The one table between this program's line types (1..9) and SXF line
// type numbers, read in both directions so that a drawing written and read
// back keeps its line types. The auxiliary line type (9), which SXF does
// not know, travels as a user-defined dotted line type of its own name.

#include <cstdint>
#include <string>
#include <vector>

#include "files/sxf/SxfModel.h"

// The line type of an SXF predefined line type number (others: 1).
uint8_t LineTypeFromSxf(int32_t Number);
// The SXF number for line type LineType (1..8); 0 and above 8 give 1, 9
// gives AuxNumber.
int32_t LineTypeToSxf(uint8_t LineType, int32_t AuxNumber);
// The SXF numbers the writer may use, in ascending order (predefined
// types only).
std::vector<int32_t> WrittenSxfLineTypes();
// The user-defined line type that carries auxiliary lines.
sxf::TUserLineType AuxiliaryLineType();
// Its SXF number in Tables (16 + its place among the user types), 0 when
// the file defines none.
int32_t AuxiliaryLineTypeNumber(const sxf::TTables& Tables);
