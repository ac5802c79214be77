#pragma once
// A reader of the streams at the top level of an OLE compound file (the
// structured storage an embedded OLE object is saved as). It reads only what
// a placeholder of the object needs: the cached presentation's extent and
// the object's type name. The bytes are never trusted: every sector number,
// chain and size is checked, chains are followed at most once round, and a
// damaged file simply has no streams.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class TOleCompoundFile {
 public:
  // False when Bytes is not a compound file this reader understands.
  bool Open(std::span<const uint8_t> Bytes);
  // The top-level stream of that name (compared without regard to case, as
  // compound files compare names); false when absent or unreadable. Names
  // are given as UTF-16 code units, e.g. u"\x02OlePres000".
  bool ReadStream(std::u16string_view Name, std::vector<uint8_t>& Out) const;

 private:
  struct TEntry {
    std::u16string Name;
    uint8_t Type = 0;  // 1 storage, 2 stream, 5 root
    uint32_t Left = 0, Right = 0, Child = 0;
    uint32_t Start = 0;
    uint64_t Size = 0;
  };

  bool ReadChain(uint32_t Start, uint64_t Size, std::vector<uint8_t>& Out) const;
  bool ReadMiniChain(uint32_t Start, uint64_t Size, std::vector<uint8_t>& Out) const;
  bool SectorBytes(uint32_t Sector, std::span<const uint8_t>& Out) const;
  bool LoadFat(std::span<const uint8_t> Header);
  bool LoadDirectory(uint32_t Start);
  int FindTopLevel(std::u16string_view Name) const;

  std::span<const uint8_t> File;
  uint32_t SectorSize = 512;
  uint32_t MiniSectorSize = 64;
  uint32_t MiniCutoff = 4096;
  uint32_t SectorCount = 0;  // whole or partial sectors after the header
  std::vector<uint32_t> Fat;
  std::vector<uint32_t> MiniFat;
  std::vector<TEntry> Entries;
  std::vector<uint8_t> MiniStream;
};

// The header of a cached presentation stream and the picture bytes after it.
// Format is the standard clipboard format, or 0 when the stream names its
// format by a string.
struct TOlePresentation {
  uint32_t Format = 0;
  uint32_t Width = 0;   // HIMETRIC
  uint32_t Height = 0;  // HIMETRIC
  std::span<const uint8_t> Data;
};

// The little-endian 32-bit word at At of an OLE structure (At + 4 within B).
uint32_t OleWord(std::span<const uint8_t> B, std::size_t At);

// Reads a presentation stream's header; false when it is cut short or its
// lengths run past its end.
bool ReadOlePresentation(std::span<const uint8_t> Stream, TOlePresentation& Out);

// The extent of an OLE object's cached presentation (the "\2OlePres000"
// stream of its compound file) in HIMETRIC units (0.01 mm). False when the
// bytes hold no such stream or its extent is not positive.
bool OlePresentationExtent(std::span<const uint8_t> CompoundFile, int32_t& Cx, int32_t& Cy);
