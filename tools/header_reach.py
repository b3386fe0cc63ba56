#!/usr/bin/python3
"""How many compilation units of a build a change to one header rebuilds.

Reads the dependencies ninja recorded (`ninja -t deps`) in a built tree and,
for each interface header of the package's classes
(export/include/tramel_datamodel/TRAMEL/NSInterface/*Intf.h), counts the
units whose dependencies include it, as a share of all units. The objects of
the public-header checks (one unit per header) and of the benchmarks are
counted apart: the figure is given without them and with them.

    header_reach.py [BUILD] [--header PATH ...] [--list]
                    [--limit PERCENT] [--ceiling NAME=PERCENT ...]

With --limit, exits 1 when a header reaches more than PERCENT of the units
(without the checks and benchmarks; --ceiling sets another share for the
header of that file name), and 77 (skipped) when the tree has not compiled
every unit of its build, or has no tests: there is no figure to check then.
"""
import argparse
import os
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
INTERFACE_DIR = ROOT / "export/include/tramel_datamodel/TRAMEL/NSInterface"
SKIPPED = 77


def ninja(build, *tool):
    return subprocess.run([os.environ.get("NINJA", "ninja"), "-C", str(build), "-t", *tool], check=True,
                          capture_output=True, text=True).stdout


def recorded_dependencies(build):
    """What each output of the build read, as ninja recorded it: resolved
    output path -> resolved paths of its dependencies."""
    resolved = {}

    def resolve(name):
        if name not in resolved:
            resolved[name] = (build / name).resolve()
        return resolved[name]

    deps, current = {}, None
    for line in ninja(build, "deps").splitlines():
        if not line.strip():
            continue
        if not line[0].isspace():
            current = resolve(line.split(":")[0])
            deps[current] = []
        else:
            deps[current].append(resolve(line.strip()))
    return deps


def is_aside(obj):
    """The public-header checks and the benchmarks, counted apart."""
    return "public_header" in obj or obj.startswith("bench/")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default=str(ROOT / "build"))
    parser.add_argument("--header", action="append", help="a header to count (default: every *Intf.h)")
    parser.add_argument("--list", action="store_true", help="also name the units each header reaches")
    parser.add_argument("--limit", type=float, help="largest share in percent a header may reach")
    parser.add_argument("--ceiling", action="append", default=[], metavar="NAME=PERCENT",
                        help="another largest share for the header of that file name")
    args = parser.parse_args()
    build = pathlib.Path(args.build).resolve()
    ceilings = {name: float(share) for name, share in (c.split("=", 1) for c in args.ceiling)}

    deps = {}
    for path, read in recorded_dependencies(build).items():
        if path.suffix == ".o":
            deps[path.relative_to(build).as_posix()] = {str(p) for p in read}
    units = [obj for obj in deps if not is_aside(obj)]
    if args.limit is not None:
        built = {t.split(":")[0] for t in ninja(build, "targets", "all").splitlines()}
        missing = [obj for obj in built if obj.endswith(".o") and not is_aside(obj) and obj not in deps]
        if missing or not any(obj.startswith("tests/") for obj in units):
            print(f"{len(missing)} units not compiled yet, or no tests; nothing to check")
            return SKIPPED
    if not units:
        print(f"no units recorded in {build}")
        return 1

    headers = args.header or [str(p) for p in sorted(INTERFACE_DIR.glob("*Intf.h"))]
    print(f"{'header':34} {'units':>13} {'with checks and benchmarks':>28}")
    over = []
    for header in headers:
        name = pathlib.Path(header).name
        real = str(pathlib.Path(header).resolve())
        reach = sum(1 for obj in units if real in deps[obj])
        reach_all = sum(1 for read in deps.values() if real in read)
        share = 100.0 * reach / len(units)
        share_all = 100.0 * reach_all / len(deps)
        print(f"{name:34} {reach:4}/{len(units)} {share:4.0f}% {reach_all:17}/{len(deps)} {share_all:4.0f}%")
        if args.list:
            for obj in sorted(obj for obj in units if real in deps[obj]):
                print(f"    {obj}")
        limit = ceilings.get(name, args.limit)
        if limit is not None and share > limit:
            over.append(f"{name} ({share:.1f}% > {limit:g}%)")
    if over:
        print("reach more of the units than they may: " + ", ".join(over))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
