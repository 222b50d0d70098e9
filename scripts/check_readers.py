#!/usr/bin/env python3
"""Refuses a line read in engine/ that is not one site of the table of reader sites.

The table is engine/command/reader_sites.h: a handle per site (`inline constexpr OwedSite
kSiteTitle{"engine/commands/mainmenu.cpp", ...}`) and kReaderSites, which lists them. The readers
are the functions of engine/ whose first parameter is a site (`const OwedSite& site`); the compiler
holds each call to the role of its site. This check holds the rest, in the sources with comments
and literals blanked:
  - every handle is listed in kReaderSites, and is used once in engine/, in the file it names;
  - a reader is called with a handle as its first argument, except where a reader built on another
    hands its caller's site on (FORWARDING); its name stands nowhere but in such a call or its
    declaration (a reader kept in a variable would read at sites of nobody's knowing);
  - no site is made outside the table (elsewhere a site type stands only as a reference), and no
    macro names a reader or a handle;
  - nothing reads through lulineio's mode 1, and only the line gate and the bridge read the front
    end's console line (READGUIALINE).
./test.sh runs the check. Run from anywhere; exit status 1 with one line per fault.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
TABLE = "engine/command/reader_sites.h"
# The readers built on others, which hand their caller's site on.
FORWARDING = {"engine/command/linegate.cpp", "engine/command/readers.cpp",
              "engine/command/menu.cpp"}
# The line gate, and the bridge that declares and hands on the front end's console line.
CONSOLE_READERS = {"engine/command/linegate.cpp", "engine/bridge/stubs.h",
                   "engine/bridge/stubs.cpp"}
SITE_TYPE = r"(?:Prompt|Owed|Question|GoAhead|Retry|Reader|Role)Site"
BLANK = re.compile(r'R"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\''
                   r"|//[^\n]*|/\*.*?\*/", re.S)


def blanked(text: str) -> str:
    """The text with literals and comments blanked, newlines kept."""
    return BLANK.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def main():
    faults = []
    sources = {str(p.relative_to(ROOT)): blanked(p.read_text())
               for p in sorted((ROOT / "engine").rglob("*")) if p.suffix in (".cpp", ".h")}
    table = (ROOT / TABLE).read_text()
    handles = dict(re.findall(r"inline constexpr \w+Site (kSite\w+)\{\s*\"([^\"]+)\"", table))
    listed = re.findall(r"&(kSite\w+)", table[table.index("kReaderSites"):])
    for name in sorted(set(handles) ^ set(listed)):
        faults.append(f"{TABLE}: {name} is " + ("not listed in kReaderSites" if name in handles
                                                 else "listed in kReaderSites but not declared"))
    readers = {m.group(1) for text in sources.values()
               for m in re.finditer(rf"\b(\w+)\(\s*const {SITE_TYPE}&", text)}
    named = re.compile(r"\bkSite\w+|\b(?:" + "|".join(sorted(readers)) + r")\b")
    uses = {name: [] for name in handles}
    for file, text in sources.items():
        def fault(at, message):
            faults.append(f"{file}:{text.count(chr(10), 0, at) + 1}: {message}")

        if file != TABLE:
            for m in re.finditer(r"\bkSite\w+", text):
                uses.setdefault(m.group(0), []).append((file, text.count("\n", 0, m.start()) + 1))
            # Outside the table a site is only referred to (const OwedSite& site), never made.
            for m in re.finditer(rf"\b{SITE_TYPE}\b(?!\s*&)", text):
                fault(m.start(), f"a reader site is made outside {TABLE}")
        for m in re.finditer(r"\b(\w+)\b(\s*\(\s*([^,)]*))?", text):
            if m.group(1) not in readers:
                continue
            argument = (m.group(3) or "").strip()
            if m.group(2) is None:
                fault(m.start(), f"{m.group(1)} is named but not called")
            elif not argument.startswith(("const ", "kSite")) and file not in FORWARDING:
                fault(m.start(), f"{m.group(1)} is called without a site of {TABLE} (its first "
                                 f"argument is {argument!r})")
        for m in re.finditer(r"^[ \t]*#[ \t]*define\b(?:[^\n\\]|\\.|\\\n)*", text, re.M):
            if named.search(m.group(0)):
                fault(m.start(), "a macro names a reader or a reader site")
        for m in re.finditer(r"\blulineio\s*\(\s*(?:kReadLine|1)\s*,", text):
            fault(m.start(), "a read through lulineio's mode 1; read through a reader of the "
                             "line's role with its site")
        if file not in CONSOLE_READERS:
            for m in re.finditer(r"\bREADGUIALINE\s*\(", text):
                fault(m.start(), "the console line is read past the line gate")
    for name, where in sorted(uses.items()):
        places = ", ".join(f"{file}:{line}" for file, line in where) or "nowhere"
        if name not in handles:
            faults.append(f"{places}: {name} is no site of {TABLE}")
        elif len(where) != 1:
            faults.append(f"{TABLE}: {name} is used {len(where)} times in engine/, not once: "
                          f"{places}")
        elif where[0][0] != handles[name]:
            faults.append(f"{places}: {name} is used here, not in {handles[name]}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
