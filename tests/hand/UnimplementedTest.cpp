// The operations declared but not provided refuse with their own texts,
// whatever they are given, and change nothing; the names of a diagram are
// empty.
#include <functional>

#include "HandWorlds.h"
#include "TRAMEL/Diagram.h"
#include "TRAMEL/ElementTag.h"
#include "TRAMEL/GraphEdge.h"
#include "TRAMEL/GraphElement.h"
#include "kesto/KESTO/Font.h"

namespace handtest {
namespace {

// Runs each unprovided operation from a table of calls and compares the exception's text with one
// built from the expected message, file and line. The calls share one node and one edge, which
// lets the checks after the loop show that no refusal left a change behind. A second test covers
// diagram names, which answer with empty text and do not throw.
class UnimplementedTest : public HandTest {};

TEST_P(UnimplementedTest, EveryRefusalHasItsMessageAndLine) {
  DiagramElement node = w->make(Kind::Node, Point(1, 2));
  TRAMEL::GraphEdge edge = NIMBA::handleCast<TRAMEL::GraphEdge>(w->make(Kind::Edge, Point(3, 4)));
  TRAMEL::GraphElement element = TRAMEL::castToGraphElement(node);
  w->tag(node, "t");
  const std::string hand = "TRAMEL/NSHandMaintained/";
  const std::string fontText = "The GraphElement.font derived property is not yet implemented!";
  struct Case {
    const char* what;
    std::function<void()> call;
    std::string message;
    std::string file;
    int line;
  } cases[] = {
      {"setAllTagsTo", [&] { node->setAllTagsTo(d, "t", "u"); },
       "The DiagramElement.setAllTagsTo operation is not yet implemented!", "DiagramElementImplHand", 242},
      {"setAllTagsTo, empty texts", [&] { node->setAllTagsTo(NIMBA::Deviant(), "", ""); },
       "The DiagramElement.setAllTagsTo operation is not yet implemented!", "DiagramElementImplHand", 242},
      {"connect", [&] { edge->connect(d, element, element); },
       "The GraphEdge.connect operation is not yet implemented!", "GraphEdgeImplHand", 46},
      {"connect, empty ends", [&] { edge->connect(d, TRAMEL::GraphElement(), TRAMEL::GraphElement()); },
       "The GraphEdge.connect operation is not yet implemented!", "GraphEdgeImplHand", 46},
      {"disconnect", [&] { edge->disconnect(d); }, "The GraphEdge.disconnect operation is not yet implemented!",
       "GraphEdgeImplHand", 55},
      {"route", [&] { edge->route(d); }, "The GraphEdge.route operation is not yet implemented!", "GraphEdgeImplHand",
       64},
      {"getFont", [&] { element->getFont(d); }, fontText, "GraphElementImplHand", 163},
      {"setOnlyFont", [&] { element->setOnlyFont(d, KESTO::Font("Sans", 9)); }, fontText, "GraphElementImplHand", 154},
      {"setFont reads the font first", [&] { element->setFont(d, KESTO::Font("Sans", 9)); }, fontText,
       "GraphElementImplHand", 163},
      {"setFont with the default font", [&] { element->setFont(d, KESTO::Font()); }, fontText, "GraphElementImplHand",
       163},
      {"getFont of an edge", [&] { edge->getFont(d); }, fontText, "GraphElementImplHand", 163},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.what << ": no refusal";
    } catch (const NIMBA::UnImplementedException& x) {
      EXPECT_EQ(failureText(c.message, hand + c.file, c.line), x.getText()) << c.what;
    }
  }
  EXPECT_FALSE(w->written(node));
  EXPECT_EQ(u"t", node->joinTags(d, "").text());
}

TEST_P(UnimplementedTest, DiagramNamesAreEmpty) {
  TRAMEL::Diagram diagram = TRAMEL::castToDiagram(w->make(Kind::Diagram, Point()));
  // With a tag present, an empty result also shows that the tag's name is not used as the
  // diagram's name.
  w->tag(diagram, "named");
  EXPECT_TRUE(diagram->getName(d).empty());
  EXPECT_TRUE(diagram->getFullName(d).empty());
  // A default-constructed deviant in place of d must give the same empty name.
  EXPECT_TRUE(diagram->getName(NIMBA::Deviant()).empty());
}

// Parameterised tests run only once instantiated; this runs both of them in each world.
HAND_INSTANTIATE(UnimplementedTest);

}  // namespace
}  // namespace handtest
