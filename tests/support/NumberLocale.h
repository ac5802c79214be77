#pragma once
// The C library's number locale switched inside a test: the program runs
// under its user's locale (Qt's application object sets it from the
// environment), where printf and strtod write and read a decimal comma.

#include <functional>
#include <string>

namespace mvk_test {

// A locale installed here whose decimal point is a comma (scripts/setup.sh
// generates de_DE.UTF-8); empty when there is none.
std::string DecimalCommaLocale();

// LC_NUMERIC set to Name for the life of the object, then set back.
// Ok() is false when the locale could not be set.
class TScopedNumberLocale {
 public:
  explicit TScopedNumberLocale(const std::string& Name);
  ~TScopedNumberLocale();
  TScopedNumberLocale(const TScopedNumberLocale&) = delete;
  TScopedNumberLocale& operator=(const TScopedNumberLocale&) = delete;
  bool Ok() const { return Set; }

 private:
  std::string Before;
  bool Set = false;
};

}  // namespace mvk_test
