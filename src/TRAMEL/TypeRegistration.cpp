// Registration of the package with NIMBA and its teardown.
#include "TRAMEL/TypeRegistration.h"

#include <iterator>

#include "KESTO/Enumerations.h"
#include "KESTO/MetaPackage.h"
#include "RUNE/MetaPackage.h"
#include "TRAMEL/MetaRegistry.h"
#include "TRAMEL/NSMetaRegistry/MetaClassLifecycle.h"
#include "TRAMEL/NSMetaRegistry/PackageFamily.h"
#include "TRAMEL/NSMetaRegistry/Schema.h"
#include "nimba/NIMBA/Log.h"
#include "nimba/NIMBA/MetaRegistry.h"
#include "nimba/NIMBA/Transaction.h"
#include "nimba/NIMBA/TypeInfoRegistry.h"

namespace TRAMEL {
namespace NSImplementation {
namespace {

// The eight value types in registration order: name, description, the slot
// of the primitive meta type whose data type goes with the name, and where
// the type's record stands in its package's class table.
struct ValueType {
  // Joined with the name by a dot to form the registered name: "RUNE" and "DPoint" give
  // "RUNE.DPoint".
  const char* package;
  const char* name;
  // Called at registration time, not when the table is set up, so the type info is made only when
  // it is needed.
  KESTO::TypeInfo (*describe)();
  // Yields the slot's address, not its content: the table exists before the meta packages do, and
  // the slot must be read when it is used.
  NIMBA::NSInterface::PrimitiveTypeIntf** (*primitiveType)();
  // Together with recordIndex this finds the record whose fMetaClass is saved and restored around
  // the transactions.
  const PackageIntrospectiveMethods* (*packageRecords)();
  std::uint32_t recordIndex;
};

// One instantiation per enumeration, each with the plain function signature that
// ValueType::describe expects.
template <class E>
KESTO::TypeInfo describeEnumeration() {
  return KESTO::Type::CreateTypeInfo(new KESTO::SpecificGeneratedEnumType<E>());
}
KESTO::TypeInfo describeColor() { return KESTO::ColorType::Create(true); }

// The order matters beyond the names: registerTRAMELPackage() pairs the n-th VALUE_TYPE name with
// the n-th entry here. Adding or moving an entry is fine as long as makeTypeNames() keeps walking
// this same table from front to back.
const ValueType kValueTypes[] = {
    {"KESTO", "TextHAlign", &describeEnumeration<KESTO::TextHAlign>, &KESTO::NSImplementation::staticGetTextHAlignMeta,
     &KESTO::get_KESTO_PackageIntrospectiveMethods, KESTO::TypeIndex::TextHAlign},
    {"KESTO", "TextVAlign", &describeEnumeration<KESTO::TextVAlign>, &KESTO::NSImplementation::staticGetTextVAlignMeta,
     &KESTO::get_KESTO_PackageIntrospectiveMethods, KESTO::TypeIndex::TextVAlign},
    {"KESTO", "InterpretMode", &describeEnumeration<KESTO::InterpretMode>,
     &KESTO::NSImplementation::staticGetInterpretModeMeta, &KESTO::get_KESTO_PackageIntrospectiveMethods,
     KESTO::TypeIndex::InterpretMode},
    {"KESTO", "Color", &describeColor, &KESTO::NSImplementation::staticGetColorMeta,
     &KESTO::get_KESTO_PackageIntrospectiveMethods, KESTO::TypeIndex::Color},
    {"RUNE", "DPoint", &KESTO::DPointType::Create, &RUNE::NSImplementation::staticGetDPointMeta,
     &RUNE::get_RUNE_PackageIntrospectiveMethods, RUNE::TypeIndex::DPoint},
    {"KESTO", "Font", &KESTO::FontType::Create, &KESTO::NSImplementation::staticGetFontMeta,
     &KESTO::get_KESTO_PackageIntrospectiveMethods, KESTO::TypeIndex::Font},
    {"RUNE", "Path", &KESTO::PathType::Create, &RUNE::NSImplementation::staticGetPathMeta,
     &RUNE::get_RUNE_PackageIntrospectiveMethods, RUNE::TypeIndex::Path},
    {"RUNE", "DRect", &KESTO::DRectType::Create, &RUNE::NSImplementation::staticGetDRectMeta,
     &RUNE::get_RUNE_PackageIntrospectiveMethods, RUNE::TypeIndex::DRect},
};

std::vector<TypeName> makeTypeNames() {
  std::vector<TypeName> names;
  // Matches the pushes below: one factory name, five per value type and eight per class. With
  // eight value types and eleven classes that is 1 + 40 + 88 = 129, so the vector does not grow
  // while it is filled.
  names.reserve(1 + 5 * std::size(kValueTypes) + 8 * kClassCount);
  names.push_back({"TRAMEL.Factory", TypeNameKind::ITERATOR});
  // A value type: its own name, two iterator names and two sequence names.
  for (const ValueType& type : kValueTypes) {
    const std::string package = type.package;
    // Must be the only VALUE_TYPE name pushed per entry, since registration counts these to find
    // the entry again. For DPoint the five names are RUNE.DPoint, RUNE.DPointIterator,
    // RUNE.DPointImmutableIterator, RUNE.SequenceOfDPoint and RUNE.ImmutableSequenceOfDPoint.
    names.push_back({package + "." + type.name, TypeNameKind::VALUE_TYPE});
    names.push_back({package + "." + type.name + "Iterator", TypeNameKind::ITERATOR});
    names.push_back({package + "." + type.name + "ImmutableIterator", TypeNameKind::ITERATOR});
    names.push_back({package + ".SequenceOf" + type.name, TypeNameKind::SEQUENCE});
    names.push_back({package + ".ImmutableSequenceOf" + type.name, TypeNameKind::SEQUENCE});
  }
  // A class: iterators and sequences of the plain and the Immutable name.
  for (std::uint32_t index = 1; index <= kClassCount; ++index) {
    // The lookup can't give null here, as the loop stays within 1..kClassCount. For "Diagram" the
    // first name is "TRAMEL.ImmutableDiagramImmutableIterator" and the last
    // "TRAMEL.SequenceOfDiagram".
    const std::string c = classSchema(index)->name;
    names.push_back({"TRAMEL.Immutable" + c + "ImmutableIterator", TypeNameKind::ITERATOR});
    names.push_back({"TRAMEL." + c + "ImmutableIterator", TypeNameKind::ITERATOR});
    names.push_back({"TRAMEL.Immutable" + c + "Iterator", TypeNameKind::ITERATOR});
    names.push_back({"TRAMEL." + c + "Iterator", TypeNameKind::ITERATOR});
    names.push_back({"TRAMEL.ImmutableSequenceOfImmutable" + c, TypeNameKind::SEQUENCE});
    names.push_back({"TRAMEL.ImmutableSequenceOf" + c, TypeNameKind::SEQUENCE});
    names.push_back({"TRAMEL.SequenceOfImmutable" + c, TypeNameKind::SEQUENCE});
    names.push_back({"TRAMEL.SequenceOf" + c, TypeNameKind::SEQUENCE});
  }
  return names;
}

// Reads the primitive type's slot at the time of the call, so it has to run after the meta
// packages have been initialised.
void registerValueType(const ValueType& type, const NIMBA::Deviant& registryDeviant) {
  const NIMBA::ImmutablePrimitiveType primitive(*type.primitiveType(), registryDeviant);
  // A primitive type is a data type; an empty handle stays empty.
  const NIMBA::ImmutableDataType dataType(primitive.getIntf(), primitive.getDeviant());
  NIMBA::TypeInfoRegistry::registerMetaType(std::string(type.package) + "." + type.name, type.describe(), dataType);
}

// Everything the registration keeps of the three packages: the package, class
// and type slots, the classes' done flags and every record's fMetaClass.
struct MetaSlots {
  // Indexed as packageSlot() numbers them: 0 TRAMEL, 1 KESTO, 2 RUNE.
  NIMBA::NSInterface::PackageIntf* packages[3];
  // Indexed by class index, so entry 0 is unused here and in classUpdated.
  NIMBA::NSInterface::ClassIntf* classes[kClassCount + 1];
  bool classUpdated[kClassCount + 1];
  // Both type arrays are indexed by position in kValueTypes.
  NIMBA::NSInterface::PrimitiveTypeIntf* types[std::size(kValueTypes)];
  NIMBA::NSInterface::TypeIntf* typeMetaClasses[std::size(kValueTypes)];
};

NIMBA::NSInterface::PackageIntf** packageSlot(int i) {
  return i == 0   ? staticGetTRAMELMetaPackage()
         : i == 1 ? KESTO::NSImplementation::staticGetKESTOMetaPackage()
                  : RUNE::NSImplementation::staticGetRUNEMetaPackage();
}

// The record of the i-th value type in its package's class table.
NIMBA::IntrospectiveMethods& valueTypeRecord(std::size_t i) {
  const ValueType& type = kValueTypes[i];
  // The records are writable statics; the table only shows them const.
  return const_cast<NIMBA::IntrospectiveMethods&>(*type.packageRecords()->fClasses[type.recordIndex]);
}

// Copies the raw pointers and flags only. The snapshot owns nothing, so it is of use only while
// the objects it points to still exist.
MetaSlots captureSlots() {
  MetaSlots s{};
  for (int i = 0; i < 3; ++i) s.packages[i] = *packageSlot(i);
  for (std::uint32_t c = 1; c <= kClassCount; ++c) {
    s.classes[c] = *metaClassSlot(c);
    s.classUpdated[c] = isMetaClassUpdated(c);
  }
  for (std::size_t t = 0; t < std::size(kValueTypes); ++t) {
    s.types[t] = *kValueTypes[t].primitiveType();
    s.typeMetaClasses[t] = valueTypeRecord(t).fMetaClass;
  }
  return s;
}

// The counterpart of captureSlots(): a slot added to one must be added to the other, or a rollback
// would leave that slot pointing at an object that is gone.
void restoreSlots(const MetaSlots& s) {
  for (int i = 0; i < 3; ++i) *packageSlot(i) = s.packages[i];
  for (std::uint32_t c = 1; c <= kClassCount; ++c) restoreMetaClass(c, s.classes[c], s.classUpdated[c]);
  for (std::size_t t = 0; t < std::size(kValueTypes); ++t) {
    *kValueTypes[t].primitiveType() = s.types[t];
    valueTypeRecord(t).fMetaClass = s.typeMetaClasses[t];
  }
}

}  // namespace

// Built on the first call and kept from then on, so teardown unregisters exactly the names that
// registration walked.
const std::vector<TypeName>& packageTypeNames() {
  static const std::vector<TypeName> names = makeTypeNames();
  return names;
}

void registerTRAMELPackage() {
  // Fails before any slot has been touched, so nothing needs restoring if there is no registry.
  NIMBA::Model registry = metaRegistryOrFail();
  const NIMBA::Deviant registryDeviant = registry->getRootDeviant();
  // Has to precede the transaction, while the slots still hold their earlier values, and stands
  // outside the try block so that the handler can reach it.
  const MetaSlots before = captureSlots();
  try {
    // Local to the try block, so on an exception it is destroyed before the handler runs: the
    // rollback comes first, then the slots are put back.
    NIMBA::Transaction transaction(registry);
    staticInitializeTRAMELMeta();
    transaction.commit();
  } catch (...) {
    // Rolled back: what the transaction made is gone, so no slot may keep it.
    restoreSlots(before);
    // Passed on to the InitializerClass constructor, so no registration object comes into being
    // and the type names below are not registered.
    throw;
  }

  // An empty handle: iterator and sequence types are all registered without an element type.
  const NIMBA::Type noElement;
  std::size_t valueType = 0;
  for (const TypeName& name : packageTypeNames()) {
    switch (name.kind) {
      case TypeNameKind::VALUE_TYPE:
        // The counter advances only on VALUE_TYPE names, which come in kValueTypes order:
        // "KESTO.TextHAlign" takes entry 0 and "KESTO.TextVAlign" entry 1, however many iterator
        // and sequence names lie between them.
        registerValueType(kValueTypes[valueType++], registryDeviant);
        break;
      case TypeNameKind::ITERATOR:
        NIMBA::TypeInfoRegistry::registerTypeInfo(name.name, NIMBA::IteratorType::Create(noElement));
        break;
      case TypeNameKind::SEQUENCE:
        NIMBA::TypeInfoRegistry::registerTypeInfo(name.name, NIMBA::SequenceType::Create(noElement));
        break;
    }
  }
}

// Runs from the InitializerClass destructor, so nothing may escape. Each stage catches its own
// failures and logs them, and the next stage runs regardless.
void unregisterTRAMELPackage() noexcept {
  try {
    NIMBA::ClipboardManager::instance().clear();
  } catch (...) {
    nimbaLogDebug("TRAMEL teardown: clearing the clipboard failed");
  }
  for (const TypeName& name : packageTypeNames()) {
    // The try block is inside the loop so that one name that fails does not keep the remaining
    // ones registered.
    try {
      NIMBA::TypeInfoRegistry::unregisterTypeInfo(name.name);
    } catch (...) {
      nimbaLogDebug("TRAMEL teardown: unregistering %s failed", name.name.c_str());
    }
  }

  bool previous = true;
  // Tells whether the assertions were really turned off. If metaRegistryOrFail() throws first,
  // this stays false and the setting is left alone, since previous then holds only its initial
  // value.
  bool switched = false;
  // Taken while the packages still exist; if their destruction is rolled back, these pointers are
  // valid again and go back into the slots.
  const MetaSlots before = captureSlots();
  try {
    NIMBA::Model registry = metaRegistryOrFail();
    previous = NIMBA::DeviantAssertions::enableAssertions(false);
    switched = true;
    NIMBA::Transaction transaction(registry);
    staticTerminateTRAMELMeta();
    transaction.commit();
  } catch (...) {
    // Rolled back: the packages are still there, and so are their slots.
    restoreSlots(before);
    nimbaLogDebug("TRAMEL teardown: destroying the meta packages failed");
  }
  // Placed after the handler so that the earlier setting returns on success and on failure alike,
  // once the transaction has ended.
  if (switched) NIMBA::DeviantAssertions::enableAssertions(previous);
}

}  // namespace NSImplementation
}  // namespace TRAMEL
