// Joining the names of an element's tags: each name trimmed and its inner
// white space collapsed, every name followed by the separator, then the whole
// trimmed and collapsed once more.
#include "HandWorlds.h"
#include "TRAMEL/ElementTag.h"

namespace handtest {
namespace {

class JoinTagsTest : public HandTest {};

TEST_P(JoinTagsTest, JoinsNamesInListOrderWithTheSeparatorRules) {
  struct Case {
    std::vector<std::u16string> names;
    std::u16string separator;
    std::u16string joined;
  } cases[] = {
      {{}, u" ", u""},
      {{}, u", ", u""},
      {{u"a", u"b"}, u" ", u"a b"},
      {{u"a", u"b"}, u",", u"a,b,"},    // the last separator stays
      {{u"a", u"b"}, u", ", u"a, b,"},  // only its white space goes
      {{u"  a  "}, u";", u"a;"},
      {{u"x \t  y"}, u"|", u"x y|"},                 // inner runs become one blank
      {{u"a", u"   ", u"", u"b"}, u",", u"a,,,b,"},  // blank names add only their separator
      {{u"b", u"a", u"b2"}, u"", u"bab2"},
      {{u"a", u"b"}, u"  ", u"a b"},      // the separator's own runs collapse too
      {{u"\u00A0a\u2003"}, u"-", u"a-"},  // the text service's wider white space
  };
  for (const Case& c : cases) {
    DiagramElement e = w->make(Kind::Node, Point());
    for (const std::u16string& name : c.names) w->tag(e, NIMBA::String(name));
    EXPECT_EQ(c.joined, e->joinTags(d, NIMBA::String(c.separator)).text())
        << NIMBA::String(c.separator).narrow() << " after " << c.names.size() << " names";
  }
}

TEST_P(JoinTagsTest, EveryKindJoinsItsOwnTags) {
  for (Kind kind : {Kind::Element, Kind::Diagram, Kind::Terminal, Kind::Edge}) {
    DiagramElement e = w->make(kind, Point());
    DiagramElement other = w->make(Kind::Node, Point());
    w->tag(e, "mine");
    w->tag(other, "theirs");
    EXPECT_EQ(u"mine.", e->joinTags(d, ".").text());
  }
}

HAND_INSTANTIATE(JoinTagsTest);

// In another deviant the join reads that deviant's tags and names.
TEST(JoinTagsInDeviants, UsesTheTagsAndNamesOfTheDeviant) {
  ObjectWorld w;
  DiagramElement e = w.make(Kind::Node, Point());
  ElementTag a = w.tag(e, "a");
  ElementTag b = w.tag(e, "b");
  a->setName(w.d, "renamed");
  EXPECT_EQ(u"renamed b", e->joinTags(w.d, " ").text());
  EXPECT_EQ(u"a b", e->joinTags(w.fRoot, " ").text());
  e->getTags(w.d).remove(ElementTag(a.getIntf(), w.d));
  EXPECT_EQ(u"b", e->joinTags(w.d, " ").text());
  EXPECT_EQ(u"a b", e->joinTags(w.fRoot, " ").text());
}

}  // namespace
}  // namespace handtest
