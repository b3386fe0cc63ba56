#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unordered_set>

#include "kesto/KESTO/Font.h"
#include "kesto/KESTO/ModuleObject.h"
#include "kesto/KESTO/NumberText.h"
#include "kesto/KESTO/StringID.h"
#include "kesto/KESTO/any.h"

namespace KESTO {

const char* bad_any_cast::what() const noexcept {
  return "KESTO::bad_any_cast: failed conversion using KESTO::any_cast";
}

std::string Font::toString() const {
  std::string out = fFamily + "," + formatDouble(fPointSize);
  if (fBold) out += ",bold";
  if (fItalic) out += ",italic";
  return out;
}

bool Font::fromString(const std::string& text, Font& out) {
  size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  Font f;
  f.fFamily = text.substr(0, comma);
  std::string rest = text.substr(comma + 1);
  size_t next = rest.find(',');
  std::string size = rest.substr(0, next);
  if (!parseDouble(size, f.fPointSize)) return false;
  while (next != std::string::npos) {
    rest = rest.substr(next + 1);
    next = rest.find(',');
    std::string flag = rest.substr(0, next);
    if (flag == "bold")
      f.fBold = true;
    else if (flag == "italic")
      f.fItalic = true;
    else
      return false;
  }
  out = f;
  return true;
}

namespace {
const std::string* intern(const std::string& text) {
  // Set elements keep their address when the table grows and none is erased, so the pointers held
  // by StringID stay valid.
  static std::unordered_set<std::string> sNames;
  return &*sNames.insert(text).first;
}
}  // namespace

StringID::StringID() : fText(intern(std::string())) {}
StringID::StringID(const char* text) : fText(intern(text ? text : "")) {}
StringID::StringID(const std::string& text) : fText(intern(text)) {}

ModuleObject::~ModuleObject() {}
void ModuleObject::release() {}

ModuleObjectDeleter::ModuleObjectDeleter() : fHead(nullptr), fCount(0) {}
ModuleObjectDeleter::~ModuleObjectDeleter() { clear(); }

void ModuleObjectDeleter::append(ModuleObject* object) {
  Node* node = new Node{object, nullptr};
  Node** at = &fHead;
  while (*at) at = &(*at)->next;
  *at = node;
  ++fCount;
}

void ModuleObjectDeleter::prepend(ModuleObject* object) {
  fHead = new Node{object, fHead};
  ++fCount;
}

ModuleObject* ModuleObjectDeleter::at(size_t index) const {
  Node* n = fHead;
  while (n && index--) n = n->next;
  return n ? n->object : nullptr;
}

void ModuleObjectDeleter::clear() {
  while (fHead) {
    Node* n = fHead;
    // Unlinked before release and delete, so code they run sees a consistent list.
    fHead = n->next;
    --fCount;
    if (n->object) {
      n->object->release();
      delete n->object;
    }
    delete n;
  }
}

}  // namespace KESTO
