// Generic reflective access: by property name or property, found in the
// object's meta class and its superclasses, reaching the declaring class's
// introspection record by property id.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "nimba/NIMBA/MetaRegistry.h"
#include "nimba/NIMBA/PlainObject.h"
#include "nimba/NIMBA/Model.h"
#include "nimba/NIMBA/Sequence.h"
#include "nimba/NIMBA/ValueObject.h"

namespace {

using namespace NIMBA;

// Drives the generic accessors on stack objects of a test class, Widget, and logs what reaches its
// record. A property name is looked up in the object's meta class and its superclasses, and the
// call then goes to the accessor functions of the declaring class's record, which work on the
// widget's fields. The suite setup registers Widget and its subclass Gadget once, and the log,
// sCalls, is emptied before each test so that its contents can be compared from the first entry
// on.
std::vector<std::string> sCalls;
NSInterface::ClassIntf* sWidgetMeta = nullptr;
NSInterface::ClassIntf* sGadgetMeta = nullptr;

// A model object class of the test: a label (String, id 1) and parts
// (multi-valued, id 2); Gadget adds nothing and inherits both. A widget is
// valid everywhere and its own record; its count never frees it.
class Widget : public VisitChain<PlainObject<NSInterface::ClassObjectIntf, PlainKind::Value>, Widget,
                                 NSInterface::ClassObjectIntf, NSInterface::ObjectIntf, ReferenceCountingIntf> {
 public:
  explicit Widget(NSInterface::ClassIntf* meta) : fMeta(meta), fCount(0) {}
  void incRef() override { ++fCount; }
  void decRef() override { --fCount; }
  int numRef() const override { return fCount; }
  const char* getLumoName(bool) const override { return "TEST.Widget"; }
  ImmutableClass getMetaClass() const override {
    return ImmutableClass(fMeta, DomainRegistry::instance().getMetaRegistry().getDeviant());
  }
  // A peeking widget also tells its meta class uncounted.
  const NSInterface::ClassIntf* peekMetaClass() const override { return fPeeks ? fMeta : nullptr; }
  bool hasObjectId(Deviant) const override { return false; }
  void removeObjectId(Deviant) override {}
  void setObjectId(Deviant, const Integer&) override {}
  Integer getObjectId(Deviant) const override { return Integer(); }

  NSInterface::ClassIntf* fMeta;
  int fCount;
  bool fPeeks = false;
  // Kept apart from the text, so that an empty label that was set differs from no label.
  bool fHasLabel = false;
  String fLabel;
  MultiIndexImpl<ClassObject> fParts;
};

// Getters and setters share this helper. Getters receive a const pointer, hence the const_cast,
// which is sound here because the widgets in these tests are not const objects.
Widget* widget(const NSInterface::ClassObjectIntf* o) {
  return const_cast<Widget*>(static_cast<const Widget*>(visitorCast<Widget>(o)));
}
void log(const char* op, unsigned int id) { sCalls.push_back(std::string(op) + " " + std::to_string(id)); }

Object getSingle(const NSInterface::ClassObjectIntf* o, Deviant, unsigned int id) {
  log("get", id);
  // The id is logged but not used to choose a field: label, id 1, is the single-valued property of
  // this record. Whether a label is set is for hasSingle to say.
  return widget(o)->fLabel;
}
bool hasSingle(const NSInterface::ClassObjectIntf* o, Deviant, unsigned int id) {
  log("has", id);
  return widget(o)->fHasLabel;
}
void setSingle(NSInterface::ClassObjectIntf* o, Deviant, unsigned int id, const Object& v) {
  log("set", id);
  // The conversion comes first: if it throws on a value that is no String, neither the label nor
  // the flag has changed.
  widget(o)->fLabel = objectTo<String>(v);
  widget(o)->fHasLabel = true;
}
void setOnlySingle(NSInterface::ClassObjectIntf* o, Deviant d, unsigned int id, const Object& v) {
  log("setOnly", id);
  // Goes on through setSingle, so one such call leaves two log entries, "setOnly 1" and then "set
  // 1".
  setSingle(o, d, id, v);
}
void removeSingle(NSInterface::ClassObjectIntf* o, Deviant, unsigned int id) {
  log("remove", id);
  // Clears the flag and leaves the old text in fLabel, so fHasLabel decides whether there is a
  // label.
  widget(o)->fHasLabel = false;
}
void removeOnlySingle(NSInterface::ClassObjectIntf* o, Deviant, unsigned int id) {
  log("removeOnly", id);
  widget(o)->fHasLabel = false;
}
Sequence<Object> getMulti(NSInterface::ClassObjectIntf* o, Deviant d, unsigned int id, bool) {
  log("getMulti", id);
  // The sequence works directly on fParts, so adding or removing through it changes the widget.
  // The record therefore needs no separate add or remove function for a multi-valued property.
  return Sequence<Object>(&widget(o)->fParts, d);
}
Sequence<Object> getOnlyMulti(NSInterface::ClassObjectIntf* o, Deviant d, unsigned int id, bool) {
  log("getOnlyMulti", id);
  // Same list as getMulti; just the log entry tells the two ways apart.
  return Sequence<Object>(&widget(o)->fParts, d);
}

const PackageIntrospectiveMethods* reflectivePackage();
MetaPropertyDescription sLabel = describeProperty(
    "label", MetaRef{&get_NIMBA_PackageIntrospectiveMethods, NIMBA_STRING, 0}, PROPERTY_FLAG_20, "", 1, 1, 1);
MetaPropertyDescription sParts = describeProperty("parts", MetaRef{&reflectivePackage, 1, 0},
                                                  PROPERTY_FLAG_20 | PROPERTY_MULTI_VALUED, "", 0, -1, 2);
MetaPropertyDescription* sWidgetProperties[] = {nullptr, &sLabel, &sParts};
MetaPropertyDescription* sGadgetProperties[] = {nullptr};
const MetaRef sWidgetSupers[] = {MetaRef{&get_NIMBA_PackageIntrospectiveMethods, NIMBA_CLASS_OBJECT, 0}, MetaRef{}};
const MetaRef sGadgetSupers[] = {MetaRef{&reflectivePackage, 1, 0}, MetaRef{}};
IntrospectiveMethods sWidgetRecord = {&getSingle,        &hasSingle,        &setSingle, &setOnlySingle,
                                      &removeSingle,     &removeOnlySingle, &getMulti,  &getOnlyMulti,
                                      sWidgetProperties, sWidgetSupers,     nullptr,    nullptr};
IntrospectiveMethods sGadgetRecord = {nullptr, nullptr, nullptr,           nullptr,       nullptr, nullptr,
                                      nullptr, nullptr, sGadgetProperties, sGadgetSupers, nullptr, nullptr};
const IntrospectiveMethods* const sClasses[] = {nullptr, &sWidgetRecord, &sGadgetRecord, nullptr};
const PackageIntrospectiveMethods sPackage = {sClasses, 4};
const PackageIntrospectiveMethods* reflectivePackage() { return &sPackage; }

// The failure text of body, or "no failure".
std::string text(const std::function<void()>& body) {
  try {
    body();
  } catch (const Exception& e) {
    return e.getText();
  }
  return std::string("no failure");
}

class ReflectiveAccessTest : public ::testing::Test {
 protected:
  // Once for the suite, as the slots and records are static and shared by the tests. Both classes
  // are created and stored in their records before either is updated, because Gadget's update
  // needs the class in Widget's record.
  static void SetUpTestSuite() {
    initialize();
    Factory factory = DomainRegistry::instance().getMetaRegistryFactory();
    Deviant d = factory.getDeviant();
    Package pkg = factory->createPackage(d);
    pkg->setName(d, String("REFLECT"));
    staticCreateMetaClass(sWidgetMeta, factory, pkg, sWidgetProperties, 2, "Widget", "REFLECT.Widget", false, nullptr);
    sWidgetRecord.fMetaClass = sWidgetMeta;
    staticCreateMetaClass(sGadgetMeta, factory, pkg, sGadgetProperties, 0, "Gadget", "REFLECT.Gadget", false, nullptr);
    sGadgetRecord.fMetaClass = sGadgetMeta;
    staticUpdateMeta(sWidgetMeta, factory, pkg, sWidgetProperties, 2, "Widget", "REFLECT.Widget", &sWidgetRecord);
    staticUpdateMeta(sGadgetMeta, factory, pkg, sGadgetProperties, 0, "Gadget", "REFLECT.Gadget", &sGadgetRecord);
  }
  void SetUp() override { sCalls.clear(); }
};

TEST_F(ReflectiveAccessTest, SingleValuedByNameReachesTheDeclaringRecord) {
  Widget gadget(sGadgetMeta);  // the property is inherited from Widget
  Deviant d;
  EXPECT_FALSE(gadget.has(d, String("label")));
  gadget.setOrAdd(d, String("label"), String("hello"));
  EXPECT_TRUE(gadget.has(d, String("label")));
  EXPECT_EQ(String(gadget.getOne(d, String("label"))), String("hello"));
  gadget.setOrAddOnly(d, String("label"), String("only"));
  gadget.remove(d, String("label"), String("other"));  // not the value held: kept
  EXPECT_TRUE(gadget.fHasLabel);
  gadget.remove(d, String("label"), String("only"));
  EXPECT_FALSE(gadget.fHasLabel);
  gadget.removeOneOnly(d, String("label"));
  EXPECT_EQ(sCalls, (std::vector<std::string>{"has 1", "set 1", "has 1", "get 1", "setOnly 1", "set 1", "has 1",
                                              "get 1", "has 1", "get 1", "remove 1", "removeOnly 1"}));
  // get of a single-valued property: a sequence of its value, empty without one.
  EXPECT_EQ(gadget.get(d, String("label")).size(), 0u);
  gadget.setOrAdd(d, String("label"), String("again"));
  Sequence<Object> all = gadget.get(d, String("label"));
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(String(all.at(0)), String("again"));
}

TEST_F(ReflectiveAccessTest, MultiValuedGoesThroughTheSequence) {
  Widget owner(sWidgetMeta);
  Widget part(sGadgetMeta);
  Deviant d;
  // For a multi-valued property has means that the sequence is not empty. It is answered through
  // getMulti, as the first log entry checked at the end shows, and not through hasSingle.
  EXPECT_FALSE(owner.has(d, String("parts")));
  owner.setOrAdd(d, String("parts"), Object(&part, d));
  EXPECT_EQ(owner.getOne(d, String("parts")).getIntf(), &part);
  EXPECT_EQ(owner.get(d, String("parts")).size(), 1u);
  owner.removeOnly(d, String("parts"), Object(&part, d));
  EXPECT_FALSE(owner.has(d, String("parts")));
  owner.setOrAddOnly(d, String("parts"), Object(&part, d));
  // Without a value remove empties the whole list; the removeOnly above names the part to take
  // out.
  owner.remove(d, String("parts"));
  // Asks the field itself, so the check does not depend on the accessors under test and adds
  // nothing to the log.
  EXPECT_EQ(owner.fParts.generic_size(d), 0u);
  EXPECT_THROW(owner.removeOne(d, String("parts")), Exception);
  EXPECT_EQ(sCalls.front(), "getMulti 2");
  EXPECT_NE(std::find(sCalls.begin(), sCalls.end(), "getOnlyMulti 2"), sCalls.end());
}

TEST_F(ReflectiveAccessTest, ByPropertyAndRefusals) {
  Widget w(sWidgetMeta);
  Deviant d;
  Deviant md = DomainRegistry::instance().getMetaRegistry().getDeviant();
  ImmutableProperty label = sWidgetMeta->getOwnProperty(md, 1);
  w.setOrAdd(d, label, String("x"));
  EXPECT_EQ(String(w.getOne(d, label)), String("x"));

  EXPECT_EQ(
      text([&] { w.getOne(d, String("colour")); }),
      "Assertion failed: REFLECT.Widget has no property \"colour\" at nimba/kernel/object/ClassObjectReflective:37: ");
  EXPECT_EQ(text([&] { w.getOne(d, ImmutableProperty()); }),
            "Assertion failed: Cannot access NULL ref. Use isValid() before calling methods at "
            "src/nimba/export/include/nimba/NIMBA/Property_h:84: ");
  // A Widget is no Gadget: a property of another class is refused.
  Widget plain(nullptr);
  EXPECT_THROW(plain.getOne(d, label), Exception);
  // A value of the wrong kind is refused by the record's conversion; nothing changes.
  EXPECT_THROW(w.setOrAdd(d, label, Boolean(true)), Exception);
  EXPECT_EQ(w.fLabel, String("x"));
}

// An object that tells its meta class uncounted is served by name exactly as
// one that hands out a counted meta class: same records, answers and refusals.
TEST_F(ReflectiveAccessTest, ByNameAnswersAlikeWhetherTheMetaClassIsPeekedOrNot) {
  for (bool peeks : {false, true}) {
    SCOPED_TRACE(peeks ? "peeked" : "counted");
    sCalls.clear();
    Widget part(sWidgetMeta), gadget(sGadgetMeta), bare(nullptr);  // gadget holds part
    gadget.fPeeks = part.fPeeks = bare.fPeeks = peeks;
    Deviant d;
    gadget.setOrAdd(d, String("label"), String("hello"));
    EXPECT_EQ(String(gadget.getOne(d, String("label"))), String("hello"));
    gadget.setOrAdd(d, String("parts"), Object(&part, d));
    EXPECT_EQ(gadget.getOne(d, String("parts")).getIntf(), &part);
    EXPECT_EQ(sCalls, (std::vector<std::string>{"set 1", "get 1", "getMulti 2", "getMulti 2"}));
    EXPECT_EQ(text([&] { gadget.getOne(d, String("colour")); }),
              "Assertion failed: REFLECT.Gadget has no property \"colour\" at "
              "nimba/kernel/object/ClassObjectReflective:37: ");
    EXPECT_EQ(text([&] { bare.getOne(d, String("label")); }),
              "Assertion failed: the object has no meta class; property \"label\" cannot be reached at "
              "nimba/kernel/object/ClassObjectReflective:30: ");
  }
}

TEST_F(ReflectiveAccessTest, MetaTypeAndTextOfAnObject) {
  Widget w(sGadgetMeta);
  EXPECT_EQ(w.getMetaType(Deviant()).getIntf(), sGadgetMeta);
  // The default text of an object is the qualified name of its meta class, Gadget here, and not
  // the name getLumoName returns.
  EXPECT_EQ(w.toString(Deviant()), String("REFLECT.Gadget"));
}

}  // namespace
