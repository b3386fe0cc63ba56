#pragma once
// What a failing call reports: the asserter's text and how to catch it.
#include <string>

#include "nimba/NIMBA/Exception.h"

namespace tramel_test {

// The text of a failure thrown at path:line.
inline std::string failureText(const std::string& message, const std::string& path, int line) {
  return "Assertion failed: " + message + " at " + path + ":" + std::to_string(line) + ": ";
}

// The text of what body throws as NIMBA::Exception, "" when it throws nothing.
template <class F>
std::string thrownText(F&& body) {
  try {
    body();
  } catch (const NIMBA::Exception& e) {
    return e.getText();
  }
  return "";
}

}  // namespace tramel_test
