#pragma once
// Where a state record lives. Most records are on the heap; an object's first
// root record lives in storage the implementation object keeps for it, so
// that an object and its root record take one allocation. Every record is
// still deleted with `delete` wherever it has moved to (undo and redo move
// root records between the live slot and the undo store): a tag word just
// below the record tells the record's operator delete whether to free a heap
// block or to mark the object's storage free again. Heap blocks come from
// and go back to a small pool of freed blocks of each size (heapBlock).
#include <cstddef>
#include <cstdint>
#include <new>

#include "TRAMEL/AddressSanitizer.h"
#include "TRAMEL/Export.h"

namespace TRAMEL {
namespace NSImplementation {
namespace record_storage {

enum Tag : uint64_t {
  kHeap = 0x7261656870616568ull,      // a heap block of its own
  kInObject = 0x6a626f6e69636572ull,  // an object's storage, holding a live record
  kFree = 0x6565726674636f6aull,      // an object's storage, empty
};

// A record's alignment must not exceed the tag's, so that a record right
// above the tag word is aligned both on the heap and in an object.
constexpr size_t kHeader = sizeof(uint64_t);

// Freed heap blocks of records, kept for the next record of their size: a
// deviant's first write and the drop of its copy make and free a record of
// one class over and over. Blocks are handed out in steps of kStep bytes, so
// a kept block fits any request of its step; at most kKeptPerStep are kept
// for a step, and none in a sanitized build, so that a use after free is
// still reported there.
struct TRAMEL_EXPORT BlockPool {
  static constexpr size_t kStep = 16;
  static constexpr size_t kSteps = 64;  // blocks up to 1 KiB are kept
  static constexpr unsigned kKeptPerStep = 64;
  static constexpr bool kPooled = !kAddressSanitizerOn;
  struct FreeBlock {
    FreeBlock* next;
  };

  FreeBlock* head[kSteps];
  unsigned count[kSteps];

  // Zero-initialised and never destroyed, so that records freed by static
  // destructors at exit still find it; what it keeps stays reachable.
  static BlockPool sShared;
};

// A heap block of at least `bytes`, and its return.
inline void* allocateHeapBlock(size_t bytes) {
  const size_t step = (bytes + BlockPool::kStep - 1) / BlockPool::kStep;
  if (!BlockPool::kPooled || step >= BlockPool::kSteps) return ::operator new(bytes);
  BlockPool& pool = BlockPool::sShared;
  if (BlockPool::FreeBlock* block = pool.head[step]) {
    pool.head[step] = block->next;
    --pool.count[step];
    return block;
  }
  return ::operator new(step* BlockPool::kStep);
}
inline void releaseHeapBlock(void* block, size_t bytes) noexcept {
  const size_t step = (bytes + BlockPool::kStep - 1) / BlockPool::kStep;
  BlockPool& pool = BlockPool::sShared;
  if (!BlockPool::kPooled || step >= BlockPool::kSteps || pool.count[step] >= BlockPool::kKeptPerStep) {
    ::operator delete(block);
    return;
  }
  BlockPool::FreeBlock* freed = static_cast<BlockPool::FreeBlock*>(block);
  freed->next = pool.head[step];
  pool.head[step] = freed;
  ++pool.count[step];
}

// size: the record's (its dynamic type's), as operator new and the sized
// operator delete of the record receive it.
inline void* allocate(size_t size) {
  uint64_t* block = static_cast<uint64_t*>(allocateHeapBlock(size + kHeader));
  *block = kHeap;
  return block + 1;
}
inline void release(void* record, size_t size) noexcept {
  if (record == nullptr) return;
  uint64_t* tag = static_cast<uint64_t*>(record) - 1;
  if (*tag == kHeap)
    releaseHeapBlock(tag, size + kHeader);
  else
    *tag = kFree;  // the record's destructor has run; its object keeps the storage
}

// An object's storage for one record of class Record.
template <class Record>
class InObject {
  static_assert(alignof(Record) <= alignof(uint64_t), "a record must fit right above its tag word");

 public:
  InObject() : fTag(kFree) {}
  InObject(const InObject&) = delete;
  InObject& operator=(const InObject&) = delete;

  bool isFree() const { return fTag == kFree; }
  // Where the storage's record lives (whether it holds one or not): an
  // address taken from the object's own, with no load.
  const Record* place() const { return reinterpret_cast<const Record*>(fBytes); }
  // A new record with its class's initial values in the storage (free).
  Record* make() {
    fTag = kInObject;
    try {
      return Record::createIn(fBytes);
    } catch (...) {
      fTag = kFree;
      throw;
    }
  }

 private:
  uint64_t fTag;
  alignas(Record) unsigned char fBytes[sizeof(Record)];
};

}  // namespace record_storage
}  // namespace NSImplementation
}  // namespace TRAMEL
