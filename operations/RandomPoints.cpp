/*
 * Draws repeatable pseudo-random points in a rectangle and keeps those the caller's test accepts,
 * up to a count or a limit on tries.
 */
#include "operations/RandomPoints.h"

#include <algorithm>

Extended TWichmannHill::Next() {
  // Gives 171 * X mod 30269 without large products, as 30269 = 171 * 177 + 2: X = 177 gives -2,
  // then 30267.
  X = 171 * (X % 177) - 2 * (X / 177);
  if (X < 0) X += 30269;
  Y = 172 * (Y % 176) - 35 * (Y / 176);
  if (Y < 0) Y += 30307;
  Z = 170 * (Z % 178) - 63 * (Z / 178);
  if (Z < 0) Z += 30323;
  Extended R = X / 30269.0L + Y / 30307.0L + Z / 30323.0L;
  while (R >= 1) R -= 1;
  return R;
}

std::vector<TFPoint> DrawRandomPoints(TWichmannHill& Generator, const TFRect& Area, int32_t Count,
                                      const std::function<bool(TFPoint)>& Inside, int64_t MaxTries) {
  std::vector<TFPoint> Points;
  if (Count <= 0) return Points;
  const Extended W = static_cast<Extended>(Area.x2) - Area.x1;
  const Extended H = static_cast<Extended>(Area.y2) - Area.y1;
  for (int64_t Try = 0; Try < MaxTries && static_cast<int32_t>(Points.size()) < Count; ++Try) {
    // X is drawn before Y; swapping them would change the points a seed gives.
    const Extended X = Generator.Next() * W + Area.x1;
    const Extended Y = Generator.Next() * H + Area.y1;
    const TFPoint P{static_cast<float>(X), static_cast<float>(Y)};
    if (Inside(P)) Points.push_back(P);
  }
  return Points;
}

int64_t RandomPointTries(int32_t Count) {
  constexpr int64_t kLeast = 2'000'000;
  constexpr int64_t kPerPoint = 2'000;
  constexpr int64_t kMost = 50'000'000;
  // 1000 points get 4,000,000 tries; the cap is reached at 24,000 points.
  return std::min(kMost, kLeast + kPerPoint * std::max<int64_t>(Count, 0));
}
