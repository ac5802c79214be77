/*
 * Converts between cell text and values for the rest of the survey code. Most readers return an
 * empty optional for input they refuse, so callers must test before use. Whole numbers are parsed
 * here after trimming, while decimal numbers and angles are passed on to shared helpers. The
 * splitters cut raw bytes and return copies that do not depend on the text passed in.
 */
#include "survey/SurveyText.h"

#include <algorithm>

#include <QString>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/MvkNumbers.h"
#include "platform/Cp932.h"
#include "platform/NumberText.h"
#include "platform/TypedNumber.h"

namespace survey {

namespace {

// Without the cast, a signed char would make CP932 bytes from 0x80 up negative, and they would be
// trimmed as blanks.
bool IsBlank(char C) { return static_cast<unsigned char>(C) <= 0x20; }

}  // namespace

std::string Trim(std::string_view S) {
  std::size_t Begin = 0;
  std::size_t End = S.size();
  while (Begin < End && IsBlank(S[Begin])) ++Begin;
  while (End > Begin && IsBlank(S[End - 1])) --End;
  return std::string(S.substr(Begin, End - Begin));
}

std::optional<int32_t> ParseInt(std::string_view S) {
  const std::string T = Trim(S);
  // Twelve characters hold any int32_t with its sign ("-2147483648" has 11) and keep strtoll far
  // from overflow, so the range check below sees the true value.
  if (T.empty() || T.size() > 12) return std::nullopt;
  std::size_t I = (T[0] == '+' || T[0] == '-') ? 1 : 0;
  if (I == T.size()) return std::nullopt;
  for (std::size_t K = I; K < T.size(); ++K) {
    if (T[K] < '0' || T[K] > '9') return std::nullopt;
  }
  const long long V = std::strtoll(T.c_str(), nullptr, 10);
  if (V < INT32_MIN || V > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(V);
}

bool HoldsControlByte(std::string_view S) {
  return std::any_of(S.begin(), S.end(), [](char C) {
    const auto B = static_cast<unsigned char>(C);
    // Tab and line breaks count as control bytes too.
    return B < 0x20 || B == 0x7F;
  });
}

// A NaN fails this comparison and is therefore out of range, here and for elevations.
bool CoordinateInRange(double V) { return std::fabs(V) <= LargestCoordinate; }
bool ElevationInRange(double V) { return std::fabs(V) <= LargestElevation; }

std::optional<double> ParseNumber(std::string_view S) { return mvk::ParseNumber(S); }

std::optional<double> ParseTypedNumber(std::string_view S) {
  return mvk::ParseTypedNumber(mvk::Cp932ToQString(std::string(S)));
}


std::string Format(const char* Pattern, double Value) { return mvk::FormatNumber(Pattern, Value); }

std::string FormatExtended(const char* Pattern, Extended Value) { return mvk::FormatNumber(Pattern, Value); }

std::string FormatInt(const char* Pattern, long long Value) {
  char Buf[64];
  const int N = std::snprintf(Buf, sizeof Buf, Pattern, Value);
  if (N < 0) return std::string();
  // snprintf returns the length the full text would have had, so a longer result is cut to the 63
  // characters that are in Buf.
  return std::string(Buf, std::min<std::size_t>(static_cast<std::size_t>(N), sizeof Buf - 1));
}

std::string PadLeft(const std::string& S, std::size_t Width) {
  return S.size() >= Width ? S : std::string(Width - S.size(), ' ') + S;
}

std::vector<std::string> SplitLines(std::string_view Text) {
  std::vector<std::string> Lines;
  std::size_t Start = 0;
  for (std::size_t I = 0; I < Text.size(); ++I) {
    if (Text[I] != '\r' && Text[I] != '\n') continue;
    Lines.emplace_back(Text.substr(Start, I - Start));
    // Steps over the LF of a CR LF pair, which would otherwise add an empty line after each real
    // one.
    if (Text[I] == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n') ++I;
    Start = I + 1;
  }
  if (Start < Text.size()) Lines.emplace_back(Text.substr(Start));
  return Lines;
}

std::vector<std::string> SplitFields(std::string_view Text, char Separator, std::size_t MaxFields) {
  std::vector<std::string> Fields(MaxFields);
  std::size_t Count = 0;
  while (Count < MaxFields) {
    const std::size_t Pos = Text.find(Separator);
    Fields[Count++] = Trim(Text.substr(0, Pos));
    // At the last separator-free piece the remaining entries stay empty: "a,b" with MaxFields 4
    // gives "a", "b", "", "".
    if (Pos == std::string_view::npos) break;
    Text.remove_prefix(Pos + 1);
  }
  return Fields;
}

std::optional<Extended> DmsToDegrees(Extended Dms) {
  Extended Degrees = Dms;
  if (!AngleInputToDegrees(2, Degrees)) return std::nullopt;
  return Degrees;
}

Extended DegreesToDms(Extended Degrees) { return DegreesToAngleInput(2, Degrees); }

std::optional<double> CheckMarkSize(double Size) {
  const double Tenths = std::round(Size * 10);
  // Written as a negated range so that NaN is refused. Rounding comes first: 1.26 becomes 13
  // tenths and returns 1.3, while 0.04 becomes 0 and is refused.
  if (!(Tenths >= MinMarkSize * 10 - 1e-9 && Tenths <= MaxMarkSize * 10 + 1e-9)) return std::nullopt;
  return Tenths / 10;
}

}  // namespace survey
