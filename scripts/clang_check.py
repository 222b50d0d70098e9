#!/usr/bin/env python3
"""Checks that the engine and the fuzz targets compile with clang, as the fuzz build needs.

    scripts/clang_check.py BUILD

The fuzz programs are built with clang only (fuzz/CMakeLists.txt), while the normal build uses
g++, which accepts some constructs clang refuses. This runs clang++ -fsyntax-only, in parallel, on
the unity batches of the libraries the fuzz programs link (the engine, the front end's callbacks,
the headless front end, the fuzz targets), with the flags of BUILD/compile_commands.json, and on the
libFuzzer entry points of fuzz/ with the fuzz targets' flags. Only clang's errors count; its
warnings are not shown. Exit code 1 when any file does not compile, with clang's diagnostics.
"""

import concurrent.futures
import json
import os
import pathlib
import shlex
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
LIBRARIES = ("zyfon_engine.dir", "zyfon_frontend.dir", "zyfon_headless.dir",
             "zyfon_fuzz_targets.dir")
# The entry points of the fuzz programs, and the definitions each is compiled with.
ENTRY_POINTS = (("fuzz/command_fuzz.cpp", []),
                ("fuzz/reader_fuzz.cpp", ['-DZYFON_FUZZ_READER="solution"']))


def clang_arguments(command, source):
    """The compile command's flags for clang++ -fsyntax-only on the source."""
    words = shlex.split(command)[1:]
    kept = []
    skip = False
    for word in words:
        if skip:
            skip = False
            continue
        if word in ("-o", "-MT", "-MF", "-c"):
            skip = word != "-c"
            continue
        if word in ("-MD", "-MMD") or word.startswith("-fuse-ld") or word == str(source):
            continue
        kept.append(word)
    return ["clang++", "-fsyntax-only", "-w", *kept, str(source)]


def check(arguments, directory):
    run = subprocess.run(arguments, cwd=directory, stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, text=True)
    return arguments[-1], run.returncode, run.stdout


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build = pathlib.Path(sys.argv[1]).resolve()
    entries = json.loads((build / "compile_commands.json").read_text())
    jobs = []
    fuzz_command = None
    for entry in entries:
        if not any(f"/{library}/" in entry["file"] or f"/{library}/" in entry.get("output", "")
                   for library in LIBRARIES):
            continue
        jobs.append((clang_arguments(entry["command"], entry["file"]), entry["directory"]))
        if "zyfon_fuzz_targets.dir" in entry["file"] + entry.get("output", ""):
            fuzz_command = entry
    if fuzz_command is None:
        sys.exit(f"{build}: no compile command of the fuzz targets' library")
    for source, definitions in ENTRY_POINTS:
        arguments = clang_arguments(fuzz_command["command"], fuzz_command["file"])
        arguments[-1:-1] = definitions
        arguments[-1] = str(ROOT / source)
        jobs.append((arguments, fuzz_command["directory"]))
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
        for source, code, output in pool.map(lambda job: check(*job), jobs):
            if code != 0:
                failed += 1
                print(f"== clang++ cannot compile {source}:\n{output}", end="")
    print(f"clang++ -fsyntax-only: {len(jobs) - failed} of {len(jobs)} files compile")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
