#!/usr/bin/python3
"""Adding a class takes its schema table alone: the generator, run on a copy
of the tree whose schema has StickyNote : GraphNode added (StickyNote.toml),
writes every per-class list with the new class in it, the units that hold
those lists and the new class's own compile, and the library they make links
and runs a host that uses the new class.

The library of the copy is built from the objects of the main build: a unit
whose source and headers (as the main build recorded them) the copy left
alone keeps its object; every other unit, and each new one, is compiled
again, unoptimised (the host check needs no speed).

    extra_class_test.py WORKDIR BUILD CXX [CXXFLAGS...]
"""
import concurrent.futures
import json
import os
import pathlib
import re
import shlex
import shutil
import subprocess
import sys
import unittest

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
sys.path.insert(0, str(ROOT / "tools"))
import generate  # noqa: E402
from header_reach import recorded_dependencies  # noqa: E402

# What instantiates the new class's implementation object and destroy
# passes and the tests' stub of its interface class, with the checks that
# the steps are its superclass's.
PROBE = """\
#include <type_traits>

#include "TRAMEL/NSImplementation/DestroyPasses.h"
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

# The folders of src/ whose units make the library (as src/CMakeLists.txt has them).
LIBRARY_DIRS = ["TRAMEL", "KESTO", "RUNE", "NSTemplates"]
LIBRARY_OBJECTS = "src/CMakeFiles/tramel_datamodel.dir/"

# A host of the copy's library: a sticky note with a child node; destroying
# the note destroys the child it contains.
HOST = """\
#include <cstdio>

#include "TRAMEL/TRAMEL.h"

int main() {
  PackageConfiguration configuration = TRAMEL_getConfiguration();
  NIMBA::Model model = configuration.createModel();
  NIMBA::Deviant root = model.getDeviant();
  TRAMEL::StickyNote note = TRAMEL::StickyNote::create(model);
  TRAMEL::GraphNode child = TRAMEL::GraphNode::create(model);
  child->setContainer(root, castToGraphElement(note));
  note->setText(root, "remember");
  std::printf("text=%s contained=%d\\n", note->getText(root).c_str(),
              static_cast<int>(note->getContained(root).size()));
  note->destroy(root);
  std::printf("note=%d child=%d\\n", note.isValid() ? 1 : 0, child.isValid() ? 1 : 0);
  NIMBA::ModelCache::instance().unbindModel(model->getUri(root));
  return 0;
}
"""


def main_build_units(build):
    """The library's units in the main build: source path -> (command, object path)."""
    units = {}
    for entry in json.loads((build / "compile_commands.json").read_text()):
        output = entry.get("output") or re.search(r" -o (\S+)", entry["command"]).group(1)
        if output.startswith(LIBRARY_OBJECTS):
            units[pathlib.Path(entry["file"]).resolve()] = (entry["command"], build / output)
    return units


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
        cls.build_library()

    @classmethod
    def in_tree(cls, path):
        """path's counterpart in the copy, or None when it is not of the copied folders."""
        try:
            relative = path.relative_to(ROOT)
        except ValueError:
            return None
        return cls.tree / relative if relative.parts[0] in ("export", "src") else None

    @classmethod
    def changed(cls, path):
        copy = cls.in_tree(path)
        return copy is not None and (not copy.exists() or copy.read_bytes() != path.read_bytes())

    @classmethod
    def build_library(cls):
        """Objects of every library unit of the copy: the main build's where
        nothing the unit read changed, else compiled here (cls.compiled:
        unit -> (return code, errors))."""
        units = main_build_units(cls.build)
        deps = recorded_dependencies(cls.build)
        template = next(iter(units.values()))[0]
        objects = cls.workdir / "objects"
        if objects.exists():
            shutil.rmtree(objects)
        cls.objects, jobs = [], []
        for unit in sorted(p for d in LIBRARY_DIRS for p in (cls.tree / "src" / d).rglob("*.cpp")):
            original = ROOT / unit.relative_to(cls.tree)
            command, main_object = units.get(original.resolve(), (template, None))
            if main_object is not None and main_object.exists() and main_object in deps:
                if not any(cls.changed(p) for p in [original] + deps[main_object]):
                    cls.objects.append(main_object)
                    continue
            target = objects / (str(unit.relative_to(cls.tree)) + ".o")
            target.parent.mkdir(parents=True, exist_ok=True)
            jobs.append((unit, cls.unit_command(command, unit, target)))
            cls.objects.append(target)

        def compile_unit(job):
            run = subprocess.run(job[1], capture_output=True, text=True, cwd=cls.build)
            return job[0], run.returncode, run.stderr

        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            cls.compiled = {unit: (code, errors) for unit, code, errors in pool.map(compile_unit, jobs)}

    @classmethod
    def unit_command(cls, command, unit, target):
        """The main build's command of a unit, reading the copy's headers and
        unit, unoptimised, warnings as errors, writing target."""
        words, out, skip = shlex.split(command), [], False
        for i, word in enumerate(words):
            if skip:
                skip = False
                continue
            if word in ("-o", "-c"):
                skip = True
                continue
            if word.startswith("-I"):
                copy = cls.in_tree(pathlib.Path(word[2:]))
                word = "-I" + str(copy) if copy is not None else word
            elif re.fullmatch(r"-O\w*|-g\w*", word):
                continue
            out.append(word)
        return out + ["-O0", "-Werror", "-o", str(target), "-c", str(unit)]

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
        # The units that name the class and those that walk every class are
        # compiled again for the copy's library, and compile.
        units = [p for p in sorted((self.tree / "src").rglob("*.cpp")) if "StickyNote" in p.read_text()]
        units += [self.tree / u for u in CLASS_LIST_UNITS]
        for unit in units:
            self.assertIn(unit, self.compiled)
        for unit, (code, errors) in sorted(self.compiled.items()):
            with self.subTest(unit=unit.name):
                self.assertEqual(code, 0, errors[:4000])

        probe = self.workdir / "Probe.cpp"
        probe.write_text(PROBE)
        includes = [self.tree / "export/include/tramel_datamodel", self.tree / "src", ROOT / "tests/frame"]
        includes += sorted(ROOT.glob("platform/*/export/include"))
        command = self.compiler + ["-fsyntax-only", "-DTRAMEL_BUILD"] + [f"-I{i}" for i in includes]
        run = subprocess.run(command + [str(probe)], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr[:4000])

    def test_library_links_and_a_host_uses_the_class(self):
        failed = [unit.name for unit, (code, _) in self.compiled.items() if code != 0]
        self.assertEqual(failed, [], "units that do not compile (see test_units_compile)")
        lib = self.workdir / "lib"
        lib.mkdir(exist_ok=True)
        platform = [str(self.build / f"lib{name}.so") for name in ("zrnimba", "zrkesto_util", "qv", "zrdq_services")]
        link = self.compiler + ["-shared", "-fPIC", "-Wl,-soname,libtramel_datamodel.so.0", "-Wl,--no-undefined",
                                "-o", str(lib / "libtramel_datamodel.so.0")]
        link += [str(o) for o in self.objects] + platform + [f"-Wl,-rpath,{self.build}"]
        run = subprocess.run(link, capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr[:4000])

        host = self.workdir / "StickyHost.cpp"
        host.write_text(HOST)
        includes = [self.tree / "export/include/tramel_datamodel"] + sorted(ROOT.glob("platform/*/export/include"))
        program = self.workdir / "sticky_host"
        build = self.compiler + ["-O0"] + [f"-I{i}" for i in includes] + [str(host), "-o", str(program)]
        build += [str(lib / "libtramel_datamodel.so.0")] + platform + [f"-Wl,-rpath,{lib}:{self.build}"]
        run = subprocess.run(build, capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr[:4000])

        environment = {k: v for k, v in os.environ.items() if k != "LD_LIBRARY_PATH"}
        run = subprocess.run([str(program)], capture_output=True, text=True, env=environment, timeout=60)
        self.assertEqual((run.returncode, run.stdout), (0, "text=remember contained=1\nnote=0 child=0\n"),
                         run.stderr[:4000])


if __name__ == "__main__":
    ExtraClass.workdir = pathlib.Path(sys.argv[1]).resolve()
    ExtraClass.workdir.mkdir(parents=True, exist_ok=True)
    ExtraClass.build = pathlib.Path(sys.argv[2]).resolve()
    ExtraClass.compiler = sys.argv[3:]
    unittest.main(argv=sys.argv[:1], verbosity=2)
