#pragma once
// Numbers as files and dumps hold them: a decimal point whatever the locale
// says. The C library's own conversions (std::to_string, std::stod, atof,
// printf) follow LC_NUMERIC, which Qt takes from the environment, so a test
// built on them reads "1,5" where the file says "1.5" under a decimal-comma
// locale.

#include <charconv>
#include <limits>
#include <string>
#include <string_view>

namespace test_numbers {

// V with Decimals digits after the point ("%.*f" in the C locale).
inline std::string Fixed(double V, int Decimals = 6) {
  char B[400];
  const auto R = std::to_chars(B, B + sizeof B, V, std::chars_format::fixed, Decimals);
  return std::string(B, R.ptr);
}

// V with Digits significant digits ("%.*g" in the C locale).
inline std::string General(double V, int Digits) {
  char B[64];
  const auto R = std::to_chars(B, B + sizeof B, V, std::chars_format::general, Digits);
  return std::string(B, R.ptr);
}

// The number at the start of S after blanks and a "+" (as std::stod and
// std::stof take it in the C locale); NaN where none stands there.
template <class T = double>
T Parse(std::string_view S) {
  while (!S.empty() && (S.front() == ' ' || S.front() == '\t')) S.remove_prefix(1);
  if (!S.empty() && S.front() == '+') S.remove_prefix(1);
  T V = std::numeric_limits<T>::quiet_NaN();
  std::from_chars(S.data(), S.data() + S.size(), V);
  return V;
}

}  // namespace test_numbers
