/*
 * Converts scales between numbers, kept hundredths and text. Numbers coming in pass through
 * CutHundredths, which both the range test and the stored value use, so the two agree on the same
 * cut. TypedGroupScale parses, tests, then stores.
 */
#include "core/GroupScale.h"

#include <cmath>
#include <cstdlib>

#include "platform/TypedNumber.h"

namespace {

// S x 100 cut to the hundredth, in 64 bits; nothing for a number no scale
// comes near.
std::optional<int64_t> CutHundredths(double S) {
  // The bound keeps the result near 1e14 at most, which fits the 64-bit cast.
  if (!std::isfinite(S) || std::fabs(S) > 1.0e12) return std::nullopt;
  // 1.159 becomes 115900000, then 115.9, and is cut to 115.
  return static_cast<int64_t>(std::trunc(std::nearbyint(S * 1.0e8) / 1.0e6));
}

}  // namespace

bool IsStorableScale(double S) {
  const std::optional<int64_t> H = CutHundredths(S);
  return H && *H >= 1 && *H <= std::numeric_limits<int32_t>::max();
}

// Test S with IsStorableScale first: the narrowing cast checks no range, and NaN gives 0.
int32_t StoredGroupScale(double S) { return static_cast<int32_t>(CutHundredths(S).value_or(0)); }

Extended GroupScaleValue(int32_t Stored) { return Stored / 100.0L; }

QString GroupScaleText(int32_t Stored) {
  const int64_t Whole = static_cast<int64_t>(Stored) / 100;
  const int64_t Hundredths = std::llabs(static_cast<int64_t>(Stored) % 100);
  // -50 has a whole part of 0, which loses the sign, so it is added by hand.
  QString Text = (Stored < 0 && Whole == 0 ? QStringLiteral("-") : QString()) + QString::number(Whole);
  if (Hundredths == 0) return Text;
  // Padding to two digits keeps 105 as "1.05", not "1.5".
  Text += u'.' + QStringLiteral("%1").arg(Hundredths, 2, 10, QChar(u'0'));
  while (Text.endsWith(u'0')) Text.chop(1);
  return Text;
}

QString DrawScaleText(Extended Scale) {
  const Extended Hundredths = std::nearbyint(Scale * 100);
  // Written as a negated range so that NaN also takes the plain number text.
  if (!(Hundredths >= 1 && Hundredths <= std::numeric_limits<int32_t>::max())) return QString::number(static_cast<double>(Scale));
  return GroupScaleText(static_cast<int32_t>(Hundredths));
}

std::optional<int32_t> TypedGroupScale(const QString& Text) {
  const std::optional<double> S = mvk::ParseTypedNumber(Text);
  if (!S || !IsStorableScale(*S)) return std::nullopt;
  return StoredGroupScale(*S);
}

QString ScaleRangeText() {
  return QStringLiteral("縮尺は%1から%2までの数値です").arg(GroupScaleText(1), GroupScaleText(std::numeric_limits<int32_t>::max()));
}
