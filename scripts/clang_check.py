#!/usr/bin/env python3
"""Checks that the engine and the fuzz targets compile with clang, as the fuzz build needs.

    scripts/clang_check.py BUILD

The fuzz programs are built with clang only (fuzz/CMakeLists.txt), while the normal build uses
g++, which accepts some constructs clang refuses. This runs clang++ -fsyntax-only, in parallel, on
the sources of the libraries the fuzz programs link (the engine, the front end's callbacks, the
headless front end, the fuzz targets), with the flags of BUILD/compile_commands.json, and on the
libFuzzer entry points of fuzz/ with the fuzz targets' flags. Only clang's errors count; its
warnings are not shown. Exit code 1 when any file does not compile, with clang's diagnostics.

clang reads the sources of a library in batches (a generated file that includes BATCH of them),
since most of its time goes on the headers they share. A batch that fails is read again source by
source: only a source that fails alone is reported, so two sources that cannot share a batch (a
helper of the same name in both, say) cost time, not a false failure.
"""

import collections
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
# Sources read together by one clang process.
BATCH = 16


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
    return run.returncode, run.stdout


def batches(entries, build):
    """(arguments, directory, sources) per batch: the sources of one library with the same flags,
    BATCH at a time, each batch a generated file in BUILD/clang_check/ that includes them."""
    groups = collections.defaultdict(list)
    for entry in entries:
        arguments = clang_arguments(entry["command"], entry["file"])
        groups[(tuple(arguments[:-1]), entry["directory"])].append(entry["file"])
    folder = build / "clang_check"
    folder.mkdir(exist_ok=True)
    result = []
    for number, ((flags, directory), sources) in enumerate(sorted(groups.items())):
        for start in range(0, len(sources), BATCH):
            part = sources[start:start + BATCH]
            batch = folder / f"batch_{number}_{start // BATCH}.cpp"
            batch.write_text("".join(f'#include "{source}"\n' for source in part))
            result.append(([*flags, str(batch)], directory, part))
    return result


def check_batch(job):
    """The sources of the batch that do not compile, with clang's diagnostics."""
    arguments, directory, sources = job
    code, output = check(arguments, directory)
    if code == 0:
        return []
    if len(sources) == 1:
        return [(sources[0], output)]
    failures = []
    for source in sources:
        code, output = check([*arguments[:-1], source], directory)
        if code != 0:
            failures.append((source, output))
    return failures


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build = pathlib.Path(sys.argv[1]).resolve()
    entries = json.loads((build / "compile_commands.json").read_text())
    chosen = []
    fuzz_command = None
    for entry in entries:
        # The object's path (after -o in the command) names the library's folder.
        if not any(f"/{library}/" in entry["command"] for library in LIBRARIES):
            continue
        chosen.append(entry)
        if "/zyfon_fuzz_targets.dir/" in entry["command"]:
            fuzz_command = entry
    if fuzz_command is None:
        sys.exit(f"{build}: no compile command of the fuzz targets' library")
    jobs = batches(chosen, build)
    for source, definitions in ENTRY_POINTS:
        arguments = clang_arguments(fuzz_command["command"], fuzz_command["file"])
        arguments[-1:-1] = definitions
        arguments[-1] = str(ROOT / source)
        jobs.append((arguments, fuzz_command["directory"], [arguments[-1]]))
    count = sum(len(job[2]) for job in jobs)
    failed = 0
    # As many clang processes at once as this process may use cores (taskset limits them).
    with concurrent.futures.ThreadPoolExecutor(len(os.sched_getaffinity(0))) as pool:
        for failures in pool.map(check_batch, jobs):
            for source, output in failures:
                failed += 1
                print(f"== clang++ cannot compile {source}:\n{output}", end="")
    print(f"clang++ -fsyntax-only: {count - failed} of {count} files compile")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
