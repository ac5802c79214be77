#pragma once
// The process's resident memory as the kernel counts it, for the benchmarks
// that measure whole stages rather than single allocations.

#include <fstream>
#include <string>

namespace bench {

// A line "Name:   N kB" of /proc/self/status (VmRSS, VmHWM...), in MB.
inline double StatusMb(const char* Name) {
  std::ifstream Status("/proc/self/status");
  std::string Line;
  const std::string Key = std::string(Name) + ":";
  while (std::getline(Status, Line)) {
    if (Line.rfind(Key, 0) == 0) return std::stod(Line.substr(Key.size())) / 1024.0;
  }
  return 0;
}

}  // namespace bench
