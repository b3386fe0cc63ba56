#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../support/Failures.h"

namespace seqtest {

// The text of the NIMBA::Exception that f throws, or "<no failure>".
inline std::string failureOf(const std::function<void()>& f) { return nimbatest::failureText(f, "<no failure>"); }

// f fails with message, checked at a source path ending in pathTail.
inline void expectFailure(const std::function<void()>& f, const std::string& message, const std::string& pathTail) {
  std::string text = failureOf(f);
  EXPECT_EQ(text.rfind("Assertion failed: " + message + " at ", 0), 0u) << text;
  EXPECT_NE(text.find("src/nimba/export/include/" + pathTail + ":"), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() < 2 ? 0 : text.size() - 2), ": ") << text;
}

constexpr const char* kRefsTail = "nimba/kernel/containers/sequence/multi_index/MultiIndexImplForRefs";
constexpr const char* kPrimitivesTail = "nimba/kernel/containers/sequence/multi_index/MultiIndexImplForPrimitives";
constexpr const char* kProxyTail = "nimba/kernel/containers/sequence/SequenceProxy";
constexpr const char* kSequenceRefTail = "nimba/kernel/containers/sequence/SequenceRef";

}  // namespace seqtest
