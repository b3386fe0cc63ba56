#pragma once
// The text of a NIMBA failure, for the platform tests.
#include <functional>
#include <string>

#include "nimba/NIMBA/Exception.h"

namespace nimbatest {

// The text of the NIMBA::Exception that f throws, whenNone when it throws none.
inline std::string failureText(const std::function<void()>& f, const std::string& whenNone = "") {
  try {
    f();
  } catch (const NIMBA::Exception& e) {
    return e.getText();
  }
  return whenNone;
}

}  // namespace nimbatest
