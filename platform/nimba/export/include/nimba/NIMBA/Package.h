/*
 * Gives PackageIntf a read-only handle and a mutable handle layered on it.
 */
#pragma once
#include "nimba/NIMBA/Handle.h"
#include "nimba/NIMBA/MetaIntf.h"

namespace NIMBA {

class ImmutablePackage : public ImmutableHandle<ImmutablePackage, NSInterface::PackageIntf> {
 public:
  using ImmutableHandle::ImmutableHandle;
  // Spelled differently from this header's real path, so __FILE__ cannot replace it.
  static constexpr const char* kPath = "src/nimba/export/include/nimba/NIMBA/MPackage_h";
  static constexpr int kLine = 84;
};
class Package : public MutableHandle<ImmutablePackage> {
 public:
  using MutableHandle::MutableHandle;
};

}  // namespace NIMBA
