/*
 * Switches LC_NUMERIC for a scope and finds a comma locale by printing 0.5 under each candidate,
 * since a name alone proves nothing.
 */
#include "tests/support/NumberLocale.h"

#include <clocale>
#include <cstdio>

namespace mvk_test {

std::string DecimalCommaLocale() {
  for (const char* Name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR"}) {
    const TScopedNumberLocale Trial(Name);
    if (!Trial.Ok()) continue;
    char Text[16];
    std::snprintf(Text, sizeof Text, "%.1f", 0.5);
    if (std::string(Text) == "0,5") return Name;
  }
  return {};
}

TScopedNumberLocale::TScopedNumberLocale(const std::string& Name) {
  const char* Current = std::setlocale(LC_NUMERIC, nullptr);
  // Copied into a string, because a later setlocale call may overwrite the text it returned.
  Before = Current ? Current : "C";
  Set = std::setlocale(LC_NUMERIC, Name.c_str()) != nullptr;
}

TScopedNumberLocale::~TScopedNumberLocale() { std::setlocale(LC_NUMERIC, Before.c_str()); }

}  // namespace mvk_test
