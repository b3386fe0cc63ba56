#!/usr/bin/python3
"""The generator's schema checks: each bad schema of the table (the package's
schema with one fault put in) is refused with its message, every check of
tools/generate.py has its row, and a refused run names the file and writes
nothing."""
import copy
import os
import pathlib
import subprocess
import sys
import tempfile
import tomllib
import unittest

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
sys.path.insert(0, str(ROOT / "tools"))
import generate  # noqa: E402

SCHEMA = tomllib.loads((ROOT / generate.SCHEMA).read_text())


def cls(data, name):
    return next(c for c in data["class"] if c["name"] == name)


def table(data, ref):
    """A class ("Diagram"), a property ("Diagram.owner") or a value type
    ("types.Font")."""
    if ref.startswith("types."):
        return data["types"][ref[6:]]
    name, _, prop = ref.partition(".")
    c = cls(data, name)
    return next(p for p in c["property"] if p["name"] == prop) if prop else c


def put(ref, key, value):
    def mutate(data):
        table(data, ref)[key] = value
    return mutate


def drop(ref, key):
    def mutate(data):
        del table(data, ref)[key]
    return mutate


def edit(ref, change):
    def mutate(data):
        change(table(data, ref))
    return mutate


def both(*mutations):
    def mutate(data):
        for m in mutations:
            m(data)
    return mutate


def without(items, item):
    items.remove(item)


def site(path="TRAMEL/X", line=1):
    return {"path": path, "line": line}


# (what is wrong, the change, the message)
CASES = [
    # the shape of the tables
    ("unknown top-level key", lambda d: d.update(classes=[]), "the top level: unknown key classes"),
    ("missing top-level table", lambda d: d.pop("types"), "the top level: missing key types"),
    ("unknown class key", put("GraphNode", "abstract", False), "class GraphNode: unknown key abstract"),
    ("misspelt property key", both(drop("GraphElement.edge", "flags"), put("GraphElement.edge", "flag", ["read_only"])),
     "class GraphElement.property edge: unknown key flag"),
    ("missing accessor", drop("DiagramElement.tag", "accessor"),
     "class DiagramElement.property tag: missing key accessor"),
    ("missing class name", drop("TerminalNode", "name"), "class[7]: missing key name"),
    ("bound as a string", put("Diagram.ownedTag", "lower", "0"),
     "class Diagram.property ownedTag: key lower is a string, expected an integer"),
    ("concrete as an integer", put("GraphNode", "concrete", 1),
     "class GraphNode: key concrete is an integer, expected a boolean"),
    ("flags as a string", put("GraphElement.edge", "flags", "read_only"),
     "class GraphElement.property edge: key flags is a string, expected a list of strings"),
    ("a flag that is no string", put("GraphElement.edge", "flags", [1]),
     "class GraphElement.property edge: key flags is an array, expected a list of strings"),
    ("upkeep_end as an integer", put("GraphEdge.anchorGraphElement", "upkeep_end", 3),
     "class GraphEdge.property anchorGraphElement: key upkeep_end is an integer, "
     "expected a string or a list of strings"),
    ("properties as one table", put("ElementTag", "property", {}),
     "class ElementTag: key property is a table, expected an array of tables"),
    ("unknown site key", edit("GraphNode", lambda c: c["sites"]["handle"].update(lne=3)),
     "class GraphNode.sites.handle: unknown key lne"),
    ("site line as a string", edit("GraphNode", lambda c: c["sites"]["handle"].update(line="94")),
     "class GraphNode.sites.handle: key line is a string, expected an integer"),
    ("site that is no table", edit("GraphNode", lambda c: c["sites"].update(handle=94)),
     "class GraphNode.sites: key handle is an integer, expected a table"),
    ("unknown destroy key", edit("Diagram", lambda c: c["destroy"].update(order=[])),
     "class Diagram.destroy: unknown key order"),
    ("unknown value-type key", put("types.Font", "size", 4), "types.Font: unknown key size"),
    # value types and packages
    ("value type of an unknown package", put("types.Font", "package", "FONTS"),
     "types.Font: package FONTS is none of NIMBA, KESTO, RUNE"),
    ("accessor shape", put("types.Font", "accessors", 5), "types.Font: accessors 5, expected 4 or 6"),
    ("package initialised with itself", lambda d: d["referenced_package"][0].update(initialised_with="KESTO"),
     "package KESTO: initialised with an unknown package KESTO"),
    ("type index of no package type", put("types.Font", "index", "Typeface"),
     "type Font: Typeface is no type of package KESTO"),
    # classes
    ("class listed twice", lambda d: d["class"].append(copy.deepcopy(cls(d, "GraphNode"))),
     "class GraphNode listed twice"),
    ("unknown superclass", put("GraphNode", "super", "Node"), "GraphNode: unknown superclass Node"),
    ("superclass ring", put("GraphElement", "super", "TerminalNode"),
     "Diagram: its superclass chain leads back to GraphNode"),
    ("property name twice", edit("ElementTag", lambda c: c["property"].append(dict(c["property"][0], id=3))),
     "ElementTag: a property name is listed twice"),
    ("hand group name twice", edit("Factory", lambda c: c["hand"].append(dict(c["hand"][0]))),
     "Factory: a hand name is listed twice"),
    ("override with neither containees nor a property", edit("Diagram", lambda c: c["override"][0].pop("containees")),
     "Diagram.containees: an override is either containees or names a property"),
    ("override through no own property", edit("Diagram", lambda c: c["override"][1].update(via="keeper")),
     "Diagram.semanticModel: via names keeper, no own property"),
    ("no handle site", edit("GraphNode", lambda c: c["sites"].pop("handle")),
     "GraphNode: handle and lumo sites are required"),
    ("no record site", edit("GraphNode", lambda c: c["sites"].pop("record_get_object_id")),
     "GraphNode: a concrete class needs its record sites"),
    ("record sites of two sources", edit("GraphNode", lambda c: c["sites"].update(record_get_object_id=site())),
     "GraphNode: the record sites share one source"),
    ("no release site", edit("GraphNode", lambda c: c["sites"].pop("release")),
     "GraphNode: a concrete class needs its release site"),
    ("creation names no property", put("GraphNode", "creation", ["semanticModel", "visible"]),
     "GraphNode: no property visible in its chain"),
    # interface lists
    ("interface item twice", edit("ElementTag", lambda c: c["interface"].append("name")),
     "ElementTag: interface lists an item twice"),
    ("interface names no hand group", edit("GraphEdge", lambda c: c["interface"].append("hand:route")),
     "GraphEdge: interface lists hand:route, no hand group of the class"),
    ("interface names no override", edit("GraphEdge", lambda c: c["interface"].append("override:containees")),
     "GraphEdge: interface lists override:containees, no override of the class"),
    ("getObjectSize below the root", edit("GraphNode", lambda c: c["interface"].append("object_size")),
     "GraphNode: only a root class declares getObjectSize"),
    ("override of what the class does not inherit",
     both(edit("ElementTag", lambda c: c.setdefault("override", []).append(
         {"name": "semanticModel", "property": "GraphElement.semanticModel"})),
         edit("ElementTag", lambda c: c["interface"].append("override:semanticModel"))),
     "ElementTag: overrides a property it does not inherit"),
    ("interface lists no property", edit("ElementTag", lambda c: c["interface"].append("label")),
     "ElementTag: interface lists unknown label"),
    ("interface misses a property", edit("ElementTag", lambda c: without(c["interface"], "name")),
     "ElementTag: interface misses ['name']"),
    # properties
    ("id out of order", put("ElementTag.element", "id", 3), "ElementTag.element: id 3, expected 2 (ids run 1.. in order)"),
    ("unknown kind", put("ElementTag.name", "kind", "value"), "ElementTag.name: unknown kind value"),
    ("unknown flag", put("GraphElement.edge", "flags", ["readonly"]), "GraphElement.edge: unknown flag readonly"),
    ("bounds", put("ElementTag.element", "lower", -1), "ElementTag.element: bounds -1..-1"),
    ("a single value with upper 2", put("ElementTag.name", "upper", 2),
     "ElementTag.name: only lists have an upper bound other than 1"),
    ("derived without the flag", put("DiagramElement.center", "flags", []),
     "DiagramElement.center: kind derived exactly when flagged derived"),
    ("value-typed end", put("ElementTag.name", "kind", "single_end"), "ElementTag.name: a value is an attribute"),
    ("unknown type", put("ElementTag.name", "type", "Text"), "ElementTag.name: unknown type Text"),
    ("class-typed attribute", put("ElementTag.name", "type", "Diagram"),
     "ElementTag.name: a class-typed property is an end"),
    ("getter on an end", put("GraphElement.semanticModel", "getter", "semanticModel"),
     "GraphElement.semanticModel: only a value names its getter (an end's is get<accessor>)"),
    ("a single end kept in the record", put("GraphElement.semanticModel", "in_record", True),
     "GraphElement.semanticModel: only a stored list is kept in the record"),
    ("derived end that is writable", put("DiagramElement.diagram", "flags", ["derived"]),
     "DiagramElement.diagram: a derived end is read-only"),
    # associations
    ("unknown opposite", put("DiagramElement.tag", "opposite", "ElementTag.elements"),
     "DiagramElement.tag: unknown property ElementTag.elements"),
    ("opposite without association", drop("DiagramElement.tag", "association"),
     "DiagramElement.tag: an opposite end needs an association"),
    ("stored end without association", drop("Diagram.ownedTag", "association"),
     "Diagram.ownedTag: a stored end belongs to an association"),
    ("container end without opposite", drop("DiagramElement.container", "opposite"),
     "DiagramElement.container: a container end names its opposite"),
    ("value in an association", put("ElementTag.name", "association", "A_name"),
     "ElementTag.name: only ends belong to associations"),
    ("opposite that does not name it back", put("DiagramElement.tag", "opposite", "GraphElement.contained"),
     "DiagramElement.tag: GraphElement.contained does not name it back"),
    ("ends of two association names", put("ElementTag.element", "association", "A_tag_element"),
     "DiagramElement.tag: both ends carry one association name"),
    ("association not named after its ends",
     both(put("ElementTag.element", "association", "A_tags"), put("DiagramElement.tag", "association", "A_tags")),
     "DiagramElement.tag: association A_tags is not named after its ends"),
    ("opposite declared by another class", put("GraphElement.contained", "type", "ElementTag"),
     "GraphElement.contained: the opposite end is declared by the end's type"),
    ("implicit association misnamed", put("Diagram.ownedTag", "association", "A_ownedTag"),
     "Diagram.ownedTag: association A_ownedTag does not follow the implicit naming rule"),
    ("unknown upkeep", put("ElementTag.element", "upkeep", "mirror"),
     "ElementTag.element: an end names its upkeep (['association_view', 'bridge_of_diagram', 'bridge_of_element', "
     "'combined_view', 'edge_list', 'owner_of_bridge', 'raw_list', 'semantic_model_of_bridge'])"),
    ("upkeep without its end", drop("ElementTag.element", "upkeep_end"),
     "ElementTag.element: upkeep association_view names its upkeep_end"),
    ("composite end outside NIMBA.contained", drop("Diagram.ownedTag", "subsets"),
     "Diagram.ownedTag: a composite end subsets NIMBA.contained"),
    # accessors
    ("answered through an attribute", edit("Diagram", lambda c: c["override"][1].update(via="locked")),
     "Diagram.semanticModel: only a single-valued end answers through another"),
    ("stored list kept otherwise", put("ElementTag.element", "upkeep", "raw_list"),
     "ElementTag.element: a stored list is kept by its association view"),
    ("reference end without its set site", edit("GraphEdge.srcElement", lambda p: p["sites"].pop("set")),
     "GraphEdge.srcElement: a reference end needs its set and set_only sites"),
    ("raw list end that is no list", put("DiagramElement.container", "upkeep_end", "GraphElement.semanticModel"),
     "DiagramElement.container: a raw list end is a stored list"),
    ("edge-list end alone", put("GraphEdge.srcElement", "upkeep", "bridge_of_element"),
     "GraphEdge.dstElement: the edge-list ends come in a pair"),
    ("reference end of a list upkeep", put("GraphEdge.srcElement", "upkeep", "combined_view"),
     "GraphEdge.srcElement: no policy keeps a reference end by combined_view"),
    # destroy tables
    ("destroy step twice", edit("ElementTag", lambda c: c["destroy"]["unlink"].append("element")),
     "ElementTag.destroy: unlink lists a step twice"),
    ("destroy without stereotypes", edit("ElementTag", lambda c: c["destroy"]["collect"].clear()),
     "ElementTag.destroy: collect misses stereotypes"),
    ("destroy step of no property", edit("ElementTag", lambda c: c["destroy"]["unlink"].append("tags")),
     "ElementTag.destroy: unlink names tags, no property of ElementTag"),
    ("destroy step of a value", edit("ElementTag", lambda c: c["destroy"]["unlink"].append("name")),
     "ElementTag.destroy: unlink names name, which is no end"),
    ("collect of an end that is not composite", edit("ElementTag", lambda c: c["destroy"]["collect"].append("element")),
     "ElementTag.destroy: collect names element, which is not composite"),
    ("composite end without its step", edit("Diagram", lambda c: without(c["destroy"]["collect"], "ownedTag")),
     "Diagram.destroy: collect misses the composite end Diagram.ownedTag"),
    ("inherited table missing a composite end of the class",
     edit("GraphNode", lambda c: (c.setdefault("property", []).append(copy.deepcopy(table(SCHEMA, "Diagram.ownedTag"))),
                                  c["interface"].append("ownedTag"),
                                  c["property"][-1].update(id=1, association="A_implicit_GraphNode_ElementTag_ownedTag"))),
     "GraphNode.destroy (of GraphElement): unlink misses the composite end GraphNode.ownedTag"),
]


class SchemaChecks(unittest.TestCase):
    def test_the_schema_passes(self):
        generate.Model(copy.deepcopy(SCHEMA))

    def test_each_bad_schema_gives_its_message(self):
        for what, mutate, message in CASES:
            with self.subTest(what):
                data = copy.deepcopy(SCHEMA)
                mutate(data)
                with self.assertRaises(generate.SchemaError) as refused:
                    generate.Model(data)
                self.assertEqual(str(refused.exception), message)

    def test_every_check_has_a_row(self):
        failed = set()
        plain = generate.check

        def recording(condition, message):
            if not condition:
                failed.add(sys._getframe(1).f_lineno)
            plain(condition, message)

        generate.check = recording
        try:
            for _, mutate, _ in CASES:
                data = copy.deepcopy(SCHEMA)
                mutate(data)
                try:
                    generate.Model(data)
                except generate.SchemaError:
                    pass
        finally:
            generate.check = plain
        source = pathlib.Path(generate.__file__).read_text().splitlines()
        checks = {i for i, line in enumerate(source, start=1)
                  if line.lstrip().startswith("check(") and "def check" not in line}
        self.assertEqual(sorted(checks - failed), [], "checks no row of the table makes fail")

    def test_no_change_of_one_value_ends_in_a_traceback(self):
        # Each key of every table dropped, set to a string or, for a string,
        # changed: the schema is refused with a message or passes.
        def paths(value, path):
            items = value.items() if isinstance(value, dict) else enumerate(value) if isinstance(value, list) else []
            for key, inner in items:
                yield path + [key]
                yield from paths(inner, path + [key])

        for path in list(paths(SCHEMA, [])):
            for change in ("drop", "string", "edit"):
                data = copy.deepcopy(SCHEMA)
                parent = data
                for key in path[:-1]:
                    parent = parent[key]
                key = path[-1]
                if change == "drop":
                    del parent[key]
                elif change == "string":
                    parent[key] = "Zq"
                elif isinstance(parent[key], str):
                    parent[key] += "x"
                else:
                    continue
                try:
                    generate.Model(data)
                except generate.SchemaError:
                    pass
                except Exception as e:  # noqa: BLE001
                    self.fail(f"{change} {path}: {type(e).__name__} {e}")

    def test_another_clang_format_is_refused(self):
        with tempfile.TemporaryDirectory() as bin_dir:
            tool = pathlib.Path(bin_dir) / "clang-format"
            tool.write_text("#!/bin/sh\necho 'Debian clang-format version 15.0.7'\n")
            tool.chmod(0o755)
            path = os.environ["PATH"]
            os.environ["PATH"] = bin_dir + os.pathsep + path
            try:
                with self.assertRaises(generate.FormatterError) as refused:
                    generate.clang_format()
            finally:
                os.environ["PATH"] = path
            self.assertEqual(str(refused.exception), f"clang-format 14 is needed, {tool} is Debian clang-format "
                             "version 15.0.7")

    def test_a_refused_run_names_the_file_and_writes_nothing(self):
        with tempfile.TemporaryDirectory() as tree:
            (pathlib.Path(tree) / "schema").mkdir()
            text = (ROOT / generate.SCHEMA).read_text().replace('flags = ["read_only"]', 'flag = ["read_only"]', 1)
            (pathlib.Path(tree) / generate.SCHEMA).write_text(text)
            run = subprocess.run([sys.executable, str(ROOT / "tools/generate.py"), "--root", tree],
                                 capture_output=True, text=True)
            self.assertEqual(run.returncode, 2)
            self.assertEqual(run.stderr, "schema/tramel.toml: class GraphElement.property edge: unknown key flag\n")
            self.assertEqual(sorted(p.name for p in pathlib.Path(tree).iterdir()), ["schema"])


if __name__ == "__main__":
    unittest.main(verbosity=1)
