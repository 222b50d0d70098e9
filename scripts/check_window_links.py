#!/usr/bin/env python3
"""Links the window one layer at a time, so that a call up the layers, or a use of a definition
that lives in a higher folder, fails the link as an include up the layers fails check_layers.py.

The units are the rows of the window's layer table in README.md, as scripts/check_layers.py reads
it, from the ground up, with the element row split into its family folders (gui/elements/<x>).
The build (cmake/WindowLinks.cmake) links each unit's objects, the very objects of zyfon_gui, into
a throwaway program that takes the symbols of what the unit may use without their code
(--just-symbols), so that only the unit's own references have to be resolved:
  - the objects of the rows below it; a family, the rows below the element row and the family
    folders it shares (check_layers.WINDOW.shared_families);
  - the shared front end (frontend/) and the render kit with its libraries (sre, SDL, GLEW, Dear
    ImGui, OpenGL), which any layer of the window may use;
  - of the engine, all of it for gui/bridge/, engine/bridge/numbers.cpp alone for the others.
Every symbol the link leaves undefined is refused, with the places that use it.

    check_window_links.py --units       the units, one a line: the unit (its folder below gui/),
                                        what it takes of the engine and the folders below it;
                                        cmake/WindowLinks.cmake reads them
    check_window_links.py --link UNIT --objects N -- COMMAND...
                                        runs a unit's link (the linker launcher of its target)
                                        and refuses it as above; N is the number of the unit's
                                        objects the command must carry
    check_window_links.py [BUILD]       checks the last links in BUILD (default: build/): every
                                        unit linked, nothing left undefined

Run alone: cmake --build build --target window_layer_links && scripts/check_window_links.py
"""
import argparse
import pathlib
import re
import subprocess
import sys

# The build runs this script: it leaves no compiled module in the source tree.
sys.dont_write_bytecode = True
import check_layers  # noqa: E402 (after the setting above)

ROOT = pathlib.Path(__file__).resolve().parent.parent
# Where the build keeps the links and their records (cmake/WindowLinks.cmake says the same).
LINKS = pathlib.PurePosixPath("gui/layer_links")
# The engine's objects a window layer above the bridge may use: those of the one engine header it
# may include.
NUMBERS = check_layers.WINDOW_ENGINE_HEADER[:-len(".h")] + ".cpp"
# lld's report of a symbol left undefined ("ld.lld: warning: undefined symbol: <name>"), followed by
# lines ">>> referenced by ..." that say where it is used.
UNDEFINED = re.compile(r"^\S*ld\S*: (?:warning|error): undefined symbol: (.*)$")
UNIT_NAME = re.compile(r"^[a-z_]+(/[a-z_]+)?$")


def units() -> list:
    """(unit, engine part, lower folders) from the ground up: the engine part is "engine" (all of
    it) or the source of numbers.h."""
    faults = []
    levels = check_layers.read_layers(ROOT / "README.md", check_layers.WINDOW.heading, faults)
    if faults or not levels:
        sys.exit("\n".join(faults) or "check_window_links: README.md has no window layer table")
    def sources(folder: pathlib.Path) -> bool:
        return folder.is_dir() and any(folder.rglob("*.cpp"))

    # A folder of headers alone has nothing to link.
    result, below = [], []
    for folder in sorted(levels, key=levels.get):
        engine = "engine" if folder == check_layers.WINDOW_ENGINE_FOLDER else NUMBERS
        if folder == "elements":
            families = sorted(path.name for path in (ROOT / "gui" / folder).iterdir()
                              if sources(path))
            for family in families:
                shared = sorted(check_layers.WINDOW.shared_families.get(family, ()))
                result.append((f"{folder}/{family}", engine,
                               below + [f"{folder}/{other}" for other in shared]))
        elif sources(ROOT / "gui" / folder):
            result.append((folder, engine, list(below)))
        below.append(folder)
    for unit, _, _ in result:
        if not UNIT_NAME.match(unit):
            sys.exit(f"check_window_links: gui/{unit}: a folder name of lower-case letters and _")
    return result


def record_name(unit: str) -> str:
    """The file beside the links that a unit's last link, refusing nothing, leaves."""
    return unit.replace("/", "-") + ".linked"


def undefined_symbols(text: str) -> tuple:
    """The linker's undefined symbols with the lines that say where each is referenced, and the
    rest of its output."""
    found, rest, current = {}, [], None
    for line in text.splitlines():
        match = UNDEFINED.match(line)
        if match:
            current = found.setdefault(match.group(1), [])
        elif current is not None and line.startswith(">>> "):
            current.append(line)
        else:
            current = None
            if line.strip():
                rest.append(line)
    return found, rest


def link(unit: str, objects: int, command: list) -> int:
    """Runs one unit's link and refuses any symbol it leaves undefined."""
    output = pathlib.Path(command[command.index("-o") + 1])
    record = output.parent / record_name(unit)
    record.unlink(missing_ok=True)
    result = subprocess.run(command, capture_output=True, text=True, check=False)
    found, rest = undefined_symbols(result.stdout + result.stderr)
    if result.returncode != 0:
        print("\n".join(rest), file=sys.stderr)
        return result.returncode
    if rest:
        print("\n".join(rest))
    own = sum(1 for arg in command if arg.endswith(".o") and not arg.startswith("-"))
    faults = []
    if own != objects:
        faults.append(f"the link of gui/{unit}/ carries {own} of its {objects} objects "
                      "(cmake/WindowLinks.cmake finds them by their paths)")
    for symbol in sorted(found):
        faults.append(f"gui/{unit}/ uses {symbol}, which nothing below it defines\n"
                      + "\n".join(found[symbol]))
    if faults:
        output.unlink(missing_ok=True)
        print("\n".join(f"window layer link: {fault}" for fault in faults), file=sys.stderr)
        return 1
    record.write_text("", encoding="utf-8")
    return 0


def check(build: pathlib.Path) -> int:
    """Every unit's last link in the build went through."""
    table = units()
    faults = [f"gui/{unit}: not linked in {build} (cmake --build {build} --target "
              "window_layer_links)"
              for unit, _, _ in table if not (build / LINKS / record_name(unit)).exists()]
    for fault in faults:
        print(f"window layer link: {fault}")
    if faults:
        return 1
    print(f"window layer links: each of the {len(table)} units links against the layers below "
          "it alone")
    return 0


def main() -> int:
    parser = argparse.ArgumentParser(description="Links the window one layer at a time.")
    parser.add_argument("--units", action="store_true", help="print the units for the build")
    parser.add_argument("--link", metavar="UNIT", help="run the link of UNIT (after --)")
    parser.add_argument("--objects", type=int, default=0, help="the objects of UNIT's link")
    parser.add_argument("rest", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    if args.units:
        for unit, engine, below in units():
            print(" ".join([unit, engine, *below]))
        return 0
    if args.link:
        command = args.rest[1:] if args.rest[:1] == ["--"] else args.rest
        return link(args.link, args.objects, command)
    build = pathlib.Path(args.rest[0] if args.rest else ROOT / "build")
    return check(build.resolve())


if __name__ == "__main__":
    sys.exit(main())
