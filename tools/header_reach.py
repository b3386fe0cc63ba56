#!/usr/bin/python3
"""How many compilation units of a build a change to one header rebuilds.

Reads the dependencies ninja recorded (`ninja -t deps`) in a built tree and,
for each interface header of the package's classes
(export/include/tramel_datamodel/TRAMEL/NSInterface/*Intf.h), counts the
units whose dependencies include it, as a share of all units. The objects of
the public-header checks (one unit per header) and of the benchmarks are
counted apart: the figure is given without them and with them.

    header_reach.py [BUILD] [--limit PERCENT] [--header PATH ...] [--list]

With --limit, exits 1 when a header reaches more than PERCENT of the units
(without the checks and benchmarks); exits 77 (skipped) when the build holds
no test units, since a build without tests has no figure to check.
"""
import argparse
import os
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
INTERFACE_DIR = ROOT / "export/include/tramel_datamodel/TRAMEL/NSInterface"
SKIPPED = 77


def recorded_deps(build):
    """Maps each object ninja recorded to the set of its dependencies (real paths)."""
    ninja = os.environ.get("NINJA", "ninja")
    text = subprocess.run([ninja, "-C", str(build), "-t", "deps"], check=True, capture_output=True,
                          text=True).stdout
    deps = {}
    current = None
    for line in text.splitlines():
        if not line.strip():
            current = None
        elif not line[0].isspace():
            current = line.split(":", 1)[0]
            deps[current] = set()
        elif current is not None:
            path = pathlib.Path(line.strip())
            if not path.is_absolute():
                path = build / path
            deps[current].add(os.path.realpath(path))
    return deps


def is_aside(obj):
    """The public-header checks and the benchmarks, counted apart."""
    return "public_header_alone" in obj or "public_headers_check" in obj or obj.startswith("bench/")


def is_test(obj):
    return obj.startswith("tests/")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default=str(ROOT / "build"))
    parser.add_argument("--limit", type=float, help="largest share in percent a header may reach")
    parser.add_argument("--header", action="append", help="a header to count (default: every *Intf.h)")
    parser.add_argument("--list", action="store_true", help="also name the units each header reaches")
    args = parser.parse_args()
    build = pathlib.Path(args.build).resolve()

    deps = {obj: d for obj, d in recorded_deps(build).items() if obj.endswith(".o")}
    units = [obj for obj in deps if not is_aside(obj)]
    if not units:
        print(f"no units recorded in {build}")
        return SKIPPED if args.limit is not None else 1
    if args.limit is not None and not any(is_test(obj) for obj in units):
        print("the build has no test units; nothing to check")
        return SKIPPED

    headers = args.header or [str(p) for p in sorted(INTERFACE_DIR.glob("*Intf.h"))]
    print(f"{'header':34} {'units':>13} {'with checks and benchmarks':>28}")
    over = []
    for header in headers:
        real = os.path.realpath(header)
        reach = sum(1 for obj in units if real in deps[obj])
        reach_all = sum(1 for d in deps.values() if real in d)
        share = 100.0 * reach / len(units)
        share_all = 100.0 * reach_all / len(deps)
        print(f"{pathlib.Path(header).name:34} {reach:4}/{len(units)} {share:4.0f}%"
              f" {reach_all:17}/{len(deps)} {share_all:4.0f}%")
        if args.list:
            for obj in sorted(obj for obj in units if real in deps[obj]):
                print(f"    {obj}")
        if args.limit is not None and share > args.limit:
            over.append(pathlib.Path(header).name)
    if over:
        print(f"over {args.limit:g}% of the units: {', '.join(over)}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
