/*
 * Reads named streams from an OLE compound file held in memory and decodes the presentation header
 * found in one. Open comes first: it checks the header, loads the sector table (FAT), then the
 * directory, whose sectors are chained through that table, and last the mini stream with its own
 * table. ReadStream finds a name in the directory tree and follows one of the two tables,
 * depending on the stream's size. The reader keeps a view of the caller's bytes, so they must
 * outlive it. Chain walks are bounded by visited marks or step counts, so a looping chain cannot
 * run forever.
 */
#include "core/OleCompoundFile.h"

#include <algorithm>

namespace {

constexpr uint8_t Signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr uint32_t EndOfChain = 0xFFFFFFFE;
constexpr uint32_t NoStream = 0xFFFFFFFF;
// Sector numbers from here up are reserved for marks such as EndOfChain, so SectorCount is capped
// at this value.
constexpr uint32_t MaxRegularSector = 0xFFFFFFFA;
constexpr std::size_t HeaderDifatEntries = 109;
constexpr std::size_t EntrySize = 128;

// Reads little-endian whatever the host's byte order: bytes FE FF give 0xFFFE. There is no bounds
// check, so the caller must know that At + 1 lies inside B.
uint16_t U16(std::span<const uint8_t> B, std::size_t At) {
  return static_cast<uint16_t>(B[At] | (B[At + 1] << 8));
}

// Each byte is widened before its shift; a plain byte would be promoted to int, and shifting by 24
// could reach the sign bit. The caller vouches for At + 3.
uint32_t U32(std::span<const uint8_t> B, std::size_t At) {
  return static_cast<uint32_t>(B[At]) | (static_cast<uint32_t>(B[At + 1]) << 8) |
         (static_cast<uint32_t>(B[At + 2]) << 16) | (static_cast<uint32_t>(B[At + 3]) << 24);
}

// Folds only a to z; every other character has to match exactly.
char16_t Upper(char16_t C) { return (C >= u'a' && C <= u'z') ? static_cast<char16_t>(C - 32) : C; }

bool SameName(std::u16string_view A, std::u16string_view B) {
  return A.size() == B.size() &&
         std::equal(A.begin(), A.end(), B.begin(),
                    [](char16_t X, char16_t Y) { return Upper(X) == Upper(Y); });
}

}  // namespace

// Resets the object first, so it can be reused for another file. Read streams only after it has
// returned true.
bool TOleCompoundFile::Open(std::span<const uint8_t> Bytes) {
  *this = TOleCompoundFile();
  // 512 bytes cover every header field read here and in LoadFat: the last of the 109 sector
  // numbers at 0x4C ends at 76 + 436 = 512.
  if (Bytes.size() < 512 || !std::equal(Signature, Signature + 8, Bytes.begin())) return false;
  if (U16(Bytes, 0x1C) != 0xFFFE) return false;
  const uint16_t Shift = U16(Bytes, 0x1E);
  const uint16_t MiniShift = U16(Bytes, 0x20);
  // The sizes are powers of two: 9 gives 512-byte sectors, 12 gives 4096, and 6 gives 64-byte mini
  // sectors.
  if ((Shift != 9 && Shift != 12) || MiniShift != 6) return false;
  File = Bytes;
  SectorSize = 1u << Shift;
  MiniSectorSize = 1u << MiniShift;
  MiniCutoff = U32(Bytes, 0x38);
  if (Bytes.size() <= SectorSize) return false;
  // The header takes up one sector and a partial last sector counts as one. With 512-byte sectors,
  // a file of 1300 bytes has 2, the second holding 276 bytes. The size check above keeps the
  // subtraction from wrapping.
  SectorCount = static_cast<uint32_t>(
      std::min<std::size_t>((Bytes.size() - SectorSize + SectorSize - 1) / SectorSize, MaxRegularSector));
  // The FAT must be loaded first, since LoadDirectory follows it. Success also guarantees that
  // Entries[0] exists and is the root.
  if (!LoadFat(Bytes) || !LoadDirectory(U32(Bytes, 0x30))) return false;

  // The mini stream (the root's stream) and its allocation table serve the
  // small streams; a file without them still has its large streams.
  const TEntry& Root = Entries[0];
  // A failed read can leave part of the data behind. Clearing it makes ReadMiniChain refuse any
  // stream that is not empty.
  if (Root.Size > 0 && !ReadChain(Root.Start, Root.Size, MiniStream)) MiniStream.clear();
  uint32_t Sector = U32(Bytes, 0x3C);
  const uint32_t MiniFatSectors = U32(Bytes, 0x40);
  // The sector count bounds a looping chain, and the test against Fat.size() guards the lookup at
  // the end of the loop body.
  for (uint32_t I = 0; I < MiniFatSectors && I < SectorCount && Sector < Fat.size(); ++I) {
    std::span<const uint8_t> S;
    if (!SectorBytes(Sector, S) || S.size() < SectorSize) break;
    for (std::size_t At = 0; At < SectorSize; At += 4) MiniFat.push_back(U32(S, At));
    Sector = Fat[Sector];
  }
  return true;
}

// Sector 0 starts right after the header, hence the + 1: with 512-byte sectors, sector 2 starts at
// 1536. The last sector may come out short, so callers needing a whole one check the size.
bool TOleCompoundFile::SectorBytes(uint32_t Sector, std::span<const uint8_t>& Out) const {
  if (Sector >= SectorCount) return false;
  const std::size_t At = (static_cast<std::size_t>(Sector) + 1) * SectorSize;
  if (At >= File.size()) return false;
  Out = File.subspan(At, std::min<std::size_t>(SectorSize, File.size() - At));
  return true;
}

bool TOleCompoundFile::LoadFat(std::span<const uint8_t> Header) {
  const uint32_t FatSectors = U32(Header, 0x2C);
  if (FatSectors > SectorCount) return false;
  std::vector<uint32_t> FatList;
  for (std::size_t I = 0; I < HeaderDifatEntries && FatList.size() < FatSectors; ++I)
    FatList.push_back(U32(Header, 0x4C + 4 * I));
  // Further FAT sector numbers sit in a chain of DIFAT sectors, each ending
  // with the number of the next one.
  uint32_t Difat = U32(Header, 0x44);
  // Each round uses up one step, so a chain that loops stops after SectorCount rounds.
  for (uint32_t Steps = 0; FatList.size() < FatSectors && Steps < SectorCount; ++Steps) {
    std::span<const uint8_t> S;
    if (!SectorBytes(Difat, S) || S.size() < SectorSize) return false;
    // The strict comparison leaves out the last word, which is the link: a 512-byte sector gives
    // 127 numbers, not 128.
    for (std::size_t At = 0; At + 4 < SectorSize && FatList.size() < FatSectors; At += 4)
      FatList.push_back(U32(S, At));
    Difat = U32(S, SectorSize - 4);
  }
  if (FatList.size() < FatSectors) return false;
  // The order of FatList matters, because Fat[n] must be the successor of sector n. With 128
  // entries per sector, entry 130 is the third word of the second FAT sector.
  for (uint32_t Sector : FatList) {
    std::span<const uint8_t> S;
    if (!SectorBytes(Sector, S) || S.size() < SectorSize) return false;
    for (std::size_t At = 0; At < SectorSize; At += 4) Fat.push_back(U32(S, At));
  }
  return true;
}

// Entries are stored in chain order, unused ones included, because the Left, Right and Child links
// are indexes into that order.
bool TOleCompoundFile::LoadDirectory(uint32_t Start) {
  std::vector<bool> Seen(SectorCount, false);
  uint32_t Sector = Start;
  while (Sector != EndOfChain) {
    std::span<const uint8_t> S;
    // SectorBytes has to be tested first: it proves Sector is below SectorCount, the size of Seen.
    if (!SectorBytes(Sector, S) || Sector >= Fat.size() || Seen[Sector]) return false;
    Seen[Sector] = true;
    for (std::size_t At = 0; At + EntrySize <= S.size(); At += EntrySize) {
      const auto E = S.subspan(At, EntrySize);
      TEntry Entry;
      // The name length counts its closing zero, in bytes.
      const std::size_t Units = std::min<std::size_t>(U16(E, 0x40), 64) / 2;
      // Stops before the closing zero: a length of 22 bytes is 11 units and gives 10 characters. A
      // length of 0 gives an empty name.
      for (std::size_t K = 0; K + 1 < Units; ++K)
        Entry.Name.push_back(static_cast<char16_t>(U16(E, 2 * K)));
      Entry.Type = E[0x42];
      Entry.Left = U32(E, 0x44);
      Entry.Right = U32(E, 0x48);
      Entry.Child = U32(E, 0x4C);
      Entry.Start = U32(E, 0x74);
      // Version 3 files keep only 32 bits of the size; the rest may be junk.
      Entry.Size = U32(E, 0x78);
      if (SectorSize == 4096) Entry.Size |= static_cast<uint64_t>(U32(E, 0x7C)) << 32;
      Entries.push_back(std::move(Entry));
    }
    Sector = Fat[Sector];
  }
  // Type 5 marks the root storage, which must be the first entry.
  return !Entries.empty() && Entries[0].Type == 5;
}

bool TOleCompoundFile::ReadChain(uint32_t Start, uint64_t Size, std::vector<uint8_t>& Out) const {
  Out.clear();
  // Tested before the reserve, so a damaged size cannot ask for more memory than the file's
  // sectors could fill.
  if (Size > static_cast<uint64_t>(SectorCount) * SectorSize) return false;
  Out.reserve(static_cast<std::size_t>(Size));
  std::vector<bool> Seen(SectorCount, false);  // a chain that loops is damaged
  uint32_t Sector = Start;
  // A size of zero succeeds without looking at Start, which need not be a valid sector then.
  while (Out.size() < Size) {
    std::span<const uint8_t> S;
    if (Sector >= Fat.size() || !SectorBytes(Sector, S) || Seen[Sector]) return false;
    Seen[Sector] = true;
    // A stream of 1000 bytes in 512-byte sectors takes 512 and then 488. A short last sector is
    // accepted as long as it holds the bytes needed.
    const std::size_t Take = static_cast<std::size_t>(std::min<uint64_t>(SectorSize, Size - Out.size()));
    if (S.size() < Take) return false;
    Out.insert(Out.end(), S.begin(), S.begin() + static_cast<std::ptrdiff_t>(Take));
    Sector = Fat[Sector];
  }
  return true;
}

// Works as ReadChain does, but the sector numbers count 64-byte pieces of MiniStream and the links
// come from MiniFat.
bool TOleCompoundFile::ReadMiniChain(uint32_t Start, uint64_t Size,
                                     std::vector<uint8_t>& Out) const {
  Out.clear();
  if (Size > MiniStream.size()) return false;
  Out.reserve(static_cast<std::size_t>(Size));
  // Rounded down, so a sector that passes the test below lies wholly inside MiniStream.
  const std::size_t MiniSectors = MiniStream.size() / MiniSectorSize;
  std::vector<bool> Seen(MiniSectors, false);
  uint32_t Sector = Start;
  while (Out.size() < Size) {
    if (Sector >= MiniSectors || Sector >= MiniFat.size() || Seen[Sector]) return false;
    Seen[Sector] = true;
    const std::size_t At = static_cast<std::size_t>(Sector) * MiniSectorSize;
    const std::size_t Take = static_cast<std::size_t>(std::min<uint64_t>(MiniSectorSize, Size - Out.size()));
    Out.insert(Out.end(), MiniStream.begin() + static_cast<std::ptrdiff_t>(At),
               MiniStream.begin() + static_cast<std::ptrdiff_t>(At + Take));
    Sector = MiniFat[Sector];
  }
  return true;
}

// The entries of a storage form a tree through their left and right links,
// hung from the storage's child link; each entry is visited once at most.
int TOleCompoundFile::FindTopLevel(std::u16string_view Name) const {
  // Both links are followed instead of picking a side by name order, so the search does not depend
  // on the tree being sorted. Children of nested storages are not searched.
  if (Entries.empty()) return -1;
  std::vector<bool> Seen(Entries.size(), false);
  std::vector<uint32_t> Pending{Entries[0].Child};
  while (!Pending.empty()) {
    const uint32_t I = Pending.back();
    Pending.pop_back();
    if (I == NoStream || I >= Entries.size() || Seen[I]) continue;
    Seen[I] = true;
    if (SameName(Entries[I].Name, Name)) return static_cast<int>(I);
    Pending.push_back(Entries[I].Left);
    Pending.push_back(Entries[I].Right);
  }
  return -1;
}

bool TOleCompoundFile::ReadStream(std::u16string_view Name, std::vector<uint8_t>& Out) const {
  Out.clear();
  const int I = FindTopLevel(Name);
  if (I < 0 || Entries[static_cast<std::size_t>(I)].Type != 2) return false;
  const TEntry& E = Entries[static_cast<std::size_t>(I)];
  // A stream exactly as large as the cutoff is in regular sectors: with a cutoff of 4096, 4095
  // bytes are read from the mini stream and 4096 through the FAT.
  if (E.Size < MiniCutoff) return ReadMiniChain(E.Start, E.Size, Out);
  return ReadChain(E.Start, E.Size, Out);
}

// The presentation stream starts with its clipboard format (none, a
// standard format number, or a length and a format name), then the size of
// its target device record plus four and that record, then aspect, index,
// advise flags and a reserved word, then the width and height in HIMETRIC.
uint32_t OleWord(std::span<const uint8_t> B, std::size_t At) { return U32(B, At); }

// Out.Data is a view into B, so B must outlive it. It is set only when the stated length fits in
// what is left.
bool ReadOlePresentation(std::span<const uint8_t> B, TOlePresentation& Out) {
  std::size_t At = 0;
  auto Take = [&](uint32_t& V) {
    // At never passes B.size(), so this subtraction cannot wrap; comparing At + 4 with the size
    // would lose that guarantee for large skips.
    if (B.size() - At < 4) return false;
    V = U32(B, At);
    At += 4;
    return true;
  };
  auto Skip = [&](uint32_t N) {
    if (B.size() - At < N) return false;
    At += N;
    return true;
  };
  uint32_t Marker = 0, DeviceSize = 0;
  Out = TOlePresentation{};
  if (!Take(Marker)) return false;
  // These two markers are followed by a format number. Any other value is the byte length of a
  // name, which is skipped; 0 skips nothing.
  if (Marker == 0xFFFFFFFF || Marker == 0xFFFFFFFE) {
    if (!Take(Out.Format)) return false;
  } else if (!Skip(Marker)) {
    return false;
  }
  // The size counts its own four bytes, so 4 means there is no device record and less than 4 is
  // invalid.
  if (!Take(DeviceSize) || DeviceSize < 4 || !Skip(DeviceSize - 4)) return false;
  uint32_t Aspect = 0, Index = 0, Advise = 0, Reserved = 0, Size = 0;
  if (!Take(Aspect) || !Take(Index) || !Take(Advise) || !Take(Reserved) || !Take(Out.Width) ||
      !Take(Out.Height))
    return false;
  // A header without the data length still gives the extent.
  if (Take(Size) && B.size() - At >= Size) Out.Data = B.subspan(At, Size);
  return true;
}

// Cx and Cy are written only on success. They are in HIMETRIC units of 0.01 mm, so 2540 is one
// inch.
bool OlePresentationExtent(std::span<const uint8_t> CompoundFile, int32_t& Cx, int32_t& Cy) {
  TOleCompoundFile File;
  std::vector<uint8_t> Pres;
  TOlePresentation P;
  if (!File.Open(CompoundFile) || !File.ReadStream(u"\x02OlePres000", Pres) ||
      !ReadOlePresentation(Pres, P))
    return false;
  // Values above 0x7FFFFFFF would turn negative in the int32_t results.
  if (P.Width == 0 || P.Height == 0 || P.Width > 0x7FFFFFFF || P.Height > 0x7FFFFFFF) return false;
  Cx = static_cast<int32_t>(P.Width);
  Cy = static_cast<int32_t>(P.Height);
  return true;
}
