#pragma once
// The factory's implementation object: the shared pattern, built from the
// model it creates objects in.
#include <map>
#include <string>

#include "TRAMEL/MetaRegistry.h"
#include "TRAMEL/NSImplementation/FactoryImplTraits.h"
#include "nimba/NIMBA/Model.h"

namespace TRAMEL {
namespace NSImplementation {

class FactoryImpl;
typedef ImplementationObject<FactoryImpl, NSInterface::FactoryIntf, FactoryDeviantImpl, FactoryImplTraits>
    FactoryImplBase;

// The shared pattern, with the creation by class of FactoryCreations.h.
class TRAMEL_EXPORT FactoryImpl : public FactoryCreations<FactoryImplBase> {
 public:
  // Binds the factory to m's model and gives it its record in m's deviant,
  // with the model as its model and container.
  explicit FactoryImpl(const NIMBA::Model& m);
  // A factory needs its model: always refused.
  FactoryImpl();
  ~FactoryImpl() override;
  const NIMBA::NSInterface::ClassIntf* peekMetaClass() const override { return *FactoryImplTraits::metaSlot(); }

  // Every record of a factory, the root one included, is made by create().
  static FactoryDeviantImpl* createRootDeviation(NIMBA::Deviant) = delete;

  // Creation by name: a class of kObjectKindNames (plain or qualified
  // name) is created without its required values; another name of a value
  // type gives that value (read from the text when one is given); any other
  // name gives an empty object. The forms without id draw the next id from
  // the model first, whatever the name.
  NIMBA::Object createFromString(NIMBA::Deviant d, NIMBA::String type) override;
  NIMBA::Object createFromString(NIMBA::Deviant d, NIMBA::String type, NIMBA::String value) override;
  NIMBA::Object createFromString(NIMBA::Deviant d, NIMBA::String type, NIMBA::Integer id) override;
  virtual NIMBA::Object createFromStringWithId(NIMBA::Deviant d, NIMBA::String type, NIMBA::Integer id,
                                               const NIMBA::String* value);

  typedef std::map<std::string, ObjectKind> ObjectKindMap;
  // The class names a factory knows, one table for the process: empty until
  // the first factory fills it, never changed afterwards.
  static ObjectKindMap& getObjectKindMap();
  static void initObjectKindMap();
};

}  // namespace NSImplementation
}  // namespace TRAMEL
