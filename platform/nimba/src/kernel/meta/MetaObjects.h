#pragma once
// NIMBA's meta objects. Each lives in the meta registry's root deviant only
// (it has no per-deviant states); it counts as existing while the registry
// model lists it, so a rolled-back creation leaves an object that answers
// deviant_isValid false. The registry keeps every meta object allocated for
// the life of the process, so plain slots that point at one never dangle.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "nimba/NIMBA/MetaRegistry.h"
#include "nimba/NIMBA/Model.h"
#include "nimba/NIMBA/PlainObject.h"
#include "nimba/NIMBA/Sequence.h"

template <>
inline constexpr NIMBA::ElementName NIMBA::sequenceElementName<NIMBA::Package>{"NIMBA", "Package"};
template <>
inline constexpr NIMBA::ElementName NIMBA::sequenceElementName<NIMBA::Type>{"NIMBA", "Type"};

namespace NIMBA {
namespace meta {

const char* const kMetaPath = "nimba/kernel/meta/MetaRegistry";

// The registry's model and root deviant, and whether it lists an object.
Model registryModel();
Deviant registryDeviant();
bool isListed(const NSInterface::ClassObjectIntf* object);
// Makes a new meta object known: kept allocated, and listed in the model in d.
void adopt(NSInterface::ClassObjectIntf* object, Deviant d);
// Unlists a meta object (it stays allocated).
void unlist(NSInterface::ClassObjectIntf* object, Deviant d);

// What every meta object answers alike: a plain object, valid while listed.
template <class Intf>
class MetaObject : public PlainObject<Intf, PlainKind::Value> {
 public:
  MetaObject() : fCount(0), fModelDestroyed(false), fHasObjectId(false) {}

  void incRef() override { ++fCount; }
  // The registry owns the memory: the count never frees the object.
  void decRef() override {
    if (fCount > 0) --fCount;
  }
  int numRef() const override { return fCount; }

  void destroyWithContents(Deviant d, bool) override { this->destroy(d); }
  bool deviant_isValid(Deviant) const override { return !isDestroyed(); }
  void deviant_markModelDestroyed() override { fModelDestroyed = true; }
  Deviant getRootDeviant() const override { return registryDeviant(); }
  // Meta objects have no meta-meta classes.
  ImmutableClass getMetaClass() const override { return ImmutableClass(); }

  bool hasObjectId(Deviant) const override { return fHasObjectId; }
  void removeObjectId(Deviant) override { fHasObjectId = false; }
  void setObjectId(Deviant, const Integer& id) override {
    fObjectId = id;
    fHasObjectId = true;
  }
  Integer getObjectId(Deviant) const override { return fObjectId; }

  // The model is always the registry; there is no container object.
  bool hasModelNIMBA(Deviant) const override { return true; }
  Model getModelNIMBA(Deviant d) const override { return registryModel().inDeviant(d); }
  void setModelNIMBA(Deviant d, const Model& model) override { setOnlyModelNIMBA(d, model); }
  void setOnlyModelNIMBA(Deviant, const Model& model) override {
    if (model.getIntf() != registryModel().getIntf())
      fail(kMetaPath, 70, "a meta object belongs to the meta registry and to no other model");
  }
  void removeModelNIMBA(Deviant) override {}
  void removeOnlyModelNIMBA(Deviant) override {}
  bool hasContainerNIMBA(Deviant) const override { return false; }
  ClassObject getContainerNIMBA(Deviant d) const override { return ClassObject(nullptr, d); }
  void setContainerNIMBA(Deviant, const ClassObject&) override {}
  void setOnlyContainerNIMBA(Deviant, const ClassObject&) override {}
  void removeContainerNIMBA(Deviant) override {}
  void removeOnlyContainerNIMBA(Deviant) override {}
  bool hasRootModel(Deviant) const override { return true; }
  Model getRootModel(Deviant d) const override { return registryModel().inDeviant(d); }
  void removeRootModel(Deviant) override {}
  void removeOnlyRootModel(Deviant) override {}
  bool hasUri(Deviant) const override { return !fUri.empty(); }
  void removeUri(Deviant) override { fUri = String(); }
  void setUri(Deviant, const String& uri) override { fUri = uri; }
  String getUri(Deviant) const override { return fUri; }

  NSInterface::ClassObjectIntf* getReadDeviantI(Deviant, const NSInterface::ClassObjectIntf*) const override {
    return const_cast<MetaObject*>(this);
  }
  NSInterface::ClassObjectIntf* getWriteDeviantI(Deviant, const NSInterface::ClassObjectIntf*) const override {
    return const_cast<MetaObject*>(this);
  }
  using Intf::getReadDeviantI;
  using Intf::getWriteDeviantI;

  // Gone: no longer listed by the registry (destroyed, or its creation rolled
  // back), or the registry itself is gone. A rolled-back destruction lists
  // the object again, and it exists again.
  bool isDestroyed() const { return fModelDestroyed || !isListed(this); }

 protected:
  // Unlists the object; the registry model's list is what transactions cover.
  void retire(Deviant d) { unlist(this, d); }

  std::atomic<int> fCount;
  bool fModelDestroyed;
  bool fHasObjectId;
  Integer fObjectId;
  String fUri;
};

class PackageImpl;
class ClassImpl;

// The common part of classes and primitive types.
template <class Intf>
class TypeBase : public MetaObject<Intf> {
 public:
  TypeBase() : fPackage(nullptr) {}
  String getName(Deviant) const override { return fName; }
  void setName(Deviant, const String& name) override { fName = name; }
  String getQualifiedName(Deviant d) const override;
  bool hasPackage(Deviant) const override { return fPackage != nullptr; }
  Package getPackage(Deviant d) const override;
  void setOnlyPackage(Deviant d, const Package& package) override;
  void removeOnlyPackage(Deviant) override { fPackage = nullptr; }
  // Leaves the registry; its package's list passes over it from then on.
  void destroy(Deviant d) override;

 protected:
  String fName;
  NSInterface::PackageIntf* fPackage;
};

class PrimitiveTypeImpl
    : public VisitChain<TypeBase<NSInterface::PrimitiveTypeIntf>, PrimitiveTypeImpl, NSInterface::PrimitiveTypeIntf,
                        NSInterface::DataTypeIntf, NSInterface::TypeIntf, NSInterface::ClassObjectIntf,
                        NSInterface::ObjectIntf, ReferenceCountingIntf> {
 public:
  const char* getLumoName(bool immutable) const override {
    return immutable ? "NIMBA.ImmutablePrimitiveType" : "NIMBA.PrimitiveType";
  }
};

class PropertyImpl : public VisitChain<MetaObject<NSInterface::PropertyIntf>, PropertyImpl, NSInterface::PropertyIntf,
                                       NSInterface::ClassObjectIntf, NSInterface::ObjectIntf, ReferenceCountingIntf> {
 public:
  PropertyImpl(const MetaPropertyDescription* description, ClassImpl* owner)
      : fDescription(description), fOwner(owner) {}
  const char* getLumoName(bool immutable) const override {
    return immutable ? "NIMBA.ImmutableProperty" : "NIMBA.Property";
  }
  String getName(Deviant) const override { return String(fDescription->fName); }
  unsigned int getPropertyId(Deviant) const override { return fDescription->fPropertyId; }
  const MetaPropertyDescription* getDescription() const override { return fDescription; }
  const IntrospectiveMethods* getDeclaringRecord() const override;
  ImmutableClass getDeclaringClass(Deviant d) const override;
  bool isMultiValued(Deviant) const override { return fDescription->isMultiValued(); }
  void destroy(Deviant d) override { retire(d); }

 private:
  const MetaPropertyDescription* fDescription;
  ClassImpl* fOwner;
};

// Whether a property's description marks it derived; by-name and
// by-property access both ask this one test.
template <class Property>
bool isDerived(const Property& property) {
  const MetaPropertyDescription* description = property->getDescription();
  return description != nullptr && (description->fFlags & PROPERTY_DERIVED) != 0;
}

// What a name designates in a class for reflective access, resolved once per
// state of the classes: the property and what serves it (the declaring
// class's record, null while that class is not completed, and the id).
struct PropertySlot {
  PropertyImpl* property;
  const IntrospectiveMethods* record;
  unsigned int id;
  bool multi;
  bool derived;
};

// The slots of a class by property name, for one state of the classes: an
// open-addressing table keyed by a hash of the name's length and three of its
// characters, whose entries (one cache line each) hold the name's first
// characters, so that a lookup compares the name found there in a fixed
// number of word loads, without a branch per character; only a name longer
// than those characters compares the rest, kept beside the table.
class NameIndex {
 public:
  explicit NameIndex(unsigned long generation) : fGeneration(generation) {}
  unsigned long generation() const { return fGeneration; }
  // Adds the slot unless the name has one already (the first of a name wins).
  void add(const std::u16string& name, const PropertySlot& slot);
  const PropertySlot* find(const std::u16string& name) const {
    if (fEntries.empty()) return nullptr;
    const std::uint32_t length = static_cast<std::uint32_t>(name.size() + 1);
    for (size_t at = hashOf(name) & fMask;; at = (at + 1) & fMask) {
      const Entry& entry = fEntries[at];
      if (entry.length == 0) return nullptr;
      if (entry.length == length && sameHead(entry, name) && sameTail(entry, name)) return &entry.slot;
    }
  }

 private:
  static constexpr size_t kHead = 16;  // characters kept in the entry
  struct Entry {
    char16_t head[kHead] = {};
    std::uint32_t length = 0;  // the name's length plus one; 0: unused
    std::uint32_t tailAt = 0;  // where its characters past the head start in fTails
    PropertySlot slot{};
  };
  static_assert(sizeof(Entry) <= 64, "a name's entry fits a cache line");

  // The characters are read independently of one another and mixed by one
  // multiplication.
  static size_t hashOf(const std::u16string& name) {
    const size_t size = name.size();
    if (size == 0) return 0;
    const char16_t* text = name.data();
    const std::uint64_t h = (std::uint64_t(size) << 48) ^ (std::uint64_t(text[0]) << 32) ^
                            (std::uint64_t(text[size / 2]) << 16) ^ std::uint64_t(text[size - 1]);
    return static_cast<size_t>((h * 0x9E3779B97F4A7C15ull) >> 32);
  }
  template <class Word>
  static Word wordAt(const void* text, size_t offset) {
    Word word;
    std::memcpy(&word, static_cast<const char*>(text) + offset, sizeof word);
    return word;
  }
  // The head of a name as long as the entry's, in words read within the
  // name only: the first and the last (overlapping), and for a head of more
  // than two words the second and the last but one.
  static bool sameHead(const Entry& entry, const std::u16string& name) {
    const size_t bytes = (name.size() < kHead ? name.size() : kHead) * sizeof(char16_t);
    const char16_t* text = name.data();
    if (bytes >= sizeof(std::uint64_t)) {
      const size_t last = bytes - sizeof(std::uint64_t);
      auto differs = [&](size_t offset) {
        return wordAt<std::uint64_t>(entry.head, offset) ^ wordAt<std::uint64_t>(text, offset);
      };
      static_assert(kHead * sizeof(char16_t) == 4 * sizeof(std::uint64_t), "the head is four words");
      std::uint64_t differ = differs(0) | differs(last);
      if (bytes > 2 * sizeof(std::uint64_t))
        differ |= differs(sizeof(std::uint64_t)) | differs(last - sizeof(std::uint64_t));
      return differ == 0;
    }
    if (bytes >= sizeof(std::uint32_t)) {
      const size_t last = bytes - sizeof(std::uint32_t);
      return ((wordAt<std::uint32_t>(entry.head, 0) ^ wordAt<std::uint32_t>(text, 0)) |
              (wordAt<std::uint32_t>(entry.head, last) ^ wordAt<std::uint32_t>(text, last))) == 0;
    }
    return bytes == 0 || entry.head[0] == text[0];
  }
  bool sameTail(const Entry& entry, const std::u16string& name) const {
    return name.size() <= kHead || std::char_traits<char16_t>::compare(fTails.data() + entry.tailAt,
                                                                       name.data() + kHead, name.size() - kHead) == 0;
  }
  std::u16string nameOf(const Entry& entry) const;
  void place(const Entry& entry, size_t hash);
  void grow();

  unsigned long fGeneration;
  std::vector<Entry> fEntries;  // a power of two, at most half used
  size_t fMask = 0;
  size_t fUsed = 0;
  std::u16string fTails;  // the characters of the names past their heads
};

class ClassImpl final
    : public VisitChain<TypeBase<NSInterface::ClassIntf>, ClassImpl, NSInterface::ClassIntf, NSInterface::TypeIntf,
                        NSInterface::ClassObjectIntf, NSInterface::ObjectIntf, ReferenceCountingIntf> {
 public:
  ClassImpl() : fAbstract(false), fRecord(nullptr) {}
  const char* getLumoName(bool immutable) const override { return immutable ? "NIMBA.ImmutableClass" : "NIMBA.Class"; }

  String getQualifiedName(Deviant d) const override {
    return fQualifiedName.empty() ? TypeBase::getQualifiedName(d) : String(fQualifiedName.c_str());
  }
  bool isAbstract(Deviant) const override { return fAbstract; }
  void setIsAbstract(Deviant, bool isAbstract) override { fAbstract = isAbstract; }
  const IntrospectiveMethods* getIntrospectiveMethods() const override { return fRecord; }
  bool isCompleted() const override { return fRecord != nullptr; }
  unsigned int getOwnPropertyCount(Deviant) const override { return static_cast<unsigned int>(fProperties.size()); }
  ImmutableProperty getOwnProperty(Deviant d, unsigned int id) const override;
  std::vector<ImmutableProperty> getOwnProperties(Deviant d) const override;
  std::vector<ImmutableClass> getSuperClasses(Deviant d) const override;
  ImmutableProperty findProperty(Deviant d, const String& name) const override;
  // The slot of findProperty's property; null when there is none.
  const PropertySlot* findSlot(const String& name) const;
  bool conformsTo(Deviant d, const ImmutableClass& other) const override;
  void destroy(Deviant d) override;

  // Creation and completion. Both change what a name finds, in this class
  // and in its subclasses.
  void setProperties(std::vector<PropertyImpl*> properties) {
    fProperties = std::move(properties);
    classesChanged();
  }
  void complete(std::vector<ClassImpl*> superClasses, const IntrospectiveMethods* record) {
    fSuperClasses = std::move(superClasses);
    fRecord = record;
    classesChanged();
  }
  const std::string& qualifiedNameGiven() const { return fQualifiedName; }
  void setQualifiedNameGiven(const std::string& name) { fQualifiedName = name; }

 private:
  // The properties by name, own ones first, then each superclass's in order
  // (the first of a name wins), built for one state of the classes.
  static void classesChanged();
  const NameIndex& nameIndex() const;
  void indexInto(NameIndex& byName) const;

  bool fAbstract;
  const IntrospectiveMethods* fRecord;
  std::vector<PropertyImpl*> fProperties;  // index id - 1
  std::vector<ClassImpl*> fSuperClasses;
  std::string fQualifiedName;
  // The current index, and every one built (a reader may still use an
  // older one while it is replaced).
  mutable std::atomic<const NameIndex*> fNameIndex{nullptr};
  mutable std::vector<std::unique_ptr<NameIndex> > fNameIndexes;
};

class PackageImpl : public VisitChain<MetaObject<NSInterface::PackageIntf>, PackageImpl, NSInterface::PackageIntf,
                                      NSInterface::ClassObjectIntf, NSInterface::ObjectIntf, ReferenceCountingIntf> {
 public:
  PackageImpl() : fParent(nullptr) {}
  const char* getLumoName(bool immutable) const override {
    return immutable ? "NIMBA.ImmutablePackage" : "NIMBA.Package";
  }
  String getName(Deviant) const override { return fName; }
  void setName(Deviant, const String& name) override { fName = name; }
  String getQualifiedName(Deviant d) const override;
  bool hasNestingPackage(Deviant) const override { return fParent != nullptr; }
  Package getNestingPackage(Deviant d) const override { return Package(fParent, d); }
  void setOnlyNestingPackage(Deviant d, const Package& parent) override;
  void removeOnlyNestingPackage(Deviant) override { fParent = nullptr; }
  Sequence<Package> getNestedPackagesWithoutAssociation(Deviant d) override;
  Sequence<Type> getOwnedTypesWithoutAssociation(Deviant d) override;
  std::vector<Package> getNestedPackageList(Deviant d) const override;
  std::vector<Type> getOwnedTypeList(Deviant d) const override;
  Package findNestedPackage(Deviant d, const String& name) const override;
  Type findOwnedType(Deviant d, const String& name) const override;
  // Destroys the nested packages and owned types first, then itself. The
  // member lists keep gone members; readers pass over them.
  void destroy(Deviant d) override;

  // Drops members that no longer exist from the lists themselves, before a
  // caller gets the plain sequences.
  void purge() const;

 private:
  String fName;
  NSInterface::PackageIntf* fParent;
  mutable MultiIndexImpl<Package> fNested;
  mutable MultiIndexImpl<Type> fTypes;
};

class FactoryImpl : public VisitChain<MetaObject<NSInterface::FactoryIntf>, FactoryImpl, NSInterface::FactoryIntf,
                                      NSInterface::FactoryObjectIntf, NSInterface::ClassObjectIntf,
                                      NSInterface::ObjectIntf, ReferenceCountingIntf> {
 public:
  const char* getLumoName(bool immutable) const override {
    return immutable ? "NIMBA.ImmutableFactory" : "NIMBA.Factory";
  }
  Package createPackage(Deviant d) override;
  PrimitiveType createPrimitiveType(Deviant d) override;
  Class createClass(Deviant d) override;
  Property createProperty(Deviant d, const Class& owner, const MetaPropertyDescription* description) override;
  // The factory itself is not destroyed.
  void destroy(Deviant) override {}
  bool deviant_isValid(Deviant) const override { return true; }
};

}  // namespace meta
}  // namespace NIMBA
