#include "core/MvkNumbers.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string_view>

#include "platform/Cp932.h"
#include "platform/NumberText.h"
#include "platform/UiServices.h"

namespace {

constexpr Extended DegPerRad = 180.0L / PiExt;
// How far, relative to its size, a rounded value may miss a whole unit of
// its digits and still be that unit: single precision with some room for
// the steps that made the value; never more than a hundredth of the unit,
// so that a value the digits can tell apart keeps its own rounding.
constexpr Extended kWholeUnitTolerance = 1e-5L;
constexpr Extended kWholeUnitMostMiss = 0.01L;
// How many units in the last place of a single a measured value may miss:
// each point is rounded to a single (half a unit each way), and most were
// worked out from other singles first (feet, parallels, points on
// circles); the scale and a circle's radius are singles too.
constexpr Extended kSingleStepsMissed = 4;
constexpr Extended kSingleStep = 1.0L / (1 << 24);

// Half away from zero without the int range, for callers that only need the
// rounded value (scaled digits can exceed any int).
Extended RoundHalfAwayExt(Extended X) {
  Extended t = std::trunc(X);
  // X - trunc(X) is exact, so 0.49999999999999994 stays below one half.
  if (std::fabs(X - t) >= 0.5L) t += (X >= 0) ? 1.0L : -1.0L;
  return t;
}

// Blanks as the number and list parsers see them: every control character
// and the space.
constexpr bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Strict conversion of one list item: the whole item, blanks around it
// aside, must be a number. VALUE is untouched on failure.
bool ParseExtended(std::string_view item, Extended& value) {
  const auto parsed = mvk::ParseExtendedNumber(item);
  if (!parsed) return false;
  value = *parsed;
  return true;
}

bool ParseSmallInt(std::string_view s, int& value) {
  s = TrimBlanks(s);
  if (s.empty()) return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size();
}

std::string FormatWhole(const char* format, Extended value) { return mvk::FormatNumber(format, value); }

// The full-width (double-byte) form of one single-byte character of an
// angle text; "°" for anything without one.
std::string_view FullWidthOf(char c) {
  static constexpr std::string_view kDigits[10] = {
      "\x82\x4F", "\x82\x50", "\x82\x51", "\x82\x52", "\x82\x53",
      "\x82\x54", "\x82\x55", "\x82\x56", "\x82\x57", "\x82\x58"};
  if (IsDigit(c)) return kDigits[c - '0'];
  switch (c) {
    case '"': return "\x81\x68";   // ”
    case '\'': return "\x81\x66";  // ’
    case '+': return "\x81\x7B";   // ＋
    case ',': return "\x81\x43";   // ，
    case '-': return "\x81\x7C";   // －
    case '.': return "\x81\x44";   // ．
    case '/': return "\x81\x5E";   // ／
    default: return "\x81\x8B";    // °
  }
}

// Degrees, whole minutes and seconds rounded half away from zero, from the
// whole degrees and the minutes (0 to 60) of a magnitude; 60 rounded
// seconds carry into the minutes and 60 minutes into the degrees.
struct TDms {
  Extended D, M, S;
};
TDms SplitMinutes(Extended Degrees, Extended Minutes) {
  TDms R{Degrees, std::trunc(Minutes), 0};
  R.S = RoundHalfAwayExt((Minutes - R.M) * 60);
  if (R.S >= 60) {
    R.M += 1;
    R.S -= 60;
  }
  if (R.M >= 60) {
    R.M -= 60;
    R.D += 1;
  }
  return R;
}

// A value held in a double (an area of 19.04 held as 19.039999999999992)
// must cut to what it means, not to the step below: within a millionth of
// the last decimal of a whole step it counts as that step. Far below what
// survey coordinates of three decimals can make (an area's finest step is
// half of 0.000001), far above a double's noise.
Extended CutNoiseAway(Extended Scaled) {
  const Extended Whole = std::round(Scaled);
  const Extended Tolerance = 1e-6L + std::fabs(Scaled) * 1e-14L;
  return std::fabs(Scaled - Whole) <= Tolerance ? Whole : Scaled;
}

}  // namespace

int RoundHalfAway(Extended X) {
  const Extended r = RoundHalfAwayExt(X);
  // Far-off world points must not overflow a pixel coordinate.
  if (std::isnan(r)) return 0;
  if (r >= static_cast<Extended>(INT_MAX)) return INT_MAX;
  if (r <= static_cast<Extended>(INT_MIN)) return INT_MIN;
  return static_cast<int>(r);
}

Extended RoundToDigits(int Digits, uint8_t Mode, Extended X) {
  const Extended p = std::pow(10.0L, static_cast<Extended>(Digits));
  const Extended scaled = X * p;
  switch (Mode) {
    case 0: return RoundHalfAwayExt(scaled) / p;
    case 2: return std::ceil(CutNoiseAway(scaled)) / p;
    default: return std::floor(CutNoiseAway(scaled)) / p;
  }
}

Extended RoundLengthToDigits(int Digits, uint8_t Mode, Extended X) {
  const Extended p = std::pow(10.0L, static_cast<Extended>(Digits));
  const Extended scaled = X * p;
  // Lengths come from single-precision geometry: a value that misses a
  // whole unit by no more than that precision is the unit, or rounding
  // down and up would give one unit less or more.
  const Extended Whole = std::nearbyint(scaled);
  const Extended Miss = std::min(kWholeUnitMostMiss, kWholeUnitTolerance * std::max(1.0L, std::fabs(scaled)));
  if (Mode != 0 && std::fabs(scaled - Whole) <= Miss) return Whole / p;
  return RoundToDigits(Digits, Mode, X);
}

Extended RoundMeasuredToDigits(int Digits, uint8_t Mode, Extended X, Extended Allowance) {
  const Extended p = std::pow(10.0L, static_cast<Extended>(Digits));
  const Extended Scaled = X * p;
  const Extended Miss = std::fabs(Allowance) * p;
  if (!(Miss < 0.5L)) return RoundHalfAwayExt(Scaled) / p;
  if (Mode == 0) {
    // A half is told from its neighbours only up to a quarter unit away.
    const Extended Half = std::floor(Scaled) + 0.5L;
    if (std::fabs(Scaled - Half) <= std::min(Miss, 0.25L)) return (Half + (Half >= 0 ? 0.5L : -0.5L)) / p;
    return RoundHalfAwayExt(Scaled) / p;
  }
  const Extended Whole = std::nearbyint(Scaled);
  if (std::fabs(Scaled - Whole) <= Miss) return Whole / p;
  return RoundToDigits(Digits, Mode, X);
}

Extended SingleAllowance(Extended Reach) { return kSingleStepsMissed * kSingleStep * std::fabs(Reach); }

void SnapToPitch(Extended& X, Extended Base, Extended Pitch) {
  if (Pitch == 0) return;
  // Multiples of -P are those of P; the half-way test needs a positive pitch.
  Pitch = std::fabs(Pitch);
  const Extended d = X - Base;
  Extended n = std::trunc(d / Pitch);
  // Strictly more than half a pitch away: exactly half-way stays nearer Base.
  if (std::fabs(d - n * Pitch) > Pitch / 2) n += (d > 0) ? 1.0L : -1.0L;
  X = Base + n * Pitch;
  if (std::fabs(X) < AngleTolerance) X = 0;
}

bool NumericKeyFilter(char& Key, uint8_t Mode) {
  const bool accepted = Key == 8 || IsDigit(Key) || (Key == '.' && Mode != 0) ||
                        (Key == '-' && Mode != 0 && Mode != 1);
  if (accepted) return true;
  mvk::Beep();
  Key = 0;
  return false;
}

int ParseFloatList(std::span<Extended> Values, const std::string& S) {
  if (Values.empty()) return 0;
  const std::string_view text(S);
  std::size_t start = 0;
  for (std::size_t i = 0;; ++i) {
    const std::size_t comma = text.find(',', start);
    const std::size_t len = comma == std::string_view::npos ? std::string_view::npos : comma - start;
    if (!ParseExtended(text.substr(start, len), Values[i])) return 0;
    if (comma == std::string_view::npos || i + 1 == Values.size()) return static_cast<int>(i + 1);
    start = comma + 1;
  }
}

int SplitCommaList(const std::string& S, std::span<std::string> Items) {
  std::string_view text = TrimBlanks(S);
  if (text.empty()) return 0;
  std::size_t count = 0;
  while (count < Items.size()) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) {
      // The last item keeps blanks that follow its comma.
      Items[count++] = std::string(text);
      break;
    }
    Items[count++] = std::string(TrimBlanks(text.substr(0, comma)));
    text.remove_prefix(comma + 1);
  }
  return static_cast<int>(count);
}

void AngleToDMSText(std::string& S, Extended Degrees) {
  // Degrees, minutes and seconds of the magnitude, so that angles between
  // -1 and 0 keep their sign and the minutes never turn negative.
  const bool negative = Degrees < 0;
  const Extended a = std::fabs(Degrees);
  const Extended whole = std::trunc(a);
  const auto [d, m, s] = SplitMinutes(whole, (a - whole) * 60);
  // No "-0ﾟ00'00"" for a tiny negative angle that rounds to nothing.
  const bool showSign = negative && (d > 0 || m > 0 || s > 0);
  S = (showSign ? "-" : "") + FormatWhole("%.0Lf", d) + "\xDF" + FormatWhole("%02.0Lf", m) + "'" +
      FormatWhole("%02.0Lf", s) + "\"";
}

void ToFullWidthAngle(std::string& S) {
  std::string out;
  out.reserve(S.size() * 2);
  for (std::size_t i = 0; i < S.size(); ++i) {
    const auto b = static_cast<uint8_t>(S[i]);
    if (mvk::IsCp932LeadByte(b) && i + 1 < S.size()) {
      // A double-byte character is one character: it becomes one "°".
      ++i;
      out += FullWidthOf('\0');
    } else {
      out += FullWidthOf(S[i]);
    }
  }
  S = std::move(out);
}

bool AngleInputToDegrees(uint8_t Mode, Extended& X) {
  if (Mode == 1) {
    X = std::atan(X / 100) * DegPerRad;
    return true;
  }
  if (Mode != 2) return true;
  if (!(std::fabs(X) <= 360)) return false;  // NaN fails here as well
  // D.MMSS read from the fixed "%10.4f" columns of the magnitude; the sign
  // applies to the whole angle, minutes and seconds included.
  const std::string buf = mvk::FormatNumber("%10.4f", std::fabs(X));
  const std::string_view text(buf);
  int deg = 0, min = 0, sec = 0;
  if (text.size() != 10 || !ParseSmallInt(text.substr(0, 5), deg) ||
      !ParseSmallInt(text.substr(6, 2), min) || !ParseSmallInt(text.substr(8, 2), sec))
    return false;
  if (min > 60 || sec > 60) return false;
  const Extended value = deg + min / 60.0L + sec / 3600.0L;
  X = X < 0 ? -value : value;
  return true;
}

Extended DegreesToAngleInput(uint8_t Mode, Extended X) {
  if (Mode == 1) return std::tan(X / DegPerRad) * 100;
  if (Mode != 2) return X;
  const Extended a = std::fabs(X);
  const Extended whole = std::trunc(a);
  const auto [d, m, s] = SplitMinutes(whole, static_cast<double>((a - whole) * 60));
  const Extended value = d + m / 100 + s / 10000;
  return X < 0 ? -value : value;
}

bool LengthInputToMM(uint8_t Mode, Extended& X, double Factor) {
  switch (Mode) {
    case 1: X = X * 1000; break;
    case 2: X = X * 1000 / 3.3L; break;
    case 3: X = X * Factor; break;
    default: break;
  }
  return true;
}

Extended ConvertLength(uint8_t Mode, Extended X, double Factor) {
  switch (Mode) {
    case 1: return X / 1000;
    case 2: return X * 0.0033L;
    // An unset module (0) shows the length in millimetres instead of infinity.
    case 3: return Factor != 0 ? X / Factor : X;
    default: return X;
  }
}

float TextLength(const std::string& S, int Width, int Spacing) {
  // An empty text has no cells and no spacing: length 0.
  if (S.empty()) return 0.0f;
  Extended doubles = 0, singles = 0;
  bool lastIsDouble = false;
  for (std::size_t i = 0; i < S.size(); ++i) {
    // A lead byte at the very end has no trail byte: it counts as one byte.
    lastIsDouble = mvk::IsCp932LeadByte(static_cast<uint8_t>(S[i])) && i + 1 < S.size();
    if (lastIsDouble) {
      ++i;
      doubles += 1;
    } else {
      singles += 1;
    }
  }
  // No spacing follows the last character.
  (lastIsDouble ? doubles : singles) -= 1;
  const Extended bytes = static_cast<Extended>(S.size());
  return static_cast<float>(Width / 20.0L * bytes + Spacing / 10.0L * doubles + Spacing / 20.0L * singles);
}

TPenStyle LineTypeToPenStyle(uint8_t LineType) {
  switch (LineType) {
    case 2: return psDot;
    case 3: case 4: return psDash;
    case 5: case 6: return psDashDot;
    case 7: case 8: return psDashDotDot;
    default: return psSolid;
  }
}

uint8_t PenStyleToLineType(TPenStyle Style) {
  switch (static_cast<uint8_t>(Style) & 0x7F) {
    case psSolid: return 1;
    case psDash: return 3;
    case psDot: return 2;
    case psDashDot: return 5;
    case psDashDotDot: return 7;
    default: return 0;
  }
}

uint8_t ListKindOfIndex(uint8_t I) {
  static constexpr uint8_t kKinds[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  // Slots beyond the table are no list slot; they map to themselves too.
  return I < 10 ? kKinds[I] : I;
}

void ClearKindCounts(int (&Counts)[10]) {
  for (int& c : Counts) c = 0;
}

void IncKindCount(int Kind, int (&Counts)[10]) {
  // A kind outside the ten lists is not counted rather than written past the end.
  if (Kind >= 0 && Kind < 10) ++Counts[Kind];
}
