#!/usr/bin/env python3
"""Refuses any #include in engine/ (with --window, gui/) that runs up to a higher layer, and any
include cycle of units there.

Each tree has its layer table in README.md: the engine's under the heading "Layers of the engine",
the window's under "Layers of the window"; rows "| layer | folder | ...", from the ground up, one
folder per row and each layer number once. A folder may include its own files and those of lower
layers, never those of a higher one. A family folder elements/<x> may include, of elements/, only
its own folder and, in the engine, elements/common; the exceptions are SHARED_FAMILY_FOLDERS. Every
include is checked, in quotes or angle brackets; a relative one is resolved against the including
file's folder. A file directly in the tree's top folder or in a folder the table does not name is an
error too, so that a new folder takes its place in the table first.
A unit is a .cpp and the .h of the same stem in the same folder; a unit depends on another when
either of its files includes the other's header. In the window, units that depend on each other
round a cycle are refused, with the units of each cycle listed. Across folders the layer order
already rules a cycle out; inside a folder the engine still has cycles of units (the command
language's readers and menus, the model's evaluation and polygons, and a few pairs), which are
listed with --report and not refused.
The engine includes nothing of the front ends, the render kit or the tests, nor the window's
libraries (SDL, Dear ImGui, OpenGL). Of the engine, gui/bridge/ includes any header, the rest of
gui/ engine/bridge/numbers.h alone; gui/ includes nothing of the headless front end or the tests.
./test.sh runs both checks. With --report the faults are listed and the exit status stays 0.
Run from anywhere; exit status 1 with one line per fault (file:line: ...).
"""
import argparse
import os
import pathlib
import re
import sys
from dataclasses import dataclass, field

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
ROW = re.compile(r"^\|\s*(\d+)\s*\|\s*([a-z_]+)\s*\|")
ROOTED = ("engine", "batch", "gui", "frontend", "sre", "tests")
WINDOW_LIBRARIES = ("SDL", "imgui", "GL")
# The window's folder that reaches the engine, and the one engine header the rest of the window may
# include.
WINDOW_ENGINE_FOLDER = "bridge"
WINDOW_ENGINE_HEADER = "engine/bridge/numbers.h"


@dataclass
class Tree:
    """What differs between the engine and the window: the top folder, the table's heading, the
    family folders every family may include, the families that share another's folder, and the
    rule for an include outside the tree; whether it refuses the window's libraries, and whether
    it refuses cycles of units."""
    top: str
    heading: str
    common_families: set
    shared_families: dict
    outside: object
    no_libraries: bool
    refuses_cycles: bool
    levels: dict = field(default_factory=dict)


def window_library(name: str) -> bool:
    first = name.split("/", 1)[0]
    return any(first.startswith(library) for library in WINDOW_LIBRARIES)


def engine_outside(own: tuple, target, name: str) -> str:
    """The engine: nothing outside it."""
    if target is None:
        return ""
    return f"includes {target}, outside the engine"


def window_outside(own: tuple, target, name: str) -> str:
    """The window: engine headers only from its bridge (numbers.h from anywhere), nothing of the
    headless front end or the tests."""
    if target is None:
        return ""
    if target.parts[0] == "engine":
        if own[0] == WINDOW_ENGINE_FOLDER or target.as_posix() == WINDOW_ENGINE_HEADER:
            return ""
        return f"includes {target}, an engine header outside {WINDOW_ENGINE_HEADER}"
    if target.parts[0] in ("batch", "tests"):
        return f"includes {target}, outside the window"
    return ""


# Family folders that may include another family's folder besides their own.
ENGINE = Tree("engine", "Layers of the engine", {"common"},
              {"wellarea": {"besselwell"}, "varel": {"aquitard", "well"}}, engine_outside, True,
              False)
WINDOW = Tree("gui", "Layers of the window", set(),
              {"areasink": {"varel"}, "wellarea": {"well"}}, window_outside, False, True)


def read_layers(readme: pathlib.Path, heading: str, faults: list) -> dict:
    """Folder -> layer number, from the table under the heading."""
    levels = {}
    folders_by_level = {}
    inside = False
    for line in readme.read_text(encoding="utf-8").splitlines():
        if line.startswith("#"):
            inside = line.strip("# ").startswith(heading)
            continue
        match = ROW.match(line) if inside else None
        if not match:
            continue
        level, folder = int(match.group(1)), match.group(2)
        if folder in levels:
            faults.append(f"README.md: folder {folder} named twice in the table \"{heading}\"")
        if level in folders_by_level:
            faults.append(f"README.md: layer {level} given to both {folders_by_level[level]} "
                          f"and {folder} in the table \"{heading}\"")
        levels[folder] = level
        folders_by_level[level] = folder
    return levels


def resolve(root: pathlib.Path, path: pathlib.Path, bracket: str, name: str):
    """Path of the included file relative to the repository, or None for a system header."""
    first = name.split("/", 1)[0]
    if first in ROOTED:
        return pathlib.PurePosixPath(name)
    if bracket == "<":
        return None
    target = pathlib.Path(os.path.normpath(path.parent / name))
    try:
        return pathlib.PurePosixPath(target.relative_to(root).as_posix())
    except ValueError:
        return pathlib.PurePosixPath("/" + target.as_posix())


def check_include(tree: Tree, own: tuple, target, name: str) -> str:
    """The fault of one include of a file whose parts below the tree's top are own, or ""."""
    if tree.no_libraries and window_library(name):
        return f"includes {name}, a window library"
    if target is None or target.parts[0] != tree.top:
        return tree.outside(own, target, name)
    inner = target.parts[1:]
    levels = tree.levels
    if len(inner) < 2 or inner[0] not in levels:
        return f"includes {target}, a folder not in the layer table"
    if levels[inner[0]] > levels[own[0]]:
        return (f"{own[0]}/ (layer {levels[own[0]]}) includes {inner[0]}/ "
                f"(layer {levels[inner[0]]}), a higher layer")
    if own[0] == "elements" and inner[0] == "elements" and len(own) > 2 and len(inner) > 2:
        allowed = {own[1]} | tree.common_families | tree.shared_families.get(own[1], set())
        if inner[1] not in allowed:
            return f"elements/{own[1]}/ includes elements/{inner[1]}/, another family"
    return ""


def unit_of(path) -> str:
    """A file's unit: its path without the suffix."""
    return str(pathlib.PurePosixPath(path).with_suffix(""))


def cycles(edges: dict) -> list:
    """The strongly connected components of more than one unit, each sorted (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(start):
        # Iterative, so that a long chain of units does not reach the recursion limit.
        work = [(start, iter(sorted(edges.get(start, ()))))]
        index[start] = low[start] = len(index)
        stack.append(start)
        on_stack.add(start)
        while work:
            unit, successors = work[-1]
            advanced = False
            for successor in successors:
                if successor not in index:
                    index[successor] = low[successor] = len(index)
                    stack.append(successor)
                    on_stack.add(successor)
                    work.append((successor, iter(sorted(edges.get(successor, ())))))
                    advanced = True
                    break
                if successor in on_stack:
                    low[unit] = min(low[unit], index[successor])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[unit])
            if low[unit] == index[unit]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == unit:
                        break
                if len(component) > 1:
                    found.append(sorted(component))

    for unit in sorted(edges):
        if unit not in index:
            visit(unit)
    return sorted(found)


def check_tree(root: pathlib.Path, tree: Tree, faults: list, report: bool) -> None:
    """Every include of every source below the tree's top, then the cycles of its units (listed
    as faults where the tree refuses them, else only in a report)."""
    edges = {}
    for path in sorted((root / tree.top).rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        rel = path.relative_to(root)
        own = path.relative_to(root / tree.top).parts
        if len(own) < 2 or own[0] not in tree.levels:
            faults.append(f"{rel}: folder not in the layer table")
            continue
        unit = unit_of(rel.as_posix())
        edges.setdefault(unit, set())
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            bracket, name = match.group(1), match.group(2)
            target = resolve(root, path, bracket, name)
            fault = check_include(tree, own, target, name)
            if fault:
                faults.append(f"{rel}:{number}: {fault}: {line.strip()}")
            if target is not None and target.parts[0] == tree.top and unit_of(target) != unit:
                edges[unit].add(unit_of(target))
    for component in cycles(edges):
        text = f"{tree.top}/: include cycle of units: " + ", ".join(component)
        if tree.refuses_cycles:
            faults.append(text)
        elif report:
            print(text + " (inside a folder: not refused in this tree)")


def main() -> int:
    parser = argparse.ArgumentParser(description="Checks the layer order of includes.")
    parser.add_argument("--window", action="store_true", help="check gui/ instead of engine/")
    parser.add_argument("--report", action="store_true",
                        help="list the faults without failing (exit status 0)")
    args = parser.parse_args()
    root = pathlib.Path(__file__).resolve().parent.parent
    tree = WINDOW if args.window else ENGINE
    what = "window" if args.window else "engine"
    faults = []
    tree.levels = read_layers(root / "README.md", tree.heading, faults)
    if not tree.levels:
        print(f"layering: no layer table of the {what} found in README.md")
        return 1
    check_tree(root, tree, faults, args.report)
    for fault in faults:
        print(fault)
    if faults:
        print(f"layering: {len(faults)} fault(s) against the {what}'s layer order"
              + (" (reported only)" if args.report else ""))
        return 0 if args.report else 1
    print(f"layering: every {what} include runs down"
          + (", in no cycle of units" if tree.refuses_cycles else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
