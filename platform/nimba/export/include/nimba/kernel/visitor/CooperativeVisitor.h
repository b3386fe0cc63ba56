#pragma once
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

#include "nimba/NIMBA/Export.h"

namespace NIMBA {

// The visitation domain of NIMBA's own interface classes.
class NIMBA_EXPORT VisitationDomain {
 public:
  virtual ~VisitationDomain();
};

namespace CooperativeVisitor {
namespace internal {

// The domain relative to which domains themselves are tagged.
class NIMBA_EXPORT RootVisitationDomain {
 public:
  virtual ~RootVisitationDomain();
};

// A small non-negative integer naming `cls` within `domain`; the same pair
// always gets the same tag, distinct classes of one domain distinct tags.
NIMBA_EXPORT size_t GetTag(const std::type_info& cls, const std::type_info& domain);

struct ClassInfo {
  size_t domainTag;
  size_t classTag;
  friend bool operator==(const ClassInfo& a, const ClassInfo& b) {
    return a.domainTag == b.domainTag && a.classTag == b.classTag;
  }
  friend bool operator!=(const ClassInfo& a, const ClassInfo& b) { return !(a == b); }
};

// Records a class name for a ClassInfo; the result only says it was accepted.
NIMBA_EXPORT bool BindTagToName(const char* name, const ClassInfo& info);
// The ClassInfo bound to a name, or false when none is.
NIMBA_EXPORT bool LookupTagByName(const char* name, ClassInfo& out);

// An array without spare capacity; growing zero-fills the new tail.
template <class T>
struct LightVector {
  T* data = nullptr;
  size_t size = 0;

  void grow(size_t n) {
    if (n <= size) return;
    T* fresh = new T[n]();
    for (size_t i = 0; i < size; ++i) fresh[i] = data[i];
    delete[] data;
    data = fresh;
    size = n;
  }
  void release() {
    delete[] data;
    data = nullptr;
    size = 0;
  }
  T& operator[](size_t i) { return data[i]; }
  const T& operator[](size_t i) const { return data[i]; }
};

typedef LightVector<LightVector<unsigned long> > VisitTable;

struct VisitMethod {
  unsigned long method;
  void* object;
};

typedef void* (*CastFunction)(const void*);

// The domain a class belongs to; every interface class names it with a
// nested typedef VisitationDomainType.
template <class T>
struct DomainOf {
  typedef typename T::VisitationDomainType type;
};

template <class D>
size_t GetDomainTag() {
  static const size_t tag = GetTag(typeid(D), typeid(RootVisitationDomain));
  return tag;
}

template <class T>
size_t GetClassTag() {
  static const size_t tag = GetTag(typeid(T), typeid(typename DomainOf<T>::type));
  return tag;
}

template <class T>
const ClassInfo& GetClassInfo() {
  static const ClassInfo info{GetDomainTag<typename DomainOf<T>::type>(), GetClassTag<T>()};
  return info;
}

template <class Derived, class Base>
void* castToBase(const void* object) {
  return const_cast<void*>(object);
}

// The cast table of one interface class: its own ClassInfo and those of its
// ancestors, and the cast function of each, reached by (domain, class) tag.
struct NIMBA_EXPORT ClassMetaInfo {
  LightVector<ClassInfo> bases;
  LightVector<CastFunction> castFunctions;
  LightVector<LightVector<size_t> > castIndex;

  ClassMetaInfo();
  ~ClassMetaInfo();
  ClassMetaInfo(const ClassMetaInfo&) = delete;
  ClassMetaInfo& operator=(const ClassMetaInfo&) = delete;

  void registerCast(const ClassInfo& info, CastFunction fn);
  // The cast function for info, null when info is not in the table; never
  // grows the table.
  CastFunction lookup(const ClassInfo& info) const {
    if (info.domainTag >= castIndex.size) return nullptr;
    const LightVector<size_t>& row = castIndex.data[info.domainTag];
    if (info.classTag >= row.size) return nullptr;
    size_t at = row.data[info.classTag];
    return at == 0 ? nullptr : castFunctions.data[at];
  }
};

// Cast by a linear walk of a chain of classes; for NIMBA's own small classes,
// which build no cast table. Chain: the object's class first, then ancestors.
template <class Self, class... Chain>
struct ChainCast;

template <class Self>
struct ChainCast<Self> {
  static void* cast(const Self*, const ClassInfo&) { return nullptr; }
};

template <class Self, class First, class... Rest>
struct ChainCast<Self, First, Rest...> {
  static void* cast(const Self* self, const ClassInfo& info) {
    if (GetClassInfo<First>() == info) return const_cast<First*>(static_cast<const First*>(self));
    return ChainCast<Self, Rest...>::cast(self, info);
  }
};

}  // namespace internal
}  // namespace CooperativeVisitor

// Down-cast of an interface pointer through the cooperative visitor; null
// stays null.
template <class To, class From>
To* visitorCast(From* p) {
  if (p == nullptr) return nullptr;
  return static_cast<To*>(p->cast(CooperativeVisitor::internal::GetClassInfo<To>()));
}
template <class To, class From>
const To* visitorCast(const From* p) {
  if (p == nullptr) return nullptr;
  return static_cast<const To*>(p->cast(CooperativeVisitor::internal::GetClassInfo<To>()));
}

}  // namespace NIMBA
