// Every public entry given each kind of bad input: the call fails with its
// exception and leaves every object, deviant and model exactly as it was.
//
// Most rows are made by combining a list of entries with the kinds of bad
// input that apply to them; cycles, reflective values of the wrong class or
// type, illegal property ids and names and the deviant, transaction and undo
// calls are listed by hand.
#include <climits>
#include <cstdlib>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "BadInputWorld.h"
#include "TRAMEL/PropertyIds.h"
#include "kesto/KESTO/Font.h"
#include "kesto/KESTO/any.h"
#include "nimba/NIMBA/IntrospectiveMethods.h"
#include "nimba/NIMBA/Transaction.h"
#include "nimba/NIMBA/ValueObject.h"

namespace badinput {
namespace {

using namespace TRAMEL;
using NIMBA::NSInterface::ClassObjectIntf;

// Families of known faults. The rows of a family stay off until its mend has
// landed; TRAMEL_BADINPUT_ALL_ROWS set in the environment runs them all.
enum class Fault {
  // The enumerators count up from 0 and familyOf uses that count as an index into kFamilies, so
  // the two lists must keep the same order and length. None is 0 and its switch is on, so a row
  // that belongs to no family runs. An enumerator put in the middle of one list alone would give
  // each later family its neighbour's switch.
  None,
  AbsentObject,
  ContainmentCycle,
  WrongClassClears,
  LoopEdge,
  // Given to rows that pass an object of another model through a list view; the same bad value
  // passed to a plain setter stays under None. See the "value of another model" kind and the loop
  // edge rows.
  CrossModelList,
  // Number 6, the one family whose switch in kFamilies is off. A single hand-written row carries
  // it, the push of the diagram into the grandchild's getContainedWithoutAssociation list.
  RawListCycle,
  IteratorAtEnd,
  AssignHalfWay,
  ModelObjectList,
  // Number 10, matching the eleventh and last entry of kFamilies. An enumerator added after it
  // needs an entry there too, since familyOf checks no bounds and would read past the end of the
  // array.
  RawContainerAbsentValue
};

// The switch of one family. The name only appears in the message of a skipped row; rows find their
// family by position, so the wording can change freely while the position cannot.
struct Family {
  const char* name;
  // Read by the test before it builds a World. When false, the row is skipped unless
  // TRAMEL_BADINPUT_ALL_ROWS is present in the environment; its presence counts, not its value.
  bool on;
};

// One switch per family, in the order of Fault.
constexpr Family kFamilies[] = {
    {"none", true},
    {"absent objects", true},
    {"containment cycles", true},
    {"wrong-class reflective values", true},
    {"loop edges", true},
    {"cross-model list views", true},
    {"raw contained lists given an ancestor", false},
    {"iterators dereferenced at the end", true},
    {"list assignments refused after clearing the list", true},
    {"the model's object list given objects of another model", true},
    {"NIMBA's container write given a container absent in the deviant", true},
};

// Looks a family up by the number of its enumerator: LoopEdge is 4, which gives the entry "loop
// edges".
const Family& familyOf(Fault f) { return kFamilies[static_cast<int>(f)]; }

// ---------------------------------------------------------------- what a row expects

enum class Thrown { Nimba, BadAnyCast };

constexpr const char* kNullRef = "Cannot access NULL ref. Use isValid() before calling methods";
constexpr const char* kCrossModel = "Cross-model bi-directional associations are currently disallowed!";
constexpr const char* kReadOnly = "cannot write in a read-only deviant";
constexpr const char* kWriteRemoved = "cannot write in a removed deviant or a destroyed model";
constexpr const char* kDeviantRemoved = "object accessed after its deviant has been removed";
constexpr const char* kModelDestroyed = "object accessed after its model has been destroyed";
constexpr const char* kIllegalObject = "illegal object";
constexpr const char* kNoIdLeft = "the model has no object id left to draw above 2147483647";
constexpr const char* kAbsentObject = "object accessed in a deviant where it does not exist";
constexpr const char* kAbsentValue = "the object to link does not exist in the deviant of the call";
constexpr const char* kIndexNegative = "sequence index must be positive";
constexpr const char* kIndexOutOfBounds = "sequence index out of bounds";
constexpr const char* kEmpty = "sequence is empty";
constexpr const char* kNullSequence =
    "Cannot access NULL sequence. Use MakeSequence to create sequences.See testSequenceCreation in "
    "nimba/kernel/unittest/sequence_tests.";

// What the test demands of a failure. The default asks for a NIMBA exception with any message, so
// a kind or row that fills in nothing still requires the call to fail, to fail in the asserter's
// form and to change nothing.
struct Expected {
  // Only BadAnyCast against the rest is told apart. With BadAnyCast the messages must stay empty,
  // because thrownBy then returns a fixed word that is no asserter text and could match none of
  // them.
  Thrown thrown = Thrown::Nimba;
  // The failure's message is one of these (any message when empty).
  std::vector<std::string> messages;
};

// Whether the text has the system's failure form
// "Assertion failed: <message> at <path>:<line>: ".
bool hasFailureForm(const std::string& text) {
  // Built once, on the first call. [^]* takes any characters, line breaks included, where a dot
  // would stop at the end of a line. The path may hold no space, and the line number may be
  // negative.
  static const std::regex form("Assertion failed: [^]* at [^ ]+:-?[0-9]+: ");
  // regex_match wants the whole text to fit, so anything before "Assertion failed: " or after the
  // closing ": " counts as a wrong form. regex_search would let both pass.
  return std::regex_match(text, form);
}

// The message of an asserter text "Assertion failed: <message> at <path>:<line>: ".
std::string messageOf(const std::string& text) {
  // The head is 18 characters long. For "Assertion failed: sequence is empty at a/b:52: " the last
  // " at " begins at 35, so the result is the 17 characters from 18 on, "sequence is empty".
  const std::string head = "Assertion failed: ";
  // A text without the head comes back wrapped in a marker that equals none of the expected
  // messages, so a row that names its messages fails on it instead of matching by chance.
  if (text.compare(0, head.size(), head) != 0) return "<not an asserter text: " + text + ">";
  // Searches from the end, so a message that itself contains " at " is kept whole and only the
  // location is cut off.
  size_t at = text.rfind(" at ");
  // The second test guards an unsigned subtraction. In "Assertion failed: at x" the hit is at 17,
  // on the closing space of the head, and 17 - 18 would wrap round to a huge count. In that case,
  // or with no " at " to be found, the whole text is returned.
  return at == std::string::npos || at < head.size() ? text : text.substr(head.size(), at - head.size());
}

// ---------------------------------------------------------------- what a row calls with

// The objects an entry acts on and the deviant it acts in.
struct Subjects {
  // Passed explicitly in the typed, by-id, by-name and factory calls, so the deviant a row acts in
  // is set here and not by the deviant the object handles carry. The creation functions take no
  // deviant argument and get it through model instead.
  Deviant d;
  // Bound to d by subjectsOf, since the static create functions take just a model. With an unbound
  // model the creation rows for the removed, read-only and destroyed cases would not act in the
  // deviant under test.
  Model model;  // in d
  // Handed over as it is, not bound to d: the factory entries name the deviant in each call.
  Factory factory;
  GraphNode node;
  GraphEdge edge;
  Diagram diagram;
  ElementTag tag;
  SemanticModelBridge bridge;
  CoreSemanticModelBridge owner;
  TerminalNode terminal;
};

// The values an entry passes.
struct Values {
  // Serves as container, contained element, source, destination and graph element alike. Entries
  // that take two ends, such as GraphEdge::create(src, dst), pass it for both, so the edge they
  // ask for would be a loop.
  GraphNode node;
  GraphEdge edge;
  ElementTag tag;
  // Also passed where an owner or a semantic model is wanted, so one bad bridge covers setOwner,
  // setSemanticModel and the long creation forms.
  SemanticModelBridge bridge;
  // freeValuesOf and linkedValuesOf both fill this with the cast's own diagram, so here the two
  // sets do not differ.
  Diagram diagram;
};

// Fills Subjects by position, so the order of this list must follow the order of its fields. The
// model is rebound to d and the factory is not. Callers pair the cast with the model it belongs
// to: main and ghosts with w.model, gone with w.dead.
Subjects subjectsOf(const Cast& c, const Model& m, const Factory& f, Deviant d) {
  return {d, m.inDeviant(d), f, c.node, c.edge, c.diagram, c.tag, c.bridge, c.owner, c.terminal};
}
// Values that fit their entries: objects linked to nothing.
Values freeValuesOf(const Cast& c) { return {c.freeNode, c.freeEdge, c.freeTag, c.freeBridge, c.diagram}; }
// The linked objects of a cast, for the values that are bad by where they are.
Values linkedValuesOf(const Cast& c) { return {c.node2, c.edge, c.tag, c.bridge, c.diagram}; }

// ---------------------------------------------------------------- entries

enum Use : unsigned {
  kReads = 0,
  kWrites = 1,             // refused in a read-only deviant
  kTakesValue = 2,         // a bad value can be passed
  kList = 4,               // goes through a list view
  kUnimplemented = 8,      // declared, not provided: any failure will do
  kById = 16,              // reached through an introspection record: an empty subject is an illegal object
  kCreates = 32,           // creation: nothing to be absent
  kConstant = 64,          // a constant answer or a no-op that looks nothing up: only an empty handle is bad
  // Keeps destroy out of the rows for absent objects, which demand an exception. Its rows for
  // empty handles, removed or read-only deviants and destroyed models remain.
  kQuietWhenAbsent = 128,  // does nothing for an object absent in the deviant
  // Only chooses the family of the row for a value absent in the deviant, RawContainerAbsentValue
  // in place of AbsentObject. The message expected is the same.
  kContainerWrite = 256,   // NIMBA's own write of the container
};

// One public call, written once and reused for each kind of bad input that applies. It says
// nothing about the expected failure; the kinds derive that from the use flags.
struct Entry {
  std::string name;
  // Use flags joined with |. Held as unsigned because joining two enumerators gives a number and
  // no longer a Use.
  unsigned use;
  std::function<void(const Subjects&, const Values&)> call;
};

// Gives the bare object of a handle and drops its deviant, so the calls through a record must name
// the deviant in an argument of their own.
template <class H>
ClassObjectIntf* objectOf(const H& h) {
  return NIMBA::visitorCast<ClassObjectIntf>(h.getIntf());
}
// Boxes a handle as the value of a reflective call, together with the handle's own deviant, which
// can differ from the deviant of the call. NIMBA::Object shows no class to the compiler, and this
// lets the rows by hand pass a tag where a node belongs.
template <class H>
NIMBA::Object asObject(const H& h) {
  return NIMBA::Object(NIMBA::visitorCast<NIMBA::NSInterface::ObjectIntf>(h.getIntf()), h.getDeviant());
}
// Used in two roles: as the value given to setContainerNIMBA, and as the handle through which the
// calls by name are made. In the second role an empty subject is expected to fail on the handle
// itself, with kNullRef.
template <class H>
NIMBA::ClassObject asClassObject(const H& h) {
  return NIMBA::ClassObject(objectOf(h), h.getDeviant());
}
// The type name and the type inside the any belong together. The path rows pass this same box as a
// value of the wrong type, and they expect the setter to fail with bad_any_cast.
NIMBA::Object boxedPoint(const Point& p) { return NIMBA::ValueObjectFactory::create("RUNE.DPoint", KESTO::any(p)); }

// The introspection record of a class.
template <class Intf>
const NIMBA::IntrospectiveMethods& rec() {
  // A record belongs to a class and not to an object; the object is an argument of each function
  // in it. That is why a row can hand the record of ElementTag a node and expect kIllegalObject.
  return Intf::sIntrospectiveMethods;
}

// The typed accessors of every class, the list views, the hand-written
// operations, creation, the factory and reflective access by id and by name.
std::vector<Entry> entries() {
  typedef const Subjects& S;
  typedef const Values& V;
  const Point p(1, 1);
  std::vector<Entry> out = {
      // DiagramElement attributes and derived points
      {"getPosition", kReads, [](S s, V) { s.node->getPosition(s.d); }},
      {"hasPosition", kReads | kConstant, [](S s, V) { s.node->hasPosition(s.d); }},
      {"setPosition", kWrites, [p](S s, V) { s.node->setPosition(s.d, p); }},
      {"setOnlyPosition", kWrites, [p](S s, V) { s.node->setOnlyPosition(s.d, p); }},
      {"removePosition", kWrites | kConstant, [](S s, V) { s.node->removePosition(s.d); }},
      {"removeOnlyPosition", kWrites | kConstant, [](S s, V) { s.node->removeOnlyPosition(s.d); }},
      {"getSize", kReads, [](S s, V) { s.node->getSize(s.d); }},
      {"setSize", kWrites, [p](S s, V) { s.node->setSize(s.d, p); }},
      {"isVisible", kReads, [](S s, V) { s.node->isVisible(s.d); }},
      {"setIsVisible", kWrites, [](S s, V) { s.node->setIsVisible(s.d, true); }},
      {"removeIsVisible", kWrites | kConstant, [](S s, V) { s.node->removeIsVisible(s.d); }},
      {"getAbsPosition", kReads, [](S s, V) { s.node->getAbsPosition(s.d); }},
      {"setAbsPosition", kWrites, [p](S s, V) { s.node->setAbsPosition(s.d, p); }},
      {"getCenter", kReads, [](S s, V) { s.node->getCenter(s.d); }},
      {"setCenter", kWrites, [p](S s, V) { s.node->setCenter(s.d, p); }},
      {"getAbsCenter", kReads, [](S s, V) { s.node->getAbsCenter(s.d); }},
      {"setAbsCenter", kWrites, [p](S s, V) { s.node->setAbsCenter(s.d, p); }},
      // DiagramElement references
      {"getContainer", kReads, [](S s, V) { s.node->getContainer(s.d); }},
      {"hasContainer", kReads, [](S s, V) { s.node->hasContainer(s.d); }},
      {"setContainer", kWrites | kTakesValue, [](S s, V v) { s.node->setContainer(s.d, v.node); }},
      {"setOnlyContainer", kWrites | kTakesValue, [](S s, V v) { s.node->setOnlyContainer(s.d, v.node); }},
      {"removeContainer", kWrites, [](S s, V) { s.node->removeContainer(s.d); }},
      {"removeOnlyContainer", kWrites, [](S s, V) { s.node->removeOnlyContainer(s.d); }},
      {"getDiagram", kReads, [](S s, V) { s.node->getDiagram(s.d); }},
      {"hasDiagram", kReads, [](S s, V) { s.node->hasDiagram(s.d); }},
      {"setContainerNIMBA", kWrites | kTakesValue | kContainerWrite,
       [](S s, V v) { s.node->setContainerNIMBA(s.d, asClassObject(v.node)); }},
      // DiagramElement tags and the hand-written tag operations
      {"getTags.size", kReads | kList, [](S s, V) { s.node->getTags(s.d).size(); }},
      {"getTags.push_back", kWrites | kTakesValue | kList, [](S s, V v) { s.node->getTags(s.d).push_back(v.tag); }},
      {"getTags.insert", kWrites | kTakesValue | kList, [](S s, V v) { s.node->getTags(s.d).insert(0, v.tag); }},
      {"getTags.set", kWrites | kTakesValue | kList, [](S s, V v) { s.node->getTags(s.d).set(0, v.tag); }},
      {"getTags.clear", kWrites | kList, [](S s, V) { s.node->getTags(s.d).clear(); }},
      {"getTagsWithoutAssociation.push_back", kWrites | kTakesValue | kList,
       [](S s, V v) { s.node->getTagsWithoutAssociation(s.d).push_back(v.tag); }},
      {"joinTags", kReads, [](S s, V) { s.node->joinTags(s.d, ","); }},
      {"setAllTagsTo", kWrites | kUnimplemented, [](S s, V) { s.node->setAllTagsTo(s.d, "a", "b"); }},
      // GraphElement
      {"getContained.size", kReads | kList, [](S s, V) { s.node->getContained(s.d).size(); }},
      {"getContained.push_back", kWrites | kTakesValue | kList,
       [](S s, V v) { s.diagram->getContained(s.d).push_back(v.node); }},
      {"getContained.erase", kWrites | kList, [](S s, V) { s.diagram->getContained(s.d).erase(0); }},
      {"getContainedWithoutAssociation.push_back", kWrites | kTakesValue | kList,
       [](S s, V v) { s.diagram->getContainedWithoutAssociation(s.d).push_back(v.node); }},
      {"getEdges.size", kReads | kList, [](S s, V) { s.node->getEdges(s.d).size(); }},
      {"getOutEdges.size", kReads | kList, [](S s, V) { s.node->getOutEdges(s.d).size(); }},
      {"getOutEdges.contains", kReads | kList, [](S s, V) { s.node->getOutEdges(s.d).contains(s.edge); }},
      {"getOutEdges.at", kReads | kList, [](S s, V) { s.node->getOutEdges(s.d).at(0); }},
      {"getInEdgesWithoutAssociation.iterate", kReads | kList,
       [](S s, V) {
         for (TRAMEL::GraphEdge e : s.node->getInEdgesWithoutAssociation(s.d)) (void)e;
       }},
      {"getOutEdges.iterate", kReads | kList,
       [](S s, V) {
         for (TRAMEL::GraphEdge e : s.node->getOutEdges(s.d)) (void)e->getDstElement(s.d);
       }},
      {"getInEdges.iterate", kReads | kList,
       [](S s, V) {
         for (TRAMEL::GraphEdge e : s.node->getInEdges(s.d)) (void)e->getSrcElement(s.d);
       }},
      {"getOutEdges.begin handed out", kReads | kList,
       [](S s, V) { (void)s.node->getOutEdges(s.d).begin().getIntf(); }},
      {"getContained.iterate", kReads | kList,
       [](S s, V) {
         for (TRAMEL::DiagramElement e : s.diagram->getContained(s.d)) (void)e->getAbsPosition(s.d);
       }},
      {"getTags.iterate", kReads | kList,
       [](S s, V) {
         for (TRAMEL::ElementTag t : s.node->getTags(s.d)) (void)t;
       }},
      {"getOutEdges.push_back", kWrites | kTakesValue | kList,
       [](S s, V v) { s.node->getOutEdges(s.d).push_back(v.edge); }},
      {"getInEdges.push_back", kWrites | kTakesValue | kList,
       [](S s, V v) { s.node->getInEdges(s.d).push_back(v.edge); }},
      {"getOutEdgesWithoutAssociation.push_back", kWrites | kTakesValue | kList,
       [](S s, V v) { s.node->getOutEdgesWithoutAssociation(s.d).push_back(v.edge); }},
      {"getEdgesWithoutAssociation.size", kReads | kList,
       [](S s, V) { s.node->getEdgesWithoutAssociation(s.d).size(); }},
      {"getSemanticModel", kReads, [](S s, V) { s.node->getSemanticModel(s.d); }},
      {"hasSemanticModel", kReads, [](S s, V) { s.node->hasSemanticModel(s.d); }},
      {"setSemanticModel", kWrites | kTakesValue, [](S s, V v) { s.node->setSemanticModel(s.d, v.bridge); }},
      {"setOnlySemanticModel", kWrites | kTakesValue,
       [](S s, V v) { s.node->setOnlySemanticModel(s.d, v.bridge); }},
      {"removeSemanticModel", kWrites, [](S s, V) { s.node->removeSemanticModel(s.d); }},
      {"getFont", kReads | kUnimplemented, [](S s, V) { s.node->getFont(s.d); }},
      {"setFont", kWrites | kUnimplemented, [](S s, V) { s.node->setFont(s.d, KESTO::Font("Sans", 9)); }},
      {"getContaineeNIMBAs.size", kReads | kList, [](S s, V) { s.node->getContaineeNIMBAs(s.d).size(); }},
      {"getContaineeNIMBAs loop", kReads | kList,
       [](S s, V) {
         for (NIMBA::ClassObject c : s.node->getContaineeNIMBAs(s.d)) (void)c;
       }},
      {"containeeNIMBA by name, loop", kReads | kList,
       [](S s, V) {
         for (NIMBA::Object c : s.node->get(s.d, NIMBA::String("containeeNIMBA"))) (void)c;
       }},
      // GraphEdge
      {"getPath", kReads, [](S s, V) { s.edge->getPath(s.d); }},
      {"setPath", kWrites, [p](S s, V) { s.edge->setPath(s.d, diagram::Path({p})); }},
      {"getSrcElement", kReads, [](S s, V) { s.edge->getSrcElement(s.d); }},
      {"hasSrcElement", kReads, [](S s, V) { s.edge->hasSrcElement(s.d); }},
      {"setSrcElement", kWrites | kTakesValue, [](S s, V v) { s.edge->setSrcElement(s.d, v.node); }},
      {"setOnlySrcElement", kWrites | kTakesValue, [](S s, V v) { s.edge->setOnlySrcElement(s.d, v.node); }},
      {"removeSrcElement", kWrites, [](S s, V) { s.edge->removeSrcElement(s.d); }},
      {"getDstElement", kReads, [](S s, V) { s.edge->getDstElement(s.d); }},
      {"hasDstElement", kReads, [](S s, V) { s.edge->hasDstElement(s.d); }},
      {"setDstElement", kWrites | kTakesValue, [](S s, V v) { s.edge->setDstElement(s.d, v.node); }},
      {"removeOnlyDstElement", kWrites, [](S s, V) { s.edge->removeOnlyDstElement(s.d); }},
      {"getAnchorGraphElements.size", kReads | kList, [](S s, V) { s.edge->getAnchorGraphElements(s.d).size(); }},
      {"connect", kWrites | kUnimplemented | kTakesValue,
       [](S s, V v) { s.edge->connect(s.d, v.node, v.node); }},
      {"disconnect", kWrites | kUnimplemented, [](S s, V) { s.edge->disconnect(s.d); }},
      {"route", kWrites | kUnimplemented, [](S s, V) { s.edge->route(s.d); }},
      // Diagram
      {"getLocked", kReads, [](S s, V) { s.diagram->getLocked(s.d); }},
      {"setLocked", kWrites, [](S s, V) { s.diagram->setLocked(s.d, true); }},
      {"getOwner", kReads, [](S s, V) { s.diagram->getOwner(s.d); }},
      {"hasOwner", kReads, [](S s, V) { s.diagram->hasOwner(s.d); }},
      {"getSemanticModel(diagram)", kReads, [](S s, V) { s.diagram->getSemanticModel(s.d); }},
      {"setOwner", kWrites | kTakesValue, [](S s, V v) { s.diagram->setOwner(s.d, v.bridge); }},
      {"removeOwner", kWrites, [](S s, V) { s.diagram->removeOwner(s.d); }},
      {"getName", kReads | kConstant, [](S s, V) { s.diagram->getName(s.d); }},
      {"getFullName", kReads | kConstant, [](S s, V) { s.diagram->getFullName(s.d); }},
      {"getOwnedTags.push_back", kWrites | kTakesValue | kList,
       [](S s, V v) { s.diagram->getOwnedTags(s.d).push_back(v.tag); }},
      // SemanticModelBridge
      {"getPresentation", kReads, [](S s, V) { s.bridge->getPresentation(s.d); }},
      {"setPresentation", kWrites, [](S s, V) { s.bridge->setPresentation(s.d, "p"); }},
      {"getGraphElement", kReads, [](S s, V) { s.bridge->getGraphElement(s.d); }},
      {"setGraphElement", kWrites | kTakesValue, [](S s, V v) { s.bridge->setGraphElement(s.d, v.node); }},
      {"setOnlyGraphElement", kWrites | kTakesValue,
       [](S s, V v) { s.bridge->setOnlyGraphElement(s.d, v.node); }},
      {"setDiagram", kWrites | kTakesValue, [](S s, V v) { s.bridge->setDiagram(s.d, v.diagram); }},
      {"removeGraphElement", kWrites, [](S s, V) { s.bridge->removeGraphElement(s.d); }},
      // ElementTag
      {"getName(tag)", kReads, [](S s, V) { s.tag->getName(s.d); }},
      {"setName(tag)", kWrites, [](S s, V) { s.tag->setName(s.d, "n"); }},
      {"getElements.size", kReads | kList, [](S s, V) { s.tag->getElements(s.d).size(); }},
      {"getElements.push_back", kWrites | kTakesValue | kList,
       [](S s, V v) { s.tag->getElements(s.d).push_back(v.node); }},
      {"getElements.pop_back", kWrites | kList, [](S s, V) { s.tag->getElements(s.d).pop_back(); }},
      // Destroying
      {"destroy", kWrites | kQuietWhenAbsent, [](S s, V) { s.node->destroy(s.d); }},
      // The other classes' own ends and overrides
      {"setSemanticModel(diagram)", kWrites | kTakesValue, [](S s, V v) { s.diagram->setSemanticModel(s.d, v.bridge); }},
      {"removeOnlyOwner", kWrites, [](S s, V) { s.diagram->removeOnlyOwner(s.d); }},
      {"setPresentation(core bridge)", kWrites, [](S s, V) { s.owner->setPresentation(s.d, "core"); }},
      {"setOnlyDiagram", kWrites | kTakesValue, [](S s, V v) { s.bridge->setOnlyDiagram(s.d, v.diagram); }},
      {"setContainer(terminal)", kWrites | kTakesValue, [](S s, V v) { s.terminal->setContainer(s.d, v.node); }},
      {"getOutEdges.size(terminal)", kReads | kList, [](S s, V) { s.terminal->getOutEdges(s.d).size(); }},
      {"setPosition(edge)", kWrites, [p](S s, V) { s.edge->setPosition(s.d, p); }},
      {"getTags.push_back(edge)", kWrites | kTakesValue | kList, [](S s, V v) { s.edge->getTags(s.d).push_back(v.tag); }},
      // Creation and the factory
      {"TestStubModel::create", kWrites | kCreates, [](S s, V) { TestStubModel::create(s.model); }},
      {"Diagram::create", kWrites | kCreates, [](S s, V) { Diagram::create(s.model); }},
      {"GraphElement::create", kWrites | kCreates, [](S s, V) { GraphElement::create(s.model); }},
      {"GraphEdge::create", kWrites | kCreates, [](S s, V) { GraphEdge::create(s.model); }},
      {"TerminalNode::create", kWrites | kCreates, [](S s, V) { TerminalNode::create(s.model); }},
      {"SemanticModelBridge::create(presentation)", kWrites | kCreates,
       [](S s, V) { SemanticModelBridge::create(s.model, "p"); }},
      {"CoreSemanticModelBridge::create", kWrites | kCreates, [](S s, V) { CoreSemanticModelBridge::create(s.model); }},
      {"GraphNode::createWithId", kWrites | kCreates, [](S s, V) { GraphNode::createWithId(s.model, 1000); }},
      {"TerminalNode::create(semanticModel)", kWrites | kCreates | kTakesValue,
       [](S s, V v) { TerminalNode::create(s.model, v.bridge, true); }},
      {"GraphElement::createWithId(semanticModel)", kWrites | kCreates | kTakesValue,
       [](S s, V v) { GraphElement::createWithId(s.model, 1001, v.bridge, false); }},
      {"Factory::createTestStubModel", kWrites | kCreates, [](S s, V) { s.factory->createTestStubModel(s.d); }},
      {"Factory::createDiagram(owner)", kWrites | kCreates | kTakesValue,
       [](S s, V v) { s.factory->createDiagram(s.d, v.bridge, true); }},
      {"Factory::createGraphElement", kWrites | kCreates, [](S s, V) { s.factory->createGraphElement(s.d); }},
      {"Factory::createTerminalNode(semanticModel)", kWrites | kCreates | kTakesValue,
       [](S s, V v) { s.factory->createTerminalNode(s.d, v.bridge, true); }},
      {"Factory::createSemanticModelBridge(presentation)", kWrites | kCreates,
       [](S s, V) { s.factory->createSemanticModelBridge(s.d, "p"); }},
      {"Factory::createCoreSemanticModelBridge", kWrites | kCreates,
       [](S s, V) { s.factory->createCoreSemanticModelBridge(s.d); }},
      {"Factory::createElementTag(name)", kWrites | kCreates, [](S s, V) { s.factory->createElementTag(s.d, "n"); }},
      {"GraphNode::create", kWrites | kCreates, [](S s, V) { GraphNode::create(s.model); }},
      {"ElementTag::create(name)", kWrites | kCreates, [](S s, V) { ElementTag::create(s.model, "t"); }},
      {"Diagram::create(owner)", kWrites | kCreates | kTakesValue,
       [](S s, V v) { Diagram::create(s.model, v.bridge, true); }},
      {"GraphEdge::create(src, dst)", kWrites | kCreates | kTakesValue,
       [](S s, V v) { GraphEdge::create(s.model, v.node, v.node, SemanticModelBridge(), true); }},
      {"GraphNode::create(semanticModel)", kWrites | kCreates | kTakesValue,
       [](S s, V v) { GraphNode::create(s.model, v.bridge, true); }},
      {"Factory::createGraphNode", kWrites | kCreates, [](S s, V) { s.factory->createGraphNode(s.d); }},
      {"Factory::createGraphEdge(src, dst)", kWrites | kCreates | kTakesValue,
       [](S s, V v) { s.factory->createGraphEdge(s.d, v.node, v.node, SemanticModelBridge(), true); }},
      {"Factory::createFromString", kWrites | kCreates,
       [](S s, V) { s.factory->createFromString(s.d, "GraphEdge"); }},
      // Reflective access by property id
      {"byId getSingleValued position", kReads | kById,
       [](S s, V) { rec<NSInterface::DiagramElementIntf>().fGetSingleValued(objectOf(s.node), s.d, DiagramElementPropertyId::POSITION); }},
      {"byId hasSingleValued container", kReads | kById,
       [](S s, V) { rec<NSInterface::DiagramElementIntf>().fHasSingleValued(objectOf(s.node), s.d, DiagramElementPropertyId::CONTAINER); }},
      {"byId setSingleValued position", kWrites | kById, [p](S s, V) {
         rec<NSInterface::DiagramElementIntf>().fSetSingleValued(objectOf(s.node), s.d, DiagramElementPropertyId::POSITION, boxedPoint(p));
       }},
      {"byId setSingleValued container", kWrites | kById | kTakesValue, [](S s, V v) {
         rec<NSInterface::DiagramElementIntf>().fSetSingleValued(objectOf(s.node), s.d, DiagramElementPropertyId::CONTAINER, asObject(v.node));
       }},
      {"byId setOnlySingleValued srcElement", kWrites | kById | kTakesValue, [](S s, V v) {
         rec<NSInterface::GraphEdgeIntf>().fSetOnlySingleValued(objectOf(s.edge), s.d, GraphEdgePropertyId::SRC_ELEMENT, asObject(v.node));
       }},
      {"byId setSingleValued owner", kWrites | kById | kTakesValue, [](S s, V v) {
         rec<NSInterface::DiagramIntf>().fSetSingleValued(objectOf(s.diagram), s.d, DiagramPropertyId::OWNER, asObject(v.bridge));
       }},
      {"byId setSingleValued graphElement", kWrites | kById | kTakesValue, [](S s, V v) {
         rec<NSInterface::SemanticModelBridgeIntf>().fSetSingleValued(objectOf(s.bridge), s.d, SemanticModelBridgePropertyId::GRAPH_ELEMENT,
                                                   asObject(v.node));
       }},
      {"byId removeSingleValued semanticModel", kWrites | kById, [](S s, V) {
         rec<NSInterface::GraphElementIntf>().fRemoveSingleValued(objectOf(s.node), s.d, GraphElementPropertyId::SEMANTIC_MODEL);
       }},
      {"byId removeOnlySingleValued dstElement", kWrites | kById, [](S s, V) {
         rec<NSInterface::GraphEdgeIntf>().fRemoveOnlySingleValued(objectOf(s.edge), s.d, GraphEdgePropertyId::DST_ELEMENT);
       }},
      {"byId getMultiValued tag.size", kReads | kById | kList, [](S s, V) {
         rec<NSInterface::DiagramElementIntf>().fGetMultiValued(objectOf(s.node), s.d, DiagramElementPropertyId::TAG, true).size();
       }},
      {"byId getMultiValued element.push_back", kWrites | kById | kTakesValue | kList, [](S s, V v) {
         rec<NSInterface::ElementTagIntf>().fGetMultiValued(objectOf(s.tag), s.d, ElementTagPropertyId::ELEMENT, true).push_back(asObject(v.node));
       }},
      {"byId getOnlyMultiValued contained.push_back", kWrites | kById | kTakesValue | kList, [](S s, V v) {
         rec<NSInterface::GraphElementIntf>()
             .fGetOnlyMultiValued(objectOf(s.diagram), s.d, GraphElementPropertyId::CONTAINED, false)
             .push_back(asObject(v.node));
       }},
      // Reflective access by name
      {"getOne position", kReads, [](S s, V) { asClassObject(s.node)->getOne(s.d, "position"); }},
      {"has tag", kReads, [](S s, V) { asClassObject(s.node)->has(s.d, "tag"); }},
      {"get contained.size", kReads | kList, [](S s, V) { asClassObject(s.node)->get(s.d, "contained").size(); }},
      {"get outEdge.iterate", kReads | kList,
       [](S s, V) {
         for (NIMBA::Object e : asClassObject(s.node)->get(s.d, "outEdge")) (void)e;
       }},
      {"get inEdge.contains", kReads | kList,
       [](S s, V) { asClassObject(s.node)->get(s.d, "inEdge").contains(asObject(s.edge)); }},
      {"get outEdge.push_back", kWrites | kTakesValue | kList,
       [](S s, V v) { asClassObject(s.node)->get(s.d, "outEdge").push_back(asObject(v.edge)); }},
      {"setOrAdd size", kWrites, [p](S s, V) { asClassObject(s.node)->setOrAdd(s.d, "size", boxedPoint(p)); }},
      {"setOrAdd container", kWrites | kTakesValue,
       [](S s, V v) { asClassObject(s.node)->setOrAdd(s.d, "container", asObject(v.node)); }},
      {"setOrAdd tag", kWrites | kTakesValue | kList,
       [](S s, V v) { asClassObject(s.node)->setOrAdd(s.d, "tag", asObject(v.tag)); }},
      {"setOrAddOnly dstElement", kWrites | kTakesValue,
       [](S s, V v) { asClassObject(s.edge)->setOrAddOnly(s.d, "dstElement", asObject(v.node)); }},
      {"setOrAdd owner", kWrites | kTakesValue,
       [](S s, V v) { asClassObject(s.diagram)->setOrAdd(s.d, "owner", asObject(v.bridge)); }},
      {"remove tag value", kWrites, [](S s, V) { asClassObject(s.node)->remove(s.d, "tag", asObject(s.tag)); }},
      {"removeOne container", kWrites, [](S s, V) { asClassObject(s.node)->removeOne(s.d, "container"); }},
      {"remove semanticModel", kWrites, [](S s, V) { asClassObject(s.node)->remove(s.d, "semanticModel"); }},
  };
  return out;
}

// ---------------------------------------------------------------- rows

struct Row {
  // Shown by PrintTo and turned into the test name by rowName. It need not be unique, since
  // rowName puts the index in front.
  std::string name;
  // Decides whether the row runs, and nothing else: the expectations are the same whichever family
  // it belongs to.
  Fault fault;
  // Held by value and filled when the table is built, before a World exists, so it can contain
  // fixed texts only.
  Expected expected;
  // Prepares the world (optional), then makes the failing call.
  std::function<void(World&)> prepare;
  // Must throw. A call that returns is reported as "nothing thrown". It runs after the first
  // snapshot, so each change it leaves behind shows up as a difference; set-up belongs in prepare,
  // which runs before that snapshot.
  std::function<void(World&)> call;
};

// A kind of bad input an entry is combined with: to which entries it
// applies, what the row expects, and the subjects and values it calls with.
struct Kind {
  // Follows the entry's name and " / " in the name of the row.
  const char* name;
  // Asked once for each entry while the table is built. A pair it turns down produces no row at
  // all, not a skipped one.
  std::function<bool(const Entry&)> applies;
  // Changes the two in place, starting from the default Expected and Fault::None. Leaving the
  // messages alone means that any message will do.
  std::function<void(const Entry&, Expected&, Fault&)> expect;
  // Runs in the World of the row at the moment of the call, since the handles it copies exist only
  // there.
  std::function<void(World&, Subjects&, Values&)> make;
};

// A lookup in a bad deviant reads one message, a write another; an entry
// given a value may refuse the value first, as absent from that deviant.
std::vector<std::string> readOrWrite(const Entry& e, const char* read, const char* write) {
  // An empty list stands for any message. Traced for the removed deviant: getPosition expects
  // kDeviantRemoved alone, setPosition that or kWriteRemoved, setContainer also kAbsentValue, and
  // getFont anything.
  if (e.use & kUnimplemented) return {};
  if (!(e.use & kWrites)) return {read};
  std::vector<std::string> out{read, write};
  if (e.use & kTakesValue) out.push_back(kAbsentValue);
  return out;
}

// For the empty handle, the one kind that also applies to constant answers and no-ops.
bool always(const Entry&) { return true; }
// Shared by the kinds that need the object to be looked up in its deviant. A call that looks
// nothing up would succeed there, and the row would fail for lack of an exception.
bool looksUp(const Entry& e) { return !(e.use & kConstant); }
// Of the entries that take a value, this leaves out connect, which is also marked kUnimplemented.
// It would fail whatever its value, so a row for the value would prove nothing.
bool takesValue(const Entry& e) { return (e.use & kTakesValue) && !(e.use & kUnimplemented); }
// The rows for empty values and for values of a destroyed model are made for list views only;
// plain setters get neither.
bool takesListValue(const Entry& e) { return takesValue(e) && (e.use & kList); }

// A deviant of a destroyed model reads as removed; a value (of the live
// model) is of another model than the deviant.
void expectDestroyedModelsDeviant(const Entry& e, Expected& x, Fault&) {
  x.messages = readOrWrite(e, kDeviantRemoved, kWriteRemoved);
  if (takesValue(e)) x.messages.push_back(kCrossModel);
}

std::vector<Kind> kinds() {
  return {
      {"empty handle", always,
       [](const Entry& e, Expected& x, Fault&) { x.messages = {(e.use & kById) ? kIllegalObject : kNullRef}; },
       [](World& w, Subjects& s, Values& v) {
         s = Subjects();
         s.d = w.root;
         v = freeValuesOf(w.main);
       }},
      {"removed deviant", looksUp,
       [](const Entry& e, Expected& x, Fault&) { x.messages = readOrWrite(e, kDeviantRemoved, kWriteRemoved); },
       [](World& w, Subjects& s, Values& v) {
         s = subjectsOf(w.main, w.model, w.factory, w.removed);
         v = freeValuesOf(w.main);
       }},
      {"removed deviant whose shell a later deviant holds", looksUp,
       [](const Entry& e, Expected& x, Fault&) { x.messages = readOrWrite(e, kDeviantRemoved, kWriteRemoved); },
       [](World& w, Subjects& s, Values& v) {
         s = subjectsOf(w.main, w.model, w.factory, w.early);
         v = freeValuesOf(w.main);
       }},
      {"deviant of a destroyed model", looksUp, expectDestroyedModelsDeviant,
       [](World& w, Subjects& s, Values& v) {
         s = subjectsOf(w.main, w.model, w.factory, w.deadDraft);
         v = freeValuesOf(w.main);
       }},
      {"deviant of a destroyed model whose shell a later model holds", looksUp, expectDestroyedModelsDeviant,
       [](World& w, Subjects& s, Values& v) {
         s = subjectsOf(w.main, w.model, w.factory, w.deadEarly);
         v = freeValuesOf(w.main);
       }},
      {"object of a destroyed model", looksUp,
       [](const Entry& e, Expected& x, Fault&) { x.messages = readOrWrite(e, kModelDestroyed, kWriteRemoved); },
       [](World& w, Subjects& s, Values& v) {
         s = subjectsOf(w.gone, w.dead, w.deadFactory, w.dead.getDeviant());
         v = freeValuesOf(w.gone);
       }},
      {"read-only deviant", [](const Entry& e) { return looksUp(e) && (e.use & kWrites); },
       [](const Entry& e, Expected& x, Fault&) {
         if (!(e.use & kUnimplemented)) x.messages = {kReadOnly};
       },
       [](World& w, Subjects& s, Values& v) {
         s = subjectsOf(w.main, w.model, w.factory, w.readOnly);
         v = freeValuesOf(w.main);
       }},
      {"object absent in the deviant",
       [](const Entry& e) { return looksUp(e) && !(e.use & (kCreates | kQuietWhenAbsent)); },
       [](const Entry& e, Expected& x, Fault& f) {
         if (!(e.use & kUnimplemented)) x.messages = {kAbsentObject};
         f = Fault::AbsentObject;
       },
       [](World& w, Subjects& s, Values& v) {
         s = subjectsOf(w.ghosts, w.model, w.factory, w.d2);
         v = freeValuesOf(w.main);
       }},
      {"value of another model", takesValue,
       [](const Entry& e, Expected& x, Fault& f) {
         x.messages = {kCrossModel};
         if (e.use & kList) f = Fault::CrossModelList;
       },
       [](World& w, Subjects& s, Values& v) {
         s = subjectsOf(w.main, w.model, w.factory, w.root);
         v = linkedValuesOf(w.foreign);
       }},
      {"value absent in the deviant", takesValue,
       [](const Entry& e, Expected& x, Fault& f) {
         x.messages = {kAbsentValue};
         f = (e.use & kContainerWrite) ? Fault::RawContainerAbsentValue : Fault::AbsentObject;
       },
       [](World& w, Subjects& s, Values& v) {
         s = subjectsOf(w.main, w.model, w.factory, w.d2);
         v = linkedValuesOf(w.ghosts);
       }},
      {"value of a destroyed model in a list", takesListValue,
       [](const Entry&, Expected&, Fault& f) { f = Fault::AbsentObject; },
       [](World& w, Subjects& s, Values& v) {
         s = subjectsOf(w.main, w.model, w.factory, w.root);
         v = linkedValuesOf(w.gone);
       }},
      {"empty value in a list", takesListValue, [](const Entry&, Expected&, Fault&) {},
       [](World& w, Subjects& s, Values& v) {
         s = subjectsOf(w.main, w.model, w.factory, w.root);
         v = Values{};
       }},
  };
}

// Crosses entries with kinds. getPosition gives four rows, hasPosition one, setPosition five, and
// getTags.push_back all nine, as it writes, takes a value and goes through a list. Rows of one
// entry stay together, in the order of kinds().
std::vector<Row> combinedRows() {
  std::vector<Row> rows;
  for (const Entry& e : entries()) {
    for (const Kind& k : kinds()) {
      if (!k.applies(e)) continue;
      Row row;
      row.name = e.name + " / " + k.name;
      row.fault = Fault::None;
      // Runs while the table is built and sees only the flags, so the expectation cannot depend on
      // what the World holds.
      k.expect(e, row.expected, row.fault);
      // Copies, because e and k refer into temporary vectors that are gone when the row runs.
      // Capturing the references would leave the row with dangling ones.
      auto call = e.call;
      auto make = k.make;
      row.call = [call, make](World& w) {
        // Fresh subjects and values for each run, filled from the World passed in. Nothing is
        // shared between rows, so they can run in any order or alone.
        Subjects s;
        Values v;
        make(w, s, v);
        call(s, v);
      };
      // prepare stays unset here, and the test checks for that before calling it.
      rows.push_back(row);
    }
  }
  return rows;
}

// GoogleTest finds this through the namespace of Row, so it must stay beside the struct. Without
// it a failing row would be described by the raw bytes of its parameter.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// ---------------------------------------------------------------- rows by hand

Expected nimba(std::vector<std::string> messages = {}) { return Expected{Thrown::Nimba, std::move(messages)}; }
// For boxed values of the wrong type, where the failed cast comes through as KESTO's own exception
// and not as a NIMBA failure.
Expected badAnyCast() { return Expected{Thrown::BadAnyCast, {}}; }

std::vector<Row> handRows() {
  typedef World& W;
  const Fault cycle = Fault::ContainmentCycle;
  const Fault wrongClass = Fault::WrongClassClears;
  auto none = [](W) {};
  std::vector<Row> rows;
  // Containment cycles: itself, a child, a grandchild, in any deviant.
  rows.push_back(
      Row{"setContainer to itself", cycle, nimba(), none, [](W w) { w.main.node->setContainer(w.root, w.main.node); }});
  rows.push_back(Row{"setContainer to a child", cycle, nimba(), none,
                     [](W w) { w.main.node->setContainer(w.root, w.main.child); }});
  rows.push_back(Row{"setContainer to a grandchild", cycle, nimba(), none,
                     [](W w) { w.main.node->setContainer(w.root, w.main.grandchild); }});
  rows.push_back(Row{"setContainer to a grandchild in d2", cycle, nimba(), none,
                     [](W w) { w.main.node->setContainer(w.d2, w.main.grandchild); }});
  rows.push_back(Row{"setOnlyContainer to a grandchild", cycle, nimba(), none,
                     [](W w) { w.main.node->setOnlyContainer(w.root, w.main.grandchild); }});
  rows.push_back(Row{"setContainerNIMBA to a child", cycle, nimba(), none,
                     [](W w) { w.main.node->setContainerNIMBA(w.root, asClassObject(w.main.child)); }});
  rows.push_back(Row{"getContained.push_back of an ancestor", cycle, nimba(), none,
                     [](W w) { w.main.grandchild->getContained(w.root).push_back(w.main.node); }});
  rows.push_back(Row{"getContained.push_back of itself", cycle, nimba(), none,
                     [](W w) { w.main.node->getContained(w.root).push_back(w.main.node); }});
  rows.push_back(Row{"getContained.insert of an ancestor in d2", cycle, nimba(), none,
                     [](W w) { w.main.child->getContained(w.d2).insert(0, w.main.node); }});
  rows.push_back(Row{"getContainedWithoutAssociation.push_back of an ancestor", Fault::RawListCycle, nimba(), none,
                     [](W w) { w.main.grandchild->getContainedWithoutAssociation(w.root).push_back(w.main.diagram); }});
  rows.push_back(Row{"byId setSingleValued container to a grandchild", cycle, nimba(), none, [](W w) {
                       rec<NSInterface::DiagramElementIntf>().fSetSingleValued(objectOf(w.main.node), w.root,
                                                                               DiagramElementPropertyId::CONTAINER,
                                                                               asObject(w.main.grandchild));
                     }});
  rows.push_back(Row{"byId setOnlySingleValued container to itself", cycle, nimba(), none, [](W w) {
                       rec<NSInterface::DiagramElementIntf>().fSetOnlySingleValued(
                           objectOf(w.main.node), w.root, DiagramElementPropertyId::CONTAINER, asObject(w.main.node));
                     }});
  rows.push_back(Row{"byId getMultiValued contained.push_back of an ancestor", cycle, nimba(), none, [](W w) {
                       rec<NSInterface::GraphElementIntf>()
                           .fGetMultiValued(objectOf(w.main.child), w.root, GraphElementPropertyId::CONTAINED, true)
                           .push_back(asObject(w.main.node));
                     }});
  rows.push_back(Row{"setOrAdd container to a child", cycle, nimba(), none,
                     [](W w) { asClassObject(w.main.node)->setOrAdd(w.root, "container", asObject(w.main.child)); }});
  rows.push_back(Row{"setOrAdd contained of an ancestor", cycle, nimba(), none, [](W w) {
                       asClassObject(w.main.grandchild)->setOrAdd(w.root, "contained", asObject(w.main.node));
                     }});
  // Reflective setters given an object of the wrong class.
  rows.push_back(Row{"byId setSingleValued srcElement to a tag", wrongClass, nimba(), none, [](W w) {
                       rec<NSInterface::GraphEdgeIntf>().fSetSingleValued(
                           objectOf(w.main.edge), w.root, GraphEdgePropertyId::SRC_ELEMENT, asObject(w.main.tag));
                     }});
  rows.push_back(Row{"byId setOnlySingleValued dstElement to a bridge", wrongClass, nimba(), none, [](W w) {
                       rec<NSInterface::GraphEdgeIntf>().fSetOnlySingleValued(
                           objectOf(w.main.edge), w.root, GraphEdgePropertyId::DST_ELEMENT, asObject(w.main.bridge));
                     }});
  rows.push_back(Row{"byId setSingleValued container to a tag", wrongClass, nimba(), none, [](W w) {
                       rec<NSInterface::DiagramElementIntf>().fSetSingleValued(
                           objectOf(w.main.node), w.root, DiagramElementPropertyId::CONTAINER, asObject(w.main.tag));
                     }});
  rows.push_back(Row{"byId setSingleValued owner to a node", wrongClass, nimba(), none, [](W w) {
                       rec<NSInterface::DiagramIntf>().fSetSingleValued(
                           objectOf(w.main.diagram), w.root, DiagramPropertyId::OWNER, asObject(w.main.node2));
                     }});
  rows.push_back(Row{"byId setSingleValued semanticModel to a tag", wrongClass, nimba(), none, [](W w) {
                       rec<NSInterface::GraphElementIntf>().fSetSingleValued(
                           objectOf(w.main.node), w.root, GraphElementPropertyId::SEMANTIC_MODEL, asObject(w.main.tag));
                     }});
  rows.push_back(Row{"byId setSingleValued diagram of a bridge to a node", wrongClass, nimba(), none, [](W w) {
                       rec<NSInterface::SemanticModelBridgeIntf>().fSetSingleValued(
                           objectOf(w.main.owner), w.root, SemanticModelBridgePropertyId::DIAGRAM,
                           asObject(w.main.node));
                     }});
  rows.push_back(Row{"byId setSingleValued graphElement to a tag", wrongClass, nimba(), none, [](W w) {
                       rec<NSInterface::SemanticModelBridgeIntf>().fSetSingleValued(
                           objectOf(w.main.bridge), w.root, SemanticModelBridgePropertyId::GRAPH_ELEMENT,
                           asObject(w.main.tag));
                     }});
  rows.push_back(Row{"setOrAdd srcElement to a tag", wrongClass, nimba(), none,
                     [](W w) { asClassObject(w.main.edge)->setOrAdd(w.root, "srcElement", asObject(w.main.tag)); }});
  rows.push_back(Row{"setOrAddOnly container to a bridge", wrongClass, nimba(), none, [](W w) {
                       asClassObject(w.main.node)->setOrAddOnly(w.root, "container", asObject(w.main.bridge));
                     }});
  rows.push_back(Row{"byId getMultiValued tag.push_back of a node", Fault::None, nimba(), none, [](W w) {
                       rec<NSInterface::DiagramElementIntf>()
                           .fGetMultiValued(objectOf(w.main.node), w.root, DiagramElementPropertyId::TAG, true)
                           .push_back(asObject(w.main.node2));
                     }});
  rows.push_back(Row{"setOrAdd tag of a node", Fault::None, nimba(), none,
                     [](W w) { asClassObject(w.main.node)->setOrAdd(w.root, "tag", asObject(w.main.node2)); }});
  // Reflective setters given a value of the wrong type.
  rows.push_back(Row{"byId setSingleValued position to a boxed font", Fault::None, badAnyCast(), none, [](W w) {
                       rec<NSInterface::DiagramElementIntf>().fSetSingleValued(
                           objectOf(w.main.node), w.root, DiagramElementPropertyId::POSITION,
                           NIMBA::ValueObjectFactory::create("KESTO.Font", KESTO::any(KESTO::Font("Sans", 9))));
                     }});
  rows.push_back(Row{"byId setSingleValued path to a boxed point", Fault::None, badAnyCast(), none, [](W w) {
                       rec<NSInterface::GraphEdgeIntf>().fSetSingleValued(
                           objectOf(w.main.edge), w.root, GraphEdgePropertyId::PATH, boxedPoint(Point(1, 1)));
                     }});
  rows.push_back(Row{"byId setOnlySingleValued size to a string", Fault::None, badAnyCast(), none, [](W w) {
                       rec<NSInterface::DiagramElementIntf>().fSetOnlySingleValued(
                           objectOf(w.main.node), w.root, DiagramElementPropertyId::SIZE, NIMBA::String("1,2"));
                     }});
  rows.push_back(Row{"byId setSingleValued position to a model object", Fault::None,
                     nimba({"Internal assertion without a message detected! Please fix me asap"}), none, [](W w) {
                       rec<NSInterface::DiagramElementIntf>().fSetSingleValued(
                           objectOf(w.main.node), w.root, DiagramElementPropertyId::POSITION, asObject(w.main.node2));
                     }});
  rows.push_back(Row{"setOrAdd size to a string", Fault::None, badAnyCast(), none,
                     [](W w) { asClassObject(w.main.node)->setOrAdd(w.root, "size", NIMBA::String("big")); }});
  rows.push_back(Row{"setOrAdd path to a boxed point", Fault::None, badAnyCast(), none,
                     [](W w) { asClassObject(w.main.edge)->setOrAdd(w.root, "path", boxedPoint(Point(1, 1))); }});
  // Illegal property ids and names.
  rows.push_back(Row{"byId getSingleValued id 0", Fault::None, nimba(), none, [](W w) {
                       rec<NSInterface::GraphEdgeIntf>().fGetSingleValued(objectOf(w.main.edge), w.root, 0);
                     }});
  rows.push_back(Row{"byId setSingleValued id past the last", Fault::None,
                     nimba({"TRAMEL.GraphEdge::setSingleValued on illegal property with id 5"}), none, [](W w) {
                       rec<NSInterface::GraphEdgeIntf>().fSetSingleValued(objectOf(w.main.edge), w.root, 5,
                                                                          asObject(w.main.node));
                     }});
  rows.push_back(Row{"byId setSingleValued read-only diagram", Fault::None,
                     nimba({"TRAMEL.DiagramElement::setSingleValued on illegal property with id 9"}), none, [](W w) {
                       rec<NSInterface::DiagramElementIntf>().fSetSingleValued(
                           objectOf(w.main.node), w.root, DiagramElementPropertyId::DIAGRAM, asObject(w.main.diagram));
                     }});
  rows.push_back(Row{"byId setSingleValued many-valued tag", Fault::None,
                     nimba({"TRAMEL.DiagramElement::setSingleValued on illegal property with id 7"}), none, [](W w) {
                       rec<NSInterface::DiagramElementIntf>().fSetSingleValued(
                           objectOf(w.main.node), w.root, DiagramElementPropertyId::TAG, asObject(w.main.tag));
                     }});
  rows.push_back(Row{"byId removeSingleValued id 1000", Fault::None, nimba(), none, [](W w) {
                       rec<NSInterface::ElementTagIntf>().fRemoveSingleValued(objectOf(w.main.tag), w.root, 1000);
                     }});
  rows.push_back(
      Row{"byId getMultiValued single-valued name, then used", Fault::None, nimba({kNullSequence}), none, [](W w) {
            rec<NSInterface::ElementTagIntf>()
                .fGetMultiValued(objectOf(w.main.tag), w.root, ElementTagPropertyId::NAME, true)
                .size();
          }});
  rows.push_back(
      Row{"byId setSingleValued of another class's record", Fault::None, nimba({kIllegalObject}), none, [](W w) {
            rec<NSInterface::ElementTagIntf>().fSetSingleValued(objectOf(w.main.node), w.root,
                                                                ElementTagPropertyId::NAME, NIMBA::String("x"));
          }});
  rows.push_back(Row{"setOrAdd unknown name", Fault::None, nimba(), none,
                     [](W w) { asClassObject(w.main.node)->setOrAdd(w.root, "noSuchProperty", NIMBA::String("x")); }});
  rows.push_back(Row{"getOne unknown name", Fault::None, nimba(), none,
                     [](W w) { asClassObject(w.main.tag)->getOne(w.root, "position"); }});
  rows.push_back(Row{"removeOne many-valued tag", Fault::None, nimba(), none,
                     [](W w) { asClassObject(w.main.node)->removeOne(w.root, "tag"); }});
  rows.push_back(Row{"setOrAdd derived diagram", Fault::None, nimba(), none,
                     [](W w) { asClassObject(w.main.node)->setOrAdd(w.root, "diagram", asObject(w.main.diagram)); }});
  // Loop edges given bad input; those whose source was set alone first are
  // written half-way by the destination setter until that is mended.
  for (bool sourceAlone : {false, true}) {
    const std::string made = sourceAlone ? "loop edge (source set alone), " : "loop edge, ";
    const Fault fault = sourceAlone ? Fault::LoopEdge : Fault::None;
    auto prepare = [sourceAlone](W w) { w.makeLoop(sourceAlone); };
    rows.push_back(Row{made + "setDstElement across models", fault, nimba({kCrossModel}), prepare,
                       [](W w) { w.loop->setDstElement(w.root, w.foreign.node); }});
    rows.push_back(Row{made + "setSrcElement in a read-only deviant", fault, nimba({kReadOnly}), prepare,
                       [](W w) { w.loop->setSrcElement(w.readOnly, w.main.node2); }});
    rows.push_back(Row{made + "pushed to another node's out-edges in a read-only deviant", fault, nimba({kReadOnly}),
                       prepare,
                       [](W w) { w.main.node2->getOutEdgesWithoutAssociation(w.readOnly).push_back(w.loop); }});
    rows.push_back(Row{made + "pushed to the out-edges of another model",
                       sourceAlone ? Fault::LoopEdge : Fault::CrossModelList, nimba({kCrossModel}), prepare,
                       [](W w) { w.foreign.node->getOutEdges(w.other.getDeviant()).push_back(w.loop); }});
  }
  // Whole lists and the model's own object list given objects of another model.
  rows.push_back(Row{"getTags.assign from another model", Fault::AssignHalfWay, nimba({kCrossModel}), none,
                     [](W w) { w.main.node->getTags(w.root).assign(w.foreign.node->getTags(w.other.getDeviant())); }});
  rows.push_back(Row{
      "getContained.assign from another model", Fault::AssignHalfWay, nimba({kCrossModel}), none,
      [](W w) { w.main.node->getContained(w.root).assign(w.foreign.diagram->getContained(w.other.getDeviant())); }});
  rows.push_back(Row{"model appendObject of another model's object", Fault::ModelObjectList, nimba(), none,
                     [](W w) { w.model->appendObject(w.root, w.foreign.freeNode); }});
  rows.push_back(Row{"model getObjects.push_back of another model's object", Fault::ModelObjectList, nimba(), none,
                     [](W w) { w.model->getObjects(w.root).push_back(w.foreign.freeNode); }});
  rows.push_back(Row{"model bindObjectId of another model's object", Fault::None, nimba(), none,
                     [](W w) { w.model->bindObjectId(w.root, w.foreign.freeNode, 99); }});
  // The model's own state written through a removed deviant: refused as
  // every write there is, whether or not the call would change anything.
  const std::vector<std::pair<const char*, std::function<void(W)> > > removedModelWrites = {
      {"removeObject", [](W w) { w.model->removeObject(w.removed, w.main.node); }},
      {"appendObject", [](W w) { w.model->appendObject(w.removed, w.main.node); }},
      {"setUri", [](W w) { w.model->setUri(w.removed, "file:removed"); }},
      {"removeUri", [](W w) { w.model->removeUri(w.removed); }},
      {"bindObjectId", [](W w) { w.model->bindObjectId(w.removed, w.main.node, 4321); }},
      {"getObjects.remove", [](W w) { w.model->getObjects(w.removed).remove(w.main.node); }},
      {"getObjects.clear", [](W w) { w.model->getObjects(w.removed).clear(); }},
      {"getObjects.push_back", [](W w) { w.model->getObjects(w.removed).push_back(w.main.node); }},
      {"getObjects.push_front", [](W w) { w.model->getObjects(w.removed).push_front(w.main.node); }},
      {"getObjects.insert", [](W w) { w.model->getObjects(w.removed).insert(0, w.main.node); }},
      {"getObjects.set", [](W w) { w.model->getObjects(w.removed).set(0, w.main.node); }},
      {"getObjects.erase", [](W w) { w.model->getObjects(w.removed).erase(0); }},
      {"getObjects.pop_back", [](W w) { w.model->getObjects(w.removed).pop_back(); }},
      {"getObjects.pop_front", [](W w) { w.model->getObjects(w.removed).pop_front(); }},
      {"getObjects.assign", [](W w) { w.model->getObjects(w.removed).assign(w.model->getObjects(w.root)); }},
      {"getObjectsWithoutAssociation.push_back",
       [](W w) { w.model->getObjectsWithoutAssociation(w.removed).push_back(w.main.freeNode); }},
      {"getPackages.push_back", [](W w) { w.model->getPackages(w.removed).push_back(w.main.node); }},
  };
  for (const auto& write : removedModelWrites)
    rows.push_back(Row{std::string("model ") + write.first + " in a removed deviant", Fault::None,
                       nimba({kWriteRemoved}), none, write.second});
  // Nor is it read there.
  const std::vector<std::pair<const char*, std::function<void(W)> > > removedModelReads = {
      {"getUri", [](W w) { w.model->getUri(w.removed); }},
      {"getObjectById", [](W w) { w.model->getObjectById(w.removed, w.main.node->getObjectId(w.root)); }},
      {"getObjects.size", [](W w) { w.model->getObjects(w.removed).size(); }},
      {"getPackagesWithoutAssociation.begin", [](W w) { w.model->getPackagesWithoutAssociation(w.removed).begin(); }},
  };
  for (const auto& read : removedModelReads)
    rows.push_back(Row{std::string("model ") + read.first + " in a removed deviant", Fault::None,
                       nimba({kDeviantRemoved}), none, read.second});
  // Ids: none is drawn past the largest, so creation after it is refused.
  auto bindLargestId = [](W w) { GraphNode::createWithId(w.model, INT32_MAX); };
  rows.push_back(Row{"create after createWithId at INT32_MAX", Fault::None, nimba({kNoIdLeft}), bindLargestId,
                     [](W w) { GraphNode::create(w.model); }});
  rows.push_back(Row{"factory create after createWithId at INT32_MAX", Fault::None, nimba({kNoIdLeft}), bindLargestId,
                     [](W w) { w.factory->createGraphEdge(w.root); }});
  rows.push_back(Row{"model getNextObjectId after createWithId at INT32_MAX", Fault::None, nimba({kNoIdLeft}),
                     bindLargestId, [](W w) { w.model->getNextObjectId(w.root); }});
  // NIMBA's root class record given a null object, for each of its operations.
  typedef const NIMBA::IntrospectiveMethods& Record;
  const std::vector<std::pair<const char*, std::function<void(Record, W)> > > rootRecordOperations = {
      {"getSingleValued", [](Record r, W w) { r.fGetSingleValued(nullptr, w.root, NIMBA::CLASS_OBJECT_CONTAINER); }},
      {"hasSingleValued", [](Record r, W w) { r.fHasSingleValued(nullptr, w.root, NIMBA::CLASS_OBJECT_CONTAINER); }},
      {"setSingleValued",
       [](Record r, W w) {
         r.fSetSingleValued(nullptr, w.root, NIMBA::CLASS_OBJECT_CONTAINER, asObject(w.main.diagram));
       }},
      {"setOnlySingleValued",
       [](Record r, W w) {
         r.fSetOnlySingleValued(nullptr, w.root, NIMBA::CLASS_OBJECT_CONTAINER, asObject(w.main.diagram));
       }},
      {"removeSingleValued",
       [](Record r, W w) { r.fRemoveSingleValued(nullptr, w.root, NIMBA::CLASS_OBJECT_CONTAINER); }},
      {"removeOnlySingleValued",
       [](Record r, W w) { r.fRemoveOnlySingleValued(nullptr, w.root, NIMBA::CLASS_OBJECT_CONTAINER); }},
      {"getMultiValued",
       [](Record r, W w) { r.fGetMultiValued(nullptr, w.root, NIMBA::CLASS_OBJECT_CONTAINED, false); }},
      {"getOnlyMultiValued",
       [](Record r, W w) { r.fGetOnlyMultiValued(nullptr, w.root, NIMBA::CLASS_OBJECT_CONTAINED, false); }},
  };
  for (const auto& op : rootRecordOperations) {
    auto call = op.second;
    rows.push_back(Row{std::string("root class record ") + op.first + " of a null object", Fault::None,
                       nimba({kIllegalObject}), none,
                       [call](W w) { call(NIMBA::NSInterface::ClassObjectIntf::sIntrospectiveMethods, w); }});
  }
  // Sequences kept past the end of what they read: the object destroyed, its
  // deviant removed, or kept in a read-only deviant and then written.
  auto keepFreeNode = [](W w, Deviant d) {
    w.kept.toolInfos = w.main.freeNode->getExternalToolInfos(d);
    w.kept.stereotypes = w.main.freeNode->getAppliedStereotypeInstances(d);
    w.kept.containees = w.main.freeNode->getContaineeNIMBAs(d);
    w.kept.objects = w.model->getObjects(d);
    w.kept.outEdges = w.main.freeNode->getOutEdges(d);
    w.kept.tags = w.main.freeNode->getTagsWithoutAssociation(d);
    for (TRAMEL::GraphEdge e : w.kept.outEdges) (void)e;
    for (TRAMEL::ElementTag t : w.kept.tags) (void)t;
  };
  auto keptOfDestroyed = [keepFreeNode](W w) {
    w.main.freeNode->getExternalToolInfos(w.root).push_back(NIMBA::ExternalToolInfo("tool", "v"));
    keepFreeNode(w, w.root);
    w.kept.toolInfo = w.kept.toolInfos.begin();
    w.main.freeNode->destroy(w.root);
  };
  auto keptOfRemoved = [keepFreeNode](W w) {
    Deviant d = w.model->createDeviant();
    keepFreeNode(w, d);
    w.kept.containees.size();
    w.main.freeNode->getExternalToolInfos(d).push_back(NIMBA::ExternalToolInfo("tool", "v"));
    w.kept.toolInfo = w.kept.toolInfos.begin();
    w.model->removeDeviant(d);
  };
  auto keptInReadOnly = [keepFreeNode](W w) { keepFreeNode(w, w.readOnly); };
  const Expected absent = nimba({kAbsentObject}), removedDeviant = nimba({kDeviantRemoved});
  const Expected deadIterator = nimba({"iterator used after its list was freed or replaced"});
  const NIMBA::ExternalToolInfo info("other", "w");
  rows.push_back(Row{"kept tool infos of a destroyed node, size", Fault::None, absent, keptOfDestroyed,
                     [](W w) { w.kept.toolInfos.size(); }});
  rows.push_back(Row{"kept tool infos of a destroyed node, push_back", Fault::None, absent, keptOfDestroyed,
                     [info](W w) { w.kept.toolInfos.push_back(info); }});
  rows.push_back(Row{"kept tool info iterator of a destroyed node, dereferenced", Fault::None, deadIterator,
                     keptOfDestroyed, [](W w) { *w.kept.toolInfo; }});
  rows.push_back(Row{"kept stereotypes of a destroyed node, size", Fault::None, absent, keptOfDestroyed,
                     [](W w) { w.kept.stereotypes.size(); }});
  rows.push_back(Row{"kept containees of a destroyed node, size", Fault::None, absent, keptOfDestroyed,
                     [](W w) { w.kept.containees.size(); }});
  rows.push_back(Row{"kept containees of a destroyed node, begin", Fault::None, absent, keptOfDestroyed,
                     [](W w) { w.kept.containees.begin(); }});
  rows.push_back(Row{"kept containees of a destroyed node, remove", Fault::None, absent, keptOfDestroyed,
                     [](W w) { w.kept.containees.remove(asClassObject(w.main.node2)); }});
  rows.push_back(Row{"kept out-edges of a destroyed node, begin", Fault::None, absent, keptOfDestroyed,
                     [](W w) { w.kept.outEdges.begin(); }});
  rows.push_back(Row{"kept out-edges of a destroyed node, end", Fault::None, absent, keptOfDestroyed,
                     [](W w) { w.kept.outEdges.end(); }});
  rows.push_back(Row{"kept raw tags of a destroyed node, begin", Fault::None, absent, keptOfDestroyed,
                     [](W w) { w.kept.tags.begin(); }});
  rows.push_back(Row{"kept out-edges of a removed deviant, begin", Fault::None, removedDeviant, keptOfRemoved,
                     [](W w) { w.kept.outEdges.begin(); }});
  rows.push_back(Row{"kept raw tags of a removed deviant, end", Fault::None, removedDeviant, keptOfRemoved,
                     [](W w) { w.kept.tags.end(); }});
  rows.push_back(Row{"kept tool infos of a removed deviant, size", Fault::None, removedDeviant, keptOfRemoved,
                     [](W w) { w.kept.toolInfos.size(); }});
  rows.push_back(Row{"kept tool infos of a removed deviant, clear", Fault::None,
                     nimba({kDeviantRemoved, kWriteRemoved}), keptOfRemoved, [](W w) { w.kept.toolInfos.clear(); }});
  rows.push_back(Row{"kept tool info iterator of a removed deviant, moved", Fault::None, deadIterator, keptOfRemoved,
                     [](W w) { ++w.kept.toolInfo; }});
  rows.push_back(Row{"kept containees of a removed deviant, begin", Fault::None, removedDeviant, keptOfRemoved,
                     [](W w) { w.kept.containees.begin(); }});
  rows.push_back(Row{"kept stereotypes of a removed deviant, size", Fault::None, removedDeviant, keptOfRemoved,
                     [](W w) { w.kept.stereotypes.size(); }});
  rows.push_back(Row{"kept model objects of a removed deviant, size", Fault::None, removedDeviant, keptOfRemoved,
                     [](W w) { w.kept.objects.size(); }});
  rows.push_back(Row{"kept model objects of a removed deviant, contains", Fault::None, removedDeviant, keptOfRemoved,
                     [](W w) { w.kept.objects.contains(asClassObject(w.main.node)); }});
  rows.push_back(Row{"tool infos taken in a read-only deviant, push_back", Fault::None, nimba({kReadOnly}),
                     keptInReadOnly, [info](W w) { w.kept.toolInfos.push_back(info); }});
  rows.push_back(Row{"stereotypes taken in a read-only deviant, clear", Fault::None, nimba({kReadOnly}), keptInReadOnly,
                     [](W w) { w.kept.stereotypes.clear(); }});
  rows.push_back(Row{"containees taken in a read-only deviant, remove", Fault::None, nimba({kReadOnly}),
                     [](W w) { w.kept.containees = w.main.node->getContaineeNIMBAs(w.readOnly); },
                     [](W w) { w.kept.containees.remove(asClassObject(w.main.child)); }});
  // Deviants, transactions and undo.
  rows.push_back(
      Row{"removeDeviant of the root", Fault::None, nimba(), none, [](W w) { w.model->removeDeviant(w.root); }});
  rows.push_back(Row{"removeDeviant of a removed deviant", Fault::None, nimba(), none,
                     [](W w) { w.model->removeDeviant(w.removed); }});
  rows.push_back(Row{"removeDeviant of another model's deviant", Fault::None, nimba(), none,
                     [](W w) { w.model->removeDeviant(w.other.getDeviant()); }});
  rows.push_back(Row{"removeDeviant of the null deviant", Fault::None, nimba(), none,
                     [](W w) { w.model->removeDeviant(Deviant()); }});
  rows.push_back(
      Row{"createDeviant of a destroyed model", Fault::None, nimba(), none, [](W w) { w.dead->createDeviant(); }});
  rows.push_back(Row{"Transaction on a removed deviant", Fault::None, nimba(), none,
                     [](W w) { NIMBA::Transaction t(w.removed); }});
  rows.push_back(Row{"Transaction on an empty model handle", Fault::None, nimba({kNullRef}), none,
                     [](W) { NIMBA::Transaction t{Model()}; }});
  rows.push_back(
      Row{"Transaction on the null deviant", Fault::None, nimba(), none, [](W) { NIMBA::Transaction t{Deviant()}; }});
  rows.push_back(Row{"commitTransaction outside a transaction", Fault::None, nimba(), none,
                     [](W w) { w.root.commitTransaction(); }});
  rows.push_back(Row{"rollbackTransaction outside a transaction", Fault::None, nimba(), none,
                     [](W w) { w.d2.rollbackTransaction(); }});
  rows.push_back(Row{"undo with nothing to undo", Fault::None, nimba(), none, [](W w) { w.d2.undo(); }});
  rows.push_back(Row{"redo with nothing to redo", Fault::None, nimba(), none, [](W w) { w.root.redo(); }});
  rows.push_back(Row{"undo in a removed deviant", Fault::None, nimba(), none, [](W w) { w.removed.undo(); }});
  rows.push_back(Row{"undo in a read-only deviant", Fault::None, nimba(),
                     [](W w) {
                       w.readOnly.setReadOnly(false);
                       {
                         NIMBA::Transaction t(w.readOnly);
                         w.main.node->setPosition(w.readOnly, Point(9, 9));
                         t.commit();
                       }
                       w.readOnly.setReadOnly(true);
                     },
                     [](W w) { w.readOnly.undo(); }});
  rows.push_back(Row{"undo in a destroyed model", Fault::None, nimba(), none, [](W w) { w.dead.getDeviant().undo(); }});
  rows.push_back(
      Row{"setReadOnly on a removed deviant", Fault::None, nimba(), none, [](W w) { w.removed.setReadOnly(false); }});
  rows.push_back(Row{"setHasUndoStack on a removed deviant", Fault::None, nimba(), none,
                     [](W w) { w.removed.setHasUndoStack(false); }});
  rows.push_back(Row{"setHasUndoStack on the null deviant", Fault::None, nimba(), none,
                     [](W) { Deviant().setHasUndoStack(false); }});
  rows.push_back(Row{"setHasUndoStack in a destroyed model", Fault::None, nimba(), none,
                     [](W w) { w.dead.getDeviant().setHasUndoStack(false); }});
  return rows;
}

// Index and emptiness failures of one list view: every index operation just
// outside the list, and the end operations on an empty list.
template <class T>
void addIndexRows(std::vector<Row>& rows, const std::string& name, std::function<NIMBA::Sequence<T>(World&)> view,
                  std::function<NIMBA::Sequence<T>(World&)> emptyView, std::function<T(World&)> value,
                  bool combined = false) {
  typedef World& W;
  auto none = [](W) {};
  // A combined view reports its parts' failures in its own words.
  const Expected negative = nimba({kIndexNegative}), outside = combined ? nimba() : nimba({kIndexOutOfBounds}),
                 empty = combined ? nimba() : nimba({kEmpty});
  auto size = [view](W w) { return static_cast<int>(view(w).size()); };
  rows.push_back(Row{name + " insert at -1", Fault::None, negative, none, [=](W w) { view(w).insert(-1, value(w)); }});
  rows.push_back(Row{name + " insert past the end", Fault::None, outside, none,
                     [=](W w) { view(w).insert(size(w) + 1, value(w)); }});
  rows.push_back(Row{name + " set at -1", Fault::None, negative, none, [=](W w) { view(w).set(-1, value(w)); }});
  rows.push_back(
      Row{name + " set at the end", Fault::None, outside, none, [=](W w) { view(w).set(size(w), value(w)); }});
  rows.push_back(Row{name + " at -1", Fault::None, negative, none, [=](W w) { view(w).at(-1); }});
  rows.push_back(Row{name + " at the end", Fault::None, outside, none, [=](W w) { view(w).at(size(w)); }});
  rows.push_back(Row{name + " erase at -1", Fault::None, negative, none, [=](W w) { view(w).erase(-1); }});
  rows.push_back(Row{name + " erase at the end", Fault::None, outside, none, [=](W w) { view(w).erase(size(w)); }});
  rows.push_back(Row{name + " front when empty", Fault::None, empty, none, [=](W w) { emptyView(w).front(); }});
  rows.push_back(Row{name + " back when empty", Fault::None, empty, none, [=](W w) { emptyView(w).back(); }});
  rows.push_back(Row{name + " pop_back when empty", Fault::None, empty, none, [=](W w) { emptyView(w).pop_back(); }});
  rows.push_back(Row{name + " pop_front when empty", Fault::None, empty, none, [=](W w) { emptyView(w).pop_front(); }});
  rows.push_back(
      Row{name + " end iterator dereferenced", Fault::IteratorAtEnd, nimba(), none, [=](W w) { *view(w).end(); }});
  rows.push_back(Row{name + " begin of an empty list dereferenced", Fault::IteratorAtEnd, nimba(), none,
                     [=](W w) { *emptyView(w).begin(); }});
}

std::vector<Row> indexRows() {
  std::vector<Row> rows;
  addIndexRows<ElementTag>(
      rows, "getTags", [](World& w) { return w.main.node->getTags(w.root); },
      [](World& w) { return w.main.freeNode->getTags(w.root); }, [](World& w) { return w.main.freeTag; });
  addIndexRows<ElementTag>(
      rows, "getTagsWithoutAssociation", [](World& w) { return w.main.node->getTagsWithoutAssociation(w.root); },
      [](World& w) { return w.main.freeNode->getTagsWithoutAssociation(w.root); },
      [](World& w) { return w.main.freeTag; });
  addIndexRows<DiagramElement>(
      rows, "getContained", [](World& w) { return w.main.diagram->getContained(w.root); },
      [](World& w) { return w.main.freeNode->getContained(w.root); }, [](World& w) { return w.main.freeNode; });
  addIndexRows<DiagramElement>(
      rows, "getElements", [](World& w) { return w.main.tag->getElements(w.root); },
      [](World& w) { return w.main.freeTag->getElements(w.root); }, [](World& w) { return w.main.freeNode; });
  addIndexRows<GraphEdge>(
      rows, "getOutEdges", [](World& w) { return w.main.node->getOutEdges(w.root); },
      [](World& w) { return w.main.freeNode->getOutEdges(w.root); }, [](World& w) { return w.main.freeEdge; });
  addIndexRows<GraphEdge>(
      rows, "getEdges", [](World& w) { return w.main.node->getEdges(w.root); },
      [](World& w) { return w.main.freeNode->getEdges(w.root); }, [](World& w) { return w.main.freeEdge; });
  addIndexRows<GraphElement>(
      rows, "getAnchorGraphElements", [](World& w) { return w.main.edge->getAnchorGraphElements(w.root); },
      [](World& w) { return w.main.freeEdge->getAnchorGraphElements(w.root); },
      [](World& w) { return GraphElement(w.main.freeNode); }, true);
  addIndexRows<NIMBA::ClassObject>(
      rows, "getContaineeNIMBAs", [](World& w) { return w.main.diagram->getContaineeNIMBAs(w.root); },
      [](World& w) { return w.main.freeNode->getContaineeNIMBAs(w.root); },
      [](World& w) { return asClassObject(w.main.freeNode); }, true);
  addIndexRows<NIMBA::Object>(
      rows, "reflective get position",
      [](World& w) { return asClassObject(w.main.node)->get(w.root, NIMBA::String("position")); },
      [](World& w) { return asClassObject(w.main.freeNode)->get(w.root, NIMBA::String("semanticModel")); },
      [](World&) { return boxedPoint(Point(1, 1)); });
  addIndexRows<NIMBA::Object>(
      rows, "byId getMultiValued tag",
      [](World& w) {
        return rec<NSInterface::DiagramElementIntf>().fGetMultiValued(objectOf(w.main.node), w.root,
                                                                      DiagramElementPropertyId::TAG, true);
      },
      [](World& w) {
        return rec<NSInterface::DiagramElementIntf>().fGetMultiValued(objectOf(w.main.freeNode), w.root,
                                                                      DiagramElementPropertyId::TAG, true);
      },
      [](World& w) { return asObject(w.main.freeTag); });
  return rows;
}

// Called while GoogleTest registers the tests, before SetUp has initialized TRAMEL. Building the
// table must therefore create no model objects; rows keep that work inside their lambdas.
std::vector<Row> allRows() {
  std::vector<Row> rows = combinedRows();
  // The order of the three groups fixes the index of each row, so adding an entry also renumbers
  // the rows by hand that follow.
  for (Row& r : handRows()) rows.push_back(r);
  for (Row& r : indexRows()) rows.push_back(r);
  return rows;
}

// ---------------------------------------------------------------- the test

// What the call threw, as "kind: text".
std::string thrownBy(const std::function<void()>& call, Thrown& kind) {
  // Runs the call and reports the two known exceptions through kind and the text. Any other
  // outcome is turned into a std::runtime_error, which the test catches and records as a failure.
  try {
    call();
  } catch (const NIMBA::Exception& e) {
    kind = Thrown::Nimba;
    return e.getText();
  } catch (const KESTO::bad_any_cast&) {
    // The handlers for the two known exceptions stand before the one for std::exception, which
    // would otherwise take whatever derives from it.
    kind = Thrown::BadAnyCast;
    return "KESTO::bad_any_cast";
  } catch (const std::exception& e) {
    // Thrown out of a handler, so the handlers beside it do not catch it again and it reaches the
    // test.
    throw std::runtime_error(std::string("unexpected exception: ") + e.what());
  }
  // Stands outside the try block on purpose of flow: inside it, this exception would be caught
  // above and reported as an unexpected one.
  throw std::runtime_error("nothing thrown");
}

// The lines of the snapshot that differ, as "- before" / "+ after"; "" when equal.
std::string changedLines(const std::string& before, const std::string& after) {
  // Compares line by line at the same position and does not realign. One extra line in the middle
  // makes the lines after it differ too, so the first pair reported is the one to read.
  std::istringstream a(before), b(after);
  std::string la, lb, out, owner;
  while (true) {
    // Both lines are read on every round, so the texts stay in step, and the loop ends only when
    // both are used up. Lines missing from the shorter text are printed as empty.
    bool ga = static_cast<bool>(std::getline(a, la)), gb = static_cast<bool>(std::getline(b, lb));
    if (!ga && !gb) break;
    // Lines that begin with "model" or "other" serve as headings, and the latest one names the
    // place of a difference. It is taken from the text before the call, and a change in the
    // snapshot's headings has to be followed here.
    if (la.compare(0, 5, "model") == 0 || la.compare(0, 5, "other") == 0) owner = la;
    if (la != lb) out += "in " + owner + "\n- " + (ga ? la : "") + "\n+ " + (gb ? lb : "") + "\n";
  }
  return out;
}

// One test for each row. The row is the whole parameter, so the fixture holds no state of its own.
class BadInputTest : public ::testing::TestWithParam<Row> {
 protected:
  // Runs before every row, so it relies on initialize returning true on repeated calls as well. If
  // it fails, the body of the test is not run.
  void SetUp() override { ASSERT_TRUE(TRAMEL::initialize()); }
};

TEST_P(BadInputTest, FailsAndChangesNothing) {
  const Row& row = GetParam();
  // Decided before the World is built, so a skipped row costs nothing and touches no model.
  if (!familyOf(row.fault).on && !std::getenv("TRAMEL_BADINPUT_ALL_ROWS"))
    GTEST_SKIP() << "off until the fault is mended: " << familyOf(row.fault).name;
  World w;
  if (row.prepare) row.prepare(w);
  // Taken after prepare, so the state that the failed call must preserve includes the loop edges
  // and undo steps made there.
  const std::string before = snapshot(w);
  // Keeps this value when thrownBy gives up with a runtime_error; the text is then empty and kind
  // is not looked at.
  Thrown kind = Thrown::Nimba;
  std::string text;
  try {
    text = thrownBy([&] { row.call(w); }, kind);
  } catch (const std::runtime_error& e) {
    // Recorded without leaving the test, so the comparison of snapshots below still tells what the
    // call changed.
    ADD_FAILURE() << e.what();
  }
  // Empty when the call threw nothing or something unexpected. That has been reported already, and
  // checking the message as well would only add noise.
  if (!text.empty()) {
    if (row.expected.thrown == Thrown::BadAnyCast)
      EXPECT_EQ(Thrown::BadAnyCast, kind) << text;
    else
      EXPECT_NE(Thrown::BadAnyCast, kind) << text;
    // A bad_any_cast carries no asserter text, so the form is demanded of NIMBA failures only.
    if (kind != Thrown::BadAnyCast) {
      EXPECT_TRUE(hasFailureForm(text)) << text;
    }
    if (!row.expected.messages.empty()) {
      const std::string message = messageOf(text);
      bool known = false;
      // Any one of the listed messages is enough, and it must be equal, not merely contained.
      for (const std::string& m : row.expected.messages) known = known || m == message;
      EXPECT_TRUE(known) << "unexpected failure: " << text;
    }
  }
  // Checked whatever happened above. The comparison yields only the lines that changed, so the
  // report stays short even for a large World.
  EXPECT_EQ("", changedLines(before, snapshot(w))) << "after: " << text;
}

// GoogleTest wants unique names made of letters, digits and underscores. The first row,
// "getPosition / empty handle", becomes "0_getPosition___empty_handle"; the index keeps apart rows
// whose names differ only in punctuation.
std::string rowName(const ::testing::TestParamInfo<Row>& info) {
  std::string out = std::to_string(info.index) + "_";
  // The cast is needed because isalnum is undefined for negative values, which a plain char can
  // hold.
  for (char c : info.param.name) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return out;
}

// ValuesIn copies the rows, so they outlive the vector that allRows returns.
INSTANTIATE_TEST_SUITE_P(Table, BadInputTest, ::testing::ValuesIn(allRows()), rowName);

}  // namespace
}  // namespace badinput
