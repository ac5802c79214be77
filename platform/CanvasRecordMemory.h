#pragma once
// The memory of the records of large characters' pixels.
//
// At every new zoom each character on the screen is recorded anew, and the
// records grow toward their budget in memory the process has not touched
// before. Taken from malloc on a band worker that memory is its thread's
// arena growing a page at a time, each page made writable and faulted in
// alone; on a virtual machine that costs more than the fill of the
// character. Here the records' lists are cut from blocks mapped whole (the
// pages put in at once), in the order they are made. A block goes back to
// the system when the last list cut from it is given back; one emptied
// block is kept for the next while others are in use, and none once no
// record holds any.

#include <cstddef>

namespace mvk {

// BYTES of memory for a record's list (8-aligned). Safe on any thread.
void* TakeRecordMemory(std::size_t bytes);
// Gives back P, taken for BYTES. Safe on any thread.
void GiveRecordMemory(void* p, std::size_t bytes) noexcept;

// The blocks mapped now, the one kept for the next included.
std::size_t RecordMemoryBlocks();

// The allocator of the records' lists.
template <typename T>
struct TRecordAllocator {
  using value_type = T;
  TRecordAllocator() = default;
  template <typename U>
  TRecordAllocator(const TRecordAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(TakeRecordMemory(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { GiveRecordMemory(p, n * sizeof(T)); }
  friend bool operator==(const TRecordAllocator&, const TRecordAllocator&) { return true; }
};

}  // namespace mvk
