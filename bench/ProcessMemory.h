#pragma once
// The process's resident memory as the kernel counts it, for the benchmarks
// that measure whole stages rather than single allocations.

#include <fstream>
#include <sstream>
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

// The resident memory split by what holds it (MB): memory of no file (the
// heaps, the threads' stacks, blocks a program maps itself) and the pages
// of files (the program's and the libraries' code and data, fonts, files
// mapped to be read), which the system can drop and read again.
struct TResidentParts {
  double Anonymous = 0;
  double Files = 0;
};

inline TResidentParts ResidentParts() {
  std::ifstream Maps("/proc/self/smaps");
  std::string Line;
  TResidentParts Parts;
  bool File = false;
  while (std::getline(Maps, Line)) {
    std::istringstream Fields(Line);
    std::string First;
    if (!(Fields >> First)) continue;
    if (First == "Rss:") {
      double Kb = 0;
      Fields >> Kb;
      (File ? Parts.Files : Parts.Anonymous) += Kb / 1024.0;
    } else if (First.back() != ':') {
      // A mapping's own line: "start-end perms offset dev inode [path]".
      std::string Perms, Offset, Device, Inode, Path;
      Fields >> Perms >> Offset >> Device >> Inode >> Path;
      File = !Path.empty() && Path.front() == '/';
    }
  }
  return Parts;
}

}  // namespace bench
