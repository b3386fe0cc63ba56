#pragma once
// The interfaces of NIMBA's meta objects: packages, classes, primitive types,
// properties and the meta factory. They are objects of the meta registry
// model and live in its root deviant; the handles are in Package.h,
// PrimitiveType.h, Factory.h and Class.h.
#include <vector>

#include "nimba/NIMBA/ClassObject.h"
#include "nimba/NIMBA/IntrospectiveMethods.h"
#include "nimba/NIMBA/String.h"

namespace NIMBA {

class Package;
class ImmutablePackage;
class PrimitiveType;
class ImmutablePrimitiveType;
class Type;
class ImmutableType;
class Class;
class DataType;
class ImmutableDataType;
class Property;
class Factory;

namespace NSInterface {

class PackageIntf;

// The base of classes and data types: a named member of a package.
class NIMBA_EXPORT TypeIntf : public ClassObjectIntf {
 public:
  virtual String getName(Deviant d) const = 0;
  virtual void setName(Deviant d, const String& name) = 0;
  // The nesting packages' names and the type's name joined by ".".
  virtual String getQualifiedName(Deviant d) const = 0;
  virtual bool hasPackage(Deviant d) const = 0;
  virtual Package getPackage(Deviant d) const = 0;
  // Sets the owning package on the type's side only; the caller appends the
  // type to the package's list of types itself.
  virtual void setOnlyPackage(Deviant d, const Package& package) = 0;
  virtual void removeOnlyPackage(Deviant d) = 0;
};

class NIMBA_EXPORT DataTypeIntf : public TypeIntf {};

class NIMBA_EXPORT PrimitiveTypeIntf : public DataTypeIntf {};

// One property of a meta class, made from its description.
class NIMBA_EXPORT PropertyIntf : public ClassObjectIntf {
 public:
  virtual String getName(Deviant d) const = 0;
  virtual unsigned int getPropertyId(Deviant d) const = 0;
  virtual const MetaPropertyDescription* getDescription() const = 0;
  // The introspection record of the declaring class: with the id it names the
  // property to the record's operations.
  virtual const IntrospectiveMethods* getDeclaringRecord() const = 0;
  virtual ImmutableClass getDeclaringClass(Deviant d) const = 0;
  virtual bool isMultiValued(Deviant d) const = 0;
};

// A meta class: its own properties from the descriptions it was created
// with, its superclasses and its introspection record from its completion.
class NIMBA_EXPORT ClassIntf : public TypeIntf {
 public:
  virtual bool isAbstract(Deviant d) const = 0;
  virtual void setIsAbstract(Deviant d, bool isAbstract) = 0;
  // Null until the class is completed (staticUpdateMeta).
  virtual const IntrospectiveMethods* getIntrospectiveMethods() const = 0;
  virtual bool isCompleted() const = 0;
  virtual unsigned int getOwnPropertyCount(Deviant d) const = 0;
  // Empty for id 0 and ids past the own property count.
  virtual ImmutableProperty getOwnProperty(Deviant d, unsigned int id) const = 0;
  virtual std::vector<ImmutableProperty> getOwnProperties(Deviant d) const = 0;
  virtual std::vector<ImmutableClass> getSuperClasses(Deviant d) const = 0;
  // An own property by name, else the nearest superclass's, depth first in
  // superclass order; empty when none has it.
  virtual ImmutableProperty findProperty(Deviant d, const String& name) const = 0;
  // This class or one of its superclasses, at any depth.
  virtual bool conformsTo(Deviant d, const ImmutableClass& other) const = 0;
};

// A meta package: named, with a URI, top-level in a model or nested in a
// parent package, owning nested packages and types.
class NIMBA_EXPORT PackageIntf : public ClassObjectIntf {
 public:
  virtual String getName(Deviant d) const = 0;
  virtual void setName(Deviant d, const String& name) = 0;
  virtual String getQualifiedName(Deviant d) const = 0;
  // setUri, getUri, hasUri, removeUri and setOnlyModelNIMBA are the
  // ClassObjectIntf operations of the same names.

  virtual bool hasNestingPackage(Deviant d) const = 0;
  virtual Package getNestingPackage(Deviant d) const = 0;
  // Sets the parent on the package's side only; the caller appends the
  // package to the parent's nested packages itself.
  virtual void setOnlyNestingPackage(Deviant d, const Package& parent) = 0;
  virtual void removeOnlyNestingPackage(Deviant d) = 0;

  // The plain member lists, changed through the sequence's own operations;
  // members that no longer exist are dropped before the list is handed out.
  virtual Sequence<Package> getNestedPackagesWithoutAssociation(Deviant d) = 0;
  virtual Sequence<Type> getOwnedTypesWithoutAssociation(Deviant d) = 0;
  // Snapshots of the existing members, in order.
  virtual std::vector<Package> getNestedPackageList(Deviant d) const = 0;
  virtual std::vector<Type> getOwnedTypeList(Deviant d) const = 0;
  // Members by name; empty handles when there is none.
  virtual Package findNestedPackage(Deviant d, const String& name) const = 0;
  virtual Type findOwnedType(Deviant d, const String& name) const = 0;
};

// The meta factory: makes the meta objects of its model.
class NIMBA_EXPORT FactoryIntf : public FactoryObjectIntf {
 public:
  virtual Package createPackage(Deviant d) = 0;
  virtual PrimitiveType createPrimitiveType(Deviant d) = 0;
  virtual Class createClass(Deviant d) = 0;
  // A property of `owner` made from its description.
  virtual Property createProperty(Deviant d, const Class& owner, const MetaPropertyDescription* description) = 0;
  // A new, empty model.
  static Model createNewModel();
};

}  // namespace NSInterface
}  // namespace NIMBA
