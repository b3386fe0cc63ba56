#pragma once
// A small class object for the sequence tests: counts its references, can be
// told to refuse releases, and can run a hook when a release happens (to see
// what the sequence looks like at that moment).
#include <functional>
#include <string>

#include "nimba/NIMBA/Class.h"
#include "nimba/NIMBA/Sequence.h"

namespace seqtest {

// Counting over an interface level Base, with the rest of the object
// interface answering nothing.
template <class Base>
class CountingObject : public Base {
 public:
  typedef NIMBA::NSInterface::ObjectIntf ObjectIntf;

  void incRef() override { ++fCount; }
  void decRef() override {
    if (fRefuseRelease) NIMBA::fail("tests/sequence/CountingElement", 22, "release refused");
    if (fCount <= 0)
      NIMBA::fail("tests/sequence/CountingElement", 23, "Decrementing the ref count of a ref with count already 0");
    --fCount;
    if (fOnRelease) fOnRelease();
  }
  int numRef() const override { return fCount; }

  int fCount = 0;
  bool fRefuseRelease = false;
  std::function<void()> fOnRelease;

  void unlinkAssociations(NIMBA::Deviant) override {}
  void destroyWithContents(NIMBA::Deviant, bool) override {}
  void destroy(NIMBA::Deviant) override {}
  bool deviant_isValid(NIMBA::Deviant) const override { return true; }
  void deviant_destroyState(ObjectIntf*) override {}
  void deviant_markModelDestroyed() override {}
  void deviant_commitTransientState(NIMBA::Deviant) override {}
  ObjectIntf* deviant_getCopyOfDeviation(NIMBA::Deviant) override { return nullptr; }
  ObjectIntf* internal_getDeviation(NIMBA::Deviant) override { return nullptr; }
  void internal_setDeviation(NIMBA::Deviant, ObjectIntf*) override {}
  ObjectIntf* internal_createDeviation(NIMBA::Deviant) override { return nullptr; }
  void internal_destroyDeviation(NIMBA::Deviant) override {}
  void internal_deviationAssign(NIMBA::Deviant, ObjectIntf*, NIMBA::Deviant) override {}
  NIMBA::Deviant getRootDeviant() const override { return NIMBA::Deviant(); }
  NIMBA::ImmutableObject getEmptyStringObject() const override { return NIMBA::ImmutableObject(); }
  NIMBA::ImmutableClass getMetaClass() const override { return NIMBA::ImmutableClass(); }
  bool hasObjectId(NIMBA::Deviant) const override { return false; }
  void removeObjectId(NIMBA::Deviant) override {}
  void setObjectId(NIMBA::Deviant, const NIMBA::Integer&) override {}
  NIMBA::Integer getObjectId(NIMBA::Deviant) const override { return NIMBA::Integer(); }
};

class CountingIntf : public NIMBA::VisitChain<CountingObject<NIMBA::NSInterface::ClassObjectIntf>, CountingIntf,
                                              NIMBA::NSInterface::ClassObjectIntf, NIMBA::NSInterface::ObjectIntf,
                                              NIMBA::ReferenceCountingIntf> {
 public:
  explicit CountingIntf(std::string name = "") : fName(std::move(name)) {}

  const std::string& name() const { return fName; }
  const char* getLumoName(bool) const override { return "TEST.Counting"; }

  // Lookups of the sparse values: null (the object is its own record) unless a
  // record is set, as on an implementation object.
  NIMBA::NSInterface::ClassObjectIntf* fRecord = nullptr;
  using ClassObjectIntf::getReadDeviantI;
  using ClassObjectIntf::getWriteDeviantI;
  ClassObjectIntf* getReadDeviantI(NIMBA::Deviant, const ClassObjectIntf*) const override { return fRecord; }
  ClassObjectIntf* getWriteDeviantI(NIMBA::Deviant, const ClassObjectIntf*) const override { return fRecord; }

 private:
  std::string fName;
};

// A class object of another kind: never a CountingIntf.
class OtherIntf : public NIMBA::VisitChain<CountingIntf, OtherIntf, NIMBA::NSInterface::ClassObjectIntf,
                                           NIMBA::NSInterface::ObjectIntf, NIMBA::ReferenceCountingIntf> {
 public:
};

class Counting : public NIMBA::HandleBase<CountingIntf> {
 public:
  Counting() {}
  Counting(CountingIntf* p, NIMBA::Deviant d) : NIMBA::HandleBase<CountingIntf>(p, d) {}
};

class Other : public NIMBA::HandleBase<OtherIntf> {
 public:
  Other() {}
  Other(OtherIntf* p, NIMBA::Deviant d) : NIMBA::HandleBase<OtherIntf>(p, d) {}
};

// A stereotype instance that counts like CountingIntf.
class CountingStereotype
    : public NIMBA::VisitChain<CountingObject<NIMBA::NSInterface::StereotypeObjectIntf>, CountingStereotype,
                               NIMBA::NSInterface::StereotypeObjectIntf, NIMBA::NSInterface::ClassObjectIntf,
                               NIMBA::NSInterface::ObjectIntf, NIMBA::ReferenceCountingIntf> {
 public:
  const char* getLumoName(bool) const override { return "TEST.Stereotype"; }
};

typedef NIMBA::MultiIndexImpl<Counting> CountingSequence;

}  // namespace seqtest

template <>
inline constexpr NIMBA::ElementName NIMBA::sequenceElementName<seqtest::Counting>{"TEST", "Counting"};
template <>
inline constexpr NIMBA::ElementName NIMBA::sequenceElementName<seqtest::Other>{"TEST", "Other"};
