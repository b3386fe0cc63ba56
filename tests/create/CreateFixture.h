#pragma once
// A fresh model in its root deviant, and helpers to look at what creation
// left in it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TRAMEL/Configuration.h"
#include "nimba/NIMBA/Model.h"
#include "nimba/NIMBA/Transaction.h"
#include "Failures.h"
#include "ModelFixture.h"

namespace createtest {

using NIMBA::Deviant;

using tramel_test::classObject;
using tramel_test::thrownText;

// The failure text of a dereferenced empty model handle.
inline std::string nullModelText() {
  return std::string("Assertion failed: ") + NIMBA::kNullRefText +
         " at src/nimba/export/include/nimba/NIMBA/Model_h:84: ";
}

// Sets the deviant-assertion switch for a scope.
class AssertionSetting {
 public:
  explicit AssertionSetting(bool on) : fPrevious(NIMBA::DeviantAssertions::enableAssertions(on)) {}
  ~AssertionSetting() { NIMBA::DeviantAssertions::enableAssertions(fPrevious); }

 private:
  bool fPrevious;
};

class CreateTest : public tramel_test::ModelTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TRAMEL::initialize());
    ModelTest::SetUp();
  }

  // The model's objects in d, in list order.
  std::vector<NIMBA::NSInterface::ClassObjectIntf*> objects(const Deviant& d) const {
    std::vector<NIMBA::ClassObject> list;
    model->getObjectList(d, list);
    std::vector<NIMBA::NSInterface::ClassObjectIntf*> out;
    for (const NIMBA::ClassObject& o : list) out.push_back(o.getIntf());
    return out;
  }
  template <class H>
  bool listed(const H& h, const Deviant& d) const {
    return model->containsObject(d, classObject(h));
  }
};

}  // namespace createtest
