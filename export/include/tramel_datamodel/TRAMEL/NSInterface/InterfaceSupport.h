#pragma once
// The parts that every interface class repeats, generated from its row of the
// class table, and the declaration shapes of the accessors.
#include "nimba/NIMBA/Asserter.h"
#include "nimba/NIMBA/Deviant.h"
#include "nimba/NIMBA/NSInterface/ClassObjectIntf.h"
#include "kesto/diagram/Point.h"
#include "TRAMEL/Fwd.h"

// internal_deviationAssign: the concrete classes copy state records (defined
// with the records); the abstract class has none, so it copies nothing.
#define TRAMEL_DEVIATION_ASSIGN_1 \
  void internal_deviationAssign(::NIMBA::Deviant target, ::NIMBA::NSInterface::ObjectIntf* source, \
                                ::NIMBA::Deviant sourceDeviant) override;
#define TRAMEL_DEVIATION_ASSIGN_0 \
  void internal_deviationAssign(::NIMBA::Deviant, ::NIMBA::NSInterface::ObjectIntf*, ::NIMBA::Deviant) override {}

// Opens the class body: domain, introspection record, visitor operations, the
// defaults that state records keep (implementation objects override them), and
// This. Used as TRAMEL_ROW_<Name>(TRAMEL_INTERFACE_COMMON). The destructor is
// declared out of line first, so the table of virtual operations is emitted
// with the package's own members.
#define TRAMEL_INTERFACE_COMMON(Name, Super, Index, HandleLine, LumoLine, Concrete)                        \
 public:                                                                                                   \
  typedef ::TRAMEL::VisitationDomain VisitationDomainType;                                                 \
  typedef Super##Intf SuperIntf;                                                                           \
  ~Name##Intf() override;                                                                                  \
  static ::NIMBA::IntrospectiveMethods sIntrospectiveMethods;                                              \
  /* The class's operations by property id, defined with its meta-registry record. */                     \
  struct IntrospectiveMethodsImpl;                                                                         \
  void incRef() override {}                                                                                \
  void decRef() override {}                                                                                \
  int numRef() const override { return 0; }                                                                \
  ::NIMBA::CooperativeVisitor::internal::VisitMethod getVisitMethod(                                       \
      const ::NIMBA::CooperativeVisitor::internal::VisitTable& table) const override;                      \
  void* cast(const ::NIMBA::CooperativeVisitor::internal::ClassInfo& info) const override;                 \
  bool deviant_isValid(::NIMBA::Deviant) const override { return false; }                                  \
  void deviant_destroyState(::NIMBA::NSInterface::ObjectIntf*) override {}                                 \
  void deviant_markModelDestroyed() override {}                                                            \
  void deviant_commitTransientState(::NIMBA::Deviant) override {}                                          \
  ::NIMBA::NSInterface::ObjectIntf* deviant_getCopyOfDeviation(::NIMBA::Deviant) override { return nullptr; } \
  ::NIMBA::NSInterface::ObjectIntf* internal_getDeviation(::NIMBA::Deviant) override { return nullptr; }   \
  void internal_setDeviation(::NIMBA::Deviant, ::NIMBA::NSInterface::ObjectIntf*) override {}              \
  ::NIMBA::NSInterface::ObjectIntf* internal_createDeviation(::NIMBA::Deviant) override { return nullptr; } \
  void internal_destroyDeviation(::NIMBA::Deviant) override {}                                             \
  TRAMEL_DEVIATION_ASSIGN_##Concrete                                                                       \
  ::NIMBA::Deviant getRootDeviant() const override { return ::NIMBA::Deviant(); }                          \
  const char* getLumoName(bool) const override {                                                           \
    ::TRAMEL::sites::fail(::TRAMEL::sites::Name##Sites::kLumo, "Internal Error");                         \
  }                                                                                                        \
  using SuperIntf::getReadDeviantI;                                                                        \
  using SuperIntf::getWriteDeviantI;                                                                       \
  /* The handle of this object in d (the deviant passed, not the root). */                                 \
  ::TRAMEL::Name This(::NIMBA::Deviant d);                                                                 \
  ::TRAMEL::Immutable##Name This(::NIMBA::Deviant d) const;

// The class's own state-lookup pair; always the last two operations of a level.
#define TRAMEL_LOOKUP_PAIR(Name)                                                         \
  virtual Name##Intf* getReadDeviantI(::NIMBA::Deviant d, const Name##Intf* level) const; \
  virtual Name##Intf* getWriteDeviantI(::NIMBA::Deviant d, const Name##Intf* level) const;

// Accessor shapes. A required attribute: has, remove, set, get.
#define TRAMEL_OPS_VALUE4(Prop, Type, Getter)                         \
  virtual bool has##Prop(::NIMBA::Deviant d) const;                   \
  virtual void remove##Prop(::NIMBA::Deviant d);                      \
  virtual void set##Prop(::NIMBA::Deviant d, const Type& value);      \
  virtual Type Getter(::NIMBA::Deviant d) const;
// A point or path attribute, or a single-valued reference end: the four
// above, then removeOnly and setOnly.
#define TRAMEL_OPS_VALUE6(Prop, Type)                                 \
  TRAMEL_OPS_VALUE4(Prop, Type, get##Prop)                            \
  virtual void removeOnly##Prop(::NIMBA::Deviant d);                  \
  virtual void setOnly##Prop(::NIMBA::Deviant d, const Type& value);
#define TRAMEL_OPS_REFERENCE(Prop, Handle) TRAMEL_OPS_VALUE6(Prop, ::TRAMEL::Handle)
// The same six, overriding a superclass's end in place (no new slots).
#define TRAMEL_OVERRIDE_REFERENCE(Prop, Handle)                                     \
  bool has##Prop(::NIMBA::Deviant d) const override;                                \
  void remove##Prop(::NIMBA::Deviant d) override;                                   \
  void set##Prop(::NIMBA::Deviant d, const ::TRAMEL::Handle& value) override;       \
  ::TRAMEL::Handle get##Prop(::NIMBA::Deviant d) const override;                    \
  void removeOnly##Prop(::NIMBA::Deviant d) override;                               \
  void setOnly##Prop(::NIMBA::Deviant d, const ::TRAMEL::Handle& value) override;
// A many-valued end: the getter with opposite-end upkeep and the raw one.
#define TRAMEL_OPS_MANY(Plural, Handle)                                                   \
  virtual ::NIMBA::Sequence< ::TRAMEL::Handle> get##Plural(::NIMBA::Deviant d);            \
  virtual ::NIMBA::Sequence< ::TRAMEL::Handle> get##Plural##WithoutAssociation(::NIMBA::Deviant d) const;
// The containee views, overridden by the classes that own composite ends.
#define TRAMEL_OVERRIDE_CONTAINEES                                                              \
  ::NIMBA::Sequence< ::NIMBA::ClassObject> getContaineeNIMBAs(::NIMBA::Deviant d) override;    \
  ::NIMBA::Sequence< ::NIMBA::ClassObject> getContaineeNIMBAsWithoutAssociation(::NIMBA::Deviant d) const override;
