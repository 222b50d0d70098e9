#!/usr/bin/env python3
"""Refuses any #include in engine/ (with --window, gui/) that runs up to a higher layer.

The layer table is the one in README.md, section "Layers of the engine": rows "| layer | folder |
...", from the ground up, each layer number once. A folder may include its own files and those of
lower layers, never those of a higher one. A family folder elements/<x> may include, of elements/,
only its own folder and elements/common (elements/wellarea also elements/besselwell, whose Bessel
functions it evaluates; elements/varel also elements/aquitard and elements/well, whose data points
and transient potentials its rows take: SHARED_FAMILY_FOLDERS). The engine includes nothing of the front ends, the render
kit or the tests, nor the window's libraries (SDL, Dear ImGui, OpenGL). Every include is checked,
in quotes or angle brackets; a relative one is resolved against the including file's folder. A file
directly in engine/ or in a folder the table does not name is an error too, so that a new folder
takes its place in the table first.
With --window it checks gui/ instead, against the section "Layers of the window": rows "| layer |
folder, folder | ...", several folders sharing a layer. A file of gui/ may include its own layer's
files and those of lower layers; a family's tools (a file named <x>_tools.h or <x>_tools.cpp) stand
in the layer of tools, whatever their folder; a family folder elements/<x> includes, of elements/,
only its own folder (elements/areasink also elements/varel, elements/wellarea also elements/well:
WINDOW_SHARED_FAMILY_FOLDERS). Of the engine, gui/bridge/ includes any header, the rest of gui/
engine/bridge/numbers.h alone; gui/ includes nothing of the headless front end or the tests.
./test.sh runs both checks. With --report the faults are listed and the exit status stays 0.
Run from anywhere; exit status 1 with one line per fault (file:line: ...).
"""
import argparse
import os
import pathlib
import re
import sys

# Family folders that may include another family's folder besides elements/common.
SHARED_FAMILY_FOLDERS = {"wellarea": {"besselwell"}, "varel": {"aquitard", "well"}}
# The same for the window's family folders.
WINDOW_SHARED_FAMILY_FOLDERS = {"areasink": {"varel"}, "wellarea": {"well"}}
# The one engine header window code outside gui/bridge/ may include, and the folder of tools, the
# layer of every family's tools.
WINDOW_ENGINE_HEADER = "engine/bridge/numbers.h"
WINDOW_TOOLS_FOLDER = "tools"

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
ROW = re.compile(r"^\|\s*(\d+)\s*\|\s*([a-z_]+)\s*\|")
WINDOW_ROW = re.compile(r"^\|\s*(\d+)\s*\|\s*([a-z_]+(?:\s*,\s*[a-z_]+)*)\s*\|")
ROOTED = ("engine", "batch", "gui", "frontend", "sre", "tests")
WINDOW_LIBRARIES = ("SDL", "imgui", "GL")


def read_layers(readme: pathlib.Path, faults: list) -> dict:
    """Folder -> layer number, from the table under the heading "Layers of the engine"."""
    levels = {}
    folders_by_level = {}
    inside = False
    for line in readme.read_text(encoding="utf-8").splitlines():
        if line.startswith("#"):
            inside = line.strip("# ").startswith("Layers of the engine")
            continue
        match = ROW.match(line) if inside else None
        if not match:
            continue
        level, folder = int(match.group(1)), match.group(2)
        if folder in levels:
            faults.append(f"README.md: folder {folder} named twice in the layer table")
        if level in folders_by_level:
            faults.append(f"README.md: layer {level} given to both {folders_by_level[level]} "
                          f"and {folder}")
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


def window_library(name: str) -> bool:
    first = name.split("/", 1)[0]
    return any(first.startswith(library) for library in WINDOW_LIBRARIES)


def check_include(levels: dict, own: list, target, name: str) -> str:
    """The fault of one include, or "" when it may stay."""
    if window_library(name):
        return f"includes {name}, a window library"
    if target is None:
        return ""
    parts = target.parts
    if parts[0] != "engine":
        return f"includes {target}, outside the engine"
    if len(parts) < 3 or parts[1] not in levels:
        return f"includes {target}, a folder not in the layer table"
    if levels[parts[1]] > levels[own[0]]:
        return f"{own[0]}/ includes {parts[1]}/, a higher layer"
    if own[0] == "elements" and parts[1] == "elements" and len(parts) > 3 and len(own) > 2:
        if parts[2] not in (own[1], "common") and parts[2] not in SHARED_FAMILY_FOLDERS.get(
            own[1], set()
        ):
            return f"elements/{own[1]}/ includes elements/{parts[2]}/, another family"
    return ""


def read_window_layers(readme: pathlib.Path, faults: list) -> dict:
    """Folder of gui/ -> layer number, from the table under the heading "Layers of the window"."""
    levels = {}
    named_levels = set()
    inside = False
    for line in readme.read_text(encoding="utf-8").splitlines():
        if line.startswith("#"):
            inside = line.strip("# ").startswith("Layers of the window")
            continue
        match = WINDOW_ROW.match(line) if inside else None
        if not match:
            continue
        level = int(match.group(1))
        if level in named_levels:
            faults.append(f"README.md: layer {level} named twice in the window's layer table")
        named_levels.add(level)
        for folder in (name.strip() for name in match.group(2).split(",")):
            if folder in levels:
                faults.append(f"README.md: folder {folder} named twice in the window's layer table")
            levels[folder] = level
    return levels


def window_level(levels: dict, parts: tuple):
    """The layer of a file of gui/ given by its parts below gui/: a family's tools stand in the
    layer of tools."""
    level = levels.get(parts[0])
    if level is not None and pathlib.PurePosixPath(parts[-1]).stem.endswith("_tools"):
        level = max(level, levels.get(WINDOW_TOOLS_FOLDER, level))
    return level


def layer_name(levels: dict, parts: tuple) -> str:
    """A file's folder and layer in a fault: "elements/well/ (layer 3)"; a family's tools
    "elements/well/ tools (layer 4)"."""
    tools = window_level(levels, parts) != levels[parts[0]]
    folder = "/".join(parts[:-1]) + "/" + (" tools" if tools else "")
    return f"{folder} (layer {window_level(levels, parts)})"


def check_window_include(levels: dict, own: tuple, target, name: str) -> str:
    """The fault of one include of a file of gui/ (own: its parts below gui/), or ""."""
    if target is None:
        return ""
    parts = target.parts
    if parts[0] == "engine":
        if own[0] == "bridge" or target.as_posix() == WINDOW_ENGINE_HEADER:
            return ""
        return f"includes {target}, an engine header outside {WINDOW_ENGINE_HEADER}"
    if parts[0] in ("batch", "tests"):
        return f"includes {target}, outside the window"
    if parts[0] != "gui":
        return ""
    inner = parts[1:]
    if len(inner) < 2 or inner[0] not in levels:
        return f"includes {target}, a folder not in the window's layer table"
    own_level, target_level = window_level(levels, own), window_level(levels, inner)
    if target_level > own_level:
        return (f"{layer_name(levels, own)} includes {layer_name(levels, inner)}, "
                f"a higher layer")
    if own[0] == "elements" and inner[0] == "elements" and len(own) > 2 and len(inner) > 2:
        if inner[1] != own[1] and inner[1] not in WINDOW_SHARED_FAMILY_FOLDERS.get(own[1], set()):
            return f"elements/{own[1]}/ includes elements/{inner[1]}/, another family"
    return ""


def check_tree(root: pathlib.Path, top: str, faults: list, owner, check) -> None:
    """Every include of every source below root/top: owner(parts) is the file's folder parts or
    None when it stands in no layer; check(own, target, name) its fault."""
    for path in sorted((root / top).rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        rel = path.relative_to(root)
        own = owner(path.relative_to(root / top).parts)
        if own is None:
            faults.append(f"{rel}: folder not in the layer table")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            bracket, name = match.group(1), match.group(2)
            fault = check(own, resolve(root, path, bracket, name), name)
            if fault:
                faults.append(f"{rel}:{number}: {fault}: {line.strip()}")


def main() -> int:
    parser = argparse.ArgumentParser(description="Checks the layer order of includes.")
    parser.add_argument("--window", action="store_true", help="check gui/ instead of engine/")
    parser.add_argument("--report", action="store_true",
                        help="list the faults without failing (exit status 0)")
    args = parser.parse_args()
    root = pathlib.Path(__file__).resolve().parent.parent
    faults = []
    readme = root / "README.md"
    if args.window:
        what = "window"
        levels = read_window_layers(readme, faults)
        owner = lambda parts: parts if len(parts) >= 2 and parts[0] in levels else None
        check = lambda own, target, name: check_window_include(levels, own, target, name)
        top = "gui"
    else:
        what = "engine"
        levels = read_layers(readme, faults)
        owner = lambda parts: list(parts) if len(parts) >= 2 and parts[0] in levels else None
        check = lambda own, target, name: check_include(levels, own, target, name)
        top = "engine"
    if not levels:
        print(f"layering: no layer table of the {what} found in README.md")
        return 1
    check_tree(root, top, faults, owner, check)
    for fault in faults:
        print(fault)
    if faults:
        print(f"layering: {len(faults)} fault(s) against the {what}'s layer order"
              + (" (reported only)" if args.report else ""))
        return 0 if args.report else 1
    print(f"layering: every {what} include runs down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
