// libFuzzer target: any bytes given to the copy data and shape file reader;
// whatever is read is written back and must read again. Nothing may crash,
// leak, hang, allocate without bound or run into undefined behaviour.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "files/MvkCopyFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TPreviewCharSets CharSets{};
  for (std::size_t i = 0; i < CharSets.size(); ++i) {
    CharSets[i].Width = static_cast<int16_t>(20 + i);
    CharSets[i].Spacing = static_cast<int16_t>(i);
  }
  TCopyLists Lists = NewCopyLists();
  QString Error;
  if (DecodeCopyFile(std::span<const uint8_t>(Data, Size), CharSets, Lists, Error) != CopyFileOk) {
    return 0;
  }
  for (const bool CopyMode : {true, false}) {
    std::vector<uint8_t> Again;
    if (!EncodeCopyFile(Lists, CopyMode, 100.0f, Again, Error)) __builtin_trap();
    TCopyLists Reread = NewCopyLists();
    if (DecodeCopyFile(Again, CharSets, Reread, Error) != CopyFileOk) __builtin_trap();
  }
  return 0;
}
