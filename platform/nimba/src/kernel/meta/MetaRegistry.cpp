// The meta registry: its model, its factory and the meta objects in it.
#include "nimba/NIMBA/MetaRegistry.h"

#include <map>
#include <mutex>

#include "MetaObjects.h"

namespace NIMBA {
namespace meta {
namespace {

// The model decides which meta objects exist at the moment, while the arena decides which stay
// allocated. Unlisting an object therefore ends its existence but leaves every raw pointer to it
// usable.
struct RegistryState {
  Model model;
  Deviant root;
  FactoryImpl* factory = nullptr;
  // Every meta object ever made, one count each: they stay allocated.
  std::vector<ClassObject> arena;
  // Filled by staticUpdateMeta once a class is completed. Destroying a class leaves its entry
  // here, so a reader has to check that the class found is still valid, as findClass does.
  std::map<const IntrospectiveMethods*, ClassImpl*> byRecord;
};

RegistryState& state() {
  // Never destroyed: package-lifetime data of other libraries points into it.
  static RegistryState* sState = [] {
    RegistryState* s = new RegistryState();
    s->model = NSInterface::ModelIntf::createNewEmptyModel();
    s->root = s->model.getDeviant();
    s->model->setUri(s->root, String("nimba:meta-registry"));
    // The factory is put in by hand and not through adopt, because adopt calls state() and would
    // enter the initialisation of sState again while it is still running.
    s->factory = new FactoryImpl();
    s->arena.push_back(ClassObject(s->factory, s->root));
    s->model->appendObject(s->root, ClassObject(s->factory, s->root));
    return s;
  }();
  return *sState;
}

struct CallLog {
  bool enabled = false;
  std::vector<std::string> entries;
};
CallLog& callLog() {
  static CallLog sLog;
  return sLog;
}
// Adds nothing while logging is off. An entry is the step and the class name with a space between
// them, such as "create P.C"; a null name leaves the part after the space empty.
void logCall(const char* what, const char* qualifiedName) {
  if (callLog().enabled) callLog().entries.push_back(std::string(what) + " " + (qualifiedName ? qualifiedName : ""));
}

}  // namespace

Model registryModel() { return state().model; }
Deviant registryDeviant() { return state().root; }
// Asks in the root deviant whatever deviant the caller works in. MetaObject::isDestroyed rests on
// this answer, so validity is the same in all deviants.
bool isListed(const NSInterface::ClassObjectIntf* object) {
  return state().model->containsObject(state().root, object);
}
// The deviant passed in is not used: both handles are made in the registry's root. The arena takes
// its handle first, so the object is already held when the model lists it.
void adopt(NSInterface::ClassObjectIntf* object, Deviant) {
  RegistryState& s = state();
  s.arena.push_back(ClassObject(object, s.root));
  s.model->appendObject(s.root, ClassObject(object, s.root));
}
// The arena's entry stays, so a rollback that lists the object again finds it still allocated.
void unlist(NSInterface::ClassObjectIntf* object, Deviant) {
  RegistryState& s = state();
  s.model->removeObject(s.root, ClassObject(object, s.root));
}

// Types.

namespace {
// A member's name qualified by its package's: "P.Q.Name".
String qualify(const NSInterface::PackageIntf* package, Deviant d, const String& name) {
  // Ends the recursion: a package's getQualifiedName comes back here with its parent, until a
  // top-level package has none. For a type C in Q, nested in P, the calls yield "P", then "P.Q",
  // then "P.Q.C".
  if (package == nullptr) return name;
  String out = package->getQualifiedName(d);
  out.mutableText() += u".";
  out.mutableText() += name.text();
  return out;
}
}  // namespace

template <class Intf>
String TypeBase<Intf>::getQualifiedName(Deviant d) const {
  return qualify(fPackage, d, fName);
}

template <class Intf>
Package TypeBase<Intf>::getPackage(Deviant d) const {
  return Package(fPackage, d);
}

template <class Intf>
void TypeBase<Intf>::setOnlyPackage(Deviant, const Package& package) {
  // Sets only the type's side of the link. The package's list of types is separate, and a caller
  // that wants the type found there must add it, as staticCreateMetaClass does.
  fPackage = package.getIntf();
}

template <class Intf>
void TypeBase<Intf>::destroy(Deviant d) {
  // A repeated destroy ends here. fPackage is not cleared below, so a type that a rollback lists
  // again still knows its package.
  if (this->isDestroyed()) return;
  this->retire(d);
}

// The member templates above are defined in this source file only, so they are instantiated here
// for others to link against. A further kind of type built on TypeBase needs its own line.
template class TypeBase<NSInterface::PrimitiveTypeIntf>;
template class TypeBase<NSInterface::ClassIntf>;

// Properties.

const IntrospectiveMethods* PropertyImpl::getDeclaringRecord() const {
  // Null also for a class that has not been completed yet, since its record is set only by
  // ClassImpl::complete.
  return fOwner ? fOwner->getIntrospectiveMethods() : nullptr;
}

ImmutableClass PropertyImpl::getDeclaringClass(Deviant d) const { return ImmutableClass(fOwner, d); }

// Classes.

ImmutableProperty ClassImpl::getOwnProperty(Deviant d, unsigned int id) const {
  // Property ids start at 1 and positions at 0. With three properties, id 3 reads position 2,
  // while ids 0 and 4 give a null handle.
  if (id == 0 || id > fProperties.size()) return ImmutableProperty();
  return ImmutableProperty(fProperties[id - 1], d);
}

std::vector<ImmutableProperty> ClassImpl::getOwnProperties(Deviant d) const {
  std::vector<ImmutableProperty> out;
  for (PropertyImpl* p : fProperties) out.push_back(ImmutableProperty(p, d));
  return out;
}

// Direct superclasses only, in the order staticUpdateMeta resolved them; empty until the class is
// completed.
std::vector<ImmutableClass> ClassImpl::getSuperClasses(Deviant d) const {
  std::vector<ImmutableClass> out;
  for (ClassImpl* c : fSuperClasses) out.push_back(ImmutableClass(c, d));
  return out;
}

namespace {
// Counts the changes of any class's properties or superclasses.
std::atomic<unsigned long> sClassesGeneration{1};
// One lock for the index building of all classes. A lookup that finds a current index does not
// take it.
std::mutex& nameIndexLock() {
  static std::mutex* sLock = new std::mutex();  // never destroyed: classes outlive static data
  return *sLock;
}
}  // namespace

// One counter serves all classes, because a class does not know its subclasses and their indexes
// contain its properties too. A change anywhere thus makes every index out of date.
void ClassImpl::classesChanged() { sClassesGeneration.fetch_add(1, std::memory_order_release); }

void NameIndex::add(const std::u16string& name, const PropertySlot& slot) {
  if (find(name) != nullptr) return;
  if (2 * (fUsed + 1) > fEntries.size()) grow();
  Entry entry;
  name.copy(entry.head, kHead);
  entry.length = static_cast<std::uint32_t>(name.size() + 1);
  entry.tailAt = static_cast<std::uint32_t>(fTails.size());
  entry.slot = slot;
  if (name.size() > kHead) fTails.append(name, kHead, std::u16string::npos);
  place(entry, hashOf(name));
}

std::u16string NameIndex::nameOf(const Entry& entry) const {
  const size_t size = entry.length - 1;
  std::u16string name(entry.head, size < kHead ? size : kHead);
  if (size > kHead) name.append(fTails, entry.tailAt, size - kHead);
  return name;
}

void NameIndex::place(const Entry& entry, size_t hash) {
  size_t at = hash & fMask;
  while (fEntries[at].length != 0) at = (at + 1) & fMask;
  fEntries[at] = entry;
  ++fUsed;
}

void NameIndex::grow() {
  std::vector<Entry> old(std::move(fEntries));
  fEntries.assign(old.empty() ? 16 : 2 * old.size(), Entry());
  fMask = fEntries.size() - 1;
  fUsed = 0;
  for (const Entry& entry : old)
    if (entry.length != 0) place(entry, hashOf(nameOf(entry)));
}

void ClassImpl::indexInto(NameIndex& byName) const {
  for (PropertyImpl* p : fProperties) {
    byName.add(p->getName(Deviant()).text(), PropertySlot{p, p->getDeclaringRecord(), p->getPropertyId(Deviant()),
                                                          p->isMultiValued(Deviant()), isDerived(p)});
  }
  for (ClassImpl* c : fSuperClasses) c->indexInto(byName);
}

const NameIndex& ClassImpl::nameIndex() const {
  const unsigned long now = sClassesGeneration.load(std::memory_order_acquire);
  const NameIndex* index = fNameIndex.load(std::memory_order_acquire);
  if (index != nullptr && index->generation() == now) return *index;
  std::lock_guard<std::mutex> guard(nameIndexLock());
  index = fNameIndex.load(std::memory_order_acquire);
  if (index != nullptr && index->generation() == now) return *index;  // built meanwhile
  std::unique_ptr<NameIndex> built(new NameIndex(now));
  indexInto(*built);
  fNameIndexes.push_back(std::move(built));
  fNameIndex.store(fNameIndexes.back().get(), std::memory_order_release);
  return *fNameIndexes.back();
}

// The first property of the name in the order of indexInto, through the
// index built once for the current classes.
ImmutableProperty ClassImpl::findProperty(Deviant d, const String& name) const {
  const PropertySlot* slot = findSlot(name);
  return slot == nullptr ? ImmutableProperty() : ImmutableProperty(slot->property, d);
}

const PropertySlot* ClassImpl::findSlot(const String& name) const { return nameIndex().find(name.text()); }

bool ClassImpl::conformsTo(Deviant d, const ImmutableClass& other) const {
  // A class conforms to itself. Otherwise the superclasses are searched depth first, comparing the
  // objects' identity and not their names.
  if (other.getIntf() == this) return true;
  for (ClassImpl* c : fSuperClasses)
    if (c->conformsTo(d, other)) return true;
  return false;
}

void ClassImpl::destroy(Deviant d) {
  if (isDestroyed()) return;
  // Only the class's own properties go with it; those of superclasses belong to other classes. The
  // list itself is kept, as the properties stay allocated.
  for (PropertyImpl* p : fProperties) p->destroy(d);
  TypeBase::destroy(d);
}

// Packages.

String PackageImpl::getQualifiedName(Deviant d) const { return qualify(fParent, d, fName); }

void PackageImpl::setOnlyNestingPackage(Deviant d, const Package& parent) {
  // Walks from the new parent up to its top-level package. If P holds Q, making Q the parent of P
  // visits Q, then P, and is refused. Such a ring would make getQualifiedName recurse without end.
  for (NSInterface::PackageIntf* p = parent.getIntf(); p != nullptr;) {
    if (p == this) fail(kMetaPath, 150, "a package cannot be nested in itself");
    PackageImpl* impl = visitorCast<PackageImpl>(p);
    p = impl ? impl->fParent : nullptr;
  }
  (void)d;
  // Reached only when the walk found no ring, so a refused call keeps the old parent. A null
  // parent makes the package top-level. The parent's own list of nested packages is not touched.
  fParent = parent.getIntf();
}

namespace {
// The members of a package list that still exist in d.
template <class T>
std::vector<T> liveMembers(MultiIndexImpl<T>& list, Deviant d) {
  // The result is a copy and the list stays unchanged, so a caller may destroy members while going
  // through it, as PackageImpl::destroy does.
  std::vector<T> out;
  for (T m : Sequence<T>(&list, d))
    if (!m.isNull() && m->deviant_isValid(d)) out.push_back(m);
  return out;
}

// Drops from a package list the members destroyed in the registry.
template <class T>
void dropDead(MultiIndexImpl<T>& list) {
  Deviant root = registryDeviant();
  // Dead members are collected first and removed in a second pass, so the sequence is not changed
  // while it is being iterated.
  std::vector<T> dead;
  for (T m : Sequence<T>(&list, root))
    if (!m.isNull() && !m->deviant_isValid(root)) dead.push_back(m);
  for (const T& m : dead) Sequence<T>(&list, root).remove(m);
}

// The first match in list order wins, and no match gives a null handle in d.
template <class T>
T findByName(const std::vector<T>& members, Deviant d, const String& name) {
  for (const T& m : members)
    if (m->getName(d) == name) return m;
  return T(nullptr, d);
}
}  // namespace

void PackageImpl::purge() const {
  dropDead(fNested);
  dropDead(fTypes);
}

Sequence<Package> PackageImpl::getNestedPackagesWithoutAssociation(Deviant d) {
  // A plain sequence cannot pass over gone members as getNestedPackageList does, so they are
  // dropped before it is handed out.
  purge();
  return Sequence<Package>(&fNested, d);
}

Sequence<Type> PackageImpl::getOwnedTypesWithoutAssociation(Deviant d) {
  purge();
  return Sequence<Type>(&fTypes, d);
}

std::vector<Package> PackageImpl::getNestedPackageList(Deviant d) const { return liveMembers(fNested, d); }

std::vector<Type> PackageImpl::getOwnedTypeList(Deviant d) const { return liveMembers(fTypes, d); }

Package PackageImpl::findNestedPackage(Deviant d, const String& name) const {
  return findByName(getNestedPackageList(d), d, name);
}

Type PackageImpl::findOwnedType(Deviant d, const String& name) const {
  return findByName(getOwnedTypeList(d), d, name);
}

void PackageImpl::destroy(Deviant d) {
  if (isDestroyed()) return;
  // Each nested package repeats this for its own contents, so the whole tree below goes before
  // this package is unlisted.
  for (const Package& p : getNestedPackageList(d)) p->destroy(d);
  for (const Type& t : getOwnedTypeList(d)) t->destroy(d);
  // A top-level package also leaves the registry's package list (model state,
  // so a rollback restores it). A parent's nested list drops it on access.
  Model registry = registryModel();
  registry->getPackagesWithoutAssociation(registryDeviant()).remove(ClassObject(this, registryDeviant()));
  retire(d);
}

// The factory.

Package FactoryImpl::createPackage(Deviant d) {
  // The new package has no name and no parent, and is in no package's list; setting these is up to
  // the caller.
  PackageImpl* p = new PackageImpl();
  adopt(p, d);
  return Package(p, d);
}

PrimitiveType FactoryImpl::createPrimitiveType(Deviant d) {
  PrimitiveTypeImpl* t = new PrimitiveTypeImpl();
  adopt(t, d);
  return PrimitiveType(t, d);
}

Class FactoryImpl::createClass(Deviant d) {
  ClassImpl* c = new ClassImpl();
  adopt(c, d);
  return Class(c, d);
}

Property FactoryImpl::createProperty(Deviant d, const Class& owner, const MetaPropertyDescription* description) {
  if (description == nullptr) fail(kMetaPath, 230, "a property needs a description");
  // The description is kept by pointer, so it must live as long as the property, which is never
  // freed. The owner's property list is not extended here: staticCreateMetaClass collects the new
  // properties and passes them to setProperties.
  PropertyImpl* p = new PropertyImpl(description, visitorCast<ClassImpl>(owner.getIntf()));
  adopt(p, d);
  return Property(p, d);
}

}  // namespace meta

// The registry.

DomainRegistry::DomainRegistry() {}

DomainRegistry& DomainRegistry::instance() {
  static DomainRegistry sInstance;
  return sInstance;
}

Model DomainRegistry::getMetaRegistry() const { return meta::state().model; }

Factory DomainRegistry::getMetaRegistryFactory() const { return Factory(meta::state().factory, meta::state().root); }

Package DomainRegistry::findPackage(const String& name) const {
  meta::RegistryState& s = meta::state();
  std::vector<ClassObject> objects;
  s.model->getObjectList(s.root, objects);
  for (const ClassObject& o : objects) {
    // The model lists meta objects of all kinds, so the cast picks out the packages. Nested
    // packages are skipped, even when their name matches.
    NSInterface::PackageIntf* p = visitorCast<NSInterface::PackageIntf>(o.getIntf());
    if (p && !p->hasNestingPackage(s.root) && p->getName(s.root) == name) return Package(p, s.root);
  }
  return Package();
}

ImmutableClass DomainRegistry::findClass(const IntrospectiveMethods* record) const {
  auto& byRecord = meta::state().byRecord;
  auto it = byRecord.find(record);
  // The entry may belong to a destroyed class. Asking it is possible because meta objects stay
  // allocated.
  if (it == byRecord.end() || !it->second->deviant_isValid(meta::state().root)) return ImmutableClass();
  return ImmutableClass(it->second, meta::state().root);
}

Package DomainRegistry::findPackageByQualifiedName(const String& qualifiedName) const {
  const std::u16string& text = qualifiedName.text();
  size_t dot = text.find(u'.');
  // Without a dot the whole text is the name of a top-level package and the loop does not run.
  Package p = findPackage(String(text.substr(0, dot)));
  while (!p.isNull() && dot != std::u16string::npos) {
    size_t next = text.find(u'.', dot + 1);
    // For "P.Q.R", dot 1 and next 3 cut out "Q". Then dot is 3 and no further dot is found, so the
    // count is npos and the rest, "R", is taken. A part that is not found makes p null and ends
    // the loop.
    std::u16string part = text.substr(dot + 1, next == std::u16string::npos ? next : next - dot - 1);
    p = p->findNestedPackage(p.getDeviant(), String(part));
    dot = next;
  }
  return p;
}

std::u16string DomainRegistry::getDomainCanonicalUri(const String& packageName) const {
  return u"http://www.nimba.org/domains/" + packageName.text();
}

// Meta-class lifecycle.

void staticCreateMetaClass(NSInterface::ClassIntf*& slot, const Factory& factory, const Package& package,
                           MetaPropertyDescription** properties, unsigned long count, const char* name,
                           const char* qualifiedName, bool isAbstract, const char** /*names*/) {
  // A class that exists is kept: a repeated creation makes no second class.
  if (slot != nullptr && slot->deviant_isValid(slot->getRootDeviant())) return;
  // Every argument is checked before anything is made, so a refused call
  // leaves the registry as it was.
  NSInterface::FactoryIntf* f = factory.operator->();
  NSInterface::PackageIntf* p = package.operator->();
  Deviant d = factory.getDeviant();
  if (!p->deviant_isValid(package.getDeviant()))
    fail(meta::kMetaPath, 300, "the package of a new meta class does not exist");
  if (name == nullptr || qualifiedName == nullptr) fail(meta::kMetaPath, 301, "a meta class needs a name");
  if (count > 0 && properties == nullptr)
    fail(meta::kMetaPath, 302, "a meta class with properties needs its property array");
  for (unsigned long i = 1; i <= count; ++i) {
    if (properties[i] == nullptr || properties[i]->fPropertyId != i || properties[i]->fName == nullptr) {
      std::string message =
          std::string(qualifiedName) + ": property " + std::to_string(i) + " is missing or does not carry its id";
      fail(meta::kMetaPath, 306, message.c_str());
    }
  }

  Class made = f->createClass(d);
  try {
    meta::ClassImpl* c = visitorCast<meta::ClassImpl>(made.getIntf());
    c->setName(d, String(name));
    c->setQualifiedNameGiven(qualifiedName);
    c->setIsAbstract(d, isAbstract);
    std::vector<meta::PropertyImpl*> own;
    for (unsigned long i = 1; i <= count; ++i)
      own.push_back(visitorCast<meta::PropertyImpl>(f->createProperty(d, made, properties[i]).getIntf()));
    c->setProperties(own);
    c->setOnlyPackage(d, package);
    p->getOwnedTypesWithoutAssociation(d).push_back(Type(c, d));
    slot = c;
  } catch (...) {
    // Nothing half-made stays in the registry.
    made->destroy(d);
    throw;
  }
  meta::logCall("create", qualifiedName);
}

void staticUpdateMeta(NSInterface::ClassIntf* metaClass, const Factory& /*factory*/, const Package& /*package*/,
                      MetaPropertyDescription** /*properties*/, unsigned long count, const char* name,
                      const char* qualifiedName, const IntrospectiveMethods* record) {
  const char* qn = qualifiedName ? qualifiedName : (name ? name : "");
  ImmutableClass handle(metaClass, meta::registryDeviant());
  handle.operator->();  // an empty meta class is refused as a null reference
  meta::ClassImpl* c = visitorCast<meta::ClassImpl>(metaClass);
  if (c == nullptr || !c->deviant_isValid(meta::registryDeviant())) {
    std::string message = std::string("the meta class of ") + qn + " does not exist";
    fail(meta::kMetaPath, 330, message.c_str());
  }
  if (record == nullptr) {
    std::string message = std::string("no introspection record given for ") + qn;
    fail(meta::kMetaPath, 334, message.c_str());
  }
  if (c->isCompleted()) {
    if (c->getIntrospectiveMethods() == record) return;
    std::string message = std::string(qn) + " is already bound to another introspection record";
    fail(meta::kMetaPath, 339, message.c_str());
  }
  if (count != c->getOwnPropertyCount(meta::registryDeviant())) {
    std::string message = std::string(qn) + ": the property count differs from the one it was created with";
    fail(meta::kMetaPath, 343, message.c_str());
  }
  initialize();  // NIMBA's own classes are the roots of every superclass chain
  std::vector<meta::ClassImpl*> supers;
  for (const MetaRef* ref = record->fSuperClasses; ref != nullptr && !ref->isEnd(); ++ref) {
    const IntrospectiveMethods* superRecord = resolveClass(*ref);
    meta::ClassImpl* super = superRecord ? visitorCast<meta::ClassImpl>(superRecord->fMetaClass) : nullptr;
    if (super == nullptr || !super->deviant_isValid(meta::registryDeviant())) {
      std::string message = std::string("a superclass of ") + qn + " (class index " + std::to_string(ref->fClassIndex) +
                            ") has no meta class";
      fail(meta::kMetaPath, 352, message.c_str());
    }
    supers.push_back(super);
  }
  c->complete(supers, record);
  meta::state().byRecord[record] = c;
  setOwnPropertyCount(record, static_cast<std::uint32_t>(count));
  meta::logCall("update", qn);
}

void staticDestroyMeta(NSInterface::ClassIntf* metaClass, MetaPropertyDescription** /*properties*/,
                       unsigned long /*count*/, const char* name, const char* qualifiedName) {
  // Teardown tolerates a class that was never made or is gone already.
  if (metaClass == nullptr) return;
  // The class destroys its own properties, so the array is not needed. For a class already gone
  // this does nothing, yet the call is still logged. The caller's pointer is not reset;
  // staticCreateMetaClass checks validity for that reason.
  metaClass->destroy(meta::registryDeviant());
  meta::logCall("destroy", qualifiedName ? qualifiedName : name);
}

// Switching logging off keeps the entries made so far; clearMetaCallLog removes them.
void setMetaCallLogging(bool enabled) { meta::callLog().enabled = enabled; }
// The reference is to the live list, so later logged calls and clearing show through it.
const std::vector<std::string>& metaCallLog() { return meta::callLog().entries; }
void clearMetaCallLog() { meta::callLog().entries.clear(); }

Model NSInterface::FactoryIntf::createNewModel() { return NSInterface::ModelIntf::createNewEmptyModel(); }

// The meta-registry section: sections nest; registrations made while one is
// open are package lifetime.
namespace {
// A counter and not a flag: after two begins and one end it is 1, and the outer section is still
// open.
int sSectionDepth = 0;
}
void Cleanup::beginMetaRegistrySection() { ++sSectionDepth; }
void Cleanup::endMetaRegistrySection() {
  // Keeps the depth from going below zero. At -1, the next begin would give 0 and its section
  // would count as closed.
  if (sSectionDepth == 0) fail(meta::kMetaPath, 420, "endMetaRegistrySection without a section open");
  --sSectionDepth;
}
bool Cleanup::isInMetaRegistrySection() { return sSectionDepth > 0; }

// The clipboard.

void ClipboardManagerImpl::add(const ClassObject& object) {
  if (!object.isNull()) fContents.push_back(object);
}

void ClipboardManagerImpl::clear() {
  std::vector<ClassObject> dropped;
  // The contents are moved out first and released when dropped goes out of scope. Whatever the
  // release sets off finds the clipboard already empty.
  dropped.swap(fContents);
}

ClipboardManagerImpl& ClipboardManager::instance() {
  // Never deleted, so objects still on the clipboard are not released during static destruction at
  // exit.
  static ClipboardManagerImpl* sInstance = new ClipboardManagerImpl();
  return *sInstance;
}

}  // namespace NIMBA
