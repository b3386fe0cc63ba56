// The factory: construction, creation by class, by class name and from strings,
// and new models.
#include "CreateFixture.h"

#include "nimba/NIMBA/ValueObject.h"
#include "TRAMEL/Handles.h"
#include "TRAMEL/NSImplementation/FactoryImpl.h"

namespace createtest {
namespace {

using TRAMEL::NSImplementation::FactoryImpl;

// Each test gets its own factory for the fixture's model, working in the root deviant. Names and
// class-specific calls both go through this one handle, and what they create is checked through
// the model's object list.
class FactoryTest : public CreateTest {
 protected:
  // The base set-up must run first, since createNewFactory needs the model and root that it
  // provides.
  void SetUp() override {
    CreateTest::SetUp();
    factory = TRAMEL::Factory(TRAMEL::NSInterface::FactoryIntf::createNewFactory(model), root);
  }
  // The factory handle is cleared before the base tear-down runs, so the factory is released ahead
  // of the model's own clean-up.
  void TearDown() override {
    factory = TRAMEL::Factory();
    CreateTest::TearDown();
  }
  // The lumo name of what the factory made of a name, "" for an empty object.
  static std::string madeClass(const NIMBA::Object& made) {
    // The null check comes first because an empty object cannot be asked for its name. For a class
    // the result is the qualified name, such as "TRAMEL.Diagram", whichever form was asked for.
    return made.isNull() ? std::string() : std::string(made->getLumoName(false));
  }

  // This handle is the factory's only owner: the model does not list it, so clearing the handle
  // frees it.
  TRAMEL::Factory factory;
};

// The factory knows its model and has it as container, yet it takes no place in the object list
// and its object id is 0. A reference count of one confirms that the model does not hold it.
TEST_F(FactoryTest, FactoryBelongsToItsModelWithoutBeingListed) {
  ASSERT_FALSE(factory.isNull());
  EXPECT_TRUE(factory.isValid());
  EXPECT_EQ(1, factory->numRef());
  EXPECT_EQ(model.getIntf(), factory->getModelNIMBA(root).getIntf());
  // The model is cast to the class object interface first, so that both sides of the comparison
  // are pointers of the same type.
  EXPECT_EQ(NIMBA::visitorCast<NIMBA::NSInterface::ClassObjectIntf>(model.getIntf()),
            factory->getContainerNIMBA(root).getIntf());
  EXPECT_TRUE(objects(root).empty());
  EXPECT_EQ(0, factory->getObjectId(root).value());
}

// The deviant is given twice: in the model handle it decides where the factory's record is
// written, and in the factory handle it decides where later calls act. Both must name the same
// deviant.
TEST_F(FactoryTest, FactoryForAnotherDeviantHoldsItsRecordThereOnly) {
  const Deviant d = model->createDeviant();
  TRAMEL::Factory other(TRAMEL::NSInterface::FactoryIntf::createNewFactory(model.inDeviant(d)), d);
  EXPECT_TRUE(Deviant::isRecord(other->internal_getDeviation(d)));
  EXPECT_EQ(nullptr, other->internal_getDeviation(root));
  EXPECT_EQ(model.getIntf(), other->getModelNIMBA(d).getIntf());
}

// Building a factory must leave the global assertion switch as it was, whether that was on or off
// and whether the construction succeeds or throws. Both values are tried because a fixed value
// written back at the end would pass for one of them only.
TEST_F(FactoryTest, ConstructionKeepsTheAssertionSetting) {
  for (bool setting : {true, false}) {
    AssertionSetting scope(setting);
    TRAMEL::Factory made(TRAMEL::NSInterface::FactoryIntf::createNewFactory(model), root);
    EXPECT_EQ(setting, NIMBA::DeviantAssertions::sAssertionsEnabled);
    // A failed construction (a removed deviant) restores it too.
    const Deviant d = model->createDeviant();
    // The deviant is made and removed anew in each round, so the construction has to fail with
    // assertions on and off alike.
    model->removeDeviant(d);
    EXPECT_NE("", thrownText([&] { TRAMEL::NSInterface::FactoryIntf::createNewFactory(model.inDeviant(d)); }));
    EXPECT_EQ(setting, NIMBA::DeviantAssertions::sAssertionsEnabled);
  }
}

// The whole text is compared, including the position it ends with, so moving the assertion within
// FactoryImpl changes the expected string.
TEST_F(FactoryTest, DefaultConstructionIsRefused) {
  EXPECT_EQ("Assertion failed: factory cannot be default constructed at TRAMEL/NSImplementation/FactoryImpl:515: ",
            thrownText([] { FactoryImpl made; }));
}

TEST_F(FactoryTest, ObjectKindTableHoldsThePlainAndQualifiedNames) {
  const FactoryImpl::ObjectKindMap& kinds = FactoryImpl::getObjectKindMap();
  const std::vector<std::string> names = {
      "TestStubModel", "Diagram",      "GraphElement",        "GraphEdge",
      "GraphNode",     "TerminalNode", "SemanticModelBridge", "CoreSemanticModelBridge",
      "ElementTag"};
  ASSERT_EQ(18u, kinds.size());
  for (size_t kind = 0; kind < names.size(); ++kind) {
    EXPECT_EQ(static_cast<int>(kind), kinds.at(names[kind]));
    EXPECT_EQ(static_cast<int>(kind), kinds.at("TRAMEL." + names[kind]));
  }
  // Another factory changes nothing.
  TRAMEL::Factory second(TRAMEL::NSInterface::FactoryIntf::createNewFactory(model), root);
  EXPECT_EQ(18u, FactoryImpl::getObjectKindMap().size());
}

TEST_F(FactoryTest, EveryClassNameCreatesItsClassBare) {
  const char* names[] = {"TestStubModel", "Diagram",      "GraphElement",        "GraphEdge",
                         "GraphNode",     "TerminalNode", "SemanticModelBridge", "CoreSemanticModelBridge",
                         "ElementTag"};
  size_t count = 0;
  for (const char* name : names) {
    for (const std::string& asked : {std::string(name), "TRAMEL." + std::string(name)}) {
      SCOPED_TRACE(asked);
      NIMBA::Object made = factory->createFromString(root, NIMBA::String(asked.c_str()));
      EXPECT_EQ("TRAMEL." + std::string(name), madeClass(made));
      EXPECT_EQ(root, made.getDeviant());
      EXPECT_EQ(++count, objects(root).size());
      EXPECT_TRUE(made->deviant_isValid(root));
    }
  }
}

// Names must match exactly: another case, a blank at either end, an abstract or immutable class
// and the factory itself all give an empty object without throwing.
TEST_F(FactoryTest, OtherNamesGiveAnEmptyObjectButUseAnId) {
  for (const char* name : {"diagram", " Diagram", "Diagram ", "TRAMEL.ImmutableDiagram", "DiagramElement",
                           "TRAMEL.DiagramElement", "Factory", "TRAMEL.Factory", "", "NoSuchType"}) {
    SCOPED_TRACE(name);
    // This call draws an id too. If it returns 10, the two creations without an id use 11 and 12,
    // the one with id 900 draws none, and the closing call returns 13.
    const int before = model->getNextObjectId(root);
    EXPECT_TRUE(factory->createFromString(root, NIMBA::String(name)).isNull());
    EXPECT_TRUE(factory->createFromString(root, NIMBA::String(name), NIMBA::String("1")).isNull());
    EXPECT_TRUE(factory->createFromString(root, NIMBA::String(name), NIMBA::Integer(900)).isNull());
    // The two forms without id drew one each.
    EXPECT_EQ(before + 3, model->getNextObjectId(root).value());
  }
  EXPECT_TRUE(objects(root).empty());
}

// The text argument matters for value types only. A class comes out the same as without it, with
// its ends empty and its visibility false.
TEST_F(FactoryTest, ValueIsIgnoredForAClass) {
  NIMBA::Object made = factory->createFromString(root, NIMBA::String("TRAMEL.GraphEdge"), NIMBA::String("anything"));
  ASSERT_EQ("TRAMEL.GraphEdge", madeClass(made));
  // The generic object is cast to the edge interface and wrapped in a second handle, which adds
  // the third reference. Clearing made then takes exactly one away.
  TRAMEL::GraphEdge edge(NIMBA::visitorCast<TRAMEL::NSInterface::GraphEdgeIntf>(made.getIntf()), made.getDeviant());
  EXPECT_EQ(3, edge->numRef());  // both handles and the object list
  made = NIMBA::Object();
  EXPECT_EQ(2, edge->numRef());
  // No required property was set.
  EXPECT_EQ(nullptr, edge->getSrcElement(root).getIntf());
  EXPECT_EQ(nullptr, edge->getDstElement(root).getIntf());
  EXPECT_FALSE(edge->isVisible(root).value());
}

// The returned object and the one recorded under 321 are compared by address after a cast to a
// common interface, which proves they are the same object and not two with equal ids.
TEST_F(FactoryTest, CreationWithIdUsesExactlyThatId) {
  NIMBA::Object made = factory->createFromString(root, NIMBA::String("ElementTag"), NIMBA::Integer(321));
  ASSERT_EQ("TRAMEL.ElementTag", madeClass(made));
  NIMBA::ClassObject recorded = model->getObjectById(root, NIMBA::Integer(321));
  EXPECT_EQ(NIMBA::visitorCast<NIMBA::NSInterface::ClassObjectIntf>(made.getIntf()), recorded.getIntf());
  EXPECT_EQ(321, recorded->getObjectId(root).value());
}

// For a value type the text is read as its value, and without a text the type's default is made.
TEST_F(FactoryTest, ValueTypeNamesGiveValueObjects) {
  NIMBA::Object text = factory->createFromString(root, NIMBA::String("NIMBA.String"), NIMBA::String("hello"));
  ASSERT_FALSE(text.isNull());
  EXPECT_EQ(NIMBA::String("hello"), NIMBA::String(text));
  NIMBA::Object empty = factory->createFromString(root, NIMBA::String("NIMBA.String"));
  ASSERT_FALSE(empty.isNull());
  EXPECT_EQ(NIMBA::String(), NIMBA::String(empty));
  // An Integer as third argument is an id, not a value. The flag is therefore the default false,
  // although 5 might be expected to read as true.
  NIMBA::Object flag = factory->createFromString(root, NIMBA::String("NIMBA.Boolean"), NIMBA::Integer(5));
  ASSERT_FALSE(flag.isNull());
  EXPECT_FALSE(NIMBA::Boolean(flag).value());
  // The same as NIMBA's own factory makes of the name and text.
  NIMBA::Object point = factory->createFromString(root, NIMBA::String("RUNE.DPoint"));
  ASSERT_FALSE(point.isNull());
  NIMBA::ValueObject expected = NIMBA::ValueObjectFactory::createDefault("RUNE.DPoint");
  // The two points are separate objects, so they are compared by their text.
  EXPECT_EQ(expected.toString(), NIMBA::objectTo<NIMBA::ValueObject>(point).toString());
  // No object joins the model.
  EXPECT_TRUE(objects(root).empty());
}

// A value text that cannot be read throws, unlike an unknown type name, which quietly gives an
// empty object.
TEST_F(FactoryTest, UnreadableValueTextIsNimbasFailure) {
  EXPECT_NE("", thrownText([&] {
              factory->createFromString(root, NIMBA::String("NIMBA.Boolean"), NIMBA::String("not a flag"));
            }));
  EXPECT_TRUE(objects(root).empty());
}

TEST_F(FactoryTest, FactoryWithoutModelIsRefusedWithTheNullModelText) {
  // The factory stays alive and only its link to the model is cut; the next check makes sure of
  // that, so the failures below can have no other cause.
  factory->removeModelNIMBA(root);
  ASSERT_FALSE(factory->hasModelNIMBA(root));
  EXPECT_EQ(nullModelText(), thrownText([&] { factory->createFromString(root, NIMBA::String("Diagram")); }));
  // A value fails here as well when no id is given, because that form draws an id from the model
  // before the name matters.
  EXPECT_EQ(nullModelText(),
            thrownText([&] { factory->createFromString(root, NIMBA::String("NIMBA.String"), NIMBA::String("x")); }));
  EXPECT_EQ(nullModelText(),
            thrownText([&] { factory->createFromString(root, NIMBA::String("Diagram"), NIMBA::Integer(8)); }));
  EXPECT_EQ(nullModelText(), thrownText([&] { factory->createGraphEdge(root); }));
  // A value with an id needs no model.
  EXPECT_FALSE(factory->createFromString(root, NIMBA::String("NIMBA.String"), NIMBA::Integer(8)).isNull());
  EXPECT_TRUE(objects(root).empty());
}

// Only classes write a record into the deviant, so only they are refused. The value type still
// succeeds while the deviant is read-only.
TEST_F(FactoryTest, ClassNameInAReadOnlyDeviantIsRefused) {
  root.setReadOnly(true);
  const std::string text = thrownText([&] { factory->createFromString(root, NIMBA::String("Diagram")); });
  EXPECT_NE(std::string::npos, text.find("cannot write in a read-only deviant")) << text;
  // A value needs no writable deviant.
  EXPECT_FALSE(factory->createFromString(root, NIMBA::String("NIMBA.String")).isNull());
  root.setReadOnly(false);
  EXPECT_TRUE(objects(root).empty());
}

TEST_F(FactoryTest, CreationByClassMakesEachClassInTheFactorysModel) {
  std::vector<std::string> made = {
      factory->createTestStubModel(root)->getLumoName(false),
      factory->createDiagram(root)->getLumoName(false),
      factory->createGraphElement(root)->getLumoName(false),
      factory->createGraphEdge(root)->getLumoName(false),
      factory->createGraphNode(root)->getLumoName(false),
      factory->createTerminalNode(root)->getLumoName(false),
      factory->createSemanticModelBridge(root)->getLumoName(false),
      factory->createCoreSemanticModelBridge(root)->getLumoName(false),
      factory->createElementTag(root)->getLumoName(false),
  };
  const std::vector<std::string> expected = {
      "TRAMEL.TestStubModel", "TRAMEL.Diagram",      "TRAMEL.GraphElement",        "TRAMEL.GraphEdge",
      "TRAMEL.GraphNode",     "TRAMEL.TerminalNode", "TRAMEL.SemanticModelBridge", "TRAMEL.CoreSemanticModelBridge",
      "TRAMEL.ElementTag"};
  EXPECT_EQ(expected, made);
  EXPECT_EQ(9u, objects(root).size());
}

// The factory was set up with the root, but the deviant passed to the call decides where the node
// is created. The node has no valid state in the root.
TEST_F(FactoryTest, CreationByClassActsInTheDeviantGiven) {
  const Deviant d = model->createDeviant();
  TRAMEL::GraphNode node = factory->createGraphNode(d);
  EXPECT_EQ(d, node.getDeviant());
  EXPECT_TRUE(node.isValid());
  EXPECT_FALSE(node->deviant_isValid(root));
}

// Each new model is registered in the model cache under its own URI and can be found there. The
// assertion switch is tried in both positions because making a model must leave it unchanged.
TEST_F(FactoryTest, NewModelsGetDistinctUntitledUris) {
  for (bool setting : {true, false}) {
    AssertionSetting scope(setting);
    NIMBA::Model first = TRAMEL::NSInterface::FactoryIntf::createNewModel();
    NIMBA::Model second = TRAMEL::NSInterface::FactoryIntf::createNewModel();
    EXPECT_EQ(setting, NIMBA::DeviantAssertions::sAssertionsEnabled);
    const NIMBA::String firstUri = first->getUri(first.getDeviant());
    const NIMBA::String secondUri = second->getUri(second.getDeviant());
    EXPECT_NE(firstUri, secondUri);
    const std::u16string untitled(NIMBA::ModelCache::UNTITLED);
    // Compares only as many characters as the prefix has, so whatever follows it to make the URI
    // distinct does not matter.
    EXPECT_EQ(0, firstUri.text().compare(0, untitled.size(), untitled));
    EXPECT_EQ(first.getIntf(), NIMBA::ModelCache::instance().getModel(firstUri).getIntf());
    EXPECT_EQ(second.getIntf(), NIMBA::ModelCache::instance().getModel(secondUri).getIntf());
    EXPECT_EQ(0, first.getDeviant().getDeviantId());
    // Both URIs are taken out of the shared cache before the models are destroyed, so no entry is
    // left for the next round or for later tests.
    NIMBA::ModelCache::instance().unbindModel(firstUri);
    NIMBA::ModelCache::instance().unbindModel(secondUri);
    first->destroyModel();
    second->destroyModel();
  }
}

// The package's configuration makes a factory through NIMBA's general factory handle. It takes the
// deviant from the model handle, has the returned handle as sole owner, and creates by name just
// as a typed factory does.
TEST_F(FactoryTest, ConfigurationEntryWrapsANewFactory) {
  NIMBA::FactoryObject made = TRAMEL_getConfiguration().createFactory(model);
  ASSERT_FALSE(made.isNull());
  EXPECT_EQ(root, made.getDeviant());
  EXPECT_EQ(1, made->numRef());
  EXPECT_EQ("TRAMEL.Diagram", madeClass(made->createFromString(root, NIMBA::String("Diagram"))));
}

}  // namespace
}  // namespace createtest
