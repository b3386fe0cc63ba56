#pragma once
// The base of enumeration value types: a value-to-name map and the text
// conversions through it. Subclasses say how their values are held.
#include <map>
#include <string>

#include "kesto/KESTO/Type.h"

namespace KESTO {

class KESTO_EXPORT EnumType : public Type {
 public:
  EnumType() {}
  explicit EnumType(std::map<int, std::string> valueNames) : fValueNames(std::move(valueNames)) {}

  // The name of a value; text of a value without a name is its number.
  any convertFromString(const std::string& text, std::string& error) const override;
  std::string convertToString(const any& value) const override;
  any convertFromByteArray(const std::vector<std::uint8_t>& bytes, std::string& error) const override;
  std::vector<std::uint8_t> convertToByteArray(const any& value) const override;
  // The smallest value, or 0 for an empty map.
  any defaultConstruct() const override;
  bool isEqualTo(const Type& other) const override;
  bool isLessThan(const Type& other) const override;
  ~EnumType() override;
  const char* typeName() const override { return "Enum"; }

  virtual int toInt(const any& value) const = 0;
  virtual any toAny(int value) const = 0;

  const std::map<int, std::string>& valueNames() const { return fValueNames; }
  std::map<int, std::string>& valueNames() { return fValueNames; }

 protected:
  std::map<int, std::string> fValueNames;
};

}  // namespace KESTO
