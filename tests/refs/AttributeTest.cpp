// Attribute accessors: exact compare-then-write, per deviant, undoable.
#include <cmath>
#include <limits>

#include "RefsFixture.h"
#include "TRAMEL/Diagram.h"
#include "TRAMEL/ElementTag.h"
#include "TRAMEL/GraphEdge.h"
#include "TRAMEL/GraphNode.h"
#include "TRAMEL/NSImplementation/CoreSemanticModelBridgeImpl.h"
#include "TRAMEL/SemanticModelBridge.h"

namespace refstest {
namespace {

// NaN is unequal to everything, itself included, so a setter that compares with == sees a change
// even when the same NaN is set twice.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST_F(RefsTest, RequiredAttributesAreAlwaysPresentAndRemoveKeepsThem) {
  TRAMEL::GraphEdge e = edge(root);
  TRAMEL::Diagram dg = diagram(root);
  TRAMEL::ElementTag t = tag(root);
  TRAMEL::CoreSemanticModelBridge b = coreBridge(root);
  EXPECT_TRUE(e->hasIsVisible(root) && e->hasPosition(root) && e->hasSize(root) && e->hasPath(root));
  EXPECT_TRUE(dg->hasLocked(root) && t->hasName(root) && b->hasPresentation(root));

  e->setIsVisible(root, true);
  e->setPosition(root, Point(1, 2));
  e->setSize(root, Point(3, 4));
  e->setPath(root, diagram::Path({Point(5, 6)}));
  dg->setLocked(root, true);
  t->setName(root, NIMBA::String("n"));
  b->setPresentation(root, NIMBA::String("p"));
  e->removeIsVisible(root);
  e->removePosition(root);
  e->removeOnlyPosition(root);
  e->removeSize(root);
  e->removeOnlySize(root);
  e->removePath(root);
  e->removeOnlyPath(root);
  dg->removeLocked(root);
  t->removeName(root);
  b->removePresentation(root);

  EXPECT_TRUE(e->isVisible(root).value());
  EXPECT_EQ(e->getPosition(root), Point(1, 2));
  EXPECT_EQ(e->getSize(root), Point(3, 4));
  EXPECT_EQ(e->getPath(root), diagram::Path({Point(5, 6)}));
  EXPECT_TRUE(dg->getLocked(root).value());
  EXPECT_FALSE(dg->isVisible(root).value());  // the visibility flag, not the lock
  EXPECT_EQ(t->getName(root), NIMBA::String("n"));
  // The core bridge keeps the presentation in its own record.
  EXPECT_EQ(b->getPresentation(root), NIMBA::String("p"));
  EXPECT_EQ(
      static_cast<CoreSemanticModelBridgeImpl*>(b.getIntf())->deviations.getReadState(root)->getPresentation(root),
      NIMBA::String("p"));
}

// Setting the value already held writes nothing: the other deviant keeps
// sharing the root's record and no undo copy is saved.
TEST_F(RefsTest, UnchangedSetsTakeNoWriteState) {
  TRAMEL::GraphEdge e = edge(root);
  TRAMEL::Diagram dg = diagram(root);
  TRAMEL::ElementTag t = tag(root);
  TRAMEL::SemanticModelBridge b = bridge(root);
  // These handles name the same objects as the ones above, bound to the other deviant; no second
  // object is created.
  TRAMEL::GraphEdge eo(e.getIntf(), other);
  TRAMEL::Diagram dgo(dg.getIntf(), other);
  TRAMEL::ElementTag to(t.getIntf(), other);
  TRAMEL::SemanticModelBridge bo(b.getIntf(), other);

  // Each value equals what the untouched object already reads as. The -0.0 counts too, since it
  // equals 0.0 under ==.
  eo->setIsVisible(other, false);
  eo->setPosition(other, Point(0, 0));
  eo->setOnlyPosition(other, Point(-0.0, 0));
  eo->setSize(other, Point(0, 0));
  eo->setOnlySize(other, Point(0, 0));
  eo->setPath(other, diagram::Path());
  eo->setOnlyPath(other, diagram::Path());
  dgo->setLocked(other, false);
  to->setName(other, NIMBA::String());
  bo->setPresentation(other, NIMBA::String(""));
  EXPECT_FALSE(hasOwnRecord(e, other));
  EXPECT_FALSE(hasOwnRecord(dg, other));
  EXPECT_FALSE(hasOwnRecord(t, other));
  EXPECT_FALSE(hasOwnRecord(b, other));

  // The root created these objects, so owning a record there would prove nothing; what matters is
  // whether the call itself writes.
  EXPECT_FALSE(writes(e, root, [&] { e->setPosition(root, Point(0, 0)); }));
  EXPECT_FALSE(writes(dg, root, [&] { dg->setLocked(root, false); }));

  // A change does write, and only then.
  eo->setPosition(other, Point(1, 0));
  // Also shows that the ownership check can turn true, which gives the false results above their
  // meaning.
  EXPECT_TRUE(hasOwnRecord(e, other));
}

// One change from before to after; written is the result expected of both the set and the setOnly
// form.
struct PointCase {
  const char* what;
  Point before, after;
  bool written;
};

TEST_F(RefsTest, PointsCompareExactlyUnderIeee) {
  const PointCase cases[] = {
      {"negative zero equals zero", Point(0.0, 5.0), Point(-0.0, 5.0), false},
      {"same point", Point(1.5, 2.5), Point(1.5, 2.5), false},
      {"y differs", Point(1, 2), Point(1, 2.0000001), true},
      {"x differs", Point(1, 2), Point(1.0000001, 2), true},
      {"NaN twice is still written", Point(kNaN, 0), Point(kNaN, 0), true},
      {"NaN in y", Point(0, kNaN), Point(0, kNaN), true},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.what);
    TRAMEL::GraphNode n = node(root);
    n->setPosition(root, c.before);
    // Position and size both start from the same point because the change is then tried on each,
    // one through set and the other through setOnly.
    n->setSize(root, c.before);
    EXPECT_EQ(writes(n, root, [&] { n->setPosition(root, c.after); }), c.written);
    EXPECT_EQ(writes(n, root, [&] { n->setOnlySize(root, c.after); }), c.written);
    Point p = n->getPosition(root);
    // Equality cannot tell -0.0 from 0.0, so the sign bit is compared. In the first case nothing
    // is written, and x must keep the positive sign of 0.0 although -0.0 was passed.
    EXPECT_TRUE(std::signbit(p.x) == std::signbit(c.written ? c.after.x : c.before.x));
  }
}

TEST_F(RefsTest, PathsCompareByCountThenPointByPoint) {
  const diagram::Path ab({Point(1, 1), Point(2, 2)});
  struct {
    const char* what;
    diagram::Path before, after;
    bool written;
  } const cases[] = {
      {"empty over empty", diagram::Path(), diagram::Path(), false},
      {"same points", ab, diagram::Path({Point(1, 1), Point(2, 2)}), false},
      {"other order", ab, diagram::Path({Point(2, 2), Point(1, 1)}), true},
      {"one point more", ab, diagram::Path({Point(1, 1), Point(2, 2), Point(2, 2)}), true},
      {"emptied", ab, diagram::Path(), true},
      {"NaN point", diagram::Path({Point(kNaN, 1)}), diagram::Path({Point(kNaN, 1)}), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TRAMEL::GraphEdge e = edge(root);
    e->setPath(root, c.before);
    EXPECT_EQ(writes(e, root, [&] { e->setPath(root, c.after); }), c.written);
    // Puts the starting path back, since the call before may have replaced it; otherwise
    // setOnlyPath would meet the new path instead of the intended change.
    e->setPath(root, c.before);
    EXPECT_EQ(writes(e, root, [&] { e->setOnlyPath(root, c.after); }), c.written);
    // Only the count is compared, because a path holding NaN would not equal itself. It holds for
    // the unwritten cases too, as their two paths have the same length.
    EXPECT_EQ(e->getPath(root).size(), c.after.size());
  }
}

TEST_F(RefsTest, TextsCompareByCodeUnits) {
  TRAMEL::ElementTag t = tag(root);
  t->setName(root, NIMBA::String("Name"));
  // The stored name goes Name, name, nam, name: a change of case, a shorter prefix, then a longer
  // text. Each step relies on the one before it having been stored.
  EXPECT_TRUE(writes(t, root, [&] { t->setName(root, NIMBA::String("name")); }));
  EXPECT_TRUE(writes(t, root, [&] { t->setName(root, NIMBA::String("nam")); }));
  EXPECT_TRUE(writes(t, root, [&] { t->setName(root, NIMBA::String("name")); }));
  // Same units, whatever narrow form either string has cached.
  NIMBA::String same(u"name");
  (void)same.narrow();
  EXPECT_FALSE(writes(t, root, [&] { t->setName(root, same); }));
  EXPECT_EQ(t->getName(root).text(), u"name");

  TRAMEL::SemanticModelBridge b = bridge(root);
  b->setPresentation(root, NIMBA::String(u"\u00e9"));
  // Both texts show the same accented letter, but one is a single code unit and the other is two,
  // so no Unicode normalization may take place before the comparison.
  EXPECT_TRUE(writes(b, root, [&] { b->setPresentation(root, NIMBA::String(u"e\u0301")); }));
}

TEST_F(RefsTest, SetOnlyStoresThroughTheRecord) {
  TRAMEL::GraphNode n = node(root);
  // Neither number survives a detour through float: 0.1 would be rounded differently and -7e300 is
  // out of range.
  n->setOnlyPosition(root, Point(0.1, -7e300));
  EXPECT_EQ(n->getPosition(root), Point(0.1, -7e300));
}

// A write in one deviant is invisible in another and is undone by rollback.
TEST_F(RefsTest, AttributeWritesAreIsolatedPerDeviantAndRolledBack) {
  TRAMEL::GraphNode n = node(root);
  TRAMEL::GraphNode no(n.getIntf(), other);
  no->setPosition(other, Point(3, 3));
  EXPECT_EQ(n->getPosition(root), Point(0, 0));
  EXPECT_EQ(no->getPosition(other), Point(3, 3));
  // The other deviant got its own record from its write above, so this later root write must not
  // reach it.
  n->setPosition(root, Point(1, 1));
  EXPECT_EQ(no->getPosition(other), Point(3, 3));

  {
    NIMBA::Transaction t(root);
    // Two writes to one object in one transaction: rollback has to return to the state before the
    // first, not to the one between them.
    n->setSize(root, Point(9, 9));
    n->setIsVisible(root, true);
    t.rollback();
  }
  EXPECT_EQ(n->getSize(root), Point(0, 0));
  EXPECT_FALSE(n->isVisible(root).value());
}

}  // namespace
}  // namespace refstest
