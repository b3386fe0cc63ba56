// The example host builds and prints a small diagram through the package's
// configuration entry and factory alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

namespace {

std::string programDirectory() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return "./";
  std::string path(buffer, static_cast<size_t>(n));
  return path.substr(0, path.rfind('/') + 1);
}

TEST(ExampleHost, BuildsAndPrintsTheDiagram) {
  const std::string dir = programDirectory();
  const std::string host = dir + "tramel_example_host";
  if (access(host.c_str(), X_OK) != 0) GTEST_SKIP() << "example host not built";
  const std::string command = "'" + host + "' '" + dir + "libtramel_datamodel.so' 2>&1";
  FILE* out = popen(command.c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::string text;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, out)) text += buffer;
  EXPECT_EQ(0, pclose(out)) << text;

  for (const char* expected :
       {"factory: made\n", "built: 6 objects\n", "objects: 6\n",
        // The registered package with its classes and the type names.
        "meta package: TRAMEL (", "  class TRAMEL.DiagramElement (abstract)\n", "    3 srcElement\n",
        "type names: 129\n",
        // The bridge owns the diagram, which contains the nodes, the edge
        // and the tag.
        "    presentation = \"Class diagram\"\n", "    owner = CoreSemanticModelBridge #",
        "    contained = [GraphNode #", "    position = \"220,40\"\n", "    srcElement = GraphNode #",
        "    dstElement = GraphNode #", "    name = \"reviewed\"\n", "    element = [GraphNode #",
        "containment:\n  Diagram #", "\n    GraphEdge #", "\n    ElementTag #"}) {
    EXPECT_NE(std::string::npos, text.find(expected)) << expected << "\n" << text;
  }
  // Objects are shown with the ids the model gave them.
  EXPECT_EQ(std::string::npos, text.find("#-1")) << text;
  // Every step of the build was taken.
  EXPECT_EQ(std::string::npos, text.find("not available")) << text;
}

}  // namespace
