#pragma once
// The cast table of every interface class, built once on first use, and the
// cast and visit-method lookups that the interface classes' cast and
// getVisitMethod answer with (<X>InterfaceMembers.cpp). No run-time type
// identification is used for any down-cast. A class's table names only the
// class and its ancestors, which the unit that builds it includes.
#include <atomic>
#include <cstdint>
#include <mutex>

#include "TRAMEL/Fwd.h"
#include "TRAMEL/PackageFrame.h"
#include "nimba/kernel/visitor/CooperativeVisitor.h"

namespace TRAMEL {
namespace NSImplementation {
namespace casts {

using ::NIMBA::CooperativeVisitor::internal::CastFunction;
using ::NIMBA::CooperativeVisitor::internal::ClassInfo;
using ::NIMBA::CooperativeVisitor::internal::ClassMetaInfo;
using ::NIMBA::CooperativeVisitor::internal::GetClassInfo;
using ::NIMBA::CooperativeVisitor::internal::GetClassTag;
using ::NIMBA::CooperativeVisitor::internal::GetDomainTag;
using ::NIMBA::CooperativeVisitor::internal::VisitMethod;
using ::NIMBA::CooperativeVisitor::internal::VisitTable;

// The next class up a chain: the class table's Super, then NIMBA's levels.
template <class T>
struct Parent {
  typedef typename ClassTraits<T>::Super type;
};
template <>
struct Parent< ::NIMBA::NSInterface::FactoryObjectIntf> {
  typedef ::NIMBA::NSInterface::ClassObjectIntf type;
};
template <>
struct Parent< ::NIMBA::NSInterface::ClassObjectIntf> {
  typedef ::NIMBA::NSInterface::ObjectIntf type;
};
template <>
struct Parent< ::NIMBA::NSInterface::ObjectIntf> {
  typedef ::NIMBA::ReferenceCountingIntf type;
};
template <>
struct Parent< ::NIMBA::ReferenceCountingIntf> {
  typedef void type;
};

// Enters T and its ancestors, nearest first, into the table of Self.
template <class Self, class T>
struct ChainEntries {
  static void add(ClassMetaInfo& table) {
    const ClassInfo& info = GetClassInfo<T>();
    size_t at = table.bases.size;
    table.bases.grow(at + 1);
    table.bases[at] = info;
    table.registerCast(info, &::NIMBA::CooperativeVisitor::internal::castToBase<Self, T>);
    ChainEntries<Self, typename Parent<T>::type>::add(table);
  }
};
template <class Self>
struct ChainEntries<Self, void> {
  static void add(ClassMetaInfo&) {}
};

// The classes of a chain as bits of their class tags, per domain of the
// chain (the package's, NIMBA's): the cast table holds castToBase for each
// of them, which answers the object itself, and nothing else, so a tag whose
// bit is set casts to self and one whose bit is clear, in a domain of the
// chain, to nothing, without the table. A tag past the bits goes to the
// table.
struct ChainBits {
  static constexpr size_t kDomains = 2;
  static constexpr size_t kTags = 64;
  size_t domain[kDomains] = {SIZE_MAX, SIZE_MAX};
  uint64_t classes[kDomains] = {0, 0};
  bool complete[kDomains] = {false, false};

  // The answer for info: 1 a cast to self, 0 none, -1 not known here. The
  // domains are distinct, so the first that matches decides.
  int answer(const ClassInfo& info) const {
    for (size_t i = 0; i < kDomains; ++i) {
      if (info.domainTag != domain[i]) continue;
      if (!complete[i] || info.classTag >= kTags) return -1;
      return int((classes[i] >> info.classTag) & 1u);
    }
    return -1;
  }
  void add(const ClassInfo& info) {
    for (size_t i = 0; i < kDomains; ++i) {
      if (domain[i] == SIZE_MAX) {
        domain[i] = info.domainTag;
        complete[i] = true;
      }
      if (domain[i] != info.domainTag) continue;
      if (info.classTag < kTags)
        classes[i] |= uint64_t(1) << info.classTag;
      else
        complete[i] = false;
      return;
    }
  }
};

template <class T>
struct ChainBitsOf {
  static void add(ChainBits& bits) {
    bits.add(GetClassInfo<T>());
    ChainBitsOf<typename Parent<T>::type>::add(bits);
  }
};
template <>
struct ChainBitsOf<void> {
  static void add(ChainBits&) {}
};

template <class I>
ChainBits buildChainBits() {
  ChainBits bits;
  ChainBitsOf<I>::add(bits);
  return bits;
}

// The table is handed to the module-object list as soon as it exists; the
// list never frees what it holds, so the table lives for the process.
template <class I>
const ClassMetaInfo* buildCastTable() {
  ClassMetaInfo* table = new ClassMetaInfo();  // holds the null "no cast" entry
  {
    std::lock_guard<std::mutex> lock(moduleObjectLock());
    moduleObjects().registerForCleanup_toBeUsedOnlyByNIMBACoopVisitor(table);
  }
  ChainEntries<I, I>::add(*table);
  return table;
}

// A class's chain bits and cast table, built once at its first cast, the
// bits first; a build that throws publishes nothing and the next call builds
// anew (the guard of the local static is abandoned). Once built they are
// published, so that a cast reads them with one load.
struct ChainCasts {
  ChainBits bits;
  const ClassMetaInfo* table;
};
template <class I>
struct ChainCastsOf {
  static inline std::atomic<const ChainCasts*> published{nullptr};
  static __attribute__((noinline)) const ChainCasts& build() {
    static const ChainCasts sCasts{buildChainBits<I>(), buildCastTable<I>()};
    published.store(&sCasts, std::memory_order_release);
    return sCasts;
  }
  static const ChainCasts& get() {
    const ChainCasts* casts = published.load(std::memory_order_acquire);
    return casts ? *casts : build();
  }
};
template <class I>
const ClassMetaInfo& castTable() {
  return *ChainCastsOf<I>::get().table;
}

// The cast of info by the bits, else by the table's function (none without
// one).
template <class I>
__attribute__((noinline)) void* castByChain(const I* self, const ClassInfo& info) {
  const ChainCasts& casts = ChainCastsOf<I>::get();
  const int known = casts.bits.answer(info);
  if (known >= 0) return known ? const_cast<I*>(self) : nullptr;
  CastFunction fn = casts.table->lookup(info);
  return fn ? fn(self) : nullptr;
}

// What the bits answer, once built, in place; the first cast and the table
// out of line.
template <class I>
void* castObject(const I* self, const ClassInfo& info) {
  if (const ChainCasts* casts = ChainCastsOf<I>::published.load(std::memory_order_acquire)) {
    const int known = casts->bits.answer(info);
    if (__builtin_expect(known >= 0, 1)) return known ? const_cast<I*>(self) : nullptr;
  }
  return castByChain(self, info);
}

// The table's entry for info, 0 when the table has none.
inline unsigned long visitEntry(const VisitTable& visitor, const ClassInfo& info) {
  if (info.domainTag >= visitor.size) return 0;
  const auto& row = visitor.data[info.domainTag];
  return info.classTag < row.size ? row.data[info.classTag] : 0;
}

// The object's own class first, then its ancestors nearest first.
template <class I>
VisitMethod visitObject(const I* self, const VisitTable& visitor) {
  ClassInfo own{GetDomainTag< ::TRAMEL::VisitationDomain>(), GetClassTag<I>()};
  if (unsigned long m = visitEntry(visitor, own)) return VisitMethod{m, const_cast<I*>(self)};
  const ClassMetaInfo& table = castTable<I>();
  for (size_t i = 1; i < table.bases.size; ++i) {
    if (unsigned long m = visitEntry(visitor, table.bases[i])) {
      CastFunction fn = table.lookup(table.bases[i]);
      return VisitMethod{m, fn ? fn(self) : nullptr};
    }
  }
  return VisitMethod{0, nullptr};
}

}  // namespace casts

template <class I>
void bindTagNamesOf() {
  ::NIMBA::CooperativeVisitor::internal::BindTagToName(ClassTraits<I>::kImmutableName, casts::GetClassInfo<I>());
  ::NIMBA::CooperativeVisitor::internal::BindTagToName(ClassTraits<I>::kQualifiedName, casts::GetClassInfo<I>());
}

}  // namespace NSImplementation
}  // namespace TRAMEL
