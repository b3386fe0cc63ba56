#pragma once
// Test-local concrete classes of the interface classes: the operations that
// the interface classes leave pure get trivial bodies.
#include <set>
#include <stdexcept>
#include <type_traits>

#include "nimba/NIMBA/Class.h"
#include "nimba/NIMBA/Model.h"
#include "nimba/NIMBA/Sequence.h"
#include "TRAMEL/NSInterface/InterfaceSupport.h"

namespace TRAMEL {
namespace NSImplementation {
// FactoryCreations.h, which a test of a Factory object includes.
template <class Base>
class NullFactoryCreations;
}  // namespace NSImplementation
}  // namespace TRAMEL

namespace frame_test {

using namespace TRAMEL::NSInterface;

// The Factory's creation operations, answered with empty handles.
template <class I, bool = std::is_same<I, FactoryIntf>::value>
class WithCreations : public I {};

template <class I>
class WithCreations<I, true> : public TRAMEL::NSImplementation::NullFactoryCreations<I> {};

// Like a state record: keeps every default of the interface class.
template <class I>
class Record : public WithCreations<I> {
 public:
  // The three teardown operations do nothing, so the object stays usable after them and its
  // lifetime remains with the test.
  void unlinkAssociations(NIMBA::Deviant) override {}
  void destroyWithContents(NIMBA::Deviant, bool) override {}
  void destroy(NIMBA::Deviant) override {}
  NIMBA::ImmutableObject getEmptyStringObject() const override { return {}; }
  NIMBA::ImmutableClass getMetaClass() const override { return {}; }
  bool hasObjectId(NIMBA::Deviant) const override { return false; }
  void removeObjectId(NIMBA::Deviant) override {}
  void setObjectId(NIMBA::Deviant, const NIMBA::Integer&) override {}
  // Matches hasObjectId, which reports no id. setObjectId drops its value, so this stays -1 after
  // a set.
  NIMBA::Integer getObjectId(NIMBA::Deviant) const override { return -1; }
  // Measured in Record<I>, so an Object<I> reports the size of its Record part without the fields
  // it adds.
  size_t getObjectSize() const override { return sizeof(*this); }
};

// Like an implementation object: counts references (never frees itself; the
// test owns it), has a root deviant and exists in the deviants it is told.
template <class I>
class Object : public Record<I> {
 public:
  // A non-null root is also entered as a deviant the object exists in. With the default null root
  // the set stays empty, and deviant_isValid is false until existsIn is called.
  explicit Object(NIMBA::Deviant root = NIMBA::Deviant()) : fRoot(root) {
    if (!root.isNull()) fExistsIn.insert(root);
  }
  void incRef() override { ++fCount; }
  void decRef() override {
    // Throws before changing the count, so an unmatched release is reported at the call that makes
    // it: after one incRef, the first decRef gives 0 and the second throws with the count still 0.
    if (fCount <= 0) throw std::logic_error("released below zero");
    --fCount;
  }
  int numRef() const override { return fCount; }
  NIMBA::Deviant getRootDeviant() const override { return fRoot; }
  bool deviant_isValid(NIMBA::Deviant d) const override { return fExistsIn.count(d) != 0; }
  void* cast(const NIMBA::CooperativeVisitor::internal::ClassInfo& info) const override {
    // Tested before the class info is looked at, so while the flag is on even a cast to the
    // object's own class throws.
    if (fThrowOnCast) throw NIMBA::Exception("cast refused");
    // The qualified call runs the interface class's own cast instead of dispatching back to this
    // override.
    return I::cast(info);
  }

  // Unlike the constructor, this does not make the object valid in the new root; call existsIn as
  // well if that is wanted. Deviants entered earlier stay in the set.
  void setRoot(NIMBA::Deviant root) { fRoot = root; }
  void existsIn(NIMBA::Deviant d) { fExistsIn.insert(d); }
  void throwOnCast(bool on) { fThrowOnCast = on; }

 private:
  int fCount = 0;
  NIMBA::Deviant fRoot;
  std::set<NIMBA::Deviant> fExistsIn;
  bool fThrowOnCast = false;
};

// A fresh model for each use.
inline NIMBA::Model newModel() { return NIMBA::NSInterface::ModelIntf::createNewEmptyModel(); }

}  // namespace frame_test
