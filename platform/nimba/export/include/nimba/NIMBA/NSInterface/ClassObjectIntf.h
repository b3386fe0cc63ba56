#pragma once
#include <map>

#include "nimba/NIMBA/NSInterface/ObjectIntf.h"

namespace NIMBA {
namespace Generic {
class SequenceIntf;
}
namespace NSInterface {

// Every model object that is an instance of a meta class. NIMBA's own bodies
// of the generic operations forward to the object's state record, reached
// through the ClassObjectIntf level of the state-lookup pair; state records
// override the few operations that read or write their own fields.
class NIMBA_EXPORT ClassObjectIntf : public ObjectIntf {
 public:
  // The introspection record of NIMBA's own ClassObject properties
  // (3: container end, 4: contained end).
  static IntrospectiveMethods sIntrospectiveMethods;

  virtual ImmutableClass getMetaClass() const = 0;
  // The meta class without taking a counted reference, for a caller that only
  // passes through it (meta classes live as long as their package); null when
  // the object does not tell it this way, getMetaClass then answers.
  virtual const ClassIntf* peekMetaClass() const { return nullptr; }

  virtual ExternalToolInfo getExternalToolInfo(Deviant d, String toolName) const;
  virtual void setExternalToolInfo(Deviant d, ExternalToolInfo info);
  virtual void removeExternalToolInfo(Deviant d, ExternalToolInfo info);

  // Reflective access by property name or by property.
  virtual Sequence<Object> get(Deviant d, String property) const;
  virtual Sequence<Object> get(Deviant d, const ImmutableProperty& property) const;
  virtual Object getOne(Deviant d, String property) const;
  virtual Object getOne(Deviant d, const ImmutableProperty& property) const;
  virtual bool has(Deviant d, String property) const;
  virtual bool has(Deviant d, const ImmutableProperty& property) const;
  virtual void setOrAdd(Deviant d, String property, Object value);
  virtual void setOrAdd(Deviant d, const ImmutableProperty& property, Object value);
  virtual void setOrAddOnly(Deviant d, String property, Object value);
  virtual void setOrAddOnly(Deviant d, const ImmutableProperty& property, Object value);
  virtual void remove(Deviant d, String property, Object value);
  virtual void remove(Deviant d, const ImmutableProperty& property, Object value);
  virtual void remove(Deviant d, String property);
  virtual void remove(Deviant d, const ImmutableProperty& property);
  virtual void removeOnly(Deviant d, String property, Object value);
  virtual void removeOnly(Deviant d, const ImmutableProperty& property, Object value);
  virtual void removeOne(Deviant d, String property);
  virtual void removeOne(Deviant d, const ImmutableProperty& property);
  virtual void removeOneOnly(Deviant d, String property);
  virtual void removeOneOnly(Deviant d, const ImmutableProperty& property);

  virtual bool hasObjectId(Deviant d) const = 0;
  virtual void removeObjectId(Deviant d) = 0;
  virtual void setObjectId(Deviant d, const Integer& id) = 0;
  virtual Integer getObjectId(Deviant d) const = 0;

  virtual Sequence<ClassObject> getContaineeNIMBAs(Deviant d);
  virtual Sequence<ClassObject> getContaineeNIMBAsWithoutAssociation(Deviant d) const;

  virtual bool hasUri(Deviant d) const;
  virtual void removeUri(Deviant d);
  virtual void setUri(Deviant d, const String& uri);
  virtual String getUri(Deviant d) const;

  virtual bool hasAppliedStereotypeInstances(Deviant d) const;
  virtual Sequence<StereotypeObject> getAppliedStereotypeInstances(Deviant d);
  virtual Sequence<StereotypeObject> getAppliedStereotypeInstancesWithoutAssociation(Deviant d) const;
  virtual bool hasModelNIMBA(Deviant d) const;
  virtual void removeModelNIMBA(Deviant d);
  virtual void setModelNIMBA(Deviant d, const Model& model);
  virtual Model getModelNIMBA(Deviant d) const;
  virtual void removeOnlyModelNIMBA(Deviant d);
  virtual void setOnlyModelNIMBA(Deviant d, const Model& model);
  virtual bool hasContainerNIMBA(Deviant d) const;
  virtual void removeContainerNIMBA(Deviant d);
  virtual void setContainerNIMBA(Deviant d, const ClassObject& container);
  virtual ClassObject getContainerNIMBA(Deviant d) const;
  virtual void removeOnlyContainerNIMBA(Deviant d);
  virtual void setOnlyContainerNIMBA(Deviant d, const ClassObject& container);
  virtual bool hasRootModel(Deviant d) const;
  virtual void removeRootModel(Deviant d);
  virtual Model getRootModel(Deviant d) const;
  virtual void removeOnlyRootModel(Deviant d);
  virtual bool hasExternalId(Deviant d) const;
  virtual void removeExternalId(Deviant d);
  virtual void setExternalId(Deviant d, const String& id);
  virtual String getExternalId(Deviant d) const;
  virtual bool hasExternalToolInfos(Deviant d) const;
  virtual Sequence<ExternalToolInfo> getExternalToolInfos(Deviant d);
  virtual Sequence<ExternalToolInfo> getExternalToolInfosWithoutAssociation(Deviant d) const;

  using ObjectIntf::getReadDeviantI;
  using ObjectIntf::getWriteDeviantI;
  virtual ClassObjectIntf* getReadDeviantI(Deviant d, const ClassObjectIntf* level) const;
  virtual ClassObjectIntf* getWriteDeviantI(Deviant d, const ClassObjectIntf* level) const;

  // Sparse per-record values, keyed by the state record: most records never
  // have an external id, tool information or stereotypes, so they live here
  // instead of in every record. Each record erases its entries when deleted.
  static std::map<ClassObjectIntf*, String>& externalId_sparse();
  static std::map<ClassObjectIntf*, Generic::SequenceIntf*>& externalToolInfo_sparse();
  static std::map<ClassObjectIntf*, Generic::SequenceIntf*>& appliedStereotypeInstance_sparse();
  // Erases and frees the sparse entries of a record.
  static void releaseSparse(ClassObjectIntf* record);
};

// A model object that makes other objects from text.
class NIMBA_EXPORT FactoryObjectIntf : public ClassObjectIntf {
 public:
  virtual Object createFromString(Deviant d, String typeName);
  virtual Object createFromString(Deviant d, String typeName, String value);
  virtual Object createFromString(Deviant d, String typeName, Integer value);

  using ClassObjectIntf::getReadDeviantI;
  using ClassObjectIntf::getWriteDeviantI;
  virtual FactoryObjectIntf* getReadDeviantI(Deviant d, const FactoryObjectIntf* level) const;
  virtual FactoryObjectIntf* getWriteDeviantI(Deviant d, const FactoryObjectIntf* level) const;
};

// An applied stereotype instance.
class NIMBA_EXPORT StereotypeObjectIntf : public ClassObjectIntf {};

}  // namespace NSInterface
}  // namespace NIMBA
