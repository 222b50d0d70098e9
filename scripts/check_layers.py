#!/usr/bin/env python3
"""Refuses any #include in engine/ that runs from a folder up to a higher one or out of the engine.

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
Run from anywhere; exit status 1 with one line per fault (file:line: ...).
"""
import os
import pathlib
import re
import sys

# Family folders that may include another family's folder besides elements/common.
SHARED_FAMILY_FOLDERS = {"wellarea": {"besselwell"}, "varel": {"aquitard", "well"}}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
ROW = re.compile(r"^\|\s*(\d+)\s*\|\s*([a-z_]+)\s*\|")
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


def main() -> int:
    root = pathlib.Path(__file__).resolve().parent.parent
    engine = root / "engine"
    faults = []
    levels = read_layers(root / "README.md", faults)
    if not levels:
        print("layering: no layer table found in README.md")
        return 1
    for path in sorted(engine.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        rel = path.relative_to(root)
        own = list(path.relative_to(engine).parts)
        if len(own) < 2 or own[0] not in levels:
            faults.append(f"{rel}: folder not in the layer table")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            bracket, name = match.group(1), match.group(2)
            fault = check_include(levels, own, resolve(root, path, bracket, name), name)
            if fault:
                faults.append(f"{rel}:{number}: {fault}: {line.strip()}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"layering: {len(faults)} fault(s) against the layer order")
        return 1
    print("layering: every engine include runs down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
