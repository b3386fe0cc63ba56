/*
 * Checks the visitor's tag, name and cast tables directly, without building any visitor. A tag
 * pair comes from a class and its visitation domain, so the local structs supply two classes in
 * one domain and one in another. Names and casts are then keyed by those pairs, and the last test
 * covers the growable array on its own.
 */
#include <gtest/gtest.h>

#include "nimba/kernel/visitor/CooperativeVisitor.h"

using namespace NIMBA::CooperativeVisitor::internal;

namespace {

struct DomainA {
  virtual ~DomainA() {}
};
struct DomainB {
  virtual ~DomainB() {}
};
struct A1 {
  typedef DomainA VisitationDomainType;
};
struct A2 {
  typedef DomainA VisitationDomainType;
};
struct B1 {
  typedef DomainB VisitationDomainType;
};

TEST(CooperativeVisitor, TagsAreStableAndDistinctWithinADomain) {
  const ClassInfo& a1 = GetClassInfo<A1>();
  const ClassInfo& a2 = GetClassInfo<A2>();
  const ClassInfo& b1 = GetClassInfo<B1>();
  EXPECT_EQ(&a1, &GetClassInfo<A1>());
  EXPECT_EQ(a1.domainTag, a2.domainTag);
  EXPECT_NE(a1.classTag, a2.classTag);
  EXPECT_NE(a1.domainTag, b1.domainTag);
  EXPECT_EQ(GetTag(typeid(A1), typeid(DomainA)), a1.classTag);
}

TEST(CooperativeVisitor, NamesBindToClassInfos) {
  EXPECT_TRUE(BindTagToName("Test.A1", GetClassInfo<A1>()));
  ClassInfo found{};
  ASSERT_TRUE(LookupTagByName("Test.A1", found));
  EXPECT_EQ(found, GetClassInfo<A1>());
  EXPECT_FALSE(LookupTagByName("Test.Unknown", found));
}

// Only the address of this function is compared; it is not called here, so the made-up pointer is
// never used.
void* castMarker(const void*) { return reinterpret_cast<void*>(0x10); }

TEST(ClassMetaInfo, LookupFindsRegisteredCastsOnlyAndNeverGrows) {
  ClassMetaInfo table;
  table.registerCast(GetClassInfo<A1>(), &castMarker);
  EXPECT_EQ(table.lookup(GetClassInfo<A1>()), &castMarker);
  EXPECT_EQ(table.lookup(GetClassInfo<A2>()), nullptr);
  size_t rows = table.castIndex.size;
  // A domain past the last row, such as 7 when there are 2 rows, must answer null without adding a
  // row.
  EXPECT_EQ(table.lookup(ClassInfo{rows + 5, 0}), nullptr);
  EXPECT_EQ(table.lookup(ClassInfo{GetClassInfo<A1>().domainTag, 1000}), nullptr);
  EXPECT_EQ(table.castIndex.size, rows);
  EXPECT_EQ(table.castFunctions.data[0], nullptr);
}

TEST(LightVector, GrowsExactlyAndZeroFills) {
  LightVector<size_t> v;
  v.grow(3);
  v[1] = 7;
  v.grow(5);
  EXPECT_EQ(v.size, 5u);
  EXPECT_EQ(v[1], 7u);
  EXPECT_EQ(v[4], 0u);
  // A smaller request leaves the size at 5: grow never shrinks.
  v.grow(2);
  EXPECT_EQ(v.size, 5u);
  v.release();
}

}  // namespace
