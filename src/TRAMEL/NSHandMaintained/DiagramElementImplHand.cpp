// Hand-written operations of every diagram element: the joined tag names and
// the points and diagram derived from position, size and the container chain.
// Nothing here is stored: every derived point is recomputed on each call, and
// setting one writes only this element's position.
#include <string>
#include <type_traits>
#include <typeinfo>

#include <boost/container/small_vector.hpp>

#include "NSTemplates/Sequences.h"
#include "TRAMEL/FailureSites.h"
#include "TRAMEL/Diagram.h"
#include "TRAMEL/DiagramElement.h"
#include "TRAMEL/ElementTag.h"
#include "TRAMEL/GraphElement.h"
#include "TRAMEL/NSImplementation/AttributeAccess.h"
#include "TRAMEL/NSImplementation/PlainRecords.h"
#include "dq/dqsvUString.h"

namespace TRAMEL {
namespace NSInterface {

namespace {

typedef diagram::PointTemplate<double> Point;

using Sites = sites::DiagramElementSites;
constexpr const char* kDiagramNotImplementedText =
    "The DiagramElement.diagram derived property is not yet implemented!";
constexpr const char* kContainerCycleText =
    "The container chain of a DiagramElement returns to an element already on it";

// Half of an extent: the factor is multiplied, coordinate by coordinate.
Point half(const Point& size) { return Point(0.5 * size.x, 0.5 * size.y); }

typedef Point (DiagramElementIntf::*PointGetter)(::NIMBA::Deviant) const;
typedef void (DiagramElementIntf::*PointSetter)(::NIMBA::Deviant, const Point&);

// A corner point (position or absolute position) plus half the size.
Point centreFrom(const DiagramElementIntf& e, ::NIMBA::Deviant d, PointGetter corner) {
  Point h = half(e.getSize(d));
  Point p = (e.*corner)(d);
  return Point(p.x + h.x, p.y + h.y);
}

// Sets the corner point that puts the centre at c.
void placeCentre(DiagramElementIntf& e, ::NIMBA::Deviant d, const Point& c, PointSetter setCorner) {
  Point h = half(e.getSize(d));
  (e.*setCorner)(d, Point(c.x - h.x, c.y - h.y));
}

// The comparing setter of a derived point: goes on to its only-form unless
// the point already equals the value (a NaN never does).
void setWhenDifferent(DiagramElementIntf& e, ::NIMBA::Deviant d, const Point& value, PointGetter get,
                      PointSetter setOnly) {
  if ((e.*get)(d) == value) return;
  (e.*setOnly)(d, value);
}

// The container of an element as a diagram element, bound to the container
// handle's deviant; empty without a container. A graph element is one: the
// handle is widened without a cast.
DiagramElement asDiagramElement(const GraphElement& up) {
  return DiagramElement(up.getIntf(), up.getDeviant(), ::NIMBA::KnownClassTag());
}
DiagramElement containerOf(const DiagramElementIntf& element, ::NIMBA::Deviant d) {
  return asDiagramElement(element.getContainer(d));
}

// The chain read in place: an element that is an implementation object of
// one of the graph element classes (what a container is), whose root record d reads without a
// step of the state table and is of the class's own record type, answers its
// position and container from that record, as its accessors would, with no
// handle, count or cast. Every other element (another deviant, a record, a
// foreign object) is read through its accessors.
using ::NIMBA::NSInterface::ClassObjectIntf;

// What an element read in place shows of itself: its position and size are
// the fields of its record, which nothing changes while a read goes on.
struct PlainElement {
  const DiagramElementIntf* element = nullptr;
  const Point* position = nullptr;
  const Point* size = nullptr;
  const ClassObjectIntf* container = nullptr;
  bool isDiagram = false;
};

// The container a record read in place names: null for none or a model (no
// graph element: the chain ends there).
template <class Record>
const ClassObjectIntf* plainContainer(const Record& record) {
  return record.nimbaFields().containerIsModel ? nullptr : record.nimbaFields().container;
}

// The graph element classes (what a container is).
template <class Impl>
struct IsGraphElementClass : std::is_base_of<GraphElementIntf, Impl> {};
// Whether object (not null) is read in place in d, into out.
bool readPlainly(const ClassObjectIntf* object, const ::NIMBA::Deviant& d, PlainElement& out) {
  return NSImplementation::readPlainRoot<IsGraphElementClass>(object, d, [&](const auto* impl, const auto* record) {
    typedef std::remove_cv_t<std::remove_pointer_t<decltype(impl)>> Impl;
    out.element = impl;
    out.position = &record->fPosition;
    out.size = &record->fSize;
    out.container = plainContainer(*record);
    out.isDiagram = std::is_base_of<DiagramIntf, Impl>::value;
  });
}
// One step of a walk read in place: an element's position, in its record,
// and its container (null for none or a model).
struct PlainStep {
  const Point* position = nullptr;
  const ClassObjectIntf* container = nullptr;
};
bool readPlainStep(const ClassObjectIntf* object, const ::NIMBA::Deviant& d, PlainStep& out) {
  return NSImplementation::readPlainRoot<IsGraphElementClass>(object, d, [&](const auto*, const auto* record) {
    out.position = &record->fPosition;
    out.container = plainContainer(*record);
  });
}
// The container c (not null) of an element read in place, as its accessor
// answers it in d: a graph element bound by the handle's rule, else empty.
DiagramElement containerHandle(const ClassObjectIntf* c, const ::NIMBA::Deviant& d) {
  return asDiagramElement(castToGraphElement(::NIMBA::ClassObject(const_cast<ClassObjectIntf*>(c), d)));
}

// The positions of a container chain read through the accessors, lowest
// first, kept on the stack for chains of usual depth so that a read
// allocates nothing.
typedef boost::container::small_vector<Point, 4> ReadPositions;

// How many elements of a chain are read in place at most; the chain above
// them is read through the accessors, which answer the same.
constexpr size_t kPlainDepth = 16;

// Tells whether a walk up the container chain has come back to an element it
// passed: Brent's method, comparing each step with a checkpoint that moves
// ahead at every power of two steps, so a cycle is found after a bounded
// number of steps without remembering the whole chain.
class CycleGuard {
 public:
  explicit CycleGuard(const DiagramElementIntf* start) : fCheckpoint(start) {}
  // Called with each element the walk reaches; true when it was seen before.
  bool revisits(const DiagramElementIntf* element) {
    if (element == fCheckpoint) return true;
    if (++fSteps == fPower) {
      fCheckpoint = element;
      fPower *= 2;
      fSteps = 0;
    }
    return false;
  }

 private:
  const DiagramElementIntf* fCheckpoint;
  unsigned long fPower = 1;
  unsigned long fSteps = 0;
};

// a plus the positions read in place, plain[count - 1] first, plain[0] last:
// the lower part of a sum from the top down.
Point addFromTheTop(Point a, const Point* const* plain, size_t count) {
  while (count > 0) a = a + *plain[--count];
  return a;
}

// The absolute position of e in d; at is e read in place, when it is, and
// the walk goes on in it. The chain is read in place as far as it can be
// (the positions held as pointers into the records, so that the sum reads
// each from its record), then through the handles. The positions are summed
// from the top down, exactly as the nested sums a.x + p.x would be.
Point absolutePosition(const DiagramElementIntf& e, const ::NIMBA::Deviant& d, PlainElement* at) {
  const Point* plain[kPlainDepth];
  size_t plainCount = 0;
  ReadPositions read;
  CycleGuard guard(&e);
  DiagramElement up;
  if (at != nullptr) {
    plain[plainCount++] = at->position;
    while (at->container != nullptr) {
      const ClassObjectIntf* c = at->container;
      if (plainCount == kPlainDepth || !readPlainly(c, d, *at)) {
        up = containerHandle(c, d);
        break;
      }
      if (guard.revisits(at->element)) sites::fail(Sites::kContainerCycle, kContainerCycleText);
      plain[plainCount++] = at->position;
    }
  } else {
    read.push_back(e.getPosition(d));
    up = containerOf(e, d);
  }
  while (up.isValid()) {
    if (guard.revisits(up.getIntf())) sites::fail(Sites::kContainerCycle, kContainerCycleText);
    read.push_back(up->getPosition(up.getDeviant()));
    up = containerOf(*up, up.getDeviant());
  }
  // The top first: the last position read through the accessors, else the
  // last read in place.
  Point a = read.empty() ? *plain[--plainCount] : read.back();
  for (size_t i = read.empty() ? 0 : read.size() - 1; i-- > 0;) a = a + read[i];
  return addFromTheTop(a, plain, plainCount);
}

// The absolute position of object in d when the whole chain, up to an
// element without a container, is read in place within kPlainDepth elements
// (a chain that ends holds no cycle, so none is looked for): true with the
// sum, from the top down, in out; false, with nothing read but the records,
// otherwise.
bool plainAbsolutePosition(const ClassObjectIntf* object, const ::NIMBA::Deviant& d, Point& out) {
  // Asked once here, so that the steps need not ask it again.
  if (!d.allowsPlainRootRead()) return false;
  const Point* plain[kPlainDepth];
  size_t count = 0;
  PlainStep step;
  do {
    if (count == kPlainDepth || !readPlainStep(object, d, step)) return false;
    plain[count++] = step.position;
    object = step.container;
  } while (object != nullptr);
  out = addFromTheTop(*plain[count - 1], plain, count - 1);
  return true;
}

// The walk of a chain not read in place whole (out of line, so that the
// walk read in place takes no frame of its own).
__attribute__((noinline)) Point walkedAbsolutePosition(const DiagramElementIntf& e, const ::NIMBA::Deviant& d) {
  PlainElement self;
  return absolutePosition(e, d, readPlainly(&e, d, self) ? &self : nullptr);
}

// A corner point plus half the size.
Point centreOf(const Point& corner, const Point& size) {
  Point h = half(size);
  return Point(corner.x + h.x, corner.y + h.y);
}

}  // namespace

// Tags

::NIMBA::String DiagramElementIntf::joinTags(::NIMBA::Deviant d, ::NIMBA::String separator) const {
  ImmutableDiagramElement self = This(d);
  std::u16string joined;
  ::NIMBA::Sequence<ElementTag> tags = self->getTagsWithoutAssociation(d);
  ::NIMBA::Iterator<ElementTag> end = tags.end();
  for (::NIMBA::Iterator<ElementTag> it = tags.begin(); it != end; ++it) {
    ImmutableElementTag tag = *it;
    std::u16string name = tag->getName(it.getDeviant()).text();
    dqsvTrimUString(name);
    dqsvRemoveExtraSpacesUString(name);
    joined += name;
    joined += separator.text();
  }
  dqsvTrimUString(joined);
  dqsvRemoveExtraSpacesUString(joined);
  return ::NIMBA::String(joined);
}

::NIMBA::Boolean DiagramElementIntf::setAllTagsTo(::NIMBA::Deviant, ::NIMBA::String, ::NIMBA::String) {
  sites::failUnImplemented(Sites::kSetAllTagsTo, "The DiagramElement.setAllTagsTo operation is not yet implemented!");
}

// Centre: position + half the size; the absolute centre likewise from the
// absolute position. The size is read first.

diagram::DPoint DiagramElementIntf::getCenter(::NIMBA::Deviant d) const {
  PlainElement self;
  if (readPlainly(this, d, self)) return centreOf(*self.position, *self.size);
  return centreFrom(*this, d, &DiagramElementIntf::getPosition);
}

void DiagramElementIntf::setCenter(::NIMBA::Deviant d, const diagram::DPoint& value) {
  setWhenDifferent(*this, d, value, &DiagramElementIntf::getCenter, &DiagramElementIntf::setOnlyCenter);
}

void DiagramElementIntf::setOnlyCenter(::NIMBA::Deviant d, const diagram::DPoint& value) {
  placeCentre(*this, d, value, &DiagramElementIntf::setPosition);
}

diagram::DPoint DiagramElementIntf::getAbsCenter(::NIMBA::Deviant d) const {
  PlainElement self;
  if (readPlainly(this, d, self)) {
    const Point* size = self.size;
    return centreOf(absolutePosition(*this, d, &self), *size);
  }
  return centreFrom(*this, d, &DiagramElementIntf::getAbsPosition);
}

void DiagramElementIntf::setAbsCenter(::NIMBA::Deviant d, const diagram::DPoint& value) {
  setWhenDifferent(*this, d, value, &DiagramElementIntf::getAbsCenter, &DiagramElementIntf::setOnlyAbsCenter);
}

// Through the comparing setAbsPosition, which writes only when it differs.
void DiagramElementIntf::setOnlyAbsCenter(::NIMBA::Deviant d, const diagram::DPoint& value) {
  placeCentre(*this, d, value, &DiagramElementIntf::setAbsPosition);
}

// Absolute position: the position plus the positions of all containers. The
// chain is walked upwards, each container in its handle's deviant, until an
// element has no container valid in that deviant; the positions are then
// summed from the top down, exactly as the nested sums a.x + p.x would be.

diagram::DPoint DiagramElementIntf::getAbsPosition(::NIMBA::Deviant d) const {
  Point plain;
  if (plainAbsolutePosition(this, d, plain)) return plain;
  return walkedAbsolutePosition(*this, d);
}

void DiagramElementIntf::setAbsPosition(::NIMBA::Deviant d, const diagram::DPoint& value) {
  setWhenDifferent(*this, d, value, &DiagramElementIntf::getAbsPosition, &DiagramElementIntf::setOnlyAbsPosition);
}

void DiagramElementIntf::setOnlyAbsPosition(::NIMBA::Deviant d, const diagram::DPoint& value) {
  DiagramElement up = containerOf(*this, d);
  Point offset(0.0, 0.0);
  if (up.isValid()) offset = up->getAbsPosition(up.getDeviant());
  setPosition(d, Point(value.x - offset.x, value.y - offset.y));
}

// The enclosing diagram: the nearest Diagram among the containers, never the
// element itself. A container that does not exist in its deviant ends the
// walk (answering it when it is a Diagram); a chain that comes back on itself
// holds no Diagram, as one would have been met first.

::TRAMEL::Diagram DiagramElementIntf::getDiagram(::NIMBA::Deviant d) const {
  CycleGuard guard(this);
  GraphElement up;
  PlainElement at;
  if (readPlainly(this, d, at)) {
    while (at.container != nullptr) {
      const ClassObjectIntf* c = at.container;
      if (!readPlainly(c, d, at)) {
        up = castToGraphElement(::NIMBA::ClassObject(const_cast<ClassObjectIntf*>(c), d));
        break;
      }
      if (at.isDiagram)
        return Diagram(static_cast<DiagramIntf*>(const_cast<DiagramElementIntf*>(at.element)), d,
                       ::NIMBA::KnownClassTag());
      if (guard.revisits(at.element)) return Diagram();
    }
  } else {
    up = getContainer(d);
  }
  while (!up.isNull()) {
    Diagram diagram = castToDiagram(up);
    if (!up.isValid() || diagram.isValid()) return diagram;
    if (guard.revisits(up.getIntf())) return Diagram();
    up = up->getContainer(up.getDeviant());
  }
  return Diagram();
}

bool DiagramElementIntf::hasDiagram(::NIMBA::Deviant d) const { return getDiagram(d).isValid(); }

void DiagramElementIntf::removeDiagram(::NIMBA::Deviant) {
  sites::failUnImplemented(Sites::kDiagramRemove, kDiagramNotImplementedText);
}

void DiagramElementIntf::removeOnlyDiagram(::NIMBA::Deviant) {
  sites::failUnImplemented(Sites::kDiagramRemoveOnly, kDiagramNotImplementedText);
}

}  // namespace NSInterface
}  // namespace TRAMEL
