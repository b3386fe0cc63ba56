#pragma once
// Forward declarations of NIMBA's types, so that interface headers can name
// them without pulling in each other.
namespace NIMBA {
class Deviant;
class DeviantImpl;
class String;
class Integer;
class Boolean;
class Model;
class ClassObject;
class ImmutableClassObject;
class Object;
class ImmutableObject;
class FactoryObject;
class StereotypeObject;
class ImmutableClass;
class ImmutableProperty;
class ExternalToolInfo;
class ReferenceCountingIntf;
struct IntrospectiveMethods;
struct ReferenceList;
template <class T>
class Sequence;
template <class T>
class Iterator;
namespace NSInterface {
class ObjectIntf;
class ClassObjectIntf;
class FactoryObjectIntf;
class StereotypeObjectIntf;
class ModelIntf;
class ClassIntf;
}  // namespace NSInterface
}  // namespace NIMBA
