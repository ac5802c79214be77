#pragma once
// An allocator for arrays of many megabytes that are filled right after
// they are made (a list's grid of extents, remade at every open). The cost
// of such an array lies mostly in the system mapping its memory a small page
// at a time; asking for large pages maps it in a few hundred times fewer
// steps. Such an array is a mapping of its own, given back whole when it is
// freed, so that the advice never reaches the heap's other blocks. Arrays
// below a large page, and every array under the address sanitizer (which
// watches the heap, not mappings), come from the ordinary heap.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace mvk {

inline constexpr std::size_t LargePage = std::size_t{2} << 20;

#if defined(__linux__) && defined(MADV_HUGEPAGE) && !defined(__SANITIZE_ADDRESS__)
#define MVK_LARGE_PAGES 1
#endif

template <class T>
class TLargePageAllocator {
 public:
  using value_type = T;

  TLargePageAllocator() = default;
  template <class U>
  TLargePageAllocator(const TLargePageAllocator<U>&) noexcept {}

  T* allocate(std::size_t N) {
    if (N > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
    if (!Mapped(N)) return std::allocator<T>{}.allocate(N);
#if defined(MVK_LARGE_PAGES)
    // Mapped one large page longer, so that the array can start on a
    // large page's boundary; the slack either side is given back.
    const std::size_t Length = Rounded(N);
    void* Map = mmap(nullptr, Length + LargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (Map == MAP_FAILED) throw std::bad_alloc();
    const auto Start = reinterpret_cast<std::uintptr_t>(Map);
    const std::uintptr_t Aligned = (Start + LargePage - 1) / LargePage * LargePage;
    if (Aligned > Start) munmap(Map, Aligned - Start);
    if (const std::uintptr_t Tail = Start + Length + LargePage - (Aligned + Length); Tail > 0) {
      munmap(reinterpret_cast<void*>(Aligned + Length), Tail);
    }
    // Only advice: without large pages the memory comes as usual.
    madvise(reinterpret_cast<void*>(Aligned), Length, MADV_HUGEPAGE);
    return reinterpret_cast<T*>(Aligned);
#else
    return nullptr;
#endif
  }

  void deallocate(T* P, std::size_t N) noexcept {
    if (!Mapped(N)) {
      std::allocator<T>{}.deallocate(P, N);
      return;
    }
#if defined(MVK_LARGE_PAGES)
    munmap(P, Rounded(N));
#endif
  }

  // Made without a value: the arrays are written whole right after.
  template <class U>
  void construct(U* P) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(P)) U;
  }
  template <class U, class... TArgs>
  void construct(U* P, TArgs&&... Args) {
    ::new (static_cast<void*>(P)) U(std::forward<TArgs>(Args)...);
  }

  template <class U>
  bool operator==(const TLargePageAllocator<U>&) const noexcept {
    return true;
  }

 private:
  static bool Mapped(std::size_t N) {
#if defined(MVK_LARGE_PAGES)
    return N * sizeof(T) >= LargePage;
#else
    (void)N;
    return false;
#endif
  }
  static std::size_t Rounded(std::size_t N) { return (N * sizeof(T) + LargePage - 1) / LargePage * LargePage; }
};

}  // namespace mvk
