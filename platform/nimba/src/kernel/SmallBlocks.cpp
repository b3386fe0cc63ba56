#include "nimba/NIMBA/SmallBlocks.h"

#include "SmallBlockPool.h"

namespace NIMBA {
namespace small_blocks {

thread_local Pool tPool;

namespace {
struct Drain {
  ~Drain() {
    tPool.closed = true;
    for (size_t step = 0; step < Pool::kSteps; ++step) {
      while (Pool::FreeBlock* block = tPool.head[step]) {
        tPool.head[step] = block->next;
        ::operator delete(block);
      }
      tPool.count[step] = 0;
    }
  }
};
}  // namespace

void startDraining() {
  tPool.draining = true;
  static thread_local Drain tDrain;
  (void)tDrain;
}

void* allocate(size_t bytes) { return allocateInline(bytes); }
void release(void* block, size_t bytes) noexcept { releaseInline(block, bytes); }

}  // namespace small_blocks
}  // namespace NIMBA
