#pragma once
// The destroy passes of every implementation object, written once:
//   destroy(d)                      writability check, then the two passes;
//   unlinkAssociations(d)           cuts the links to objects the object does
//                                   not own and hands the call to its parts;
//   destroyWithContents(d, top)     empties the composite ends, destroys the
//                                   parts, leaves container and object list,
//                                   and marks the object absent in d.
// A class differs only in its steps: DestroySteps<XIntf> lists them in order.
// Every step runs guarded: a NIMBA::Exception ends that step and the pass
// goes on with the next; any other exception leaves the pass.
//
// The steps name the edges and tags they cut only through the object's own
// lists (types deduced where a class's steps are instantiated), and the
// graph element and bridge handles only through a name that depends on the
// class (DeferredT), so that a class whose steps do not touch them needs none
// of their headers: the unit that instantiates a class's passes includes the
// handles of its record and of its superclasses.
//
// The passes hand themselves down the composition without recursing: a
// part's pass entered from its owner's pass does its first part at once (the
// validity test, its write state, its collection) and then joins the owner's
// walk as a frame; the walk runs the newest frame until it ends, then resumes
// the one below. The order of every call is that of a depth-first recursion,
// and the call stack stays flat however deep the containment is.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <new>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "NSTemplates/Sequences.h"
#include "TRAMEL/NSImplementation/AttributeAccess.h"
#include "TRAMEL/DiagramElement.h"
#include "TRAMEL/PropertyIds.h"
#include "nimba/NIMBA/IntrospectiveMethods.h"
#include "nimba/NIMBA/Model.h"

namespace TRAMEL {
namespace NSImplementation {
namespace destroypass {

typedef NIMBA::Deviant Deviant;
// The parts a destroyWithContents gathers; each entry holds a reference
// until the pass ends.
typedef std::vector<NIMBA::ClassObject> Collected;

template <class... Steps>
struct StepList {};

// C, named through a type the step depends on: it needs to be complete only
// where the step is instantiated.
template <class Dependent, class C>
struct Deferred {
  typedef C type;
};
template <class Dependent, class C>
using DeferredT = typename Deferred<Dependent, C>::type;

// Which passes of an object are running, a bit per pass: a pass finding its
// bit set (a list that leads back to an object whose pass is running: raw
// contained lists can be written into a ring) does not enter the object
// again. Kept beside the passes rather than in every object: only the
// objects of running passes have marks, a few unless the composition is
// deep, so they are searched in a short inline list and, past it, hashed.
typedef uint8_t PassMarks;
enum PassBit : PassMarks { kUnlinkPass = 1, kDestroyPass = 2 };

class RunningPasses {
 public:
  static bool isRunning(const void* object, PassBit bit) {
    const PassMarks* marks = instance().find(object);
    return marks != nullptr && (*marks & bit) != 0;
  }
  static void mark(const void* object, PassBit bit) {
    RunningPasses& r = instance();
    if (PassMarks* m = r.find(object)) {
      *m = static_cast<PassMarks>(*m | bit);
    } else if (r.fFew.size() < kFew) {
      r.fFew.push_back(Entry{object, bit});
    } else {
      r.fMany.emplace(object, bit);
    }
  }
  static void unmark(const void* object, PassBit bit) noexcept {
    RunningPasses& r = instance();
    for (size_t i = 0; i < r.fFew.size(); ++i) {
      Entry& e = r.fFew[i];
      if (e.object != object) continue;
      e.marks = static_cast<PassMarks>(e.marks & ~bit);
      if (e.marks == 0) {
        e = r.fFew.back();
        r.fFew.pop_back();
      }
      return;
    }
    auto it = r.fMany.find(object);
    if (it == r.fMany.end()) return;
    it->second = static_cast<PassMarks>(it->second & ~bit);
    if (it->second == 0) r.fMany.erase(it);
  }

 private:
  struct Entry {
    const void* object;
    PassMarks marks;
  };
  static constexpr size_t kFew = 16;
  static RunningPasses& instance() {
    static thread_local RunningPasses sRunning;
    return sRunning;
  }
  PassMarks* find(const void* object) {
    for (Entry& e : fFew)
      if (e.object == object) return &e.marks;
    if (fMany.empty()) return nullptr;
    auto it = fMany.find(object);
    return it == fMany.end() ? nullptr : &it->second;
  }
  boost::container::small_vector<Entry, kFew> fFew;
  std::unordered_map<const void*, PassMarks> fMany;
};

class Walk;

// One object's pass in progress. Its mark is set while the frame lives.
struct Frame {
  typedef bool (*Resume)(Frame&, Walk&);
  typedef void (*PartFailed)(Frame&);
  static constexpr size_t kNotStarted = static_cast<size_t>(-1);

  Frame(void* object, const Deviant& deviant, PassBit passBit, Resume onResume, PartFailed onPartFailed)
      : self(object), d(deviant), bit(passBit), resume(onResume), partFailed(onPartFailed) {
    RunningPasses::mark(self, bit);
  }
  ~Frame() { RunningPasses::unmark(self, bit); }
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  void* self;         // the object, as its own interface
  Deviant d;          // the deviant of the pass
  void* w = nullptr;  // unlink: the object's write state in d
  bool topLevel = false;
  size_t step = 0;            // unlink: the running step
  size_t next = kNotStarted;  // the next entry of parts
  // destroy: the parts gathered; unlink: the parts the running step hands
  // the call to. Each entry holds a reference until it is let go.
  Collected parts;
  PassBit bit;
  // Runs the pass on until it hands a call to a part that joined the walk
  // (false) or the pass ends (true).
  Resume resume;
  // The part handed the call to failed with a NIMBA::Exception outside its
  // own guards: what the owner's guard around that call does.
  PartFailed partFailed;
};

// The frames of a walk, newest last. A frame stays where it is while newer
// ones come and go (its pass holds on to it); the first few live inline, so
// a walk over a shallow composition allocates nothing, the rest in a deque
// made when the inline ones are taken (an empty deque allocates already).
class FrameStack {
 public:
  FrameStack() = default;
  FrameStack(const FrameStack&) = delete;
  FrameStack& operator=(const FrameStack&) = delete;
  ~FrameStack() {
    while (!empty()) pop_back();
  }

  bool empty() const { return fSize == 0; }
  size_t size() const { return fSize; }
  Frame& back() { return fSize <= kInline ? inlineAt(fSize - 1) : fMore->back(); }
  template <class... Args>
  Frame& emplace_back(Args&&... args) {
    if (fSize < kInline) {
      Frame* made = new (&fInline[fSize]) Frame(std::forward<Args>(args)...);
      ++fSize;
      return *made;
    }
    if (!fMore) fMore.reset(new std::deque<Frame>());
    Frame& made = fMore->emplace_back(std::forward<Args>(args)...);
    ++fSize;
    return made;
  }
  void pop_back() noexcept {
    if (fSize > kInline)
      fMore->pop_back();
    else
      inlineAt(fSize - 1).~Frame();
    --fSize;
  }

 private:
  static constexpr size_t kInline = 4;
  Frame& inlineAt(size_t i) { return *std::launder(reinterpret_cast<Frame*>(&fInline[i])); }

  alignas(Frame) unsigned char fInline[kInline][sizeof(Frame)];
  size_t fSize = 0;
  std::unique_ptr<std::deque<Frame> > fMore;
};

// The walk that the pass of target is to join, while an owner's pass calls it.
struct HandOff {
  Walk* walk = nullptr;
  const void* target = nullptr;
};

// The frames of the passes entered from one call from outside, newest last.
class Walk {
 public:
  Walk() = default;
  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;

  template <class... Args>
  Frame& push(Args&&... args) {
    return fFrames.emplace_back(std::forward<Args>(args)...);
  }

  // Runs the newest frame until it ends, then the one below, until none is
  // left. A NIMBA::Exception that ends a part's pass goes to its owner's
  // guard; one that ends the first pass goes to the caller.
  void run() {
    while (!fFrames.empty()) {
      Frame& f = fFrames.back();
      bool ended;
      try {
        ended = f.resume(f, *this);
      } catch (const NIMBA::Exception&) {
        fFrames.pop_back();
        if (fFrames.empty()) throw;
        fFrames.back().partFailed(fFrames.back());
        continue;
      }
      if (ended) fFrames.pop_back();
    }
  }

  // Calls call(), in which the pass of target (if it is one of ours) joins
  // this walk instead of running its own; true when it did.
  template <class Call>
  bool handDown(const void* target, Call&& call) {
    const size_t before = fFrames.size();
    HandOff saved = sHandOff;
    sHandOff = HandOff{this, target};
    struct Restore {
      HandOff saved;
      ~Restore() { sHandOff = saved; }
    } restore{saved};
    call();
    return fFrames.size() > before;
  }

  // The walk a pass of object is handed down in, taken once; null when the
  // pass was called from outside the passes.
  static Walk* takeHandOff(const void* object) {
    if (sHandOff.target != object) return nullptr;
    Walk* walk = sHandOff.walk;
    sHandOff = HandOff();
    return walk;
  }

 private:
  static inline thread_local HandOff sHandOff;
  FrameStack fFrames;
};

template <class Body>
void guarded(Body&& body) {
  try {
    body();
  } catch (const NIMBA::Exception&) {
    // The step is abandoned; the pass goes on.
  }
}

// Non-null, and the object exists in the handle's own deviant.
template <class H>
bool valid(const H& h) {
  return NIMBA::isValidObject(h);
}

// A handle of any class-object level as a NIMBA::ClassObject, same deviant.
template <class H>
NIMBA::ClassObject asClassObject(const H& h) {
  return NIMBA::ClassObject(h.getIntf(), h.getDeviant());
}

// The list's elements at this moment, in order; later edits of the list do
// not change it.
template <class T>
std::vector<T> snapshot(const NIMBA::Sequence<T>& list) {
  return NIMBA::toVector(list);
}

// The record of self in d for writing (reading), from the class's own pair.
template <class Intf>
Intf* writeState(Intf* self, const Deviant& d) {
  return self->getWriteDeviantI(d, static_cast<const Intf*>(self));
}
template <class Intf>
Intf* readState(Intf* self, const Deviant& d) {
  return self->getReadDeviantI(d, static_cast<const Intf*>(self));
}

// ------------------------------------------------------------ unlink steps
// Each: run(self, w, d), w being self's write state in d.

// The steps that hand the call down to parts (kinds A and B) do not call
// the parts themselves: parts(self, w, d, out) gathers the parts, which the
// pass then calls in order.
struct HandsDown {};

template <class Part>
void gatherIfValid(const Part& part, Collected& out) {
  if (valid(part)) out.push_back(asClassObject(part));
}
template <class T>
void gatherEach(const NIMBA::Sequence<T>& parts, Collected& out) {
  if (parts.empty()) return;
  for (const T& part : snapshot(parts)) out.push_back(asClassObject(part));
}

// A step that reads one end of the record may say, by holdsNothing(r),
// that a record r of the class's own type leaves it nothing to do (the end
// is empty there); the pass then skips it without making the end's list or
// handle. A step without the test always runs.

// A composite single end: a valid part is unlinked, the end stays set.
struct UnlinkOwner : HandsDown {
  template <class Intf>
  static void parts(Intf*, Intf* w, const Deviant& d, Collected& out) {
    gatherIfValid(w->getOwner(d), out);
  }
  template <class R>
  static auto holdsNothing(const R& r) -> decltype(r.storedOwner() == nullptr) {
    return r.storedOwner() == nullptr;
  }
};
struct UnlinkSemanticModel : HandsDown {
  template <class Intf>
  static void parts(Intf*, Intf* w, const Deviant& d, Collected& out) {
    gatherIfValid(w->getSemanticModel(d), out);
  }
  template <class R>
  static auto holdsNothing(const R& r) -> decltype(r.storedSemanticModel() == nullptr) {
    return r.storedSemanticModel() == nullptr;
  }
};

// A composite list: every part is unlinked, the list stays as it is.
struct UnlinkOwnedTags : HandsDown {
  template <class Intf>
  static void parts(Intf*, Intf* w, const Deviant& d, Collected& out) {
    gatherEach(w->getOwnedTags(d), out);
  }
  template <class R>
  static auto holdsNothing(const R& r) -> decltype(r.hasNoStoredOwnedTags()) {
    return r.hasNoStoredOwnedTags();
  }
};
struct UnlinkContained : HandsDown {
  template <class Intf>
  static void parts(Intf*, Intf* w, const Deviant& d, Collected& out) {
    gatherEach(w->getContained(d), out);
  }
  template <class R>
  static auto holdsNothing(const R& r) -> decltype(r.hasNoStoredContained()) {
    return r.hasNoStoredContained();
  }
};

template <class T>
void unlinkEach(const NIMBA::Sequence<T>& parts, const Deviant& d) {
  for (const T& part : snapshot(parts)) part->unlinkAssociations(d);
}

struct UnlinkStereotypes {
  template <class Intf>
  static void run(Intf*, Intf* w, const Deviant& d) {
    if (!w->hasAppliedStereotypeInstances(d)) return;
    unlinkEach(w->getAppliedStereotypeInstances(d), d);
  }
};

// The link records of every object still listed are withdrawn, then the
// list is emptied (touching no opposite end).
template <class T>
void withdrawAndClear(const NIMBA::Sequence<T>& list, const NIMBA::IntrospectiveMethods* end, int propertyId,
                      const Deviant& d) {
  for (T other : NIMBA::SequenceForEachRange<T>(list)) {
    d.removeReferred(other.getDeviant(), end, propertyId);
  }
  list.clear();
}

// A many-to-many end: this object leaves the raw opposite list of every
// valid object it lists; then the records are withdrawn and the list emptied.
template <class T, class Me, class OppositeList>
void cutEach(const NIMBA::Sequence<T>& list, const Me& me, OppositeList oppositeOf,
             const NIMBA::IntrospectiveMethods* end, int propertyId, const Deviant& d) {
  if (list.empty()) return;
  for (const T& other : snapshot(list)) {
    if (valid(other)) oppositeOf(other).remove(me);
  }
  withdrawAndClear(list, end, propertyId, d);
}

// The edges attached to a graph element: an edge that ends at this element
// loses that end; then the edges' records are withdrawn and the list emptied.
struct UnlinkEdges {
  template <class Intf>
  static void run(Intf* self, Intf* w, const Deviant& d) {
    auto edges = w->getEdges(d);
    if (edges.empty()) return;
    typedef DeferredT<Intf, GraphElement> Element;
    Element me = self->This(d);
    for (const auto& e : snapshot(edges)) {
      if (!valid(e)) continue;
      if (e->hasSrcElement(d) && e->getSrcElement(d) == me) e->setOnlySrcElement(d, Element());
      if (e->hasDstElement(d) && e->getDstElement(d) == me) e->setOnlyDstElement(d, Element());
    }
    withdrawAndClear(edges, &DeferredT<Intf, NSInterface::GraphElementIntf>::sIntrospectiveMethods,
                     GraphElementPropertyId::EDGE, d);
  }
  template <class R>
  static auto holdsNothing(const R& r) -> decltype(r.hasNoStoredEdges()) {
    return r.hasNoStoredEdges();
  }
};

// The element leaves its tags' element lists; a tag its elements' tag lists.
struct UnlinkTags {
  template <class Intf>
  static void run(Intf* self, Intf* w, const Deviant& d) {
    cutEach(
        w->getTags(d), DiagramElement(self->This(d)),
        [&](const auto& t) { return t->getElementsWithoutAssociation(d); },
        &NSInterface::DiagramElementIntf::sIntrospectiveMethods, DiagramElementPropertyId::TAG, d);
  }
  template <class R>
  static auto holdsNothing(const R& r) -> decltype(r.hasNoStoredTags()) {
    return r.hasNoStoredTags();
  }
};
struct UnlinkElements {
  template <class Intf>
  static void run(Intf* self, Intf* w, const Deviant& d) {
    cutEach(
        w->getElements(d), self->This(d), [&](const DiagramElement& e) { return e->getTagsWithoutAssociation(d); },
        &DeferredT<Intf, NSInterface::ElementTagIntf>::sIntrospectiveMethods, ElementTagPropertyId::ELEMENT, d);
  }
  template <class R>
  static auto holdsNothing(const R& r) -> decltype(r.hasNoStoredElements()) {
    return r.hasNoStoredElements();
  }
};

// An edge's own source (destination) end: the edge leaves the element's
// edge list and the stored end is emptied, with no upkeep on either side.
template <bool kSource>
struct UnlinkEdgeEnd {
  template <class Intf>
  static void run(Intf* self, Intf* w, const Deviant& d) {
    typedef DeferredT<Intf, GraphElement> Element;
    Element end = kSource ? w->getSrcElement(d) : w->getDstElement(d);
    if (!valid(end)) return;
    end->getEdgesWithoutAssociation(d).remove(self->This(d));
    d.removeReferred(end.getDeviant(), &DeferredT<Intf, NSInterface::GraphEdgeIntf>::sIntrospectiveMethods,
                     kSource ? GraphEdgePropertyId::SRC_ELEMENT : GraphEdgePropertyId::DST_ELEMENT);
    if (kSource)
      w->setSrcElement(d, Element());
    else
      w->setDstElement(d, Element());
  }
  template <class R>
  static auto holdsNothing(const R& r) -> decltype(r.storedSrcElement() == nullptr) {
    return (kSource ? r.storedSrcElement() : r.storedDstElement()) == nullptr;
  }
};
typedef UnlinkEdgeEnd<true> UnlinkSrcElement;
typedef UnlinkEdgeEnd<false> UnlinkDstElement;

// ----------------------------------------------------------- collect steps
// Each: run(self, d, parts) appends the parts of one composite end and
// empties the end.

// A collect step that skips by the emptiness test of step S.
template <class S>
struct WithTestOf {
  template <class R>
  static auto holdsNothing(const R& r) -> decltype(S::holdsNothing(r)) {
    return S::holdsNothing(r);
  }
};

template <class T>
void collectAndClear(const NIMBA::Sequence<T>& list, Collected& parts) {
  if (list.empty()) return;
  for (T part : NIMBA::SequenceForEachRange<T>(list)) {
    parts.push_back(asClassObject(part));
  }
  list.clear();
}

// A composite single end: a valid part is gathered and the end emptied
// (with the upkeep of its opposite ends); otherwise the end keeps its value.
template <class Part, class EmptyEnd>
void collectAndEmpty(const Part& part, EmptyEnd emptyEnd, Collected& parts) {
  if (!valid(part)) return;
  parts.push_back(asClassObject(part));
  emptyEnd();
}
// Each reads the end the unlink step of the same end reads, so it skips an
// empty one by that step's test.
struct CollectOwner : WithTestOf<UnlinkOwner> {
  template <class Intf>
  static void run(Intf* self, const Deviant& d, Collected& parts) {
    collectAndEmpty(
        self->getOwner(d), [&] { self->setOnlyOwner(d, DeferredT<Intf, SemanticModelBridge>()); }, parts);
  }
};
struct CollectSemanticModel : WithTestOf<UnlinkSemanticModel> {
  template <class Intf>
  static void run(Intf* self, const Deviant& d, Collected& parts) {
    collectAndEmpty(
        self->getSemanticModel(d), [&] { self->setOnlySemanticModel(d, DeferredT<Intf, SemanticModelBridge>()); },
        parts);
  }
};

struct CollectOwnedTags : WithTestOf<UnlinkOwnedTags> {
  template <class Intf>
  static void run(Intf* self, const Deviant& d, Collected& parts) {
    collectAndClear(self->getOwnedTagsWithoutAssociation(d), parts);
  }
};
struct CollectContained : WithTestOf<UnlinkContained> {
  template <class Intf>
  static void run(Intf* self, const Deviant& d, Collected& parts) {
    collectAndClear(self->getContainedWithoutAssociation(d), parts);
  }
};

// Only when the record in d holds stereotype instances is the list fetched.
struct CollectStereotypes {
  template <class Intf>
  static void run(Intf* self, const Deviant& d, Collected& parts) {
    if (!readState(self, d)->hasAppliedStereotypeInstances(d)) return;
    collectAndClear(self->getAppliedStereotypeInstancesWithoutAssociation(d), parts);
  }
};

// ------------------------------------------------------- per-class steps

// Unlink: the unlink steps in order; Collect: the composite ends gathered.
// Each concrete class has its own, generated from the schema's destroy
// tables; a class without them does not compile.
template <class Intf>
struct DestroySteps;

}  // namespace destroypass
}  // namespace NSImplementation
}  // namespace TRAMEL

#include "TRAMEL/NSImplementation/DestroySteps.h"

namespace TRAMEL {
namespace NSImplementation {
namespace destroypass {

// The object leaves its container's containee view. A diagram element in a
// graph element can be only in its contained list (the view's other parts
// hold stereotypes, bridges and tags), so it leaves that list of the
// container's write record directly, without the view being built (which
// would take the same record); anything else leaves through the view. The
// object's class decides at compile time whether it is a diagram element.
template <class Intf>
void leaveContainer(const NIMBA::ClassObject& container, Intf* self, const NIMBA::ClassObject& own, const Deviant& d) {
  if constexpr (std::is_base_of<NSInterface::DiagramElementIntf, Intf>::value) {
    const auto graph = ::NIMBA::handleCast<DeferredT<Intf, GraphElement> >(container);
    if (!graph.isNull()) {
      writeState(graph.getIntf(), d)
          ->getContained(d)
          .remove(DiagramElement(static_cast<NSInterface::DiagramElementIntf*>(self), d, NIMBA::KnownClassTag()));
      return;
    }
  }
  container->getContaineeNIMBAsWithoutAssociation(d).remove(own);
}

// ------------------------------------------------------------ the passes

// Whether step S has an emptiness test for records of type Record.
template <class S, class Record, class = void>
struct HasEmptinessTest : std::false_type {};
template <class S, class Record>
struct HasEmptinessTest<S, Record, decltype(void(S::holdsNothing(std::declval<const Record&>())))> : std::true_type {};

// Whether step S surely has nothing to do on record r of an object whose
// records are of type Record: r is of that type and the step's test says so.
template <class S, class Record, class Intf>
bool surelyNothingFor(const Intf* r) {
  return isSurelyOwnRecord<Record>(r) && S::holdsNothing(*static_cast<const Record*>(r));
}

template <class Intf, class Record>
struct Passes {
  typedef DestroySteps<Intf> Steps;
  typedef NIMBA::NSInterface::ClassObjectIntf ClassObjectIntf;

  static void destroy(Intf* self, const Deviant& d) {
    NIMBA::DeviantAssertions::assertWritableIfEnabled(d, self);
    if (!self->deviant_isValid(d)) return;
    // An object without a model in d would fail only when it leaves the
    // object list, after its parts and links were gone: refuse it first,
    // with the same failure, while nothing has changed.
    (void)*self->getModelNIMBA(d);
    // Held while the passes run: cutting the object's links may drop what
    // else referred to it.
    NIMBA::ClassObject keepAlive(self, d);
    self->unlinkAssociations(d);
    self->destroyWithContents(d, true);
  }

  static void unlinkAssociations(Intf* self, const Deviant& d) {
    if (!self->deviant_isValid(d)) return;
    Walk* joined = Walk::takeHandOff(identity(self));
    if (RunningPasses::isRunning(self, kUnlinkPass)) return;
    Intf* w = writeState(self, d);
    // Steps that would all do nothing need no frame (most objects have no
    // links to cut).
    if (allIdle(typename Steps::Unlink(), w, d)) return;
    if (joined) {
      joined->push(self, d, kUnlinkPass, &resumeUnlink, &unlinkPartFailed).w = w;
      return;
    }
    Walk own;
    own.push(self, d, kUnlinkPass, &resumeUnlink, &unlinkPartFailed).w = w;
    own.run();
  }

  static void destroyWithContents(Intf* self, const Deviant& d, bool topLevel) {
    if (!self->deviant_isValid(d)) return;
    Walk* joined = Walk::takeHandOff(identity(self));
    if (RunningPasses::isRunning(self, kDestroyPass)) return;
    // Nothing to gather: the object leaves at once, without a frame (the
    // leaving calls no pass).
    if (collectIdle(self, d)) {
      leave(self, d, topLevel);
      return;
    }
    if (joined) {
      enterDestroy(*joined, self, d, topLevel);
      return;
    }
    Walk own;
    enterDestroy(own, self, d, topLevel);
    own.run();
  }

 private:
  // What a pass compares its hand-off with: the address a part's handle
  // holds it by.
  static const void* identity(Intf* self) { return static_cast<const ClassObjectIntf*>(self); }

  // Whether step S surely does nothing on the record it reads, r: its
  // emptiness test passes, or (the stereotypes, kept outside the record) r
  // holds none.
  template <class S>
  static bool idle(Intf* r, const Deviant& d) {
    if constexpr (HasEmptinessTest<S, Record>::value) {
      return surelyNothingFor<S, Record>(r);
    } else if constexpr (std::is_same<S, UnlinkStereotypes>::value || std::is_same<S, CollectStereotypes>::value) {
      try {
        return !r->hasAppliedStereotypeInstances(d);
      } catch (const NIMBA::Exception&) {
        return false;  // the step runs and meets the failure in its guard
      }
    } else {
      return false;
    }
  }
  template <class... S>
  static bool allIdle(StepList<S...>, Intf* r, const Deviant& d) {
    return (idle<S>(r, d) && ...);
  }
  // The collect steps read the record to read in d.
  static bool collectIdle(Intf* self, const Deviant& d) {
    try {
      return allIdle(typename Steps::Collect(), readState(self, d), d);
    } catch (const NIMBA::Exception&) {
      return false;  // the steps run and meet the failure in their guards
    }
  }

  // ---- unlink: the steps in order; a handing-down step resumes at its
  // next part.
  static bool resumeUnlink(Frame& f, Walk& walk) { return unlinkFrom(typename Steps::Unlink(), f, walk); }

  template <class... S>
  static bool unlinkFrom(StepList<S...>, Frame& f, Walk& walk) {
    typedef bool (*Run)(Frame&, Walk&);
    static constexpr Run kSteps[] = {&unlinkStep<S>..., nullptr};
    for (; f.step < sizeof...(S); ++f.step)
      if (kSteps[f.step](f, walk)) return false;
    return true;
  }

  // A step that calls no part: runs whole, guarded. True when the step
  // handed the call to a part that joined the walk.
  template <class S>
  static typename std::enable_if<!std::is_base_of<HandsDown, S>::value, bool>::type unlinkStep(Frame& f, Walk&) {
    Intf* self = static_cast<Intf*>(f.self);
    Intf* w = static_cast<Intf*>(f.w);
    if constexpr (HasEmptinessTest<S, Record>::value)
      if (surelyNothingFor<S, Record>(w)) return false;
    guarded([&] { S::run(self, w, f.d); });
    return false;
  }
  template <class S>
  static typename std::enable_if<std::is_base_of<HandsDown, S>::value, bool>::type unlinkStep(Frame& f, Walk& walk) {
    Intf* self = static_cast<Intf*>(f.self);
    const Deviant& d = f.d;
    if constexpr (HasEmptinessTest<S, Record>::value)
      if (f.next == Frame::kNotStarted && surelyNothingFor<S, Record>(static_cast<Intf*>(f.w))) return false;
    bool joined = false;
    guarded([&] {
      if (f.next == Frame::kNotStarted) {
        f.parts.clear();
        f.next = 0;
        S::parts(self, static_cast<Intf*>(f.w), d, f.parts);
      }
      while (!joined && f.next < f.parts.size()) {
        const NIMBA::ClassObject& part = f.parts[f.next++];
        joined = walk.handDown(part.getIntf(), [&] { part->unlinkAssociations(d); });
      }
    });
    if (joined) return true;
    endStep(f);
    return false;
  }
  // The step's parts are let go when it ends.
  static void endStep(Frame& f) {
    f.parts.clear();
    f.next = Frame::kNotStarted;
  }
  // A part failing ends the owner's step, as inside its guard.
  static void unlinkPartFailed(Frame& f) {
    endStep(f);
    ++f.step;
  }

  // ---- destroy: the parts gathered (and the composite ends emptied) on
  // entry; then every valid part destroyed, then the object itself.
  static void enterDestroy(Walk& walk, Intf* self, const Deviant& d, bool topLevel) {
    Frame& f = walk.push(self, d, kDestroyPass, &resumeDestroy, &destroyPartFailed);
    f.topLevel = topLevel;
    f.next = 0;
    collectSteps(typename Steps::Collect(), self, d, f.parts);
  }
  static bool resumeDestroy(Frame& f, Walk& walk) {
    const Deviant& d = f.d;
    while (f.next < f.parts.size()) {
      const NIMBA::ClassObject& part = f.parts[f.next++];
      if (!valid(part)) continue;
      bool joined = false;
      guarded([&] { joined = walk.handDown(part.getIntf(), [&] { part->destroyWithContents(d, false); }); });
      if (joined) return false;
    }
    leave(static_cast<Intf*>(f.self), d, f.topLevel);
    return true;
  }
  // Inside its guard the owner goes on with its next part.
  static void destroyPartFailed(Frame&) {}

  // The object leaves its container and the object list and is marked
  // absent in d.
  static void leave(Intf* self, const Deviant& d, bool topLevel) {
    NIMBA::ClassObject own(static_cast<ClassObjectIntf*>(self), d);
    Intf* w = writeState(self, d);
    if (!topLevel) {
      // The owner's pass has taken this object out of its lists already.
      w->setContainerNIMBA(d, NIMBA::ClassObject());
    } else {
      NIMBA::ClassObject container = w->getContainerNIMBA(d);
      if (valid(container)) {
        leaveContainer(container, self, own, d);
        d.removeReferred(container.getDeviant(), &NIMBA::NSInterface::ClassObjectIntf::sIntrospectiveMethods,
                         NIMBA::CLASS_OBJECT_CONTAINER);
        w->setContainerNIMBA(d, NIMBA::ClassObject());
      }
    }

    NIMBA::Model model = self->getModelNIMBA(d);
    model->removeObject(d, own);

    guarded([&] {
      writeState(self, d)->destroy(d);
      if (self->deviant_isValid(d)) self->internal_destroyDeviation(d);
    });
  }

  // A step whose test passes on the record it would read (looked at when
  // the step is due: an earlier one may have replaced it) is skipped.
  template <class... S>
  static void collectSteps(StepList<S...>, Intf* self, const Deviant& d, Collected& parts) {
    (guarded([&] {
       if constexpr (HasEmptinessTest<S, Record>::value)
         if (surelyNothingFor<S, Record>(readState(self, d))) return;
       S::run(self, d, parts);
     }),
     ...);
  }
};

}  // namespace destroypass
}  // namespace NSImplementation
}  // namespace TRAMEL
