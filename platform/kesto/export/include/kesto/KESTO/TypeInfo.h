#pragma once
// A type description as registries keep it: a value type, or an iterator or
// sequence (of an element type named by text, possibly none).
#include <memory>
#include <string>

#include "kesto/KESTO/Export.h"

namespace KESTO {

class Type;

class KESTO_EXPORT TypeInfo {
 public:
  enum Kind { NONE, VALUE, ITERATOR, SEQUENCE };

  TypeInfo() : fKind(NONE) {}
  // A value type's description; shares `type` with every copy.
  explicit TypeInfo(std::shared_ptr<const Type> type);
  // An iterator or sequence of the named element type ("" for none).
  TypeInfo(Kind kind, std::string elementName) : fKind(kind), fElementName(std::move(elementName)) {}

  Kind kind() const { return fKind; }
  bool isNull() const { return fKind == NONE; }
  // The value type; null for other kinds.
  const Type* type() const { return fType.get(); }
  const std::string& elementName() const { return fElementName; }

  // Same kind, same element name, and value types that are equal.
  friend KESTO_EXPORT bool operator==(const TypeInfo& a, const TypeInfo& b);
  friend bool operator!=(const TypeInfo& a, const TypeInfo& b) { return !(a == b); }

 private:
  Kind fKind;
  std::shared_ptr<const Type> fType;
  std::string fElementName;
};

}  // namespace KESTO
