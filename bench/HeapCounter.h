#pragma once
// Counts every heap block of the process (Qt's too) with its peak, by
// standing in for malloc and its kin. Include it in exactly one source of a
// benchmark program: it defines those functions.

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

extern "C" {
void* __libc_malloc(std::size_t) noexcept;
void* __libc_calloc(std::size_t, std::size_t) noexcept;
void* __libc_realloc(void*, std::size_t) noexcept;
void __libc_free(void*) noexcept;
}

namespace bench_heap {

inline std::atomic<int64_t> HeapNow{0};
inline std::atomic<int64_t> HeapPeak{0};

inline void Count(void* P, int Sign) {
  if (!P) return;
  const int64_t Now = HeapNow += Sign * static_cast<int64_t>(malloc_usable_size(P));
  int64_t Peak = HeapPeak.load();
  while (Now > Peak && !HeapPeak.compare_exchange_weak(Peak, Now)) {
  }
}

}  // namespace bench_heap

extern "C" void* malloc(std::size_t N) noexcept {
  void* P = __libc_malloc(N);
  bench_heap::Count(P, 1);
  return P;
}
extern "C" void* calloc(std::size_t N, std::size_t S) noexcept {
  void* P = __libc_calloc(N, S);
  bench_heap::Count(P, 1);
  return P;
}
extern "C" void* realloc(void* Old, std::size_t N) noexcept {
  bench_heap::Count(Old, -1);
  void* P = __libc_realloc(Old, N);
  bench_heap::Count(P ? P : (N ? Old : nullptr), 1);
  return P;
}
extern "C" void free(void* P) noexcept {
  bench_heap::Count(P, -1);
  __libc_free(P);
}
