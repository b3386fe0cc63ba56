#pragma once
// Two ways to build the little diagrams the hand-written operations work on:
// - ProbeWorld: bare state records that answer the accessors from their own
//   fields and count the position writes (no model, no deviants);
// - ObjectWorld: real model objects in a model, set up in the root deviant and
//   worked on in a second deviant, where a write shows as the object getting
//   a record of its own there.
// Every test runs in both, so the operations are checked against the plain
// field reads as well as the real accessors.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TRAMEL/DiagramElement.h"
#include "nimba/NIMBA/Model.h"
#include "Failures.h"

namespace handtest {

using NIMBA::Deviant;
using TRAMEL::DiagramElement;
using TRAMEL::ElementTag;
using TRAMEL::GraphElement;
typedef diagram::PointTemplate<double> Point;

enum class Kind { Element, Node, Diagram, Terminal, Edge };

class World {
 public:
  virtual ~World() = default;
  virtual std::string name() const = 0;
  // A new element of the kind, placed at pos with the given size.
  DiagramElement make(Kind kind, Point pos, Point size = Point()) { return build(kind, pos, size); }
  virtual DiagramElement build(Kind kind, Point pos, Point size) = 0;
  // child's container becomes parent (a graph element).
  virtual void contain(const DiagramElement& child, const DiagramElement& parent) = 0;
  // The same where that closes a ring of containers, which every setter
  // refuses: written straight into child's record.
  virtual void containInRing(const DiagramElement& child, const DiagramElement& parent) { contain(child, parent); }
  // e no longer exists in the working deviant.
  virtual void vanish(const DiagramElement& e) = 0;
  // Whether e's stored position was written in the working deviant.
  virtual bool written(const DiagramElement& e) = 0;
  // A new tag with the name, appended to e's tags.
  virtual ElementTag tag(const DiagramElement& e, const NIMBA::String& name) = 0;
  // Set up in the working deviant: e's position.
  virtual Point position(const DiagramElement& e) = 0;

  // The deviant the operations act in.
  Deviant d;
};

// Real objects, created in a fresh model; set up in
// the root deviant through the accessors, worked on in a second deviant.
class ObjectWorld : public World {
 public:
  ObjectWorld();
  ~ObjectWorld() override;
  std::string name() const override;

  DiagramElement build(Kind kind, Point pos, Point size) override;
  void contain(const DiagramElement& child, const DiagramElement& parent) override;
  void containInRing(const DiagramElement& child, const DiagramElement& parent) override;
  void vanish(const DiagramElement& e) override;
  bool written(const DiagramElement& e) override;
  ElementTag tag(const DiagramElement& e, const NIMBA::String& name) override;
  Point position(const DiagramElement& e) override;

  NIMBA::Model fModel;
  Deviant fRoot;

 private:
  std::vector<DiagramElement> fHeld;
  std::vector<ElementTag> fTags;
};

typedef std::function<std::unique_ptr<World>()> WorldMaker;

// The record world and the object world, in this order.
std::vector<WorldMaker> worlds();

// A test fixture over both worlds.
class HandTest : public ::testing::TestWithParam<WorldMaker> {
 protected:
  void SetUp() override {
    w = GetParam()();
    d = w->d;
  }
  std::unique_ptr<World> w;
  Deviant d;
};

inline std::string worldName(const ::testing::TestParamInfo<WorldMaker>& info) { return info.param()->name(); }

#define HAND_INSTANTIATE(Suite) \
  INSTANTIATE_TEST_SUITE_P(Worlds, Suite, ::testing::ValuesIn(::handtest::worlds()), ::handtest::worldName)

using tramel_test::failureText;
using tramel_test::thrownText;

}  // namespace handtest
