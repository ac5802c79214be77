#pragma once
// Rectangles of whole metres by metres with two decimals, so that their
// exact areas have two decimals: areas a double holds a hair below or above
// what they mean, the cases where a cut to two decimals can go wrong.

#include <QString>
#include <cstdint>
#include <vector>

struct TTwoDecimalRectangle {
  int64_t Metres = 0, Hundredths = 0;  // the sides
  double Side1() const { return static_cast<double>(Metres); }
  double Side2() const { return static_cast<double>(Hundredths) / 100; }
  // The exact area and tsubo (area / 400 x 121) in hundredths, cut.
  int64_t AreaHundredths() const { return Metres * Hundredths; }
  int64_t TsuboHundredths() const { return Metres * Hundredths * 121 / 400; }
};

// "19.04": a count of hundredths as a table prints it.
inline QString HundredthsText(int64_t N) {
  return QStringLiteral("%1.%2").arg(N / 100).arg(N % 100, 2, 10, QLatin1Char('0'));
}

// 8 m x 2.38 m first (its area held as 19.039999999999992), then Count - 1
// more from a fixed sequence.
inline std::vector<TTwoDecimalRectangle> TwoDecimalRectangles(int Count) {
  std::vector<TTwoDecimalRectangle> R{{8, 238}};
  uint32_t Seed = 62;
  const auto Next = [&Seed](int64_t Limit) {
    Seed = Seed * 1664525u + 1013904223u;
    return static_cast<int64_t>((Seed >> 8) % Limit) + 1;
  };
  while (static_cast<int>(R.size()) < Count) {
    const int64_t Metres = Next(99);
    R.push_back({Metres, Next(9999)});
  }
  return R;
}
