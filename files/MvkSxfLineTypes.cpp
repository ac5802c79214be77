#include "files/MvkSxfLineTypes.h"

#include <array>

#include "platform/Cp932.h"

namespace {

// SXF number of line types 1..8: continuous, dotted, dashed, dashed
// spaced, long dashed dotted, chain, long dashed double-dotted, chain
// double dash. Reading maps each of these numbers back to its type.
constexpr std::array<int32_t, 8> ToSxf{1, 7, 2, 3, 4, 8, 5, 9};

// Line type of SXF numbers 0..15; numbers that no type writes are mapped
// to the nearest look.
constexpr std::array<uint8_t, 16> FromSxf{1, 1, 3, 4, 5, 7, 7, 2, 6, 8, 6, 8, 7, 7, 7, 7};

}  // namespace

uint8_t LineTypeFromSxf(int32_t Number) {
  return Number >= 0 && Number < static_cast<int32_t>(FromSxf.size()) ? FromSxf[Number] : 1;
}

int32_t LineTypeToSxf(uint8_t LineType, int32_t AuxNumber) {
  if (LineType == 9) return AuxNumber;
  return LineType >= 1 && LineType <= 8 ? ToSxf[LineType - 1] : 1;
}

std::vector<int32_t> WrittenSxfLineTypes() { return {1, 2, 3, 4, 5, 7, 8, 9}; }

sxf::TUserLineType AuxiliaryLineType() {
  return {mvk::Utf8ToCp932("補助線"), {0.2, 0.8}};
}

int32_t AuxiliaryLineTypeNumber(const sxf::TTables& Tables) {
  const std::string Name = AuxiliaryLineType().Name;
  for (std::size_t i = 0; i < Tables.UserLineTypes.size(); ++i) {
    if (Tables.UserLineTypes[i].Name == Name) return static_cast<int32_t>(16 + i);
  }
  return 0;
}
