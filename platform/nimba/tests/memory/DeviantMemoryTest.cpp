// What the program keeps of deviants once they are gone: every block made by
// operator new (aligned or not) is counted until it is deleted, so that a
// test can tell whether an operation repeated many times holds more memory.
// The counting replaces the global operators for this program alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <ostream>

#include <string>
#include <vector>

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
using NIMBA::Model;

const char* const kRemovedWrite =
    "Assertion failed: cannot write in a removed deviant or a destroyed model at "
    "nimba/kernel/deviant/DeviantAssertions:43: ";
const char* const kRemovedChange =
    "Assertion failed: cannot change a removed or null deviant at nimba/kernel/deviant/Deviant:120: ";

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

// What a kept handle answers, and what it is refused.
struct KeptAnswers {
  int id;
  Deviant root;
  bool valid;
  bool readOnly;
  bool hasModel;
  bool plainRoot;  // either inline root path
  std::string writeRefusal;
  std::string changeRefusal;
  bool operator==(const KeptAnswers& o) const {
    return id == o.id && root == o.root && valid == o.valid && readOnly == o.readOnly && hasModel == o.hasModel &&
           plainRoot == o.plainRoot && writeRefusal == o.writeRefusal && changeRefusal == o.changeRefusal;
  }
};
void PrintTo(const KeptAnswers& a, std::ostream* out) {
  *out << "id " << a.id << ", valid " << a.valid << ", read-only " << a.readOnly << ", has a model " << a.hasModel
       << ", plain root paths " << a.plainRoot << ", refusals \"" << a.writeRefusal << "\" / \"" << a.changeRefusal
       << "\"";
}
KeptAnswers answersOf(const Deviant& d) {
  return KeptAnswers{d.getDeviantId(),
                     d.getRootDeviant(),
                     d.isValid(),
                     d.isReadOnly(),
                     !d.getModel().isNull(),
                     d.allowsPlainRootRead() || d.allowsPlainRootWrite(),
                     failureText([&] { NIMBA::DeviantAssertions::internal_assertWritable(d, nullptr); }),
                     failureText([&] { d.setReadOnly(false); })};
}

// A model's life as a host lives it: drafts made and written to, one removed
// read-only, one removed, two still open (one read-only) when the model is
// destroyed. Answers the handles of its root and of the drafts of its last
// kind, each kept past the destruction.
std::vector<Deviant> liveAModel(int drafts) {
  Model m = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
  TestObject a = TestObject::create(m);
  std::vector<Deviant> kept{m.getDeviant()};
  for (int i = 0; i < drafts; ++i) {
    Deviant d = m->createDeviant();
    {
      NIMBA::Transaction t(d);
      a.in(d).setValue(i + 1);
      t.commit();
    }
    m->removeDeviant(d);
  }
  Deviant removedReadOnly = m->createDeviant();
  a.in(removedReadOnly).setValue(7);
  removedReadOnly.setReadOnly(true);
  m->removeDeviant(removedReadOnly);
  Deviant removed = m->createDeviant();
  m->removeDeviant(removed);
  Deviant open = m->createDeviant();
  a.in(open).setValue(8);
  Deviant openReadOnly = m->createDeviant();
  openReadOnly.setReadOnly(true);
  kept.insert(kept.end(), {removedReadOnly, removed, open, openReadOnly});
  m->destroyModel();
  return kept;
}

// What a kept handle answers but isReadOnly(), which only the latest of the
// deviants gone read-only keep (see KeptHandlesOfDestroyedModelAnswerAsRemoved).
KeptAnswers answersButReadOnly(const Deviant& d) {
  KeptAnswers answers = answersOf(d);
  answers.readOnly = false;
  return answers;
}

// Models made, used and destroyed one after another: however many, the
// program holds no more blocks, and the handles kept of the first model
// answer as they did right after it went, though their memory is reused.
TEST_F(DeviantMemoryTest, DestroyedModelsKeepNoMemory) {
  const std::vector<Deviant> first = liveAModel(3);
  std::vector<KeptAnswers> answers;
  for (const Deviant& d : first) answers.push_back(answersButReadOnly(d));
  auto models = [](int n) {
    for (int i = 0; i < n; ++i) liveAModel(i % 5);
  };
  models(50);  // every table and pool at its size
  const size_t before = gLiveBlocks;
  models(2000);
  EXPECT_EQ(before, gLiveBlocks);
  const Model now = NIMBA::NSInterface::ModelIntf::createNewEmptyModel();
  const Deviant draft = now->createDeviant();
  for (size_t i = 0; i < first.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(answers[i], answersButReadOnly(first[i]));
    EXPECT_NE(first[i], now.getDeviant());
    EXPECT_NE(first[i], draft);
  }
  EXPECT_EQ(first[0], first[0].getRootDeviant());
  EXPECT_NE(now.getDeviant(), first[0]);
  EXPECT_EQ(now.getDeviant(), draft.getRootDeviant());
  EXPECT_TRUE(now.getDeviant().allowsPlainRootRead());
  EXPECT_EQ(1, draft.getDeviantId());
  now->destroyModel();
}

// Models that make more drafts than the first words of a shell hold (ids
// past 255): however many, the program holds no more blocks.
TEST_F(DeviantMemoryTest, ModelsWithManyDraftsKeepNoMemory) {
  for (int i = 0; i < 40; ++i) liveAModel(300);  // its shells kept read-only at their most
  const size_t before = gLiveBlocks;
  for (int i = 0; i < 200; ++i) liveAModel(300);
  EXPECT_EQ(before, gLiveBlocks);
}

// What the first model's kept handles answer, its shells taken by thirty
// models since: the root's id and root, the drafts' ids, all removed, the two
// gone read-only still read-only.
TEST_F(DeviantMemoryTest, KeptHandlesOfDestroyedModelAnswerAsRemoved) {
  // Drafts before the kept ones: few, and past the ids of a shell's first
  // words; the models since make many drafts too.
  for (int drafts : {2, 300}) {
    SCOPED_TRACE(drafts);
    const std::vector<Deviant> kept = liveAModel(drafts);
    for (int i = 0; i < 30; ++i) liveAModel(i % 2 ? 4 : 400);
    const int ids[] = {0, drafts + 1, drafts + 2, drafts + 3, drafts + 4};
    const bool readOnly[] = {false, true, false, false, true};
    for (size_t i = 0; i < kept.size(); ++i) {
      SCOPED_TRACE(i);
      const KeptAnswers expected{ids[i], kept[0], false, readOnly[i], false, false, kRemovedWrite, kRemovedChange};
      EXPECT_EQ(expected, answersOf(kept[i]));
    }
  }
}

// Drafts removed read-only among many others: the program holds no more
// blocks however many go, and a handle kept of one answers isReadOnly() as
// it did when the draft went.
TEST_F(DeviantMemoryTest, DraftsRemovedReadOnlyKeepNoMemory) {
  TestObject a = TestObject::create(model);
  auto drafts = [&](int n, bool readOnly) {
    Deviant last;
    for (int i = 0; i < n; ++i) {
      Deviant d = model->createDeviant();
      a.in(d).setValue(i + 1);
      if (readOnly) d.setReadOnly(true);
      model->removeDeviant(d);
      last = d;
    }
    return last;
  };
  drafts(100, true);  // every table and pool at its size
  drafts(100, false);
  const size_t before = gLiveBlocks;
  drafts(5000, true);
  const Deviant kept = drafts(1, true);
  drafts(5000, false);
  EXPECT_EQ(before, gLiveBlocks);
  EXPECT_TRUE(kept.isReadOnly());
  EXPECT_FALSE(kept.isValid());
  EXPECT_EQ(kRemovedWrite, failureText([&] { NIMBA::DeviantAssertions::internal_assertWritable(kept, nullptr); }));
}

}  // namespace
