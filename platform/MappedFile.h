#pragma once
// A read-only mapping of a file that another program may cut short, extend,
// rewrite or remove while it is read. A page past a new end of the file
// would raise SIGBUS when touched and end the whole program with every open
// drawing; here such a page reads as zeros instead, and Unchanged() tells
// the reader afterwards to refuse what it made of the bytes.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/MappedPages.h"

class QFileDevice;

namespace mvk {

// The refusal of a file that changed while it was read.
extern const char* const FileChangedWhileReadText;

class TMappedFile {
 public:
  // Maps Length bytes of File from Start. Data() is null when the file
  // cannot be mapped (or too many are being read at once); the caller then
  // reads it otherwise.
  TMappedFile(QFileDevice& File, std::int64_t Start, std::int64_t Length);
  ~TMappedFile();
  TMappedFile(const TMappedFile&) = delete;
  TMappedFile& operator=(const TMappedFile&) = delete;

  const std::uint8_t* Data() const { return Base; }
  std::size_t Size() const { return Length; }
  std::span<const std::uint8_t> Bytes() const { return {Base, Base ? Length : 0}; }
  // The pages the reader has gone past, given back as it moves on.
  TMappedPages& Pages() { return Passed; }

  // True while the file is as it was when mapped: no page past its end was
  // touched, it has the same size and modification time, and its name
  // still leads to it.
  bool Unchanged() const;

 private:
  QFileDevice& File;
  const std::uint8_t* Base = nullptr;
  std::size_t Length = 0;
  std::int64_t End = 0;  // the file's size the mapping expects
  int Slot = -1;         // the guarded range's slot
  TMappedPages Passed;
  struct TIdentity {
    std::int64_t Size = -1;
    std::int64_t ModifiedNs = 0;
    std::uint64_t Device = 0, Inode = 0;
  } Before;

  static bool Identify(int Handle, TIdentity& Out);
};

}  // namespace mvk
