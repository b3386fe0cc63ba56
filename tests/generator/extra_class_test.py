#!/usr/bin/python3
"""Adding a class takes its schema table alone: the generator, run on a copy
of the tree whose schema has StickyNote : GraphNode added (StickyNote.toml),
writes every per-class list with the new class in it, and the units that
hold those lists and the new class's own compile.

    extra_class_test.py WORKDIR CXX [CXXFLAGS...]
"""
import concurrent.futures
import pathlib
import re
import shutil
import subprocess
import sys
import unittest

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
sys.path.insert(0, str(ROOT / "tools"))
import generate  # noqa: E402

# What instantiates the new class's implementation object and destroy
# passes and the tests' stub of its interface class, with the checks that
# the steps are its superclass's.
PROBE = """\
#include <type_traits>

#include "TRAMEL/NSImplementation/Implementations.h"
#include "TestObjects.h"

namespace destroypass = TRAMEL::NSImplementation::destroypass;
using TRAMEL::NSInterface::GraphNodeIntf;
using TRAMEL::NSInterface::StickyNoteIntf;
static_assert(std::is_same<destroypass::DestroySteps<StickyNoteIntf>::Unlink,
                           destroypass::DestroySteps<GraphNodeIntf>::Unlink>::value, "unlink steps inherited");
static_assert(std::is_same<destroypass::DestroySteps<StickyNoteIntf>::Collect,
                           destroypass::DestroySteps<GraphNodeIntf>::Collect>::value, "collect steps inherited");

int probe() {
  TRAMEL::NSImplementation::StickyNoteImpl* made = new TRAMEL::NSImplementation::StickyNoteImpl();
  frame_test::Object<StickyNoteIntf> stub;
  frame_test::Object<TRAMEL::NSInterface::FactoryIntf> factory;
  return made != nullptr && stub.numRef() == 0 && factory.numRef() == 0;
}
"""

# Hand-written units that walk a list of every class.
CLASS_LIST_UNITS = ["src/TRAMEL/NSMetaRegistry/TRAMELMetaPackage.cpp"]


class ExtraClass(unittest.TestCase):
    workdir = None
    compiler = []

    @classmethod
    def setUpClass(cls):
        tree = cls.workdir / "tree"
        if tree.exists():
            shutil.rmtree(tree)
        for folder in ("export", "src", "schema"):
            shutil.copytree(ROOT / folder, tree / folder)
        schema = (tree / generate.SCHEMA).read_text()
        at = schema.index('[[class]]\nname = "SemanticModelBridge"')
        schema = schema[:at] + (HERE / "StickyNote.toml").read_text() + "\n" + schema[at:]
        (tree / generate.SCHEMA).write_text(schema)
        for path, text in generate.render_all(tree).items():
            (tree / path).parent.mkdir(parents=True, exist_ok=True)
            (tree / path).write_text(text)
        cls.tree = tree

    def read(self, path):
        return (self.tree / path).read_text()

    def test_creation_order_has_it_after_its_superclass(self):
        text = self.read("src/TRAMEL/NSMetaRegistry/SchemaData.cpp")
        order = re.search(r"kCreationOrder\[kClassCount\] = \{([^}]*)\}", text).group(1)
        names = re.findall(r"ClassIndex::(\w+)", order)
        self.assertEqual(len(names), len(set(names)))
        self.assertIn("StickyNote", names)
        self.assertLess(names.index("GraphNode"), names.index("StickyNote"))

    def test_handles_header_includes_it(self):
        self.assertIn('#include "TRAMEL/StickyNote.h"', self.read("export/include/tramel_datamodel/TRAMEL/Handles.h"))

    def test_units_compile(self):
        probe = self.workdir / "Probe.cpp"
        probe.write_text(PROBE)
        units = [p for p in sorted((self.tree / "src").rglob("*.cpp")) if "StickyNote" in p.read_text()]
        units += [self.tree / u for u in CLASS_LIST_UNITS] + [probe]
        includes = [self.tree / "export/include/tramel_datamodel", self.tree / "src", ROOT / "tests/frame"]
        includes += sorted(ROOT.glob("platform/*/export/include"))
        command = self.compiler + ["-fsyntax-only", "-DTRAMEL_BUILD"] + [f"-I{i}" for i in includes]

        def compile_unit(unit):
            run = subprocess.run(command + [str(unit)], capture_output=True, text=True)
            return unit, run.returncode, run.stderr

        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            results = list(pool.map(compile_unit, units))
        for unit, code, errors in results:
            with self.subTest(unit=unit.name):
                self.assertEqual(code, 0, errors[:4000])


if __name__ == "__main__":
    ExtraClass.workdir = pathlib.Path(sys.argv[1]).resolve()
    ExtraClass.workdir.mkdir(parents=True, exist_ok=True)
    ExtraClass.compiler = sys.argv[2:]
    unittest.main(argv=sys.argv[:1], verbosity=2)
