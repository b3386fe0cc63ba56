// The derived font of a graph element: declared but not provided. Setting it
// reads it first, so every operation refuses with the same message.
#include "TRAMEL/Handles.h"
#include "kesto/KESTO/Font.h"
#include "nimba/NIMBA/Asserter.h"

namespace TRAMEL {
namespace NSInterface {

namespace {
constexpr const char* kSourcePath = TRAMEL_HAND_SOURCE_PATH(GraphElement);
constexpr const char* kFontNotImplementedText = "The GraphElement.font derived property is not yet implemented!";
}  // namespace

void GraphElementIntf::setFont(::NIMBA::Deviant d, const ::KESTO::Font& value) {
  if (getFont(d) == value) return;
  setOnlyFont(d, value);
}

void GraphElementIntf::setOnlyFont(::NIMBA::Deviant, const ::KESTO::Font&) {
  ::NIMBA::failUnImplemented(kSourcePath, 154, kFontNotImplementedText);
}

::KESTO::Font GraphElementIntf::getFont(::NIMBA::Deviant) const {
  ::NIMBA::failUnImplemented(kSourcePath, 163, kFontNotImplementedText);
}

}  // namespace NSInterface
}  // namespace TRAMEL
