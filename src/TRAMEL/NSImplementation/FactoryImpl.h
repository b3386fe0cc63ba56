#pragma once
// The factory's implementation object: the shared pattern, built from the
// model it creates objects in.
#include "TRAMEL/NSImplementation/ImplementationObject.h"
#include "TRAMEL/NSImplementation/NSDeviant/Records.h"
#include "TRAMEL/MetaRegistry.h"
#include "nimba/NIMBA/Model.h"

namespace TRAMEL {
namespace NSImplementation {

TRAMEL_IMPLEMENTATION_TRAITS(Factory, 282, 0)

class TRAMEL_EXPORT FactoryImpl
    : public ImplementationObject<FactoryImpl, NSInterface::FactoryIntf, FactoryDeviantImpl, FactoryImplTraits> {
 public:
  // Binds the factory to m's model and gives it its record in m's deviant,
  // with the model as its model and container.
  explicit FactoryImpl(const NIMBA::Model& m);
  // A factory needs its model: always refused.
  FactoryImpl();
  ~FactoryImpl() override;
  TRAMEL_DESTROY_PASSES

  // Every record of a factory, the root one included, is made by create().
  static FactoryDeviantImpl* createRootDeviation(NIMBA::Deviant) = delete;

  // Creation by class.
#define TRAMEL_DECLARE_CREATION_(Handle, Op, ...) Handle Op(NIMBA::Deviant d, ##__VA_ARGS__) override;
  TRAMEL_FACTORY_CREATIONS(TRAMEL_DECLARE_CREATION_)
#undef TRAMEL_DECLARE_CREATION_
};

}  // namespace NSImplementation
}  // namespace TRAMEL
