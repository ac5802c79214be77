#pragma once
// An allocator for arrays of many megabytes that are filled right after
// they are made (a list's grid of extents, remade at every open): each is
// a mapping of its own (platform/LargePages.h), in large pages from a large
// page on, given back whole when it is freed. Arrays below 64 KB, and every
// array under the address sanitizer (which watches the heap, not mappings),
// come from the ordinary heap.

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
    void* const At = MapLargePages(Rounded(N), Unit(N));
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
  // From this size on an array is a mapping of its own. Below a large page
  // it is whole small pages: a grid made on a thread of its own would leave
  // such arrays, once freed, in that thread's heap, which glibc never gives
  // back to the system (malloc_trim leaves the top of a thread's heap).
  static constexpr std::size_t MappedFrom = std::size_t{64} << 10;
  static constexpr std::size_t SmallPage = 4096;
  static bool Mapped(std::size_t N) {
#if defined(MVK_LARGE_PAGES)
    return N * sizeof(T) >= MappedFrom;
#else
    (void)N;
    return false;
#endif
  }
  static std::size_t Unit(std::size_t N) { return N * sizeof(T) >= LargePage ? LargePage : SmallPage; }
  static std::size_t Rounded(std::size_t N) { return (N * sizeof(T) + Unit(N) - 1) / Unit(N) * Unit(N); }
};

}  // namespace mvk
