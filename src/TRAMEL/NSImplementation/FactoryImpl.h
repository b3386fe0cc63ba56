#pragma once
// The factory's implementation object: the shared pattern, built from the
// model it creates objects in.
#include <map>
#include <string>

#include "TRAMEL/NSImplementation/ImplementationObject.h"
#include "TRAMEL/NSImplementation/NSDeviant/Records.h"
#include "TRAMEL/MetaRegistry.h"
#include "nimba/NIMBA/Model.h"

namespace TRAMEL {
namespace NSImplementation {

TRAMEL_IMPLEMENTATION_TRAITS(Factory, 0)

// The classes a factory creates by name, in ObjectKind order.
#define TRAMEL_OBJECT_KINDS(M) \
  M(TestStubModel)             \
  M(Diagram)                   \
  M(GraphElement)              \
  M(GraphEdge)                 \
  M(GraphNode)                 \
  M(TerminalNode)              \
  M(SemanticModelBridge)       \
  M(CoreSemanticModelBridge)   \
  M(ElementTag)

class TRAMEL_EXPORT FactoryImpl
    : public ImplementationObject<FactoryImpl, NSInterface::FactoryIntf, FactoryDeviantImpl, FactoryImplTraits> {
 public:
  // Binds the factory to m's model and gives it its record in m's deviant,
  // with the model as its model and container.
  explicit FactoryImpl(const NIMBA::Model& m);
  // A factory needs its model: always refused.
  FactoryImpl();
  ~FactoryImpl() override;

  // Every record of a factory, the root one included, is made by create().
  static FactoryDeviantImpl* createRootDeviation(NIMBA::Deviant) = delete;

  // Creation by class: X::create in the factory's model in d.
#define TRAMEL_DECLARE_CREATION_(Handle, Op, ...) Handle Op(NIMBA::Deviant d, ##__VA_ARGS__) override;
  TRAMEL_FACTORY_CREATIONS(TRAMEL_DECLARE_CREATION_)
#undef TRAMEL_DECLARE_CREATION_

  // Creation by name: a class of the ObjectKind table (plain or qualified
  // name) is created without its required values; another name of a value
  // type gives that value (read from the text when one is given); any other
  // name gives an empty object. The forms without id draw the next id from
  // the model first, whatever the name.
  NIMBA::Object createFromString(NIMBA::Deviant d, NIMBA::String type) override;
  NIMBA::Object createFromString(NIMBA::Deviant d, NIMBA::String type, NIMBA::String value) override;
  NIMBA::Object createFromString(NIMBA::Deviant d, NIMBA::String type, NIMBA::Integer id) override;
  virtual NIMBA::Object createFromStringWithId(NIMBA::Deviant d, NIMBA::String type, NIMBA::Integer id,
                                               const NIMBA::String* value);

#define TRAMEL_OBJECT_KIND_(Name) Name##Kind,
  enum ObjectKind { TRAMEL_OBJECT_KINDS(TRAMEL_OBJECT_KIND_) };
#undef TRAMEL_OBJECT_KIND_
  typedef std::map<std::string, ObjectKind> ObjectKindMap;
  // The class names a factory knows, one table for the process: empty until
  // the first factory fills it, never changed afterwards.
  static ObjectKindMap& getObjectKindMap();
  static void initObjectKindMap();
};

}  // namespace NSImplementation
}  // namespace TRAMEL
