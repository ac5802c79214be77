#pragma once
// The memory of the records of large characters' pixels.
//
// At every new zoom each character on the screen is recorded anew, and the
// records grow toward their budget in memory the process has not touched
// before. Taken from malloc on a band worker that memory is its thread's
// arena growing a page at a time, each page made writable and faulted in
// alone, and on a virtual machine the first touch of a page costs more than
// the fill of a character. Here the records' lists are cut, in the order
// they are made, from blocks of two megabytes, each one huge page where
// the system gives them. A block emptied while others are held is kept for
// the next records (the budget drops the records of a font together, and
// the next zoom makes as many again), no more of them than are held; once
// no list is held, every block goes back to the system.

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
