// Placeholder bodies of the interface operations whose behaviour is built
// elsewhere: each refuses as not implemented, naming class and operation.
// Delete a line here when its operation gets its real definition.
#include "kesto/KESTO/Font.h"
#include "nimba/NIMBA/Asserter.h"
#include "nimba/NIMBA/Model.h"
#include "nimba/NIMBA/Sequence.h"
#include "nimba/NIMBA/String.h"
#include "TRAMEL/Handles.h"

#define TRAMEL_PENDING(Class, Op)                                                                      \
  ::NIMBA::failUnImplemented(TRAMEL_IMPL_SOURCE_PATH(Class), 1,                                        \
                             "The " #Class "." #Op " operation is not yet implemented!")

namespace TRAMEL {
namespace NSInterface {

// DiagramElement

// GraphElement

// Diagram

// GraphEdge

// ElementTag

// SemanticModelBridge


}  // namespace NSInterface
}  // namespace TRAMEL
