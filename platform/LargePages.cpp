#include "platform/LargePages.h"

#include <sys/mman.h>

#include <cstdint>

namespace mvk {

void* MapLargePages(std::size_t Length, std::size_t Align) noexcept {
  // Mapped Align longer, so that the memory can start on its boundary; the
  // slack either side is given back.
  void* const Room = mmap(nullptr, Length + Align, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (Room == MAP_FAILED) return nullptr;
  const auto Start = reinterpret_cast<std::uintptr_t>(Room);
  const std::uintptr_t At = (Start + Align - 1) / Align * Align;
  if (At > Start) munmap(Room, At - Start);
  if (const std::uintptr_t Tail = Start + Align - At; Tail > 0) {
    munmap(reinterpret_cast<void*>(At + Length), Tail);
  }
  // Only advice: without large pages the memory comes as usual.
  madvise(reinterpret_cast<void*>(At), Length, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(At);
}

void UnmapLargePages(void* At, std::size_t Length) noexcept { munmap(At, Length); }

}  // namespace mvk
