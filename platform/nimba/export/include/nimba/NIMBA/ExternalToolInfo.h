#pragma once
#include "nimba/NIMBA/String.h"

namespace NIMBA {

// What an external tool keeps on a model object: the tool's name and its
// text. Ordered by name, then text; equal when both are equal.
class ExternalToolInfo {
 public:
  ExternalToolInfo() = default;
  ExternalToolInfo(String toolName, String value) : fToolName(std::move(toolName)), fValue(std::move(value)) {}

  const String& getToolName() const { return fToolName; }
  const String& getValue() const { return fValue; }
  void setToolName(const String& toolName) { fToolName = toolName; }
  void setValue(const String& value) { fValue = value; }

  friend bool operator<(const ExternalToolInfo& a, const ExternalToolInfo& b) {
    if (a.fToolName < b.fToolName) return true;
    if (b.fToolName < a.fToolName) return false;
    return a.fValue < b.fValue;
  }
  friend bool operator==(const ExternalToolInfo& a, const ExternalToolInfo& b) {
    return a.fToolName == b.fToolName && a.fValue == b.fValue;
  }
  friend bool operator!=(const ExternalToolInfo& a, const ExternalToolInfo& b) { return !(a == b); }

 private:
  String fToolName;
  String fValue;
};

}  // namespace NIMBA
