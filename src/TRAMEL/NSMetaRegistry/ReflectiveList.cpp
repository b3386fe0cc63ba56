#include "TRAMEL/NSMetaRegistry/ReflectiveList.h"

namespace TRAMEL {
namespace NSImplementation {
namespace byid {

ReflectiveList::~ReflectiveList() {}

NIMBA::Generic::SequenceIntf* ReflectiveList::edit() {
  if (!fView) {
    NIMBA::Sequence<NIMBA::Object> view = fRoute->view(fObject.get(), fDeviant, fId);
    fView = view.getIntf();
  }
  return fView.get();
}

}  // namespace byid
}  // namespace NSImplementation
}  // namespace TRAMEL
