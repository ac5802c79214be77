#pragma once
// Fresh memory in large pages: memory filled right after it is mapped costs
// a virtual machine mostly in the system mapping it a small page at a time;
// large pages map it in a few hundred times fewer steps. Each mapping is its
// own, so the advice never reaches the heap's blocks.

#include <cstddef>

namespace mvk {

// The processor's large page.
inline constexpr std::size_t LargePage = std::size_t{2} << 20;

// Length bytes of fresh memory starting at a multiple of Align (a large page
// or a multiple of one), large pages asked for where the system gives them;
// null when it has no room. Given back with UnmapLargePages.
void* MapLargePages(std::size_t Length, std::size_t Align = LargePage) noexcept;
void UnmapLargePages(void* At, std::size_t Length) noexcept;

}  // namespace mvk
