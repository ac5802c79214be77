#include "files/MvkSxfTextForms.h"

#include <algorithm>
#include <cmath>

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

TSxfTextSizes SxfTextSizes(const sxf::TTextPart& P, double Scale, std::size_t Bytes, bool SnapWidth) {
  // A vertical text's width runs down the column.
  const bool IsHorizontal = P.Direction == 1;
  const double Across = IsHorizontal ? P.Height : P.Width;
  const double Along = IsHorizontal ? P.Width : P.Height;
  const double n = static_cast<double>(Bytes);
  TSxfTextSizes S;
  S.Height = RoundSize(Across * Scale * 10);
  S.Spacing = P.Spacing == 0 ? 0 : RoundSize(P.Spacing * Scale * 10);
  S.Width = RoundSize((Along * Scale - S.Spacing / 20.0 * (n - 1)) / n * 20);
  if (S.Width == 0 || (SnapWidth && std::fabs(1 - static_cast<double>(S.Height) / S.Width) < 0.06)) {
    S.Width = S.Height;
  }
  return S;
}
