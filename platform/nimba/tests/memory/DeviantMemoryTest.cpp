// What the program keeps of deviants once they are gone: every block made by
// operator new (aligned or not) is counted until it is deleted, so that a
// test can tell whether an operation repeated many times holds more memory.
// The counting replaces the global operators for this program alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "../support/ModelTests.h"
#include "nimba/NIMBA/Transaction.h"

namespace {
size_t gLiveBlocks = 0;

void* counted(void* p) {
  if (p == nullptr) throw std::bad_alloc();
  ++gLiveBlocks;
  return p;
}
void* allocate(size_t size) { return counted(std::malloc(size == 0 ? 1 : size)); }
void* allocateAligned(size_t size, std::align_val_t alignment) {
  const size_t a = static_cast<size_t>(alignment);
  return counted(std::aligned_alloc(a, (size + a - 1) / a * a));
}
void release(void* p) noexcept {
  if (p == nullptr) return;
  --gLiveBlocks;
  std::free(p);
}
}  // namespace

void* operator new(size_t size) { return allocate(size); }
void* operator new[](size_t size) { return allocate(size); }
void* operator new(size_t size, std::align_val_t a) { return allocateAligned(size, a); }
void* operator new[](size_t size, std::align_val_t a) { return allocateAligned(size, a); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, size_t) noexcept { release(p); }
void operator delete[](void* p, size_t) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { release(p); }

namespace {

using namespace nimbatest;
using NIMBA::Deviant;

class DeviantMemoryTest : public SideDeviantTest {};

// A draft per edit: a deviant made, written to (a record of its own and an
// undo step), and removed. However many drafts come and go, the program holds
// no more blocks, while a handle kept on the first draft still answers.
TEST_F(DeviantMemoryTest, RemovedDeviantsKeepNoMemory) {
  TestObject a = TestObject::create(model);
  Deviant first = model->createDeviant();
  const int firstId = first.getDeviantId();
  auto drafts = [&](int n) {
    for (int i = 0; i < n; ++i) {
      Deviant d = model->createDeviant();
      {
        NIMBA::Transaction t(d);
        a.in(d).setValue(i);
        t.commit();
      }
      model->removeDeviant(d);
    }
  };
  model->removeDeviant(first);
  drafts(100);  // every table and pool at its size
  const size_t before = gLiveBlocks;
  drafts(10000);
  EXPECT_EQ(before, gLiveBlocks);
  EXPECT_FALSE(first.isValid());
  EXPECT_EQ(firstId, first.getDeviantId());
  EXPECT_EQ(root, first.getRootDeviant());
  EXPECT_FALSE(a.in(first).isValid());
}

}  // namespace
