#pragma once
// An allocator for arrays of many megabytes that are filled right after
// they are made (a list's grid of extents, remade at every open): each is
// a mapping in large pages of its own (platform/LargePages.h), given back
// whole when it is freed. Arrays below a large page, and every array under
// the address sanitizer (which watches the heap, not mappings), come from
// the ordinary heap.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/LargePages.h"

namespace mvk {

#if !defined(__SANITIZE_ADDRESS__)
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
    void* const At = MapLargePages(Rounded(N));
    if (At == nullptr) throw std::bad_alloc();
    return static_cast<T*>(At);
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
    UnmapLargePages(P, Rounded(N));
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
