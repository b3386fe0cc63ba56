/*
 * Gives meta types, data types, classes and properties a read-only and a full-access handle each.
 * The handles add no behaviour: counting, deviant and comparison come from the base templates,
 * which read kPath and kLine from the read-only class. Dereferencing an empty handle passes those
 * two to fail(), which throws.
 */
#pragma once
// Handles of meta classes, types, data types and properties.
#include "nimba/NIMBA/Handle.h"
#include "nimba/NIMBA/MetaIntf.h"

namespace NIMBA {

class ImmutableType : public ImmutableHandle<ImmutableType, NSInterface::TypeIntf> {
 public:
  using ImmutableHandle::ImmutableHandle;
  // Both constants end up in the failure text, so they are visible output and not mere notes.
  static constexpr const char* kPath = "src/nimba/export/include/nimba/NIMBA/Type_h";
  static constexpr int kLine = 84;
};
// Converts to ImmutableType by inheritance; its own constructors take only a non-const pointer.
class Type : public MutableHandle<ImmutableType> {
 public:
  using MutableHandle::MutableHandle;
};

class ImmutableDataType : public ImmutableHandle<ImmutableDataType, NSInterface::DataTypeIntf> {
 public:
  using ImmutableHandle::ImmutableHandle;
  static constexpr const char* kPath = "src/nimba/export/include/nimba/NIMBA/DataType_h";
  static constexpr int kLine = 84;
};
class DataType : public MutableHandle<ImmutableDataType> {
 public:
  using MutableHandle::MutableHandle;
};

class ImmutableClass : public ImmutableHandle<ImmutableClass, NSInterface::ClassIntf> {
 public:
  using ImmutableHandle::ImmutableHandle;
  static constexpr const char* kPath = "src/nimba/export/include/nimba/NIMBA/Class_h";
  static constexpr int kLine = 84;
};
class Class : public MutableHandle<ImmutableClass> {
 public:
  using MutableHandle::MutableHandle;
};

class ImmutableProperty : public ImmutableHandle<ImmutableProperty, NSInterface::PropertyIntf> {
 public:
  using ImmutableHandle::ImmutableHandle;
  static constexpr const char* kPath = "src/nimba/export/include/nimba/NIMBA/Property_h";
  static constexpr int kLine = 84;
};
class Property : public MutableHandle<ImmutableProperty> {
 public:
  using MutableHandle::MutableHandle;
};

}  // namespace NIMBA
