#include "platform/MappedPages.h"

#include <algorithm>
#include <cstdint>

#if defined(__unix__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace mvk {

TMappedPages::TMappedPages(const void* Base, std::size_t Length) noexcept
    : Base(static_cast<const char*>(Base)), Length(Length) {}

void TMappedPages::Release(std::size_t Offset) noexcept {
#if defined(__unix__)
  Offset = std::min(Offset, Length);
  if (Offset < KeptBehind) return;
  const auto Page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  if (Page == 0) return;
  const auto Start = reinterpret_cast<std::uintptr_t>(Base);
  // Only pages wholly inside the mapped range: the first partial page may
  // belong to bytes before Base.
  const std::uintptr_t From = (Start + Released + Page - 1) / Page * Page;
  const std::uintptr_t To = (Start + Offset - KeptBehind) / Page * Page;
  if (To <= From) return;
  madvise(reinterpret_cast<void*>(From), To - From, MADV_DONTNEED);
  Released = To - Start;
#else
  (void)Offset;
#endif
}

}  // namespace mvk
