#include "TRAMEL/NSImplementation/NSDeviant/RecordStorage.h"

namespace TRAMEL {
namespace NSImplementation {
namespace record_storage {

BlockPool BlockPool::sShared;

}  // namespace record_storage
}  // namespace NSImplementation
}  // namespace TRAMEL
