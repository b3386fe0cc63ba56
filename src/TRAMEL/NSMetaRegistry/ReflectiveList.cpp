#include "TRAMEL/NSMetaRegistry/ReflectiveList.h"

namespace TRAMEL {
namespace NSImplementation {
namespace byid {

ReflectiveList::~ReflectiveList() {}

NIMBA::Generic::SequenceIntf* ReflectiveList::view() const {
  if (!fView) {
    NIMBA::Sequence<NIMBA::Object> view = fFilter.shown == nullptr ? fRoute->view(fObject.get(), fDeviant, fId)
                                                                   : fRoute->subsetView(fObject.get(), fDeviant, fId);
    fView = view.getIntf();
  }
  return fView.get();
}

// A subset end's loop reads the stored list in place through the test, as
// the accessor's view has it read; its positions are this sequence's.
bool ReflectiveList::generic_direct(const Deviant& d, NIMBA::Generic::DirectList& out) const {
  if (fFilter.shown == nullptr) return fRoute->direct(fObject.get(), d, fId, out);
  if (!fRoute->direct(fObject.get(), d, fFilter.listId, out)) return false;
  out.shown = fFilter.shown;
  out.context = fFilter.context;
  out.view = const_cast<ReflectiveList*>(this);
  return true;
}

}  // namespace byid
}  // namespace NSImplementation
}  // namespace TRAMEL
