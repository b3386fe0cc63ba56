// The derived font of a graph element: declared but not provided. Setting it
// reads it first, so every operation refuses with the same message.
#include "TRAMEL/FailureSites.h"
#include "TRAMEL/GraphElement.h"
#include "kesto/KESTO/Font.h"

namespace TRAMEL {
namespace NSInterface {

namespace {
constexpr const char* kFontNotImplementedText = "The GraphElement.font derived property is not yet implemented!";
}  // namespace

void GraphElementIntf::setFont(::NIMBA::Deviant d, const ::KESTO::Font& value) {
  if (getFont(d) == value) return;
  setOnlyFont(d, value);
}

void GraphElementIntf::setOnlyFont(::NIMBA::Deviant, const ::KESTO::Font&) {
  sites::failUnImplemented(sites::GraphElementSites::kFontSetOnly, kFontNotImplementedText);
}

::KESTO::Font GraphElementIntf::getFont(::NIMBA::Deviant) const {
  sites::failUnImplemented(sites::GraphElementSites::kFontGet, kFontNotImplementedText);
}

}  // namespace NSInterface
}  // namespace TRAMEL
