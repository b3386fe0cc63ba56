// Cast tables, cast, getVisitMethod and the class names bound at load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestObjects.h"
// Every class: the tests here go over each of them.
#include "TRAMEL/CastTables.h"
#include "TRAMEL/Handles.h"
#include "TRAMEL/NSImplementation/FactoryCreations.h"
#include "TRAMEL/PackageFrame.h"

using namespace frame_test;
using NIMBA::CooperativeVisitor::internal::ClassInfo;
using NIMBA::CooperativeVisitor::internal::GetClassInfo;
using NIMBA::CooperativeVisitor::internal::GetDomainTag;
using NIMBA::CooperativeVisitor::internal::VisitMethod;
using NIMBA::CooperativeVisitor::internal::VisitTable;

namespace {

// Every interface class a cast may name: the package's and NIMBA's.
template <class... T>
struct TypeList {};
typedef TypeList<TestStubModelIntf, FactoryIntf, DiagramIntf, DiagramElementIntf, GraphElementIntf, GraphEdgeIntf,
                 GraphNodeIntf, TerminalNodeIntf, SemanticModelBridgeIntf, CoreSemanticModelBridgeIntf, ElementTagIntf,
                 NIMBA::ReferenceCountingIntf, NIMBA::NSInterface::ObjectIntf, NIMBA::NSInterface::ClassObjectIntf,
                 NIMBA::NSInterface::FactoryObjectIntf, NIMBA::NSInterface::StereotypeObjectIntf,
                 NIMBA::NSInterface::ModelIntf>
    AllTargets;

// Casts `object` of class I to every target; the expectation comes from the
// language's own view of the class tree.
template <class I>
void expectCasts(const I&, TypeList<>) {}
template <class I, class T, class... Rest>
void expectCasts(const I& object, TypeList<T, Rest...>) {
  void* got = object.cast(GetClassInfo<T>());
  if (std::is_base_of<T, I>::value)
    EXPECT_EQ(got, static_cast<const void*>(&object)) << "ancestor " << typeid(T).name() << " of " << typeid(I).name();
  else
    EXPECT_EQ(got, nullptr) << "non-ancestor " << typeid(T).name() << " of " << typeid(I).name();
  expectCasts(object, TypeList<Rest...>());
}

template <class I>
void castEveryWay() {
  Object<I> object;
  expectCasts<I>(object, AllTargets());
}

size_t moduleObjectCount() {
  KESTO::ModuleObjectDeleter* list = TRAMEL::NSImplementation::getModuleObjectDeleter();
  return list ? list->count() : 0;
}

// A visitor table with the given (class info, method) entries.
struct Visitor {
  VisitTable table;
  void add(const ClassInfo& info, unsigned long method) {
    table.grow(info.domainTag + 1);
    table[info.domainTag].grow(info.classTag + 1);
    table[info.domainTag][info.classTag] = method;
  }
  ~Visitor() {
    for (size_t i = 0; i < table.size; ++i) table[i].release();
    table.release();
  }
};

}  // namespace

TEST(Cast, EveryClassToEachAncestorAndNothingElse) {
  TRAMEL::forEachInterface(TRAMEL::PackageInterfaces(),
                           [](auto* tag) { castEveryWay<std::remove_pointer_t<decltype(tag)> >(); });
}

TEST(Cast, OnlyTheFactoryIsAFactoryObject) {
  Object<FactoryIntf> factory;
  Object<GraphEdgeIntf> edge;
  Object<ElementTagIntf> tag;
  const ClassInfo& factoryObject = GetClassInfo<NIMBA::NSInterface::FactoryObjectIntf>();
  EXPECT_EQ(factory.cast(factoryObject), static_cast<void*>(&factory));
  EXPECT_EQ(edge.cast(factoryObject), nullptr);
  EXPECT_EQ(tag.cast(factoryObject), nullptr);
}

TEST(Cast, OutOfRangeTagsGiveNullAndBuildNothing) {
  Object<DiagramIntf> diagram;
  ASSERT_EQ(diagram.cast(GetClassInfo<DiagramIntf>()), &diagram);
  size_t before = moduleObjectCount();
  const ClassInfo own = GetClassInfo<DiagramIntf>();
  for (ClassInfo info : {ClassInfo{own.domainTag + 1000, 0}, ClassInfo{own.domainTag, own.classTag + 1000},
                         ClassInfo{own.domainTag + 1, own.classTag + 1}}) {
    EXPECT_EQ(diagram.cast(info), nullptr);
  }
  EXPECT_EQ(diagram.cast(GetClassInfo<GraphNodeIntf>()), &diagram);
  EXPECT_EQ(moduleObjectCount(), before);
}

// The bits of a chain answer a cast only for the domains they hold whole:
// a tag past the bits, or a domain with one of its chain's tags past them,
// goes to the table.
TEST(Cast, ChainBitsAnswerOnlyWhatTheyHold) {
  using TRAMEL::NSImplementation::casts::ChainBits;
  struct Row {
    const char* what;
    std::vector<ClassInfo> chain;
    ClassInfo asked;
    int answer;
  };
  const Row rows[] = {
      {"a tag of the chain", {{3, 5}, {3, 1}, {0, 2}}, {3, 1}, 1},
      {"a tag of the other domain of the chain", {{3, 5}, {0, 2}}, {0, 2}, 1},
      {"another tag of a domain of the chain", {{3, 5}, {0, 2}}, {3, 4}, 0},
      {"the highest tag the bits hold", {{3, 63}}, {3, 63}, 1},
      {"a tag past the bits", {{3, 5}}, {3, 64}, -1},
      {"a domain outside the chain", {{3, 5}, {0, 2}}, {1, 5}, -1},
      {"a domain whose chain has a tag past the bits", {{3, 5}, {3, 70}}, {3, 5}, -1},
      {"the other domain beside one past the bits", {{3, 70}, {0, 2}}, {0, 2}, 1},
      {"a third domain of the chain", {{3, 5}, {0, 2}, {7, 1}}, {7, 1}, -1},
  };
  for (const Row& row : rows) {
    ChainBits bits;
    for (const ClassInfo& info : row.chain) bits.add(info);
    EXPECT_EQ(row.answer, bits.answer(row.asked)) << row.what;
  }
}

TEST(Cast, EachTableIsBuiltOnceAndJoinsTheModuleObjectList) {
  auto castOnce = [](auto* tag) {
    typedef std::remove_pointer_t<decltype(tag)> I;
    Object<I>().cast(GetClassInfo<I>());
  };
  TRAMEL::forEachInterface(TRAMEL::PackageInterfaces(), castOnce);
  size_t afterFirst = moduleObjectCount();
  TRAMEL::forEachInterface(TRAMEL::PackageInterfaces(), castOnce);
  EXPECT_EQ(moduleObjectCount(), afterFirst);

  // Eleven cast tables at the front, then the two objects of initialize().
  KESTO::ModuleObjectDeleter* list = TRAMEL::NSImplementation::getModuleObjectDeleter();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), size_t(TRAMEL::kClassCount + 2));
  typedef KESTO::ModuleObjectImpl<NIMBA::CooperativeVisitor::internal::ClassMetaInfo*,
                                  boost::checked_deleter<NIMBA::CooperativeVisitor::internal::ClassMetaInfo> >
      TableObject;
  std::vector<ClassInfo> owners;
  size_t entries = 0;
  for (size_t i = 0; i < TRAMEL::kClassCount; ++i) {
    const NIMBA::CooperativeVisitor::internal::ClassMetaInfo* table = static_cast<TableObject*>(list->at(i))->get();
    ASSERT_NE(table, nullptr);
    ASSERT_GE(table->bases.size, size_t(4));
    owners.push_back(table->bases[0]);
    entries += table->bases.size;
    // Entry 0 of the cast functions means "no cast"; one follows per base.
    EXPECT_EQ(table->castFunctions.size, table->bases.size + 1);
    EXPECT_EQ(table->castFunctions[0], nullptr);
  }
  EXPECT_EQ(entries, 57u);  // the chains of the eleven classes
  for (size_t i = 0; i < owners.size(); ++i)
    for (size_t j = i + 1; j < owners.size(); ++j) EXPECT_NE(owners[i], owners[j]);
  typedef KESTO::ModuleObjectImpl<NIMBA::Model*, boost::checked_deleter<NIMBA::Model> > NullModelObject;
  EXPECT_EQ(static_cast<NullModelObject*>(list->at(TRAMEL::kClassCount))->get(), nullptr);
}

TEST(Cast, TableHoldsTheChainNearestFirst) {
  Object<TerminalNodeIntf> node;
  node.cast(GetClassInfo<TerminalNodeIntf>());
  // The chain is visible through getVisitMethod: an entry for every level
  // but the own class is found at the nearest level.
  Visitor v;
  v.add(GetClassInfo<NIMBA::ReferenceCountingIntf>(), 1);
  v.add(GetClassInfo<NIMBA::NSInterface::ClassObjectIntf>(), 2);
  v.add(GetClassInfo<DiagramElementIntf>(), 3);
  v.add(GetClassInfo<GraphNodeIntf>(), 4);
  EXPECT_EQ(node.getVisitMethod(v.table).method, 4u);
}

TEST(VisitMethod, OwnClassFirstThenNearestAncestor) {
  Object<DiagramIntf> diagram;
  Object<ElementTagIntf> tag;
  Object<GraphEdgeIntf> edge;

  Visitor elements;
  elements.add(GetClassInfo<DiagramElementIntf>(), 11);
  elements.add(GetClassInfo<GraphElementIntf>(), 12);
  VisitMethod m = diagram.getVisitMethod(elements.table);
  EXPECT_EQ(m.method, 12u);
  EXPECT_EQ(m.object, static_cast<void*>(&diagram));
  m = tag.getVisitMethod(elements.table);
  EXPECT_EQ(m.method, 0u);
  EXPECT_EQ(m.object, nullptr);

  elements.add(GetClassInfo<DiagramIntf>(), 13);
  EXPECT_EQ(diagram.getVisitMethod(elements.table).method, 13u);
  EXPECT_EQ(edge.getVisitMethod(elements.table).method, 12u);

  Visitor root;
  root.add(GetClassInfo<NIMBA::ReferenceCountingIntf>(), 7);
  EXPECT_EQ(diagram.getVisitMethod(root.table).method, 7u);
  EXPECT_EQ(tag.getVisitMethod(root.table).method, 7u);
  EXPECT_EQ(tag.getVisitMethod(root.table).object, static_cast<void*>(&tag));
}

TEST(VisitMethod, EmptyAndShortTables) {
  Object<TerminalNodeIntf> node;
  Visitor empty;
  VisitMethod m = node.getVisitMethod(empty.table);
  EXPECT_EQ(m.method, 0u);
  EXPECT_EQ(m.object, nullptr);

  // A TRAMEL row that ends before the object's own class tag: the own class
  // is skipped, the ancestors are still tried.
  const ClassInfo graphElement = GetClassInfo<GraphElementIntf>();
  ASSERT_LT(graphElement.classTag, GetClassInfo<TerminalNodeIntf>().classTag);
  Visitor shortRow;
  shortRow.add(graphElement, 5);
  EXPECT_EQ(node.getVisitMethod(shortRow.table).method, 5u);
}

TEST(VisitMethod, BuildsTheTableWhenAskedBeforeAnyCast) {
  // TestStubModel objects are made nowhere else in this test program before
  // this point in a fresh run; either way the answer must be right.
  Object<TestStubModelIntf> stub;
  Visitor v;
  v.add(GetClassInfo<NIMBA::NSInterface::ObjectIntf>(), 9);
  VisitMethod m = stub.getVisitMethod(v.table);
  EXPECT_EQ(m.method, 9u);
  EXPECT_EQ(m.object, static_cast<void*>(&stub));
}

TEST(ClassNames, TwentyTwoNamesBoundInPackageOrder) {
  const char* order[] = {"TestStubModel", "Factory",   "Diagram",      "DiagramElement",      "GraphElement",
                         "GraphEdge",     "GraphNode", "TerminalNode", "SemanticModelBridge", "CoreSemanticModelBridge",
                         "ElementTag"};
  std::vector<ClassInfo> expected;
  TRAMEL::forEachInterface(TRAMEL::PackageInterfaces(), [&](auto* tag) {
    expected.push_back(GetClassInfo<std::remove_pointer_t<decltype(tag)> >());
  });
  ASSERT_EQ(expected.size(), 11u);
  for (size_t i = 0; i < 11; ++i) {
    for (std::string prefix : {"TRAMEL.Immutable", "TRAMEL."}) {
      ClassInfo bound{};
      ASSERT_TRUE(NIMBA::CooperativeVisitor::internal::LookupTagByName((prefix + order[i]).c_str(), bound))
          << prefix << order[i];
      EXPECT_EQ(bound, expected[i]) << prefix << order[i];
    }
    // The binding at load was the first use of the tags, in package order.
    EXPECT_EQ(expected[i].classTag, i) << order[i];
    EXPECT_EQ(expected[i].domainTag, GetDomainTag<TRAMEL::VisitationDomain>());
  }
  EXPECT_NE(GetDomainTag<TRAMEL::VisitationDomain>(), GetDomainTag<NIMBA::VisitationDomain>());
}
