// Counts every allocation the program makes through operator new, and its
// bytes, so that a benchmark can tell how many blocks an operation costs. It
// replaces the global operators: include it in one source file of a benchmark
// program.
#pragma once

#include <malloc.h>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench {
inline size_t gAllocations = 0;
inline size_t gAllocatedBytes = 0;
// The bytes of the blocks allocated and not yet released (as the allocator
// sizes them), so that a benchmark can tell what an operation keeps.
inline size_t gLiveBytes = 0;
// Out of line, so that the compiler does not pair a new-expression with free.
__attribute__((noinline)) inline void* countedAllocation(size_t size) {
  ++gAllocations;
  gAllocatedBytes += size;
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    gLiveBytes += malloc_usable_size(p);
    return p;
  }
  throw std::bad_alloc();
}
__attribute__((noinline)) inline void uncountedRelease(void* p) noexcept {
  if (p != nullptr) gLiveBytes -= malloc_usable_size(p);
  std::free(p);
}
}  // namespace bench

void* operator new(size_t size) { return bench::countedAllocation(size); }
void* operator new[](size_t size) { return bench::countedAllocation(size); }
void operator delete(void* p) noexcept { bench::uncountedRelease(p); }
void operator delete[](void* p) noexcept { bench::uncountedRelease(p); }
void operator delete(void* p, size_t) noexcept { bench::uncountedRelease(p); }
void operator delete[](void* p, size_t) noexcept { bench::uncountedRelease(p); }
