/*
 * Maps a true colour to the closest entry of a palette that is computed, not stored.
 * DxfTrueColourValue parses the number and keeps its low 24 bits; DxfNearestIndexedColour compares
 * such a value with entries 1 to 255. The palette is built on the first call and kept for later
 * ones.
 */
#include "files/MvkDxfColours.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "files/MvkDxfTokenizer.h"

namespace {

constexpr uint32_t DxfRgb(int R, int G, int B) {
  return static_cast<uint32_t>(R) << 16 | static_cast<uint32_t>(G) << 8 | static_cast<uint32_t>(B);
}

// The indexed colours: 1..9 the named ones, 10..249 24 hues in steps of
// 15 degrees, each in five brightnesses at full and at half saturation,
// 250..255 greys.
std::array<uint32_t, 256> MakeIndexedColours() {
  std::array<uint32_t, 256> P{};
  const uint32_t Named[] = {DxfRgb(255, 0, 0),   DxfRgb(255, 255, 0), DxfRgb(0, 255, 0),
                            DxfRgb(0, 255, 255), DxfRgb(0, 0, 255),   DxfRgb(255, 0, 255),
                            DxfRgb(255, 255, 255), DxfRgb(128, 128, 128), DxfRgb(192, 192, 192)};
  for (int i = 0; i < 9; ++i) P[static_cast<std::size_t>(i + 1)] = Named[i];
  constexpr double Brightness[] = {1.0, 0.65, 0.5, 0.3, 0.15};
  for (int i = 10; i < 250; ++i) {
    // Entry 34: hue (3 - 1) * 15 = 30 gives the parts 1, 0.5, 0; the last digit 4 picks brightness
    // 0.5 and, being even, full saturation. Truncated, that is (127, 63, 0); entry 35, at half
    // saturation, is (127, 95, 63).
    const double Hue = (i / 10 - 1) * 15.0;
    // The hue's colour at full saturation and brightness, each part 0..1.
    const auto Part = [Hue](double Offset) {
      const double H = std::fmod(Hue + Offset, 360.0) / 60.0;
      return std::clamp(std::fabs(std::fmod(H, 6.0) - 3.0) - 1.0, 0.0, 1.0);
    };
    const double Rgb[3] = {Part(0), Part(240), Part(120)};
    const double V = Brightness[(i % 10) / 2];
    const bool Half = (i % 2) != 0;
    int C[3];
    for (int k = 0; k < 3; ++k) {
      const double Level = Half ? 0.5 + Rgb[k] / 2 : Rgb[k];
      C[k] = static_cast<int>(V * 255 * Level);
    }
    P[static_cast<std::size_t>(i)] = DxfRgb(C[0], C[1], C[2]);
  }
  constexpr int Greys[] = {51, 80, 105, 130, 190, 255};
  for (int i = 0; i < 6; ++i) P[static_cast<std::size_t>(250 + i)] = DxfRgb(Greys[i], Greys[i], Greys[i]);
  return P;
}

// A distance that weighs green most and blue least, as the eye does.
long ColourDistance(uint32_t A, uint32_t B) {
  const long DR = static_cast<long>((A >> 16) & 255) - static_cast<long>((B >> 16) & 255);
  const long DG = static_cast<long>((A >> 8) & 255) - static_cast<long>((B >> 8) & 255);
  const long DB = static_cast<long>(A & 255) - static_cast<long>(B & 255);
  return 3 * DR * DR + 4 * DG * DG + 2 * DB * DB;
}

}  // namespace

int32_t DxfNearestIndexedColour(uint32_t Rgb, bool& Exact) {
  static const std::array<uint32_t, 256> Indexed = MakeIndexedColours();
  Rgb &= 0xFFFFFF;
  Exact = false;
  if (Rgb == 0) return 7;
  int32_t Best = 7;
  long BestDistance = std::numeric_limits<long>::max();
  // Entry 0 is only a zero filler and is left out.
  for (int32_t i = 1; i < 256; ++i) {
    const long D = ColourDistance(Rgb, Indexed[static_cast<std::size_t>(i)]);
    // Strictly less, so the lowest number wins a tie: pure red is 1, although entry 10 is the same
    // colour.
    if (D < BestDistance) {
      Best = i;
      BestDistance = D;
    }
  }
  Exact = BestDistance == 0;
  return Best;
}

bool DxfTrueColourValue(std::string_view Value, uint32_t& Rgb) {
  const std::optional<double> V = DxfToDouble(Value);
  // The range is tested first because converting a double outside it to uint32_t is undefined.
  // 4294901760 (0xFFFF0000) passes and becomes 0xFF0000.
  if (!V || *V < 0 || *V > 4294967295.0) return false;
  Rgb = static_cast<uint32_t>(*V) & 0xFFFFFF;
  return true;
}
