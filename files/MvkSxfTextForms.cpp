#include "files/MvkSxfTextForms.h"

#include <algorithm>
#include <cmath>

#include "core/MvkNumbers.h"

namespace {

constexpr uint8_t Horizontal[9] = {1, 2, 3, 8, 9, 4, 7, 6, 5};
constexpr uint8_t Vertical[9] = {3, 4, 5, 2, 9, 6, 1, 8, 7};

// Halves to even, as text sizes are rounded; limited to what a text's
// sizes can hold.
int32_t RoundSize(double V) {
  if (!std::isfinite(V)) return 0;
  return static_cast<int32_t>(std::nearbyint(std::clamp(V, -32768.0, 32767.0)));
}

}  // namespace

uint8_t SxfAnchorOf(int32_t BasePoint, int32_t Direction) {
  if (BasePoint < 1 || BasePoint > 9) return 1;
  return Direction == 1 ? Horizontal[BasePoint - 1] : Vertical[BasePoint - 1];
}

int32_t SxfBasePointOf(uint8_t Anchor, bool IsVertical) {
  const uint8_t A = Anchor >= 1 && Anchor <= 9 ? Anchor : 1;
  const uint8_t* Table = IsVertical ? Vertical : Horizontal;
  return static_cast<int32_t>(std::find(Table, Table + 9, A) - Table) + 1;
}

TSxfTextSizes SxfTextSizes(const sxf::TTextPart& P, double Scale, bool SnapWidth) {
  // A vertical text's width runs down the column.
  const bool IsHorizontal = P.Direction == 1;
  const double Across = IsHorizontal ? P.Height : P.Width;
  const double Along = IsHorizontal ? P.Width : P.Height;
  const double n = static_cast<double>(std::max<std::size_t>(P.Text.size(), 1));
  // The gaps between the characters in half spacings, as a text lays them
  // out: a full spacing after a double-byte character, a half after a
  // single-byte one. Taking them as n - 1 half spacings would narrow a
  // spaced text of double-byte characters at every trip.
  const double Gaps = TextLength(P.Text, 0, 20);
  TSxfTextSizes S;
  S.Height = RoundSize(Across * Scale * 10);
  S.Spacing = P.Spacing == 0 ? 0 : RoundSize(P.Spacing * Scale * 10);
  S.Width = RoundSize((Along * Scale - S.Spacing / 20.0 * Gaps) / n * 20);
  if (S.Width == 0 || (SnapWidth && std::fabs(1 - static_cast<double>(S.Height) / S.Width) < 0.06)) {
    S.Width = S.Height;
  }
  return S;
}
