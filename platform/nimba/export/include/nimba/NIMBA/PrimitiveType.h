/*
 * Gives PrimitiveTypeIntf an immutable and a mutable handle, with construction left to the handle
 * templates.
 */
#pragma once
#include "nimba/NIMBA/Handle.h"
#include "nimba/NIMBA/MetaIntf.h"

namespace NIMBA {

// Naming itself as template argument lets the base reach the constants below.
class ImmutablePrimitiveType : public ImmutableHandle<ImmutablePrimitiveType, NSInterface::PrimitiveTypeIntf> {
 public:
  using ImmutableHandle::ImmutableHandle;
  static constexpr const char* kPath = "src/nimba/export/include/nimba/NIMBA/PrimitiveType_h";
  static constexpr int kLine = 84;
};
class PrimitiveType : public MutableHandle<ImmutablePrimitiveType> {
 public:
  using MutableHandle::MutableHandle;
};

}  // namespace NIMBA
