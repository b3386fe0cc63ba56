#pragma once
// Blocks for the small objects that reads make and drop at every call (value
// objects, sequence views, their iterators and closures): freed blocks are
// kept per thread for the next object of their size step, so that steady
// reading makes no heap allocation.
#include <cstddef>

#include "nimba/NIMBA/Export.h"

namespace NIMBA {
namespace small_blocks {

// A block of at least bytes; one past the kept sizes comes from the heap.
NIMBA_EXPORT void* allocate(size_t bytes);
// Gives back a block allocate answered for the same bytes.
NIMBA_EXPORT void release(void* block, size_t bytes) noexcept;

}  // namespace small_blocks
}  // namespace NIMBA
