#pragma once
// The modifications of one undo step, kept compactly. A step that moves a
// whole drawing logs a modification of every entity; a cloned entity and a
// change record for each would hold more than the drawing itself. Here each
// modified entity costs one 16-byte entry (its address, list kind, expected
// bucket) and its image: the fields its class's Assign copies, packed as
// bytes in large blocks. Undo and redo exchange the entity's fields with its
// image, so they give back exactly the values that were kept (never an
// inverse transform, which in singles would not give the old values back).
//
// Only the plain classes take part: lines, arcs, points, texts and
// polylines of plain line segments. What comes back is what Assign from a
// clone would give back: coordinates read through the scale factor, the
// factor 1, a polyline's segments made anew as their Clone makes them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/MvkData.h"

class TMvkUndoImages {
 public:
  struct TEntry {
    TMvkData* Entity = nullptr;
    uint64_t Where : 48;  // block and offset of the image
    uint64_t ListKind : 4;
    uint64_t Group : 4;  // the bucket the entity is expected in, 0..15
    uint64_t Layer : 4;
    uint64_t Shape : 3;  // the class, so the image is read without asking it
    // Set once the entity was found neither in its list nor in the log's
    // hands, or its logging was withdrawn: skipped from then on.
    uint64_t Detached : 1;
  };
  static_assert(sizeof(TEntry) == 16, "an entry is held once per entity of a step");

  // Whether Data's fields can be kept here.
  static bool Takes(const TMvkData& Data);

  // Appends an entry for Data (which Takes) with its present fields.
  void Add(TMvkData& Data, uint8_t ListKind);
  std::size_t Size() const { return Count; }
  TEntry& At(std::size_t Index) {
    return EntryBlocks[Index / EntriesPerBlock][Index % EntriesPerBlock];
  }
  const TEntry& At(std::size_t Index) const {
    return EntryBlocks[Index / EntriesPerBlock][Index % EntriesPerBlock];
  }
  // Whether the entity of entry Index (which must exist) is still of the
  // class its image was made for: an address may have been freed outside
  // the log and taken by another entity.
  bool Fits(std::size_t Index) const;
  // The entity of entry Index takes the kept fields and the image keeps the
  // entity's present ones.
  void Swap(std::size_t Index);
  // The state kept in entry Index's image, which the entity takes at the
  // next exchange.
  uint8_t KeptState(std::size_t Index);
  void SetKeptState(std::size_t Index, uint8_t State);
  // Whether an entry from First on, Length of them, names Data; detached
  // ones only WithDetached.
  bool Names(const TMvkData* Data, std::size_t First, std::size_t Length, bool WithDetached) const;
  // Detaches those entries; how many were.
  int Detach(const TMvkData* Data, std::size_t First, std::size_t Length);

 private:
  static constexpr std::size_t EntriesPerBlock = 4096;
  static constexpr std::size_t BytesPerBlock = std::size_t{1} << 20;
  static constexpr unsigned OffsetBits = 24;

  // Entries and images go into blocks rather than one array each, so that a
  // step of a million entities never copies itself into an array twice its
  // size; a block grows by doubling up to its limit, so that a step of a few
  // changes keeps a few bytes.
  std::vector<std::vector<TEntry>> EntryBlocks;
  std::vector<std::vector<uint8_t>> ByteBlocks;
  std::size_t Count = 0;
  std::size_t LiveBytes = 0;
  // Images left behind when an exchange changed an image's length.
  std::size_t DeadBytes = 0;

  uint64_t Store(const std::vector<uint8_t>& Image);
  uint8_t* ImageAt(uint64_t Where);
  void Compact();
};
