#pragma once
// What a set of objects shows of its links in one deviant, read through the
// public accessors and written as text: whether each object exists there, its
// container, and the lists and ends of its class, every object by its name.
// Two snapshots taken around a refused call must be equal.
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "TRAMEL/Handles.h"
#include "nimba/NIMBA/ClassObject.h"
#include "nimba/NIMBA/Sequence.h"

namespace tramel_test {

class LinkSnapshot {
 public:
  // Adds an object under a name (any handle class).
  template <class H>
  LinkSnapshot& add(const std::string& name, const H& handle) {
    const NIMBA::NSInterface::ClassObjectIntf* object =
        NIMBA::visitorCast<NIMBA::NSInterface::ClassObjectIntf>(handle.getIntf());
    fObjects.emplace_back(name, object);
    fNames[object] = name;
    return *this;
  }

  // The links of every object added, in the order added.
  std::string in(const NIMBA::Deviant& d) const {
    namespace I = TRAMEL::NSInterface;
    std::ostringstream out;
    for (const auto& entry : fObjects) {
      const NIMBA::NSInterface::ClassObjectIntf* object = entry.second;
      out << entry.first << ":";
      if (!object->deviant_isValid(d)) {
        out << " absent\n";
        continue;
      }
      out << " container=" << name(object->getContainerNIMBA(d));
      if (const I::DiagramElementIntf* e = NIMBA::visitorCast<I::DiagramElementIntf>(object))
        out << " tags=" << names(e->getTagsWithoutAssociation(d));
      if (const I::GraphElementIntf* g = NIMBA::visitorCast<I::GraphElementIntf>(object)) {
        out << " contained=" << names(g->getContainedWithoutAssociation(d))
            << " edges=" << names(g->getEdgesWithoutAssociation(d));
        if (NIMBA::visitorCast<I::DiagramIntf>(object) == nullptr)
          out << " semanticModel=" << name(g->getSemanticModel(d));
      }
      if (const I::DiagramIntf* dg = NIMBA::visitorCast<I::DiagramIntf>(object))
        out << " owner=" << name(dg->getOwner(d)) << " ownedTags=" << names(dg->getOwnedTagsWithoutAssociation(d));
      if (const I::GraphEdgeIntf* e = NIMBA::visitorCast<I::GraphEdgeIntf>(object))
        out << " src=" << name(e->getSrcElement(d)) << " dst=" << name(e->getDstElement(d));
      if (const I::ElementTagIntf* t = NIMBA::visitorCast<I::ElementTagIntf>(object))
        out << " elements=" << names(t->getElementsWithoutAssociation(d));
      out << "\n";
    }
    return out.str();
  }

 private:
  template <class H>
  std::string name(const H& handle) const {
    if (handle.getIntf() == nullptr) return "-";
    auto at = fNames.find(NIMBA::visitorCast<NIMBA::NSInterface::ClassObjectIntf>(handle.getIntf()));
    return at == fNames.end() ? "?" : at->second;
  }
  template <class T>
  std::string names(const NIMBA::Sequence<T>& list) const {
    std::string text = "[";
    for (const T& element : list) text += (text.size() > 1 ? "," : "") + name(element);
    return text + "]";
  }

  std::vector<std::pair<std::string, const NIMBA::NSInterface::ClassObjectIntf*> > fObjects;
  std::map<const NIMBA::NSInterface::ClassObjectIntf*, std::string> fNames;
};

}  // namespace tramel_test
