#pragma once
// Model objects of every class, the introspection records by class, and the
// shapes of the failures the records' operations report.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TRAMEL/Configuration.h"
#include "nimba/NIMBA/IntrospectiveMethods.h"
#include "nimba/NIMBA/Model.h"
#include "nimba/NIMBA/Sequence.h"
#include "nimba/NIMBA/ValueObject.h"
#include "Failures.h"
#include "ModelFixture.h"

namespace byidtest {

using namespace TRAMEL::NSImplementation;
using NIMBA::Deviant;
using NIMBA::NSInterface::ClassObjectIntf;
typedef diagram::PointTemplate<double> Point;

using tramel_test::classObject;
using tramel_test::failureText;
using tramel_test::makeObject;
using tramel_test::thrownText;

// A handle as the generic object NIMBA hands to the records.
template <class H>
NIMBA::Object asObject(const H& h) {
  return NIMBA::Object(NIMBA::visitorCast<NIMBA::NSInterface::ObjectIntf>(h.getIntf()), h.getDeviant());
}

// Two handles of the same object, whatever their classes.
template <class A, class B>
bool same(const A& a, const B& b) {
  return classObject(a) == classObject(b);
}

// The text is the asserter's failure with the message at the class's
// meta-registry file, line 4: where every by-id failure of a class is
// reported (the by_id sites of the schema).
inline ::testing::AssertionResult failsAt(const std::string& text, const std::string& message,
                                          const std::string& className) {
  const std::string expected =
      "Assertion failed: " + message + " at TRAMEL/NSMetaRegistry/" + className + "MetaRegistry:4: ";
  if (text != expected) return ::testing::AssertionFailure() << "\"" << text << "\" is not \"" << expected << "\"";
  return ::testing::AssertionSuccess();
}

// The text of a not-implemented failure, "" when body does not throw one.
inline std::string unimplementedText(const std::function<void()>& body) {
  try {
    body();
  } catch (const NIMBA::UnImplementedException& e) {
    return e.getText();
  } catch (const NIMBA::Exception& e) {
    return "other exception: " + e.getText();
  }
  return "";
}

// Objects of every class in the root deviant and a second one, the package
// registered.
class ByIdTest : public tramel_test::TwoDeviantTest, protected tramel_test::MadeObjects {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TRAMEL::initialize());
    TwoDeviantTest::SetUp();
  }
};

// The records by class.
#define BYID_RECORD(C) (::TRAMEL::NSInterface::C##Intf::sIntrospectiveMethods)

// A boxed value of a registered value type.
template <class T>
NIMBA::Object boxed(const char* typeName, const T& value) {
  return NIMBA::ValueObjectFactory::create(typeName, KESTO::any(value));
}

}  // namespace byidtest
