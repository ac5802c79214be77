#pragma once
// An allocator for arrays of many megabytes that are filled right after
// they are made (a list's grid of extents, remade at every open). The cost
// of such an array lies mostly in the system mapping its memory a small page
// at a time; asking for large pages maps it in a few hundred times fewer
// steps. Arrays below a large page come from the ordinary heap.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace mvk {

inline constexpr std::size_t LargePage = std::size_t{2} << 20;

template <class T>
class TLargePageAllocator {
 public:
  using value_type = T;

  TLargePageAllocator() = default;
  template <class U>
  TLargePageAllocator(const TLargePageAllocator<U>&) noexcept {}

  T* allocate(std::size_t N) {
    if (N > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
    const std::size_t Bytes = N * sizeof(T);
    if (Bytes < LargePage) return std::allocator<T>{}.allocate(N);
    const std::size_t Rounded = (Bytes + LargePage - 1) / LargePage * LargePage;
    void* P = std::aligned_alloc(LargePage, Rounded);
    if (P == nullptr) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only advice: without large pages the memory comes as usual.
    madvise(P, Rounded, MADV_HUGEPAGE);
#endif
    return static_cast<T*>(P);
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

  void deallocate(T* P, std::size_t N) noexcept {
    if (N * sizeof(T) < LargePage) {
      std::allocator<T>{}.deallocate(P, N);
    } else {
      std::free(P);
    }
  }

  template <class U>
  bool operator==(const TLargePageAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace mvk
