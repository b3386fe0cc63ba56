#pragma once
// NIMBA's per-thread pool of small blocks (see nimba/NIMBA/SmallBlocks.h),
// inline for NIMBA's own classes: their operator new and delete reach the
// pool without a call.
#include <cstddef>
#include <new>

namespace NIMBA {
namespace small_blocks {

// At most kKept blocks a step of kStep bytes, up to kSteps steps; none in a
// sanitized build, so that a use after free is still reported there. A
// block freed in another thread than it was made in joins that thread's
// pool. The lists are plain thread-local data; a drain registered with the
// first kept block frees them when the thread ends and closes the pool, so
// that later frees go to the heap.
struct Pool {
  static constexpr size_t kStep = 16;
  static constexpr size_t kSteps = 13;  // blocks up to 192 bytes are kept
  static constexpr unsigned kKept = 64;
#if defined(__SANITIZE_ADDRESS__)
  static constexpr bool kPooled = false;
#else
  static constexpr bool kPooled = true;
#endif
  struct FreeBlock {
    FreeBlock* next;
  };
  FreeBlock* head[kSteps];
  unsigned count[kSteps];
  bool draining;
  bool closed;
};

// Initial-exec: a host links NIMBA itself (also one that loads the package at
// run time), so the pool is in the static TLS block and reached without a
// call. Hidden: only NIMBA reads it.
extern thread_local Pool tPool __attribute__((tls_model("initial-exec"), visibility("hidden")));

// Registers the drain of this thread's pool.
void startDraining() __attribute__((visibility("hidden")));

inline size_t stepOf(size_t bytes) { return (bytes + Pool::kStep - 1) / Pool::kStep; }

inline void* allocateInline(size_t bytes) {
  const size_t step = stepOf(bytes);
  if (!Pool::kPooled || step >= Pool::kSteps) return ::operator new(bytes);
  Pool& pool = tPool;
  if (Pool::FreeBlock* block = pool.head[step]) {
    pool.head[step] = block->next;
    --pool.count[step];
    return block;
  }
  return ::operator new(step* Pool::kStep);
}

inline void releaseInline(void* block, size_t bytes) noexcept {
  if (block == nullptr) return;
  const size_t step = stepOf(bytes);
  Pool& pool = tPool;
  if (!Pool::kPooled || step >= Pool::kSteps || pool.closed || pool.count[step] >= Pool::kKept) {
    ::operator delete(block);
    return;
  }
  if (!pool.draining) startDraining();
  Pool::FreeBlock* freed = static_cast<Pool::FreeBlock*>(block);
  freed->next = pool.head[step];
  pool.head[step] = freed;
  ++pool.count[step];
}

}  // namespace small_blocks
}  // namespace NIMBA
