/*
 * Supplies macros that generate refusing bodies for interface members, grouped by kind of
 * property. Each body ends in TRAMEL_PENDING, which passes a source path and a message to
 * NIMBA::failUnImplemented. The single-value macros build on one another, from four accessors to
 * six to references. Expand them inside TRAMEL::NSInterface, since the Intf class names are
 * unqualified.
 */
#pragma once
// Placeholder bodies of the interface operations whose behaviour is built
// elsewhere: each refuses as not implemented, naming class and operation. They
// are weak, so the real definition (in the class's implementation or
// hand-written source) replaces them at link time without touching this file.
#include "nimba/NIMBA/Asserter.h"

// A constant rather than __LINE__: the path reported with it is built from the class, so a line of
// the expanding file would not belong to it.
#define TRAMEL_PENDING_LINE 1
// Op arrives already pasted, so class SemanticModelBridge with has##Prop and Prop Diagram reports
// "The SemanticModelBridge.hasDiagram operation is not yet implemented!".
#define TRAMEL_PENDING(Class, Op)                                                     \
  ::NIMBA::failUnImplemented(TRAMEL_IMPL_SOURCE_PATH(Class), TRAMEL_PENDING_LINE,     \
                             "The " #Class "." #Op " operation is not yet implemented!")
// Weakness is resolved between object files; a source that defines an operation itself must not
// also expand a macro for it, or the compiler sees two definitions.
#define TRAMEL_WEAK __attribute__((weak))

// Getter is a separate argument, so its name need not be get plus Prop.
#define TRAMEL_PENDING_VALUE4(Class, Prop, Type, Getter)                                                        \
  TRAMEL_WEAK bool Class##Intf::has##Prop(::NIMBA::Deviant) const { TRAMEL_PENDING(Class, has##Prop); }       \
  TRAMEL_WEAK void Class##Intf::remove##Prop(::NIMBA::Deviant) { TRAMEL_PENDING(Class, remove##Prop); }       \
  TRAMEL_WEAK void Class##Intf::set##Prop(::NIMBA::Deviant, const Type&) { TRAMEL_PENDING(Class, set##Prop); } \
  TRAMEL_WEAK Type Class##Intf::Getter(::NIMBA::Deviant) const { TRAMEL_PENDING(Class, Getter); }
// Fixes the getter as get plus Prop and adds the removeOnly and setOnly pair.
#define TRAMEL_PENDING_VALUE6(Class, Prop, Type)                                                           \
  TRAMEL_PENDING_VALUE4(Class, Prop, Type, get##Prop)                                                      \
  TRAMEL_WEAK void Class##Intf::removeOnly##Prop(::NIMBA::Deviant) { TRAMEL_PENDING(Class, removeOnly##Prop); } \
  TRAMEL_WEAK void Class##Intf::setOnly##Prop(::NIMBA::Deviant, const Type&) {                             \
    TRAMEL_PENDING(Class, setOnly##Prop);                                                                  \
  }
// Handle is given bare, as the TRAMEL qualifier is added here.
#define TRAMEL_PENDING_REFERENCE(Class, Prop, Handle) TRAMEL_PENDING_VALUE6(Class, Prop, ::TRAMEL::Handle)
// The plain getter is non-const and the WithoutAssociation one const; both must match the
// interface's declarations to compile.
#define TRAMEL_PENDING_MANY(Class, Plural, Handle)                                                   \
  TRAMEL_WEAK ::NIMBA::Sequence< ::TRAMEL::Handle> Class##Intf::get##Plural(::NIMBA::Deviant) {      \
    TRAMEL_PENDING(Class, get##Plural);                                                              \
  }                                                                                                  \
  TRAMEL_WEAK ::NIMBA::Sequence< ::TRAMEL::Handle> Class##Intf::get##Plural##WithoutAssociation(     \
      ::NIMBA::Deviant) const {                                                                      \
    TRAMEL_PENDING(Class, get##Plural##WithoutAssociation);                                          \
  }
// Separate from TRAMEL_PENDING_MANY because the elements are NIMBA::ClassObject, while that macro
// puts TRAMEL before the handle.
#define TRAMEL_PENDING_CONTAINEES(Class)                                                                         \
  TRAMEL_WEAK ::NIMBA::Sequence< ::NIMBA::ClassObject> Class##Intf::getContaineeNIMBAs(::NIMBA::Deviant) {       \
    TRAMEL_PENDING(Class, getContaineeNIMBAs);                                                                   \
  }                                                                                                              \
  TRAMEL_WEAK ::NIMBA::Sequence< ::NIMBA::ClassObject> Class##Intf::getContaineeNIMBAsWithoutAssociation(        \
      ::NIMBA::Deviant) const {                                                                                  \
    TRAMEL_PENDING(Class, getContaineeNIMBAsWithoutAssociation);                                                 \
  }
