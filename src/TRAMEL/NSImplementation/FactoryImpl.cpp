// The implementation object of Factory.
#include "TRAMEL/NSImplementation/FactoryImpl.h"

#include "TRAMEL/Handles.h"

namespace TRAMEL {
namespace NSImplementation {

namespace {
constexpr const char* kFactoryPath = "TRAMEL/NSImplementation/FactoryImpl";
}

FactoryImpl::FactoryImpl(const NIMBA::Model& m) {
  // Held at 1 while references are taken and dropped here.
  fRefCount = 1;
  bool assertionsOff = false;
  bool previous = false;
  try {
    NIMBA::Deviant d = m.getDeviant();
    fRootDeviant = d.getRootDeviant();
    fRootDeviant.addObjectToModel(NIMBA::visitorCast<NIMBA::NSInterface::ClassObjectIntf>(
        static_cast<NIMBA::NSInterface::ObjectIntf*>(this)));
    previous = NIMBA::DeviantAssertions::enableAssertions(false);
    assertionsOff = true;
    deviations.replaceState(d, FactoryDeviantImpl::create());
    setOnlyModelNIMBA(d, m);
    setOnlyContainerNIMBA(d, NIMBA::ClassObject(NIMBA::visitorCast<NIMBA::NSInterface::ClassObjectIntf>(
                                                    static_cast<NIMBA::NSInterface::ObjectIntf*>(m.getIntf())),
                                                d));
    NIMBA::DeviantAssertions::enableAssertions(previous);
  } catch (...) {
    if (assertionsOff) NIMBA::DeviantAssertions::enableAssertions(previous);
    fRefCount = 0;
    throw;
  }
  fRefCount = 0;
}

FactoryImpl::FactoryImpl() { NIMBA::fail(kFactoryPath, 515, "factory cannot be default constructed"); }

FactoryImpl::~FactoryImpl() {}

TRAMEL_DESTROY_PASSES_PENDING(Factory)

// Creation by class belongs with the factory's creation by name, which is
// not built yet: each refuses as not implemented.
#define TRAMEL_PENDING_CREATION_(Handle, Op, ...)                                                   \
  Handle FactoryImpl::Op(NIMBA::Deviant, ##__VA_ARGS__) {                                           \
    ::NIMBA::failUnImplemented(kFactoryPath, 1, "The Factory." #Op " operation is not yet implemented!"); \
  }
TRAMEL_FACTORY_CREATIONS(TRAMEL_PENDING_CREATION_)
#undef TRAMEL_PENDING_CREATION_

}  // namespace NSImplementation
}  // namespace TRAMEL
