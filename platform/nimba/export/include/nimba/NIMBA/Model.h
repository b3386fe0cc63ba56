#pragma once
#include <map>
#include <vector>

#include "nimba/NIMBA/ClassObject.h"
#include "nimba/NIMBA/Handle.h"
#include "nimba/NIMBA/NSInterface/ClassObjectIntf.h"
#include "nimba/NIMBA/Sequence.h"
#include "nimba/NIMBA/String.h"

namespace NIMBA {

class Model;

namespace NSInterface {

// A model: the objects of one document, their ids and versions. Its root
// deviant is its current state; further deviants are versions beside it.
// The model keeps its own object list, id table and URI per deviant, so
// transactions, undo and deviants cover them like any object's state.
class NIMBA_EXPORT ModelIntf : public ClassObjectIntf {
 public:
  // A new empty model, without URI and not in the model cache; the handle is
  // bound to the model's root deviant and holds the first reference.
  static Model createNewEmptyModel();

  // A fresh object id on every call (ids are never handed out twice).
  virtual Integer getNextObjectId(Deviant d) = 0;
  // Records `object` under `id` in d; a later id above the counter moves it.
  virtual void bindObjectId(Deviant d, const ClassObject& object, const Integer& id) = 0;
  // The object recorded under `id` in d, or an empty handle.
  virtual ClassObject getObjectById(Deviant d, const Integer& id) const = 0;

  // The live object list in d, one counted reference per object, in the
  // order the objects joined. Each operation on the sequence reads or writes
  // the model's state in the sequence handle's deviant (copy on first write,
  // saved for undo inside a transaction). No opposite end is kept: the
  // object's own model is set separately (setModelNIMBA).
  virtual Sequence<ClassObject> getObjects(Deviant d) = 0;
  virtual Sequence<ClassObject> getObjectsWithoutAssociation(Deviant d) const = 0;
  // The top-level packages of the model (the meta registry's), kept the same way.
  virtual Sequence<ClassObject> getPackages(Deviant d) = 0;
  virtual Sequence<ClassObject> getPackagesWithoutAssociation(Deviant d) const = 0;
  // Conveniences over the object list.
  virtual void getObjectList(Deviant d, std::vector<ClassObject>& out) const = 0;
  virtual void appendObject(Deviant d, const ClassObject& object) = 0;
  // Answers the number of entries removed (0 or 1).
  virtual int removeObject(Deviant d, const ClassObject& object) = 0;
  // What creation does with a new member: bindObjectId, then appendObject,
  // with one write of the model's state.
  virtual void enterNewObject(Deviant d, const ClassObject& object, const Integer& id) = 0;
  virtual bool containsObject(Deviant d, const ClassObjectIntf* object) const = 0;

  // A new deviant beside the root (id > 0), sharing the root's states until
  // its first write to each object.
  virtual Deviant createDeviant() = 0;
  // Releases every state the deviant holds; the deviant is invalid afterwards.
  // The root deviant cannot be removed.
  virtual void removeDeviant(const Deviant& d) = 0;

  // Destroys the model's contents now: every object is told that its model is
  // gone, then the model releases its states and references. The model object
  // itself lives on while handles refer to it. Runs also when the last
  // reference goes.
  virtual void destroyModel() = 0;
  virtual bool isModelDestroyed() const = 0;
};

}  // namespace NSInterface

// Handle of a model: the model and the deviant it is used in.
class NIMBA_EXPORT ImmutableModel : public HandleBase<NSInterface::ModelIntf> {
 public:
  ImmutableModel() {}
  ImmutableModel(const NSInterface::ModelIntf* p, Deviant d)
      : HandleBase<NSInterface::ModelIntf>(const_cast<NSInterface::ModelIntf*>(p), d) {}
  const NSInterface::ModelIntf* operator->() const { return checked(kPath, 84); }
  const NSInterface::ModelIntf& operator*() const { return *checked(kPath, 84); }
  // Holds a model whose contents still exist.
  bool isValid() const { return fIntf && !fIntf->isModelDestroyed(); }
  // Rebinds the handle to another deviant of the same model.
  void setDeviant(Deviant d) const { fDeviant = d; }

 protected:
  static constexpr const char* kPath = "src/nimba/export/include/nimba/NIMBA/Model_h";
};

class NIMBA_EXPORT Model : public ImmutableModel {
 public:
  Model() {}
  Model(NSInterface::ModelIntf* p, Deviant d) : ImmutableModel(p, d) {}
  NSInterface::ModelIntf* operator->() const { return checked(kPath, 84); }
  NSInterface::ModelIntf& operator*() const { return *checked(kPath, 84); }
  // The same model in deviant d.
  Model inDeviant(Deviant d) const { return Model(getIntf(), d); }
};

// Models by URI. The cache holds one counted reference per bound model; a
// model leaves it through unbindModel (or when the cache is cleared).
class NIMBA_EXPORT ModelCache {
 public:
  // The base name of new untitled models.
  static const char16_t* const UNTITLED;

  static ModelCache& instance();

  // base + a number, not bound in the cache and not handed out before.
  String getNextAvailableModelUri(const std::u16string& base);
  String getNextAvailableModelUri(const String& base) { return getNextAvailableModelUri(base.text()); }
  // Binds `model` under `uri`. Refused when the URI is bound to another model
  // or the handle is empty; binding the same model again changes nothing.
  void bindModel(const String& uri, const Model& model);
  // The model bound under `uri` (in its root deviant), or an empty handle.
  Model getModel(const String& uri) const;
  bool isBound(const String& uri) const;
  // Releases the cache's reference; false when nothing was bound.
  bool unbindModel(const String& uri);
  // Unbinds every model.
  void clear();

  // A new empty model under the next untitled URI, bound in the cache; the
  // deviant assertions are off while it is set up.
  static Model createUntitledModel();

 private:
  ModelCache() {}
  std::map<String, Model> fModels;
  std::map<std::u16string, int> fCounters;
};

}  // namespace NIMBA
