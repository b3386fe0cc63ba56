// Freed record blocks are kept for reuse except under AddressSanitizer, where
// a reused block would hide a use after free. The tree says whether it is
// sanitized (TRAMEL_TESTS_SANITIZED); the library must have seen the same.
#include <gtest/gtest.h>

#include "TRAMEL/NSImplementation/NSDeviant/RecordStorage.h"

namespace {

using TRAMEL::NSImplementation::record_storage::allocateHeapBlock;
using TRAMEL::NSImplementation::record_storage::BlockPool;
using TRAMEL::NSImplementation::record_storage::releaseHeapBlock;

#ifdef TRAMEL_TESTS_SANITIZED
constexpr bool kTreeSanitized = true;
#else
constexpr bool kTreeSanitized = false;
#endif

TEST(RecordStorage, FreedBlocksArePooledExactlyWhenAddressSanitizerIsOff) {
  EXPECT_EQ(BlockPool::kPooled, !kTreeSanitized);
  // A block freed into a pool that has room is the next one handed out.
  const size_t bytes = 1000;  // a size no record has
  const size_t step = (bytes + BlockPool::kStep - 1) / BlockPool::kStep;
  ASSERT_LT(step, BlockPool::kSteps);
  if (BlockPool::sShared.count[step] >= BlockPool::kKeptPerStep) GTEST_SKIP() << "the pool of this size is full";
  void* first = allocateHeapBlock(bytes);
  releaseHeapBlock(first, bytes);
  void* second = allocateHeapBlock(bytes);
  EXPECT_EQ(first == second, !kTreeSanitized);
  releaseHeapBlock(second, bytes);
}

}  // namespace
