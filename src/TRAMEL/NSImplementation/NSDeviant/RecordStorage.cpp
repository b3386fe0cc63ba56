#include "TRAMEL/NSImplementation/NSDeviant/RecordStorage.h"

namespace TRAMEL {
namespace NSImplementation {
namespace record_storage {

namespace {

// Blocks are handed out in steps of kStep bytes, so every block kept for a
// step fits any request of that step.
constexpr size_t kStep = 16;
constexpr size_t kSteps = 64;  // blocks up to 1 KiB are kept
constexpr unsigned kKeptPerStep = 64;

struct FreeBlock {
  FreeBlock* next;
};

// Zero-initialised and never destroyed, so records freed during the static
// destructors at exit still find it; what it keeps is reachable.
struct Pool {
  FreeBlock* head[kSteps];
  unsigned count[kSteps];
};
Pool sPool;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

size_t stepOf(size_t bytes) { return (bytes + kStep - 1) / kStep; }

}  // namespace

void* allocateHeapBlock(size_t bytes) {
  const size_t step = stepOf(bytes);
  if (!kPooled || step >= kSteps) return ::operator new(bytes);
  if (FreeBlock* block = sPool.head[step]) {
    sPool.head[step] = block->next;
    --sPool.count[step];
    return block;
  }
  return ::operator new(step * kStep);
}

void releaseHeapBlock(void* block, size_t bytes) noexcept {
  const size_t step = stepOf(bytes);
  if (!kPooled || step >= kSteps || sPool.count[step] >= kKeptPerStep) {
    ::operator delete(block);
    return;
  }
  FreeBlock* freed = static_cast<FreeBlock*>(block);
  freed->next = sPool.head[step];
  sPool.head[step] = freed;
  ++sPool.count[step];
}

}  // namespace record_storage
}  // namespace NSImplementation
}  // namespace TRAMEL
