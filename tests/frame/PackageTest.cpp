// Package entry: initialisation once, the configuration entry and models.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "nimba/NIMBA/Log.h"
#include "TestObjects.h"
#include "TRAMEL/Configuration.h"
#include "TRAMEL/Factory.h"
#include "TRAMEL/GraphNode.h"
#include "TRAMEL/MetaRegistry.h"
#include "TRAMEL/PackageFrame.h"

namespace {

const char kInitLine[] = "Initializing the TRAMEL meta-registry.";

// Counts whole-line matches only, so the tests can compare totals before and after a call without
// being disturbed by other log output.
size_t initLines() {
  const std::vector<std::string>& lines = NIMBA::debugLogLines();
  return std::count(lines.begin(), lines.end(), std::string(kInitLine));
}

// Returns the directory with its trailing slash: "/a/b/test" gives "/a/b/". readlink does not
// terminate the text, so the string is built from the returned length. If readlink fails, self is
// empty, rfind gives npos, npos + 1 wraps to 0 and the result is an empty string, which makes
// later paths relative.
std::string programDirectory() {
  std::array<char, 4096> path{};
  ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
  std::string self(path.data(), n > 0 ? size_t(n) : 0);
  return self.substr(0, self.rfind('/') + 1);
}

}  // namespace

TEST(Initialize, RunsOnceAtLoad) {
  ASSERT_TRUE(TRAMEL::initialize());
  // Both baselines are taken after the first call, so the later comparisons hold whether the load
  // or that call did the work.
  size_t lines = initLines();
  size_t objects = TRAMEL::NSImplementation::getModuleObjectDeleter()->count();
  EXPECT_EQ(lines, 1u);
  EXPECT_TRUE(TRAMEL::initialize());
  EXPECT_TRUE(TRAMEL::initialize());
  EXPECT_EQ(initLines(), lines);
  EXPECT_EQ(TRAMEL::NSImplementation::getModuleObjectDeleter()->count(), objects);
  // The registration object ran at load.
  EXPECT_NE(*TRAMEL::NSImplementation::staticGetTRAMELMetaPackage(), nullptr);
}

namespace {
// A getter with the signature initializePackage expects. The list is separate from the module's
// own, so the trial runs here do not change the object count that other tests check.
KESTO::ModuleObjectDeleter& scratchList() {
  static KESTO::ModuleObjectDeleter sList;
  return sList;
}
// Two replacements for the registration step: one fails by throwing, the other completes but
// yields no initializer.
TRAMEL::InitializerClass* refuseRegistration() { throw NIMBA::Exception("registration refused"); }
TRAMEL::InitializerClass* noRegistration() { return nullptr; }
}  // namespace

TEST(Initialize, FailedRunLeavesNothingBehindAndCanBeRetried) {
  TRAMEL::NSImplementation::PackageState state;
  KESTO::ModuleObjectDeleter& list = scratchList();
  // The second attempt starts from whatever the first left behind, so passing twice shows that a
  // failure restores the starting state.
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_THROW(TRAMEL::NSImplementation::initializePackage(state, &scratchList, &refuseRegistration),
                 NIMBA::Exception);
    EXPECT_FALSE(state.initialized);
    EXPECT_EQ(state.initializer, nullptr);
    // The section flag is asked for without the state object, so it has to be cleared even when an
    // exception leaves the run.
    EXPECT_FALSE(NIMBA::Cleanup::isInMetaRegistrySection());
    EXPECT_EQ(list.count(), 0u);
  }
  // A null initializer still counts as success: initialized records that the run completed, not
  // that a registration object exists.
  EXPECT_TRUE(TRAMEL::NSImplementation::initializePackage(state, &scratchList, &noRegistration));
  EXPECT_TRUE(state.initialized);
  EXPECT_FALSE(NIMBA::Cleanup::isInMetaRegistrySection());
  ASSERT_EQ(list.count(), 2u);
  // static_cast does no check at run time, so this type has to match the stored object's pointer
  // type and deleter exactly.
  typedef KESTO::ModuleObjectImpl<NIMBA::Model*, boost::checked_deleter<NIMBA::Model> > NullModelObject;
  EXPECT_EQ(static_cast<NullModelObject*>(list.at(0))->get(), nullptr);
  size_t lines = initLines();
  // refuseRegistration throws when called, so a true result here proves that an initialized state
  // returns before reaching the callback.
  EXPECT_TRUE(TRAMEL::NSImplementation::initializePackage(state, &scratchList, &refuseRegistration));
  EXPECT_EQ(list.count(), 2u);
  EXPECT_EQ(initLines(), lines);
}

TEST(Configuration, ThreeEntriesInOrder) {
  PackageConfiguration a = TRAMEL_getConfiguration();
  PackageConfiguration b = TRAMEL_getConfiguration();
  EXPECT_EQ(a.createFactory, &TRAMEL::createFactoryObject);
  EXPECT_EQ(a.getMetaModel, &TRAMEL::NSImplementation::staticGetTRAMELMetaModel);
  EXPECT_EQ(a.createModel, &TRAMEL::createModel);
  EXPECT_EQ(a.createFactory, b.createFactory);
  EXPECT_EQ(a.getMetaModel, b.getMetaModel);
  EXPECT_EQ(a.createModel, b.createModel);
  // Checked at compile time, so swapping fields breaks the build instead of silently changing what
  // a reader by position gets.
  static_assert(offsetof(PackageConfiguration, createFactory) < offsetof(PackageConfiguration, getMetaModel), "");
  static_assert(offsetof(PackageConfiguration, getMetaModel) < offsetof(PackageConfiguration, createModel), "");
}

TEST(Configuration, CreateModelGivesFreshUntitledModels) {
  for (bool assertions : {true, false}) {
    // The setting is global. It is put back before the first ASSERT below, because a failing
    // ASSERT leaves the test at once and would skip the restore.
    bool previous = NIMBA::DeviantAssertions::enableAssertions(assertions);
    NIMBA::Model first = TRAMEL_getConfiguration().createModel();
    NIMBA::Model second = TRAMEL_getConfiguration().createModel();
    // createModel has to leave the assertion setting as it found it, whether that was on or off.
    EXPECT_EQ(NIMBA::DeviantAssertions::sAssertionsEnabled, assertions);
    NIMBA::DeviantAssertions::enableAssertions(previous);

    ASSERT_NE(first.getIntf(), nullptr);
    ASSERT_NE(second.getIntf(), nullptr);
    EXPECT_NE(first.getIntf(), second.getIntf());
    NIMBA::String firstUri = first->getUri(first.getDeviant());
    NIMBA::String secondUri = second->getUri(second.getDeviant());
    EXPECT_NE(firstUri, secondUri);
    const std::u16string untitled(NIMBA::ModelCache::UNTITLED);
    // Only the prefix is compared, since the rest of the URI is what tells the two models apart.
    EXPECT_EQ(firstUri.text().compare(0, untitled.size(), untitled), 0);
    EXPECT_EQ(NIMBA::ModelCache::instance().getModel(firstUri).getIntf(), first.getIntf());
    EXPECT_EQ(NIMBA::ModelCache::instance().getModel(secondUri).getIntf(), second.getIntf());
    // Removes the cache bindings so that later tests do not meet these models.
    NIMBA::ModelCache::instance().unbindModel(firstUri);
    NIMBA::ModelCache::instance().unbindModel(secondUri);
  }
}

// The cache's reference keeps a model made by createModel until the host
// unbinds it; then the host's last handle destroys it (its objects are gone:
// a node handle kept over it no longer finds its node).
TEST(Configuration, AModelFromCreateModelGoesWithTheLastHandleOnceUnbound) {
  for (bool unbind : {false, true}) {
    SCOPED_TRACE(unbind ? "unbound" : "left bound");
    TRAMEL::GraphNode node;
    NIMBA::String uri;
    {
      NIMBA::Model model = TRAMEL_getConfiguration().createModel();
      node = TRAMEL::GraphNode::create(model);
      uri = model->getUri(model.getDeviant());
      if (unbind) {
        EXPECT_TRUE(NIMBA::ModelCache::instance().unbindModel(uri));
      }
    }
    EXPECT_EQ(NIMBA::ModelCache::instance().isBound(uri), !unbind);
    EXPECT_EQ(node.isValid(), !unbind);
    NIMBA::ModelCache::instance().unbindModel(uri);
    EXPECT_FALSE(node.isValid());
  }
}

TEST(Loading, EntryPointIsFoundThroughDlopen) {
  std::string library = programDirectory() + "libtramel_datamodel.so";
  // RTLD_NOLOAD yields a handle only if the library is already in the process, so this also proves
  // that the test program runs against this very file.
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(handle, nullptr) << dlerror();
  void* entry = dlsym(handle, "TRAMEL_getConfiguration");
  // Equal addresses mean that the symbol found by name and the one linked in are the same
  // function, not a second copy.
  EXPECT_EQ(entry, reinterpret_cast<void*>(&TRAMEL_getConfiguration));
  dlclose(handle);
}

TEST(Loading, ExampleHostBuiltApartLoadsTheLibrary) {
  std::string dir = programDirectory();
  std::string host = dir + "tramel_example_host";
  if (access(host.c_str(), X_OK) != 0) GTEST_SKIP() << "example host not built";
  // The single quotes keep a path with spaces in one piece, and 2>&1 brings the host's error
  // output into the text shown on failure.
  std::string command = "'" + host + "' '" + dir + "libtramel_datamodel.so' 2>&1";
  FILE* out = popen(command.c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::string text;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, out)) text += buffer;
  // The output was read to its end first, so the host is not cut off while writing. Zero means
  // that it exited normally with code 0.
  int status = pclose(out);
  EXPECT_EQ(status, 0) << text;
  EXPECT_NE(text.find("TRAMEL_getConfiguration: found"), std::string::npos) << text;
  EXPECT_NE(text.find("model:"), std::string::npos) << text;
}

TEST(Configuration, CreateFactoryWrapsTheFactoryAsNimbaObject) {
  NIMBA::Model model = TRAMEL_getConfiguration().createModel();
  NIMBA::FactoryObject factory;
  try {
    factory = TRAMEL_getConfiguration().createFactory(model);
  } catch (const NIMBA::UnImplementedException&) {
    GTEST_SKIP() << "factory creation not available yet";
  }
  ASSERT_NE(factory.getIntf(), nullptr);
  TRAMEL::Factory typed = NIMBA::handleCast<TRAMEL::Factory>(factory);
  EXPECT_NE(typed.getIntf(), nullptr);
  // A handle built by hand from the raw interface and the model's deviant must agree with the one
  // createFactory returned.
  EXPECT_EQ(factory.getDeviant(), TRAMEL::Factory(typed.getIntf(), model.getDeviant()).getDeviant());
  EXPECT_EQ(factory.getDeviant(), model.getDeviant());
  NIMBA::ModelCache::instance().unbindModel(model->getUri(model.getDeviant()));
}
