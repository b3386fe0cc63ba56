#pragma once
// The one counted pointer of the library: holding a pointer keeps one count
// on its object.
#include <utility>

namespace NIMBA {

// Counting policy: the object's inline addReference / dropReference where it
// has them (NIMBA's counted base), else its own incRef / decRef.
struct ReferenceCounted {
  template <class T>
  static void add(T* p) {
    add(p, 0);
  }
  template <class T>
  static void release(T* p) {
    release(p, 0);
  }
  // A release that throws nothing: a refused one leaves the count alone.
  template <class T>
  static void releaseQuietly(T* p) noexcept {
    releaseQuietly(p, 0);
  }

 private:
  template <class T>
  static auto add(T* p, int) -> decltype(p->addReference()) {
    p->addReference();
  }
  template <class T>
  static void add(T* p, long) {
    p->incRef();
  }
  template <class T>
  static auto release(T* p, int) -> decltype(p->dropReference()) {
    p->dropReference();
  }
  template <class T>
  static void release(T* p, long) {
    p->decRef();
  }
  template <class T>
  static auto releaseQuietly(T* p, int) noexcept -> decltype(p->dropReferenceQuietly()) {
    p->dropReferenceQuietly();
  }
  template <class T>
  static void releaseQuietly(T* p, long) noexcept {
    try {
      p->decRef();
    } catch (...) {
      // A refused release leaves the count alone.
    }
  }
};

// Marks a pointer (or handle) made from a pointer whose reference the maker
// already counted: it takes that reference over instead of adding one.
struct AdoptReference {};

// Every assignment counts the new object before it releases the old one, so
// that assigning an object kept alive only by the old one (or by something
// the old one holds) is safe, and a release that cascades already sees this
// pointer holding the new object. Assigning the pointer already held
// changes nothing. Moves hand the count over and leave the source empty.
// Destruction and move assignment release quietly (a refused release leaves
// that count alone), so that moves never throw; a copy assignment reports a
// refused release, after the new object is held.
template <class T, class Policy = ReferenceCounted>
class CountedPtr {
 public:
  CountedPtr() noexcept : fPtr(nullptr) {}
  // Takes a count on p; a raw pointer converts implicitly.
  CountedPtr(T* p) : fPtr(p) {
    if (fPtr) Policy::add(fPtr);
  }
  CountedPtr(T* p, AdoptReference) noexcept : fPtr(p) {}
  CountedPtr(const CountedPtr& other) : CountedPtr(other.fPtr) {}
  CountedPtr(CountedPtr&& other) noexcept : fPtr(other.fPtr) { other.fPtr = nullptr; }
  // A destructor must not throw; a refused release leaves the count alone.
  ~CountedPtr() {
    if (fPtr) Policy::releaseQuietly(fPtr);
  }

  CountedPtr& operator=(const CountedPtr& other) { return *this = other.fPtr; }
  // The old object is released by the destruction of the temporary.
  CountedPtr& operator=(CountedPtr&& other) noexcept {
    if (this == &other) return *this;
    CountedPtr old(fPtr, AdoptReference());
    fPtr = other.fPtr;
    other.fPtr = nullptr;
    return *this;
  }
  CountedPtr& operator=(T* p) {
    if (p == fPtr) return *this;
    if (p) Policy::add(p);
    T* old = fPtr;
    fPtr = p;
    if (old) Policy::release(old);
    return *this;
  }

  T* get() const noexcept { return fPtr; }
  T* operator->() const noexcept { return fPtr; }
  T& operator*() const noexcept { return *fPtr; }
  explicit operator bool() const noexcept { return fPtr != nullptr; }

 private:
  T* fPtr;
};

}  // namespace NIMBA
