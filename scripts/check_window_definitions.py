#!/usr/bin/env python3
"""Refuses a function declared in a header of gui/ and defined in a source of another folder: a
class's members, and the free functions a header declares, are defined in the header's own folder
(README.md, "Layers of the window").

How: universal-ctags reads the headers of gui/ and gives every class, struct and union with its
qualified name and every function declared or defined in them (members and free functions) with
its qualified name, each with its header. nm lists the functions each built source of gui/ defines
(the strong text symbols of its object in the build, demangled); a definition's qualified name is
looked up among the declared functions, and failing that its longest leading part that names a
class of a header (a member ctags does not list, an operator, a lambda inside a member), and the
source must sit in the folder of one of the headers found (a layer's gui/<folder>/, a family's
gui/elements/<x>/). A function no header of gui/ declares (a source's own helper, a specialisation of another
library's template) is not looked at.
What it allows: inline functions and templates defined in the header itself, whose code lands as
weak symbols in every object that uses them; for the same reason, a function defined inline or a
template member defined in a source is not looked at, wherever it sits. A name declared in headers
of several folders (overloads apart) may be defined in any of them. Only the window's own sources
are read: a test that defines a function of a window header is not looked at.

    check_window_definitions.py [BUILD]     the objects of BUILD (default: build/), after the build

BUILD compiles each source of gui/ on its own, as scripts/configure.sh build configures it
(CMAKE_UNITY_BUILD off): an object of a unity batch joins several sources, so it cannot tell
which folder a definition comes from, and a unity build is refused with that advice.

Exit status 1 with one line per misplaced definition (source: name, declared in header).
"""
import argparse
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
GUI = ROOT / "gui"
CLASS_KINDS = {"class", "struct", "union"}
FUNCTION_KINDS = {"prototype", "function"}
# Parts of a demangled name that do not name a scope: ABI tags and clone suffixes.
NOISE = re.compile(r"\[abi:[^\]]*\]| \[clone [^\]]*\]")
THUNKS = ("non-virtual thunk to ", "virtual thunk to ", "covariant return thunk to ")
OPENS, CLOSES = "<([", ">)]"


def folder_of(path: pathlib.PurePath) -> str:
    """A file's folder below gui/ (a layer's, or a family's elements/<x>)."""
    return path.parent.relative_to(GUI).as_posix()


def headers() -> tuple:
    """(qualified class -> headers, qualified function -> headers) of every header of gui/."""
    result = subprocess.run(
        ["ctags", "-f", "-", "--language-force=C++", "--kinds-C++=+p", "--fields=+KZ",
         "--extras=-F", *sorted(str(path) for path in GUI.rglob("*.h"))],
        capture_output=True, text=True, check=True)
    classes, functions = {}, {}
    for line in result.stdout.splitlines():
        fields = line.split("\t")
        if len(fields) < 4 or fields[0].startswith("!_TAG_"):
            continue
        name, path, kind = fields[0].replace(" ", ""), pathlib.Path(fields[1]), fields[3]
        scope = next((field.split(":", 2)[2] for field in fields[4:]
                      if field.startswith("scope:")), "")
        qualified = f"{scope}::{name}" if scope else name
        table = classes if kind in CLASS_KINDS else functions if kind in FUNCTION_KINDS else None
        if table is not None:
            table.setdefault(qualified, set()).add(path)
    return classes, functions


def qualified_name(symbol: str) -> list:
    """The parts of a demangled function's qualified name, without template arguments
    ("aem::Foo<int>::Bar(int) const" -> ["aem", "Foo", "Bar"]), a C function's name alone; [] for
    no function."""
    symbol = NOISE.sub("", symbol)
    if re.fullmatch(r"\w+", symbol):
        return [symbol]
    for thunk in THUNKS:
        if symbol.startswith(thunk):
            symbol = symbol[len(thunk):]
    parts, current, depth, i = [], "", 0, 0
    while i < len(symbol):
        char = symbol[i]
        if depth == 0 and re.match(r"operator\b", current):
            # An operator's name runs to its parameters: "operator()" to the second parenthesis.
            start = i + 2 if symbol.startswith("()", i) else i
            end = symbol.find("(", start)
            return parts + [(current + symbol[i:end]).replace(" ", "")] if end >= 0 else []
        if char in OPENS:
            if depth == 0 and char == "(":
                return parts + [current] if current else []
            depth += 1
        elif char in CLOSES:
            depth -= 1
        elif depth == 0 and symbol.startswith("::", i):
            parts.append(current)
            current = ""
            i += 2
            continue
        elif depth == 0 and char == " ":
            # A function template's name follows its return type.
            parts, current = [], ""
            i += 1
            continue
        if depth == 0 and char not in CLOSES:
            current += char
        i += 1
    return []


def declaring_headers(parts: list, classes: dict, functions: dict) -> set:
    """The headers of gui/ that declare the function, or its class."""
    name = "::".join(parts)
    if name in functions:
        return functions[name]
    for end in range(len(parts) - 1, 0, -1):
        scope = "::".join(parts[:end])
        if scope in classes:
            return classes[scope]
    return set()


def unity_build(build: pathlib.Path) -> bool:
    """Whether the build compiles its sources in unity batches (CMAKE_UNITY_BUILD on, or objects
    of unity batches under gui/)."""
    cache = build / "CMakeCache.txt"
    if cache.is_file():
        for line in cache.read_text(errors="replace").splitlines():
            if line.startswith("CMAKE_UNITY_BUILD:"):
                value = line.split("=", 1)[-1].strip().upper()
                if value in {"ON", "1", "TRUE", "YES", "Y"}:
                    return True
    return any((build / "gui" / "CMakeFiles").glob("*.dir/Unity/*.o"))


def objects(build: pathlib.Path) -> dict:
    """Object in the build -> its source of gui/ (CMake names an object after its source's path
    below the target's folder)."""
    found = {}
    for obj in sorted((build / "gui" / "CMakeFiles").glob("*.dir/**/*.cpp.o")):
        below = obj.relative_to(build / "gui" / "CMakeFiles").parts[1:]
        source = GUI.joinpath(*below).with_suffix("")
        if source.is_file():
            found[obj] = source
    return found


def definitions(objs: list):
    """(object, demangled name) of every function an object defines for other objects to use (a
    strong text symbol), from one run of nm over them all."""
    listing = subprocess.run(["nm", "-C", "--defined-only", *map(str, objs)],
                             capture_output=True, text=True, check=True).stdout
    current = None
    for line in listing.splitlines():
        if line.endswith(":") and pathlib.Path(line[:-1]) in objs:
            current = pathlib.Path(line[:-1])
            continue
        fields = line.split(" ", 2)
        if current is not None and len(fields) == 3 and fields[1] == "T":
            yield current, fields[2]


def main() -> int:
    parser = argparse.ArgumentParser(description="Checks where the window's functions are defined.")
    parser.add_argument("build", nargs="?", default=str(ROOT / "build"))
    args = parser.parse_args()
    build = pathlib.Path(args.build).resolve()
    if unity_build(build):
        print(f"window definitions: {build} compiles gui/ in unity batches, whose objects join "
              "several sources: check a build that compiles each source on its own "
              "(scripts/configure.sh build, then cmake --build build)")
        return 1
    sources = objects(build)
    if not sources:
        print(f"window definitions: no object of gui/ in {build}: build it first "
              "(scripts/configure.sh build, then cmake --build build)")
        return 1
    classes, functions = headers()
    faults, checked = [], 0
    for obj, symbol in definitions(list(sources)):
        parts = qualified_name(symbol)
        found = declaring_headers(parts, classes, functions) if parts else set()
        if not found:
            continue
        checked += 1
        if folder_of(sources[obj]) not in {folder_of(path) for path in found}:
            where = ", ".join(sorted(str(path.relative_to(ROOT)) for path in found))
            faults.append(f"{sources[obj].relative_to(ROOT)}: {symbol} is declared in {where}: "
                          "define it in that folder")
    for fault in sorted(set(faults)):
        print(f"window definitions: {fault}")
    if faults:
        return 1
    print(f"window definitions: each of the {checked} functions that {len(set(sources.values()))} "
          "sources of gui/ define for a header of gui/ is defined in the header's folder")
    return 0


if __name__ == "__main__":
    sys.exit(main())
