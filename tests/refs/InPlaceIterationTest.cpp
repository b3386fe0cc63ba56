// Typed iterators over a record's list of objects read the list in place.
// Whatever they answer or refuse must be what the generic iterators of the
// same sequence answer: each case walks a view both ways, and stands at
// the ends of each, and compares.
#include <string>
#include <vector>

#include "NSTemplates/Sequences.h"
#include "RefsFixture.h"
#include "TRAMEL/DiagramElement.h"
#include "TRAMEL/ElementTag.h"
#include "TRAMEL/GraphEdge.h"
#include "TRAMEL/GraphElement.h"
#include "TRAMEL/GraphNode.h"

namespace refstest {
namespace {

class InPlaceIterationTest : public RefsTest {
 protected:
  // owner contains three nodes and one edge; edges 0 and 2 go out of owner,
  // edge 1 comes in, so its edge list mixes the two.
  void SetUp() override {
    RefsTest::SetUp();
    owner = node(root);
    for (int i = 0; i < 3; ++i) {
      parts.push_back(node(root));
      parts.back()->setContainer(root, owner);
    }
    for (int i = 0; i < 3; ++i) {
      edges.push_back(edge(root));
      edges.back()->setSrcElement(root, i % 2 ? parts[i] : owner);
      edges.back()->setDstElement(root, i % 2 ? owner : parts[i]);
    }
    edges[0]->setContainer(root, owner);
    owner->getTags(root).push_back(tag(root));
    owner->getTags(root).push_back(tag(root));
  }

  // The generic iterator of s at its begin or end, as the sequence makes it.
  template <class T>
  static NIMBA::Iterator<T> generic(const NIMBA::Sequence<T>& s, bool atEnd) {
    NIMBA::Generic::SequenceIntf* intf = s.getIntf();
    return NIMBA::Iterator<T>(atEnd ? intf->generic_end(s.getDeviant()) : intf->generic_begin(s.getDeviant()),
                              s.getDeviant());
  }

  // What reading at it gives: the object, or the failure's text.
  template <class T>
  static std::string read(const NIMBA::Iterator<T>& it) {
    std::string failure = thrownText([&] { (void)*it; });
    if (!failure.empty()) return failure;
    return std::to_string(reinterpret_cast<uintptr_t>((*it).getIntf()));
  }

  // Both walks visit the same elements as the same handles; at each step the
  // position handed out generically reads and compares as the generic one.
  template <class T>
  static void expectSameWalk(const NIMBA::Sequence<T>& s) {
    std::vector<std::string> inPlace, generic;
    for (T element : s) inPlace.push_back(std::to_string(reinterpret_cast<uintptr_t>(element.getIntf())));
    const NIMBA::Iterator<T> end = InPlaceIterationTest::generic(s, true);
    for (NIMBA::Iterator<T> it = InPlaceIterationTest::generic(s, false); it != end; ++it) generic.push_back(read(it));
    EXPECT_EQ(inPlace, generic);

    NIMBA::Iterator<T> walked = s.begin(), handedOut = s.begin();
    NIMBA::Iterator<T> other = InPlaceIterationTest::generic(s, false);
    for (size_t i = 0; i < generic.size(); ++i, ++walked, ++handedOut, ++other) {
      EXPECT_EQ(read(walked), generic[i]);
      EXPECT_NE(handedOut.getIntf(), nullptr);  // from here on it is the generic iterator
      EXPECT_TRUE(handedOut == other);
      EXPECT_TRUE(walked == handedOut);
      EXPECT_EQ(read(handedOut), generic[i]);
    }
    EXPECT_TRUE(walked == s.end());
    EXPECT_TRUE(walked == end);
    EXPECT_TRUE(handedOut == end);
    EXPECT_TRUE(s.end().getIntf()->generic_equals(end.getIntf()));
  }

  // At the end and at the begin, reading and stepping answer (or refuse) as
  // the generic iterators do.
  template <class T>
  static void expectSameEnds(const NIMBA::Sequence<T>& s) {
    NIMBA::Iterator<T> inPlaceEnd = s.end(), genericEnd = generic(s, true);
    EXPECT_EQ(read(inPlaceEnd), read(genericEnd));
    EXPECT_EQ(thrownText([&] { ++inPlaceEnd; }), thrownText([&] { ++genericEnd; }));
    EXPECT_EQ(inPlaceEnd == s.end(), genericEnd == generic(s, true));
    NIMBA::Iterator<T> inPlaceBegin = s.begin(), genericBegin = generic(s, false);
    EXPECT_EQ(thrownText([&] { --inPlaceBegin; }), thrownText([&] { --genericBegin; }));
    EXPECT_EQ(read(inPlaceBegin), read(genericBegin));
  }

  template <class T>
  static void expectSame(const NIMBA::Sequence<T>& s) {
    expectSameWalk(s);
    expectSameEnds(s);
  }

  TRAMEL::GraphNode owner;
  std::vector<TRAMEL::GraphNode> parts;
  std::vector<TRAMEL::GraphEdge> edges;
};

TEST_F(InPlaceIterationTest, WalksAndEndsAsTheGenericIterators) {
  for (const Deviant& d : {root, other}) {
    SCOPED_TRACE(d == root ? "root" : "other deviant");
    expectSame(owner->getContained(d));
    expectSame(owner->getContainedWithoutAssociation(d));
    expectSame(owner->getTags(d));
    expectSame(owner->getEdges(d));
    expectSame(owner->getOutEdges(d));
    expectSame(owner->getInEdgesWithoutAssociation(d));
    expectSame(parts[1]->getOutEdges(d));
    expectSame(parts[0]->getTags(d));  // a list never used
  }
}

// A view typed by a class the list does not fix (its edge is no node) reads
// each element as the generic iterators do, the edge as an empty handle; a
// view typed by a base reads them all.
TEST_F(InPlaceIterationTest, AViewOfAnotherElementTypeReadsAsTheGenericIterators) {
  NIMBA::Sequence<TRAMEL::DiagramElement> contained = owner->getContainedWithoutAssociation(root);
  expectSame(NIMBA::Sequence<TRAMEL::GraphNode>(contained.getIntf(), root));
  expectSame(NIMBA::Sequence<NIMBA::ClassObject>(contained.getIntf(), root));
  expectSame(NIMBA::Sequence<NIMBA::Object>(contained.getIntf(), root));
}

// A kept out-edge iterator whose list went is refused, not read.
TEST_F(InPlaceIterationTest, AKeptEdgeViewIteratorIsRefusedOnceItsListWent) {
  NIMBA::Iterator<TRAMEL::GraphEdge> kept = owner->getOutEdges(root).begin();
  ASSERT_EQ((*kept).getIntf(), edges[0].getIntf());
  owner->getEdges(root).clear();
  EXPECT_THROW(*kept, NIMBA::Exception);
  EXPECT_THROW(++kept, NIMBA::Exception);
  EXPECT_THROW(kept.getIntf(), NIMBA::Exception);
}

// Copies advance on their own; a moved-from iterator is null.
TEST_F(InPlaceIterationTest, CopiesAdvanceOnTheirOwn) {
  NIMBA::Sequence<TRAMEL::DiagramElement> contained = owner->getContained(root);
  NIMBA::Iterator<TRAMEL::DiagramElement> first = contained.begin();
  NIMBA::Iterator<TRAMEL::DiagramElement> second = first;
  ++second;
  EXPECT_EQ((*first).getIntf(), parts[0].getIntf());
  EXPECT_EQ((*second).getIntf(), parts[1].getIntf());
  NIMBA::Iterator<TRAMEL::DiagramElement> moved = std::move(second);
  EXPECT_TRUE(second.isNull());
  EXPECT_EQ((*moved).getIntf(), parts[1].getIntf());
}

// A list assigned from a list of another element type shares nothing with
// it: an element it could not hold is refused before the list changes.
TEST_F(InPlaceIterationTest, AssigningAListOfAnotherTypeRefusesWhatItCannotHold) {
  NIMBA::Sequence<NIMBA::ClassObject> objects = NIMBA::MakeSequence<NIMBA::ClassObject>(root);
  objects.push_back(NIMBA::ClassObject(parts[2]));
  objects.push_back(NIMBA::ClassObject(owner->getTags(root).front()));
  NIMBA::Sequence<TRAMEL::DiagramElement> target = NIMBA::MakeSequence<TRAMEL::DiagramElement>(root);
  target.push_back(parts[0]);
  EXPECT_EQ(
      thrownText([&] { target.assign(NIMBA::Sequence<TRAMEL::DiagramElement>(objects.getIntf(), root)); }),
      failureText("null object while inserting into TRAMEL.SequenceOfDiagramElement",
                  "src/nimba/export/include/nimba/kernel/containers/sequence/multi_index/MultiIndexImplForRefs", 60));
  EXPECT_EQ(members(target), std::vector<TRAMEL::NSInterface::DiagramElementIntf*>{parts[0].getIntf()});

  objects.pop_back();  // what it can hold, it takes
  target.assign(NIMBA::Sequence<TRAMEL::DiagramElement>(objects.getIntf(), root));
  EXPECT_EQ(members(target), std::vector<TRAMEL::NSInterface::DiagramElementIntf*>{parts[2].getIntf()});
}

}  // namespace
}  // namespace refstest
