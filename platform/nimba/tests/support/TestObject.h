#pragma once
// A small model class of the platform's own tests, built the way a package
// builds its classes: an interface class whose accessors reach the state
// record of the deviant, a state record per deviant (TestDeviantImpl) and an
// implementation object (TestImpl) that keeps its states in a
// NIMBA::Deviations table. Fields: a name, a value and a partner (a counted
// two-way link to another test object).
#include <functional>
#include <string>

#include "nimba/NIMBA/Class.h"
#include "nimba/NIMBA/ClassObject.h"
#include "nimba/NIMBA/Model.h"
#include "nimba/NIMBA/PlainObject.h"
#include "nimba/NIMBA/Sequence.h"
#include "nimba/kernel/deviant/Deviations.h"

namespace nimbatest {

using NIMBA::Deviant;
using NIMBA::NSInterface::ClassObjectIntf;
using NIMBA::NSInterface::ObjectIntf;

class TestIntf;
class TestObject;

// Counters of live objects and records, and of records made.
struct TestCounters {
  // A static local of an inline member function exists once per program, so all test files that
  // include this header share the counts. Nothing here resets them, so a test should compare
  // against a value it took earlier.
  static int& liveObjects() {
    static int n = 0;
    return n;
  }
  static int& liveRecords() {
    static int n = 0;
    return n;
  }
  static int& recordsMade() {
    static int n = 0;
    return n;
  }
};

inline const char* const kTestPath = "nimba/tests/support/TestObject";

class TestIntf : public ClassObjectIntf {
 public:
  // Accessors: read through the read record, write through the write record.
  virtual std::string getName(Deviant d) const {
    // With no usable record in d the accessors answer a default: an empty name, 0 or no partner.
    const TestIntf* r = readRecord(d);
    return r ? r->getName(d) : std::string();
  }
  virtual void setName(Deviant d, const std::string& name) {
    // An unchanged value returns before the write record is asked for, so such a call does not
    // touch the write side of the table.
    if (getName(d) == name) return;
    if (TestIntf* w = writeRecord(d)) w->setName(d, name);
  }
  virtual int getValue(Deviant d) const {
    const TestIntf* r = readRecord(d);
    return r ? r->getValue(d) : 0;
  }
  virtual void setValue(Deviant d, int value) {
    // The comparison uses the default too: setValue(d, 0) in a deviant without a usable record
    // reads 0, finds it equal and returns.
    if (getValue(d) == value) return;
    if (TestIntf* w = writeRecord(d)) w->setValue(d, value);
  }
  // The partner as a pointer bound to nothing (records answer their field).
  virtual TestIntf* getPartnerPtr(Deviant d) const {
    const TestIntf* r = readRecord(d);
    return r ? r->getPartnerPtr(d) : nullptr;
  }
  virtual void setPartnerPtr(Deviant d, TestIntf* partner) {
    // Changes this end only. Callers who want the other end to follow use setPartner.
    if (getPartnerPtr(d) == partner) return;
    if (TestIntf* w = writeRecord(d)) w->setPartnerPtr(d, partner);
  }
  // Both ends: this object's old partner and the new partner's old partner
  // lose their link; then the two are linked in d.
  void setPartner(Deviant d, TestIntf* partner);

  using ClassObjectIntf::getReadDeviantI;
  using ClassObjectIntf::getWriteDeviantI;
  // These defaults make the accessors answer their default values; TestImpl overrides both with
  // lookups in its table.
  virtual TestIntf* getReadDeviantI(Deviant, const TestIntf*) const { return nullptr; }
  virtual TestIntf* getWriteDeviantI(Deviant, const TestIntf*) const { return nullptr; }

  static NIMBA::IntrospectiveMethods* endRecord() { return nullptr; }

 protected:
  const TestIntf* readRecord(Deviant d) const {
    const TestIntf* r = getReadDeviantI(d, static_cast<const TestIntf*>(this));
    return NIMBA::Deviations<TestIntf>::isRecordState(r) ? r : nullptr;
  }
  TestIntf* writeRecord(Deviant d) {
    TestIntf* w = getWriteDeviantI(d, static_cast<const TestIntf*>(this));
    return NIMBA::Deviations<TestIntf>::isRecordState(w) ? w : nullptr;
  }
};

}  // namespace nimbatest

namespace NIMBA {
// Declared before TestImpl names its table type, because an explicit specialization must come
// before any use that would instantiate the general template. The bodies stand at the end of the
// header, where TestDeviantImpl is complete.
template <>
struct DeviationRecordTraits<nimbatest::TestIntf> {
  static nimbatest::TestIntf* create();
  static nimbatest::TestIntf* createRoot(Deviant root);
};
}  // namespace NIMBA

namespace nimbatest {

// The state of one test object in one deviant: not an object of its own (no
// count, no deviants, no id).
class TestDeviantImpl : public NIMBA::Uncounted<NIMBA::PlainObject<TestIntf, NIMBA::PlainKind::Part>> {
 public:
  typedef NIMBA::CooperativeVisitor::internal::ChainCast<TestDeviantImpl, TestIntf, ClassObjectIntf, ObjectIntf,
                                                         NIMBA::ReferenceCountingIntf>
      Cast;

  static TestDeviantImpl* create() { return new TestDeviantImpl(); }

  // The destructor lowers liveRecords but leaves recordsMade alone, so a record made and deleted
  // between two readings still shows in recordsMade.
  TestDeviantImpl() {
    ++TestCounters::liveRecords();
    ++TestCounters::recordsMade();
  }
  // Gives back the counts the setters took, on the partner and on a container that is not a model.
  // fModel is held without a count, so a record does not keep its model alive.
  ~TestDeviantImpl() override {
    if (fPartner) fPartner->decRef();
    if (fContainer && !isModel(fContainer)) fContainer->decRef();
    --TestCounters::liveRecords();
  }

  std::string getName(Deviant) const override { return fName; }
  void setName(Deviant, const std::string& name) override { fName = name; }
  int getValue(Deviant) const override { return fValue; }
  void setValue(Deviant, int value) override { fValue = value; }
  TestIntf* getPartnerPtr(Deviant) const override { return fPartner; }
  void setPartnerPtr(Deviant, TestIntf* partner) override {
    // Needed for the counts as well as for speed: if this record held the last count on the
    // partner, the decRef below would delete it before the incRef could run.
    if (partner == fPartner) return;
    if (fPartner) fPartner->decRef();
    fPartner = partner;
    if (fPartner) fPartner->incRef();
  }

  void setModelNIMBA(Deviant, const NIMBA::Model& model) override { fModel = model.getIntf(); }
  NIMBA::Model getModelNIMBA(Deviant d) const override {
    if (fModel == nullptr) return NIMBA::Model();
    // A null deviant is replaced by the model's root deviant, so the handle returned is bound to a
    // deviant of that model.
    return NIMBA::Model(fModel, d.isNull() ? fModel->getRootDeviant() : d);
  }
  bool hasContainerNIMBA(Deviant) const override { return fContainer != nullptr; }
  void removeContainerNIMBA(Deviant d) override { setContainerNIMBA(d, NIMBA::ClassObject()); }
  void setContainerNIMBA(Deviant, const NIMBA::ClassObject& c) override {
    ClassObjectIntf* p = c.getIntf();
    // As with the partner, setting the same container again must not release its count first.
    if (p == fContainer) return;
    if (fContainer && !isModel(fContainer)) fContainer->decRef();
    fContainer = p;
    if (fContainer && !isModel(fContainer)) fContainer->incRef();
  }
  NIMBA::ClassObject getContainerNIMBA(Deviant d) const override { return NIMBA::ClassObject(fContainer, d); }

  // Called at the start of every copy into a record, when set.
  static std::function<void(Deviant target)>& onCopy() {
    static std::function<void(Deviant)> hook;
    return hook;
  }

  // Makes this record a copy of source, which must be a TestDeviantImpl because the cast below is
  // unchecked. The hook runs before the first field changes, so a hook that throws leaves this
  // record as it was.
  void internal_deviationAssign(Deviant target, ObjectIntf* source, Deviant) override {
    if (onCopy()) onCopy()(target);
    const TestDeviantImpl* from = static_cast<const TestDeviantImpl*>(source);
    fName = from->fName;
    fValue = from->fValue;
    // Goes through the setter so that this record takes its own count: a partner held once by the
    // source is held twice after the copy. The container below follows the same rule.
    setPartnerPtr(target, from->fPartner);
    fModel = from->fModel;
    setContainerNIMBA(target, NIMBA::ClassObject(from->fContainer, target));
  }

  void* cast(const NIMBA::CooperativeVisitor::internal::ClassInfo& info) const override {
    return Cast::cast(this, info);
  }
  const char* getLumoName(bool) const override { return "Internal Error"; }
  NIMBA::ImmutableClass getMetaClass() const override { return NIMBA::ImmutableClass(); }
  bool hasObjectId(Deviant) const override { NIMBA::fail(kTestPath, 170, "this code should not be hit"); }
  void removeObjectId(Deviant) override { NIMBA::fail(kTestPath, 171, "this code should not be hit"); }
  void setObjectId(Deviant, const NIMBA::Integer&) override {
    NIMBA::fail(kTestPath, 172, "this code should not be hit");
  }
  NIMBA::Integer getObjectId(Deviant) const override { NIMBA::fail(kTestPath, 173, "this code should not be hit"); }

 private:
  // Decides whether a container is counted. The setter and the destructor both rely on it, so it
  // must give the same answer when the count is taken and when it is released.
  static bool isModel(ClassObjectIntf* p) { return NIMBA::visitorCast<NIMBA::NSInterface::ModelIntf>(p) != nullptr; }

  std::string fName;
  int fValue = 0;
  TestIntf* fPartner = nullptr;
  NIMBA::NSInterface::ModelIntf* fModel = nullptr;
  ClassObjectIntf* fContainer = nullptr;
};

// The identity of one test object: its state table, root deviant, id, count.
class TestImpl : public TestIntf {
 public:
  typedef NIMBA::CooperativeVisitor::internal::ChainCast<TestImpl, TestIntf, ClassObjectIntf, ObjectIntf,
                                                         NIMBA::ReferenceCountingIntf>
      Cast;
  typedef NIMBA::Deviations<TestIntf> Table;

  TestImpl() : fDeviations(this) { ++TestCounters::liveObjects(); }
  ~TestImpl() override {
    // The count is 0 when decRef deletes the object. If the removal below takes and drops a
    // reference, the count goes 1, 2, 1 instead of 0, 1, 0, which would delete the object a second
    // time.
    ++fRefCount;
    if (!fRootDeviant.isNull()) fRootDeviant.removeObjectFromModel(this);
    --fRefCount;
    Table::deleteState(fDeviations.rootState);
    // The table is a member and is destroyed after this body, so it must not be left with a
    // pointer to the deleted state.
    fDeviations.rootState = nullptr;
    --TestCounters::liveObjects();
  }

  // Creation as a package does it: checks, bind, register, mark created, root
  // or deviant record, id, model, object list.
  static TestObject create(const NIMBA::Model& model);

  Table& table() { return fDeviations; }
  const Table& table() const { return fDeviations; }

  void incRef() override { ++fRefCount; }
  // A new object has count 0 and is owned by the first reference taken on it. The release that
  // brings 1 to 0 deletes the object, so nothing may touch a member after that line.
  void decRef() override {
    if (fRefCount <= 0) NIMBA::fail(kTestPath, 210, "Decrementing the ref count of a ref with count already 0");
    if (--fRefCount == 0) delete this;
  }
  int numRef() const override { return fRefCount; }
  NIMBA::CooperativeVisitor::internal::VisitMethod getVisitMethod(
      const NIMBA::CooperativeVisitor::internal::VisitTable&) const override {
    return NIMBA::CooperativeVisitor::internal::VisitMethod{0, nullptr};
  }
  void* cast(const NIMBA::CooperativeVisitor::internal::ClassInfo& info) const override {
    return Cast::cast(this, info);
  }

  // Destroy passes: cut the partner link, leave the object list, delete the
  // record and mark the object absent in d.
  void unlinkAssociations(Deviant d) override { setPartner(d, nullptr); }
  void destroyWithContents(Deviant d, bool) override {
    if (!deviant_isValid(d)) return;
    // The result is not used; the call is made for its effect on the table, ahead of the removal
    // from the object list.
    getWriteDeviantI(d, static_cast<const TestIntf*>(this));
    NIMBA::Model m = getModelNIMBA(d);
    m->getObjectsWithoutAssociation(d).remove(NIMBA::ClassObject(this, d));
    // Validity is read again after the removal from the list, so a record that is already gone by
    // then is not destroyed twice.
    if (deviant_isValid(d)) internal_destroyDeviation(d);
  }
  // Ends the object in d; a second call finds it invalid there and returns. Unlinking has to come
  // first: once the record is gone the partner reads as null, setPartner would return at once, and
  // the other object would keep its link to this one.
  void destroy(Deviant d) override {
    if (NIMBA::DeviantAssertions::sAssertionsEnabled) NIMBA::DeviantAssertions::internal_assertWritable(d, this);
    if (!deviant_isValid(d)) return;
    unlinkAssociations(d);
    destroyWithContents(d, true);
  }

  bool deviant_isValid(Deviant d) const override { return fDeviations.isValidIn(d); }
  void deviant_destroyState(ObjectIntf* s) override { Table::destroyState(s); }
  // With the root deviant cleared, the destructor skips removeObjectFromModel and so does not call
  // into a model that is already destroyed.
  void deviant_markModelDestroyed() override {
    fDeviations.markModelDestroyed();
    fRootDeviant = Deviant();
  }
  void deviant_commitTransientState(Deviant d) override { fDeviations.commitIfRoot(d); }
  ObjectIntf* deviant_getCopyOfDeviation(Deviant d) override { return fDeviations.getCopyOfDeviation(d); }
  ObjectIntf* internal_getDeviation(Deviant d) override { return fDeviations.getDeviation(d); }
  void internal_setDeviation(Deviant d, ObjectIntf* s) override { fDeviations.setDeviation(d, s); }
  ObjectIntf* internal_createDeviation(Deviant d) override { return fDeviations.createDeviation(d); }
  void internal_destroyDeviation(Deviant d) override { fDeviations.destroyDeviation(d); }
  // Empty because the fields to copy are in the records, which have their own version of this
  // method.
  void internal_deviationAssign(Deviant, ObjectIntf*, Deviant) override {}
  Deviant getRootDeviant() const override { return fRootDeviant; }
  const char* getLumoName(bool immutable) const override { return immutable ? "Test.ImmutableObject" : "Test.Object"; }
  NIMBA::ImmutableObject getEmptyStringObject() const override { return NIMBA::ImmutableObject(); }
  NIMBA::ImmutableClass getMetaClass() const override { return NIMBA::ImmutableClass(); }
  bool hasObjectId(Deviant) const override { return true; }
  void removeObjectId(Deviant) override { fObjectId = NIMBA::Integer(); }
  // The deviant is ignored here and in getObjectId: an object has one id across its deviants.
  void setObjectId(Deviant, const NIMBA::Integer& id) override { fObjectId = id; }
  NIMBA::Integer getObjectId(Deviant) const override { return fObjectId; }

  // The base-level lookups: a marker keeps its value and is never converted
  // as a pointer to an object.
  ObjectIntf* getReadDeviantI(Deviant d, const ObjectIntf*) const override {
    return Table::asObject(fDeviations.getReadState(d));
  }
  ObjectIntf* getWriteDeviantI(Deviant d, const ObjectIntf*) const override {
    return Table::asObject(const_cast<Table&>(fDeviations).getWriteState(d));
  }
  ClassObjectIntf* getReadDeviantI(Deviant d, const ClassObjectIntf*) const override {
    return asClassObjectState(fDeviations.getReadState(d));
  }
  ClassObjectIntf* getWriteDeviantI(Deviant d, const ClassObjectIntf*) const override {
    return asClassObjectState(const_cast<Table&>(fDeviations).getWriteState(d));
  }
  TestIntf* getReadDeviantI(Deviant d, const TestIntf*) const override { return fDeviations.getReadState(d); }
  TestIntf* getWriteDeviantI(Deviant d, const TestIntf*) const override {
    return const_cast<Table&>(fDeviations).getWriteState(d);
  }

  void bind(Deviant root) { fRootDeviant = root; }

 private:
  static ClassObjectIntf* asClassObjectState(TestIntf* s) {
    return Table::isMarkerState(s) ? reinterpret_cast<ClassObjectIntf*>(Table::asObject(s)) : s;
  }

  Table fDeviations;
  Deviant fRootDeviant;
  // Holds -1 until create assigns the id taken from the model.
  NIMBA::Integer fObjectId = NIMBA::Integer(-1);
  int fRefCount = 0;
};

// A counted handle on a test object in one deviant, with shorthand accessors.
class TestObject : public NIMBA::HandleBase<TestIntf> {
 public:
  TestObject() {}
  TestObject(TestIntf* p, Deviant d) : NIMBA::HandleBase<TestIntf>(p, d) {}
  // The shorthand accessors below dereference through this operator, so a null handle is dealt
  // with in one place. isValid reads fIntf directly instead and answers false for a null handle.
  TestIntf* operator->() const { return checked(kTestPath, 260); }

  static TestObject create(const NIMBA::Model& model);

  TestObject in(Deviant d) const { return TestObject(getIntf(), d); }
  bool isValid() const { return fIntf && fIntf->deviant_isValid(fDeviant); }
  std::string name() const { return (*this)->getName(fDeviant); }
  void setName(const std::string& n) const { (*this)->setName(fDeviant, n); }
  int value() const { return (*this)->getValue(fDeviant); }
  void setValue(int v) const { (*this)->setValue(fDeviant, v); }
  // The accessor returns a bare pointer, so it is bound here to this handle's deviant. Without a
  // partner the result is a handle on null.
  TestObject partner() const { return TestObject((*this)->getPartnerPtr(fDeviant), fDeviant); }
  // Only the pointer of p is used; the link is made in this handle's deviant, whatever deviant p
  // is bound to.
  void setPartner(const TestObject& p) const { (*this)->setPartner(fDeviant, p.getIntf()); }
  void destroy() const { (*this)->destroy(fDeviant); }
  int id() const { return (*this)->getObjectId(fDeviant).value(); }
  operator NIMBA::ClassObject() const { return NIMBA::ClassObject(getIntf(), fDeviant); }
};

// Suppose A is linked to B and C to D. A.setPartner(C) reads B as the old partner and D as C's,
// clears D, points C at A, clears B, and last points A at C. A null partner skips the first block
// and only unlinks.
inline void TestIntf::setPartner(Deviant d, TestIntf* partner) {
  TestIntf* old = getPartnerPtr(d);
  if (old == partner) return;
  if (partner != nullptr && partner->deviant_isValid(d)) {
    // Checked before the first link changes, so a refused call leaves the existing links in place.
    if (d.isInDifferentModel(partner->getRootDeviant(), endRecord(), 1))
      NIMBA::fail(kTestPath, 285, "Cross-model bi-directional associations are currently disallowed!");
    TestIntf* theirs = partner->getPartnerPtr(d);
    if (theirs != nullptr && theirs != this && theirs->deviant_isValid(d)) theirs->setPartnerPtr(d, nullptr);
    partner->setPartnerPtr(d, this);
  }
  // An old partner that is absent from d has no state there to clear, so it is passed over.
  if (old != nullptr && old->deviant_isValid(d)) {
    d.removeReferred(old->getRootDeviant(), endRecord(), 1);
    old->setPartnerPtr(d, nullptr);
  }
  d.setOrAddReferred(partner ? partner->getRootDeviant() : Deviant(), endRecord(), 1);
  setPartnerPtr(d, partner);
}

inline TestObject TestImpl::create(const NIMBA::Model& model) {
  Deviant d = model.getDeviant();
  if (NIMBA::DeviantAssertions::sAssertionsEnabled) NIMBA::DeviantAssertions::internal_assertWritable(d, nullptr);
  if (model.isNull()) NIMBA::fail("src/nimba/export/include/nimba/NIMBA/Model_h", 84, NIMBA::kNullRefText);
  NIMBA::Integer id = model->getNextObjectId(d);
  TestImpl* object = new TestImpl();
  object->bind(d.getRootDeviant());
  d.getRootDeviant().addObjectToModel(object);
  // The object starts with count 0, so this handle must exist before the calls below make handles
  // of their own; otherwise the last of those to go would delete the object.
  TestObject result(object, d);
  d.markObjectCreated(object);
  // The model pointer is kept in a record, so the record is made before setModelNIMBA is called.
  object->internal_createDeviation(d);
  object->setObjectId(d, id);
  model->bindObjectId(d, result, id);
  object->setModelNIMBA(d, model);
  // Joins the object list last, when its record, id and model are in place.
  model->getObjects(d).push_back(result);
  return result;
}

inline TestObject TestObject::create(const NIMBA::Model& model) { return TestImpl::create(model); }

}  // namespace nimbatest

inline nimbatest::TestIntf* NIMBA::DeviationRecordTraits<nimbatest::TestIntf>::create() {
  return nimbatest::TestDeviantImpl::create();
}
// The root state is the same kind of record as any other, so the root deviant is not needed to
// make it.
inline nimbatest::TestIntf* NIMBA::DeviationRecordTraits<nimbatest::TestIntf>::createRoot(Deviant) {
  return nimbatest::TestDeviantImpl::create();
}
