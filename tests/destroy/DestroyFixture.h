#pragma once
// A model, objects made by the handles' creation, links written straight
// into the state records (both ends, as the accessors would), and a fake
// applied stereotype that logs what the passes do to it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "NSTemplates/Sequences.h"
#include "TRAMEL/Diagram.h"
#include "TRAMEL/DiagramElement.h"
#include "TRAMEL/ElementTag.h"
#include "TRAMEL/GraphEdge.h"
#include "TRAMEL/GraphElement.h"
#include "TRAMEL/SemanticModelBridge.h"
#include "nimba/NIMBA/Class.h"
#include "nimba/NIMBA/Model.h"
#include "nimba/NIMBA/PlainObject.h"
#include "nimba/NIMBA/Transaction.h"
#include "ModelFixture.h"

namespace destroytest {

using namespace TRAMEL::NSImplementation;
using NIMBA::Deviant;
using NIMBA::NSInterface::ClassObjectIntf;
using NIMBA::NSInterface::ObjectIntf;

// What the passes did, in order: "unlink:<name>", "destroy:<name>".
inline std::vector<std::string>& callLog() {
  // A static local of an inline function is one object for the whole program, so the fake and
  // every test source share this log.
  static std::vector<std::string> log;
  return log;
}

// An applied stereotype instance: counted, absent in the deviants it was
// destroyed in, optionally failing one of its passes.
class FakeStereotype
    : public NIMBA::SelfCounted<NIMBA::PlainObject<NIMBA::NSInterface::StereotypeObjectIntf, NIMBA::PlainKind::Part>> {
  typedef NIMBA::CooperativeVisitor::internal::ChainCast<FakeStereotype, NIMBA::NSInterface::StereotypeObjectIntf,
                                                         ClassObjectIntf, ObjectIntf, NIMBA::ReferenceCountingIntf>
      Cast;

 public:
  // UNLINK_THROWS and DESTROY_THROWS raise a NIMBA failure, which ends a guarded step while the
  // pass goes on. UNLINK_THROWS_OTHER raises a std::runtime_error, which leaves the pass and
  // reaches the caller of destroy.
  enum Failure { NONE, UNLINK_THROWS, DESTROY_THROWS, UNLINK_THROWS_OTHER };

  explicit FakeStereotype(std::string name, Failure failure = NONE) : fName(std::move(name)), fFailure(failure) {
    ++live();
  }
  ~FakeStereotype() override { --live(); }
  static int& live() {
    // Shared by all fakes and never reset, so a test that expects 2 after making two relies on
    // earlier tests having released theirs.
    static int n = 0;
    return n;
  }

  void* cast(const NIMBA::CooperativeVisitor::internal::ClassInfo& info) const override {
    return Cast::cast(this, info);
  }

  void unlinkAssociations(Deviant) override {
    // Logged before any throw, so a refused call still shows up in the order a test compares.
    callLog().push_back("unlink:" + fName);
    if (fFailure == UNLINK_THROWS) NIMBA::fail("destroy/FakeStereotype", 1, "unlink refused");
    if (fFailure == UNLINK_THROWS_OTHER) throw std::runtime_error("not a NIMBA failure");
  }
  void destroyWithContents(Deviant d, bool topLevel) override {
    // A direct destroy() logs "destroy:a:top"; a call handed down by the owner with topLevel false
    // logs "destroy:a".
    callLog().push_back("destroy:" + fName + (topLevel ? ":top" : ""));
    if (fFailure == DESTROY_THROWS) NIMBA::fail("destroy/FakeStereotype", 2, "destroy refused");
    // Reached only when nothing was thrown, so a fake that refuses stays valid in d. The key is
    // the deviant's implementation pointer: absence in the root is not inherited by other deviants
    // here.
    fAbsent.insert(d.getImpl());
  }
  void destroy(Deviant d) override { destroyWithContents(d, true); }
  bool deviant_isValid(Deviant d) const override { return d.isValid() && !fAbsent.count(d.getImpl()); }
  const char* getLumoName(bool) const override { return "test.Stereotype"; }
  NIMBA::ImmutableClass getMetaClass() const override { return NIMBA::ImmutableClass(); }
  bool hasObjectId(Deviant) const override { return false; }
  void removeObjectId(Deviant) override {}
  void setObjectId(Deviant, const NIMBA::Integer&) override {}
  NIMBA::Integer getObjectId(Deviant) const override { return NIMBA::Integer(); }

 private:
  std::string fName;
  Failure fFailure;
  std::set<NIMBA::DeviantImpl*> fAbsent;
};

class DestroyTest : public tramel_test::ModelTest {
 protected:
  void SetUp() override {
    callLog().clear();
    ModelTest::SetUp();
  }

  // The object's record in d, for writing (its first write in d makes it).
  template <class H>
  static typename H::IntfType* state(const H& h, const Deviant& d) {
    typedef typename H::IntfType I;
    // The cast pointer selects the overload for level I, so the record comes back with that
    // interface's accessors. Use ownEntry to look without creating a record.
    return h.getIntf()->getWriteDeviantI(d, static_cast<const I*>(h.getIntf()));
  }
  // The record d holds of its own, or null / a marker.
  template <class H>
  static ObjectIntf* ownEntry(const H& h, const Deviant& d) {
    // May return Deviant::InvalidObject, a marker that must not be dereferenced; check with
    // Deviant::isRecord first.
    return h.getIntf()->internal_getDeviation(d);
  }

  // Links written into both records, as the accessors keep them.
  template <class P, class C>
  static void contain(const P& parent, const C& child, const Deviant& d) {
    state(parent, d)->getContained(d).push_back(TRAMEL::DiagramElement(child));
    state(child, d)->setContainerNIMBA(d, NIMBA::ClassObject(parent.getIntf(), d));
  }
  // Ownership is what the container end expresses: a tag linked here is destroyed with its
  // diagram, while one linked by tag() merely loses the link.
  static void ownTag(const TRAMEL::Diagram& diagram, const TRAMEL::ElementTag& tag, const Deviant& d) {
    state(diagram, d)->getOwnedTags(d).push_back(tag);
    state(tag, d)->setContainerNIMBA(d, NIMBA::ClassObject(diagram.getIntf(), d));
  }
  static void own(const TRAMEL::Diagram& diagram, const TRAMEL::SemanticModelBridge& bridge, const Deviant& d) {
    state(diagram, d)->setOwner(d, bridge);
    state(bridge, d)->setContainerNIMBA(d, NIMBA::ClassObject(diagram.getIntf(), d));
  }
  template <class E>
  static void bridge(const E& element, const TRAMEL::SemanticModelBridge& bridge, const Deviant& d) {
    // The bridge gets the element as its container, so it is a part and goes before the element's
    // own stereotypes do.
    state(element, d)->setSemanticModel(d, bridge);
    state(bridge, d)->setContainerNIMBA(d, NIMBA::ClassObject(element.getIntf(), d));
  }
  template <class E>
  static void tag(const E& element, const TRAMEL::ElementTag& tag, const Deviant& d) {
    state(element, d)->getTags(d).push_back(tag);
    // No container is set, so the tag outlives the element and only drops it from its list.
    state(tag, d)->getElements(d).push_back(TRAMEL::DiagramElement(element));
  }
  static void connect(const TRAMEL::GraphEdge& edge, const TRAMEL::GraphElement& src, const TRAMEL::GraphElement& dst,
                      const Deviant& d) {
    // Each end lists the edge. For a loop, connect(loop, a, a, d) pushes it onto a's list twice,
    // and a pass has to clear both ends.
    state(edge, d)->setSrcElement(d, src);
    state(src, d)->getEdges(d).push_back(edge);
    state(edge, d)->setDstElement(d, dst);
    state(dst, d)->getEdges(d).push_back(edge);
  }
  // A new fake stereotype applied to h in d.
  template <class H>
  static FakeStereotype* stereotype(const H& h, const Deviant& d, const std::string& name,
                                    FakeStereotype::Failure failure = FakeStereotype::NONE) {
    // The handle pushed into the list holds the reference, so the returned pointer is borrowed and
    // dangles once the object's stereotype list lets go.
    FakeStereotype* s = new FakeStereotype(name, failure);
    state(h, d)->getAppliedStereotypeInstances(d).push_back(NIMBA::StereotypeObject(s, d));
    return s;
  }

  template <class H>
  bool listed(const H& h, const Deviant& d) const {
    // Asks the model's list, whereas valid() asks the object itself; a completed destroy has to
    // change both answers.
    return model->containsObject(d, h.getIntf());
  }
  template <class H>
  static bool valid(const H& h, const Deviant& d) {
    return h.getIntf()->deviant_isValid(d);
  }
};

}  // namespace destroytest
