#pragma once
// Where the test fixtures live (set by CTest; falls back to the source tree).

#include <QString>
#include <cstdlib>
#include <string>

inline std::string FixturePath(const std::string& name) {
  const char* dir = std::getenv("MORVEK_FIXTURES");
  std::string base = dir ? dir : std::string(MORVEK_SOURCE_DIR) + "/tests/fixtures";
  return base + "/" + name;
}
