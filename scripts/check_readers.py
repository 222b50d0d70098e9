#!/usr/bin/env python3
"""Refuses a call of a line reader in engine/ that the table of reader sites does not list.

The table is engine/command/reader_sites.md. Its first table names the five roles in which the
engine reads an input line and the readers of each (every name in backticks in its "readers"
column); its "Sites" table has one row per function that calls a reader: | file | function |
reader | role | reads | from a command file |. Every use of a reader's name inside a function
body or an initialiser of a .cpp or .h file under engine/ must have its row, with the reader's
role; every row must have a use left; reading through lulineio's mode 1 (lulineio(kReadLine, ...)
or lulineio(1, ...)) is refused wherever it is written, and so is the front end's console line
(READGUIALINE) outside the line gate and the bridge. The function is the one the use is
written in, as the code names it (Class::function for a member defined in its class or out of
it; a lambda counts as the function around it; an initialiser at namespace scope as the variable
it initialises). The last column is "yes", "through its callers" or "no: " and the reason.

./test.sh runs the check. Run from anywhere; exit status 1 with one line per fault.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
TABLE = ROOT / "engine" / "command" / "reader_sites.md"
ROLES = ("prompt", "owed", "question", "go-ahead", "retry")
REACH = re.compile(r"^(yes|through its callers|no: .+)$")
# The front end's line for the engine: read by the line gate alone (and handed on by the bridge).
CONSOLE = "READGUIALINE"
CONSOLE_READERS = ("engine/command/linegate.cpp", "engine/bridge/stubs.cpp")
IDENT = re.compile(r"[A-Za-z_~][A-Za-z_0-9]*(?:\s*::\s*~?[A-Za-z_][A-Za-z_0-9]*)*")


def strip(text: str) -> str:
    """The text with comments, string and character literals and preprocessor lines blanked
    (newlines kept, so that positions keep their line numbers)."""
    out = []
    i = 0
    n = len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == "#":
            j = i
            while j < n and text[j] != "\n":
                if text[j] == "\\" and j + 1 < n and text[j + 1] == "\n":
                    out.append(" \n")
                    j += 2
                    continue
                out.append(" ")
                j += 1
            i = j
            continue
        if c == "\n":
            out.append(c)
            line_start = True
            i += 1
            continue
        if c in " \t":
            out.append(c)
            i += 1
            continue
        line_start = False
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                out.append(" ")
                i += 1
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
            continue
        raw = re.match(r'R"([^(\s]*)\(', text[i:i + 20])
        if raw and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            close = ")" + raw.group(1) + '"'
            end = text.find(close, i + raw.end())
            end = n if end < 0 else end + len(close)
            out.append('"' + re.sub(r"[^\n]", " ", text[i + 1:end - 1]) + '"')
            i = end
            continue
        if c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (min(j, n) - i - 1) + (c if j < n else ""))
            i = j + 1
            continue
        out.append(c)
        i += 1
    return "".join(out)


def header_kind(header: str):
    """What a brace opened outside any function opens: ('ns'|'class'|'func'|'init', name)."""
    h = " ".join(header.split())
    h = re.sub(r"^(?:public|private|protected)\s*:\s*", "", h)
    if re.search(r"\bnamespace\b", h) or re.fullmatch(r'extern\s*"\s*"', h):
        return "ns", ""
    h = re.sub(r"^template\s*<.*?>\s*", "", h)
    paren = h.find("(")
    equals = h.find("=")
    m = re.match(r"(?:\w+\s+)*?(struct|class|union|enum)\b(?:\s+class)?\s*([A-Za-z_]\w*)?", h)
    if m and (paren < 0 or m.end() < paren):
        return "class", m.group(2) or ""
    if paren >= 0 and (equals < 0 or paren < equals):
        before = h[:paren].rstrip()
        names = IDENT.findall(before)
        if re.search(r"\boperator\b", before):
            return "func", "operator"
        return "func", re.sub(r"\s+", "", names[-1]) if names else "?"
    before = h[:equals] if equals >= 0 else h
    names = IDENT.findall(before)
    return "init", re.sub(r"\s+", "", names[-1]) if names else "?"


def occurrences(path: pathlib.Path, names):
    """(enclosing function, identifier, line, first argument) of each use of the names inside a
    function body or an initialiser."""
    text = strip(path.read_text())
    stack = []  # (kind, name)
    boundary = 0
    parens = 0
    found = []
    ident = re.compile(r"[A-Za-z_]\w*")
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if c.isalpha() or c == "_":
            m = ident.match(text, i)
            word = m.group(0)
            inside = any(k in ("func", "init") for k, _ in stack)
            # Outside a function a name is declared or defined, unless it stands where a value
            # does (a reader's address kept in a variable or a member).
            if word in names and (inside or text[:i].rstrip()[-1:] in ("=", "&", ",", "(", "{")):
                call = re.match(r"\s*\(\s*([^,)]*)", text[m.end():])
                if inside:
                    function = next(name for kind, name in stack if kind in ("func", "init"))
                else:
                    declared = IDENT.findall(text[boundary:i].split("=")[0])
                    function = re.sub(r"\s+", "", declared[-1]) if declared else "?"
                classes = [name for kind, name in stack if kind == "class"]
                full = "::".join(classes + [function]) if "::" not in function else function
                found.append((full, word, text.count("\n", 0, i) + 1,
                              call.group(1).strip() if call else None))
            i = m.end()
            continue
        if c == "(":
            parens += 1
        elif c == ")":
            parens = max(parens - 1, 0)
        elif c == "{":
            if parens > 0 or any(k in ("func", "init") for k, _ in stack):
                stack.append(("block", ""))
            else:
                stack.append(header_kind(text[boundary:i]))
                boundary = i + 1
        elif c == "}":
            if stack:
                kind = stack.pop()[0]
                if kind != "block" or not any(k in ("func", "init") for k, _ in stack):
                    if parens == 0:
                        boundary = i + 1
        elif c == ";" and parens == 0:
            boundary = i + 1
        i += 1
    return found


def cells(line: str):
    return [cell.strip() for cell in line.strip().strip("|").split("|")]


def read_table(faults):
    """The readers with their roles, and the site rows {(file, function, reader): (role, line)}."""
    readers = {}
    sites = {}
    section = None
    for number, line in enumerate(TABLE.read_text().splitlines(), 1):
        where = f"{TABLE.relative_to(ROOT)}:{number}"
        if line.startswith("## Sites"):
            section = "sites"
            continue
        if not line.startswith("|") or re.match(r"^\|[-| ]+\|$", line):
            continue
        row = cells(line)
        if row[0] in ("role", "file"):
            section = section or "roles"
            continue
        if section == "roles":
            if row[0] not in ROLES:
                faults.append(f"{where}: unknown role {row[0]!r}")
            for name in re.findall(r"`([A-Za-z_]\w*)`", row[1]):
                readers[name] = row[0]
        elif section == "sites":
            if len(row) != 6:
                faults.append(f"{where}: a site row has six cells")
                continue
            file, function, reader, role, reads, reach = row
            if reader not in readers:
                faults.append(f"{where}: {reader} is no reader of the roles table")
            elif role != readers[reader]:
                faults.append(f"{where}: {reader} reads in the role {readers[reader]}, not {role}")
            if not reads:
                faults.append(f"{where}: the row does not say what is read")
            if not REACH.match(reach):
                faults.append(f"{where}: the last cell is 'yes', 'through its callers' or 'no: why'")
            key = (file, function, reader)
            if key in sites:
                faults.append(f"{where}: {file} {function} {reader} has a row already")
            sites[key] = (role, number)
    if not readers:
        faults.append(f"{TABLE.relative_to(ROOT)}: no roles table")
    return readers, sites


def main():
    faults = []
    readers, sites = read_table(faults)
    used = set()
    for path in sorted((ROOT / "engine").rglob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        file = str(path.relative_to(ROOT))
        for function, word, line, argument in occurrences(path,
                                                          set(readers) | {"lulineio", CONSOLE}):
            where = f"{file}:{line}"
            if word == "lulineio":
                if argument in ("kReadLine", "1"):
                    faults.append(f"{where}: {function} reads through lulineio's mode 1; read "
                                  "through a reader of the line's role (engine/command/linegate.h)")
                continue
            if word == CONSOLE:
                if file not in CONSOLE_READERS:
                    faults.append(f"{where}: {function} reads a console line past the line gate; "
                                  "read through a reader of the line's role")
                continue
            key = (file, function, word)
            used.add(key)
            if key not in sites:
                faults.append(f"{where}: {function} calls {word} ({readers[word]}), which "
                              f"{TABLE.relative_to(ROOT)} does not list for it")
    for key, (role, number) in sorted(sites.items(), key=lambda item: item[1][1]):
        if key not in used:
            faults.append(f"{TABLE.relative_to(ROOT)}:{number}: {key[1]} in {key[0]} calls "
                          f"{key[2]} no more")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
