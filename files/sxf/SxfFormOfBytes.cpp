#include "files/sxf/SxfFormOfBytes.h"

#include <algorithm>
#include <cctype>

namespace sxf {

namespace {

// The header of a file of ours or of other programs is a few hundred bytes;
// a description further on is no header's.
constexpr std::size_t HeaderReach = 64 * 1024;

bool ContainsFolded(std::string_view Text, std::string_view Word) {
  const auto Same = [](char A, char B) {
    return std::tolower(static_cast<unsigned char>(A)) == std::tolower(static_cast<unsigned char>(B));
  };
  return std::search(Text.begin(), Text.end(), Word.begin(), Word.end(), Same) != Text.end();
}

}  // namespace

bool IsFeatureCommentForm(std::string_view Data, bool ByName) {
  const std::string_view Head = Data.substr(0, HeaderReach);
  const std::size_t End = Head.find("ENDSEC");
  const std::size_t At = Head.substr(0, End).find("FILE_DESCRIPTION");
  if (At == std::string_view::npos) return ByName;
  std::string_view Description = Head.substr(At, End == std::string_view::npos ? End : End - At);
  Description = Description.substr(0, Description.find(");"));
  if (ContainsFolded(Description, "feature_mode")) return true;
  if (ContainsFolded(Description, "AP202_mode")) return false;
  return ByName;
}

}  // namespace sxf
