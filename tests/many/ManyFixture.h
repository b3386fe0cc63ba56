#pragma once
// A model with its root deviant and a second one, and objects made the way
// creation makes them. The views reach the ends through the class records'
// operations by property id, so these tests run them too.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TRAMEL/NSImplementation/ManyValuedEnds.h"
#include "TRAMEL/PropertyIds.h"
#include "nimba/NIMBA/Model.h"
#include "nimba/NIMBA/Sequence.h"
#include "nimba/NIMBA/Transaction.h"
#include "Failures.h"
#include "ModelFixture.h"

namespace manytest {

using namespace TRAMEL::NSImplementation;
using NIMBA::ClassObject;
using NIMBA::Deviant;
using NIMBA::Object;
using NIMBA::Sequence;
using NIMBA::NSInterface::ClassObjectIntf;
namespace I = TRAMEL::NSInterface;

using tramel_test::failureText;
using tramel_test::thrownText;

// The interface pointers of a sequence's elements, in order.
template <class T>
std::vector<const void*> members(const Sequence<T>& s) {
  std::vector<const void*> out;
  for (const T& h : s) out.push_back(static_cast<const NIMBA::ReferenceCountingIntf*>(h.getIntf()));
  return out;
}
template <class... H>
std::vector<const void*> expected(const H&... h) {
  return {static_cast<const void*>(static_cast<const NIMBA::ReferenceCountingIntf*>(h.getIntf()))...};
}

// Objects made in the root deviant and a second one.
class ManyTest : public tramel_test::TwoDeviantTest, protected tramel_test::MadeObjects {};

}  // namespace manytest
