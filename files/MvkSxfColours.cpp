#include "files/MvkSxfColours.h"

#include <array>

namespace {

// The predefined colours 1..16 (black, red, green, blue, yellow, magenta,
// cyan, white, deep pink, brown, orange, light green, light blue,
// lavender, light grey, dark grey) as 0x00BBGGRR.
constexpr std::array<TColor, 16> Predefined{
    0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
    0xC00080, 0xC08040, 0xFF8000, 0x80C080, 0x0080FF, 0x8040FF, 0xC0C0C0, 0x808080};

// The pens' standard display colours: cyan, white, green, yellow, magenta,
// blue.
constexpr std::array<int32_t, 6> PenColours{7, 8, 3, 5, 6, 4};

}  // namespace

TColor SxfPredefinedColour(int32_t Number) {
  return Number >= 1 && Number <= 16 ? Predefined[Number - 1] : 0;
}

uint8_t SxfPenOfPredefinedColour(int32_t Number) {
  for (std::size_t i = 0; i < PenColours.size(); ++i) {
    if (PenColours[i] == Number) return static_cast<uint8_t>(i + 1);
  }
  return 0;
}

int32_t SxfPredefinedColourOfPen(uint8_t Pen) {
  return Pen >= 1 && Pen <= 6 ? PenColours[Pen - 1] : 0;
}
