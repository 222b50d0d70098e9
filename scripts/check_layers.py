#!/usr/bin/env python3
"""Refuses any #include in engine/ that runs from a folder up to a higher one.

The layer table is the one in README.md, section "Layers of the engine": rows "| layer | folder |
...", from the ground up. A folder may include its own files and those of lower layers, never
those of a higher one. A file directly in engine/ or in a folder the table does not name is an
error too, so that a new folder takes its place in the table first.
Run from anywhere; exit status 1 with one line per fault (file:line: ...).
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"engine/([^/"]+)/')
ROW = re.compile(r"^\|\s*(\d+)\s*\|\s*([a-z_]+)\s*\|")


def read_layers(readme: pathlib.Path) -> dict:
    """Folder -> layer number, from the table under the heading "Layers of the engine"."""
    levels = {}
    inside = False
    for line in readme.read_text(encoding="utf-8").splitlines():
        if line.startswith("#"):
            inside = line.strip("# ").startswith("Layers of the engine")
            continue
        match = ROW.match(line) if inside else None
        if match:
            levels[match.group(2)] = int(match.group(1))
    return levels


def main() -> int:
    root = pathlib.Path(__file__).resolve().parent.parent
    engine = root / "engine"
    levels = read_layers(root / "README.md")
    if not levels:
        print("layering: no layer table found in README.md")
        return 1
    faults = []
    for path in sorted(engine.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        rel = path.relative_to(root)
        parts = path.relative_to(engine).parts
        if len(parts) < 2 or parts[0] not in levels:
            faults.append(f"{rel}: folder not in the layer table")
            continue
        own = levels[parts[0]]
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            if target not in levels:
                faults.append(f"{rel}:{number}: includes engine/{target}/, a folder not in the "
                              "layer table")
            elif levels[target] > own:
                faults.append(f"{rel}:{number}: {parts[0]}/ includes {target}/, a higher "
                              f"layer: {line.strip()}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"layering: {len(faults)} include(s) against the layer order")
        return 1
    print("layering: every engine include runs down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
