#pragma once
#include <cstddef>

#include "kesto/KESTO/Export.h"

namespace KESTO {

// A package-lifetime object handed to a library's module-object list.
// Releasing it does not delete what it holds.
class KESTO_EXPORT ModuleObject {
 public:
  virtual ~ModuleObject();
  virtual void release();
};

template <class T, class Deleter>
class ModuleObjectImpl : public ModuleObject {
 public:
  explicit ModuleObjectImpl(T held) : fHeld(held) {}
  ~ModuleObjectImpl() override {}
  void release() override {}
  T get() const { return fHeld; }

 private:
  T fHeld;
};

// A library's list of module objects, emptied when the library is unloaded.
class KESTO_EXPORT ModuleObjectDeleter {
 public:
  ModuleObjectDeleter();
  ~ModuleObjectDeleter();
  ModuleObjectDeleter(const ModuleObjectDeleter&) = delete;
  ModuleObjectDeleter& operator=(const ModuleObjectDeleter&) = delete;

  void append(ModuleObject* object);
  void prepend(ModuleObject* object);
  size_t count() const { return fCount; }
  ModuleObject* at(size_t index) const;
  // Releases and frees every module object, front first; the list is empty after.
  void clear();

  template <class T>
  void registerForCleanup_toBeUsedOnlyByNIMBACoopVisitor(T* table);

 private:
  struct Node {
    ModuleObject* object;
    Node* next;
  };
  Node* fHead;
  size_t fCount;
};

}  // namespace KESTO

namespace boost {
template <class T>
struct checked_deleter;
}

template <class T>
void KESTO::ModuleObjectDeleter::registerForCleanup_toBeUsedOnlyByNIMBACoopVisitor(T* table) {
  prepend(new ModuleObjectImpl<T*, boost::checked_deleter<T> >(table));
}
