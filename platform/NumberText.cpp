#include "platform/NumberText.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <locale.h>
#include <system_error>

namespace {

// The C locale as a handle of its own, made once: uselocale gives it to the
// calling thread alone, so a conversion on one thread never changes what
// another thread reads or writes.
locale_t CLocale() {
  static const locale_t Handle = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return Handle;
}

class TCLocaleScope {
 public:
  TCLocaleScope() : Before(CLocale() ? uselocale(CLocale()) : static_cast<locale_t>(nullptr)) {}
  ~TCLocaleScope() {
    if (Before) uselocale(Before);
  }
  TCLocaleScope(const TCLocaleScope&) = delete;
  TCLocaleScope& operator=(const TCLocaleScope&) = delete;

 private:
  locale_t Before;
};

// The parts of a format: the literal text before and after its one
// conversion, with "%%" as "%", and the conversion without its length
// modifier.
struct TFormatParts {
  std::string Before, Spec, After;
};

bool IsConversion(char C) {
  return C == 'f' || C == 'F' || C == 'e' || C == 'E' || C == 'g' || C == 'G' || C == 'a' || C == 'A';
}

void AppendLiteral(std::string& Out, std::string_view Text) {
  for (std::size_t i = 0; i < Text.size(); ++i) {
    Out += Text[i];
    if (Text[i] == '%' && i + 1 < Text.size() && Text[i + 1] == '%') ++i;
  }
}

TFormatParts SplitFormat(std::string_view Format) {
  TFormatParts Parts;
  std::size_t At = 0;
  while (At < Format.size()) {
    if (Format[At] == '%' && At + 1 < Format.size() && Format[At + 1] == '%') {
      At += 2;
      continue;
    }
    if (Format[At] == '%') break;
    ++At;
  }
  AppendLiteral(Parts.Before, Format.substr(0, At));
  if (At == Format.size()) return Parts;
  std::size_t End = At + 1;
  while (End < Format.size() && !IsConversion(Format[End])) ++End;
  if (End == Format.size()) {
    AppendLiteral(Parts.Before, Format.substr(At));
    return Parts;
  }
  for (std::size_t i = At; i < End; ++i) {
    // Only flags, width and precision stay: the length is the overload's.
    const char C = Format[i];
    if (C == '%' || C == '-' || C == '+' || C == ' ' || C == '#' || C == '.' || (C >= '0' && C <= '9')) Parts.Spec += C;
  }
  Parts.Spec += Format[End];
  AppendLiteral(Parts.After, Format.substr(End + 1));
  return Parts;
}

// A text of a number that shows as zero: no digit but zeros before an
// exponent.
bool ShowsZero(std::string_view Text) {
  for (const char C : Text) {
    if (C == 'e' || C == 'E' || C == 'p' || C == 'P') break;
    if (C >= '1' && C <= '9') return false;
  }
  return true;
}

template <class TValue>
std::string FormatOne(const std::string& Spec, const char* Length, TValue Value) {
  const std::string Full = Spec.substr(0, Spec.size() - 1) + Length + Spec.back();
  char Buffer[512];
  int N = 0;
  {
    const TCLocaleScope C;
    N = std::snprintf(Buffer, sizeof Buffer, Full.c_str(), Value);
  }
  if (N < 0) return std::string();
  return std::string(Buffer, std::min<std::size_t>(static_cast<std::size_t>(N), sizeof Buffer - 1));
}

template <class TValue>
std::string FormatAny(const char* Format, const char* Length, TValue Value) {
  const TFormatParts Parts = SplitFormat(Format ? Format : "");
  if (Parts.Spec.empty()) return Parts.Before;
  std::string Number = FormatOne(Parts.Spec, Length, Value);
  if (std::signbit(Value) && std::isfinite(Value) && ShowsZero(Number)) Number = FormatOne(Parts.Spec, Length, TValue{0});
  return Parts.Before + Number + Parts.After;
}

bool IsBlank(char C) { return static_cast<unsigned char>(C) <= 0x20; }

std::string_view TrimBlanks(std::string_view S) {
  while (!S.empty() && IsBlank(S.front())) S.remove_prefix(1);
  while (!S.empty() && IsBlank(S.back())) S.remove_suffix(1);
  return S;
}

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

std::size_t SkipDigits(std::string_view S, std::size_t i) {
  while (i < S.size() && IsDigit(S[i])) ++i;
  return i;
}

// Sign, digits with an optional point (at least one digit), an optional
// exponent; nothing else, whatever the C library would take.
bool IsDecimalNumber(std::string_view S) {
  std::size_t i = 0;
  if (i < S.size() && (S[i] == '+' || S[i] == '-')) ++i;
  const std::size_t IntStart = i;
  i = SkipDigits(S, i);
  std::size_t Digits = i - IntStart;
  if (i < S.size() && S[i] == '.') {
    const std::size_t FracStart = ++i;
    i = SkipDigits(S, i);
    Digits += i - FracStart;
  }
  if (Digits == 0) return false;
  if (i < S.size() && (S[i] == 'e' || S[i] == 'E')) {
    ++i;
    if (i < S.size() && (S[i] == '+' || S[i] == '-')) ++i;
    const std::size_t ExpStart = i;
    i = SkipDigits(S, i);
    if (i == ExpStart) return false;
  }
  return i == S.size();
}

template <class TValue>
std::optional<TValue> ParseAny(std::string_view Text) {
  std::string_view S = TrimBlanks(Text);
  if (!IsDecimalNumber(S)) return std::nullopt;
  if (S.front() == '+') S.remove_prefix(1);  // from_chars takes no plus sign
  TValue V = 0;
  const auto [End, Error] = std::from_chars(S.data(), S.data() + S.size(), V);
  if (Error != std::errc() || End != S.data() + S.size() || !std::isfinite(V)) return std::nullopt;
  return V == 0 ? TValue{0} : V;
}

template <class TValue>
std::string Shortest(TValue Value) {
  if (!std::isfinite(Value)) return std::string();
  if (Value == 0) return "0";
  char Buffer[64];
  const auto [End, Error] = std::to_chars(Buffer, Buffer + sizeof Buffer, Value);
  if (Error != std::errc()) return std::string();
  return std::string(Buffer, End);
}

// Whether Text reads back as Value, a single through the double it reads as.
template <class TValue>
bool ReadsBackAs(const std::string& Text, TValue Value) {
  const std::optional<double> Back = ParseAny<double>(Text);
  return Back && static_cast<TValue>(*Back) == Value;
}

template <class TValue>
std::string Kept(const char* Format, TValue Value) {
  const TFormatParts Parts = SplitFormat(Format ? Format : "");
  if (Parts.Spec.empty() || !std::isfinite(Value)) return Shortest(Value);
  const std::string Usual = FormatAny(Format, "", static_cast<double>(Value));
  const std::string Number = Usual.substr(Parts.Before.size(), Usual.size() - Parts.Before.size() - Parts.After.size());
  if (ReadsBackAs(Number, Value)) return Usual;
  return Parts.Before + Shortest(Value) + Parts.After;
}

}  // namespace

namespace mvk {

std::string FormatNumber(const char* Format, double Value) { return FormatAny(Format, "", Value); }

std::string FormatNumber(const char* Format, long double Value) { return FormatAny(Format, "L", Value); }

std::optional<double> ParseNumber(std::string_view Text) { return ParseAny<double>(Text); }

std::optional<long double> ParseExtendedNumber(std::string_view Text) { return ParseAny<long double>(Text); }

std::string ShortestNumber(double Value) { return Shortest(Value); }

std::string ShortestNumber(float Value) { return Shortest(Value); }

std::string KeptNumber(const char* Format, double Value) { return Kept(Format, Value); }

std::string KeptNumber(const char* Format, float Value) { return Kept(Format, Value); }

}  // namespace mvk
