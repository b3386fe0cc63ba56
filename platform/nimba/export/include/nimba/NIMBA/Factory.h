/*
 * Pairs a read-only and a full-access handle on the factory interface; dereferencing either while
 * empty throws with the path and line given here.
 */
#pragma once
#include "nimba/NIMBA/Handle.h"
#include "nimba/NIMBA/MetaIntf.h"

namespace NIMBA {

class ImmutableFactory : public ImmutableHandle<ImmutableFactory, NSInterface::FactoryIntf> {
 public:
  using ImmutableHandle::ImmutableHandle;
  static constexpr const char* kPath = "src/nimba/export/include/nimba/NIMBA/Factory_h";
  static constexpr int kLine = 84;
};
class Factory : public MutableHandle<ImmutableFactory> {
 public:
  using MutableHandle::MutableHandle;
};

}  // namespace NIMBA
