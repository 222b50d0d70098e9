#!/usr/bin/env bash
# Installs what is missing, builds the program (only the program, not the tests and benchmarks:
# ./test.sh builds everything) and starts it:
#
#     ./run.sh              the window application (build/zyfon), in the working directory run/
#                           of this tree, with the start-up file run/Initaem.dat that gives HELP
#                           its files (written once)
#     ./run.sh FILE...      the headless driver (build/zyfon-batch) in the directory run.sh is
#                           started from: the given command files, then the terminal's lines.
#                           Names, those given here and those inside the files, are taken from
#                           that directory, and the files the model writes land there; run.sh
#                           itself writes nothing there (the driver finds the help files).
#
# ZYFON_RUN_PREBUILT=PROGRAM starts PROGRAM instead (the window without FILE arguments, the driver
# with them), without installing or building (the tests of this script use it); a relative path is
# taken from the directory run.sh is started from.
set -euo pipefail
caller=$(pwd)
cd "$(dirname "$0")"
top=$(pwd)

files=()
for name in "$@"; do
    path=$name
    [[ $path == /* ]] || path="$caller/$path"
    if [ ! -f "$path" ]; then
        echo "run.sh: no such command file: $path" >&2
        exit 2
    fi
    files+=("$name")
done

target=zyfon-batch
((${#files[@]})) || target=zyfon
program=${ZYFON_RUN_PREBUILT:-}
[[ -z $program || $program == /* || $program != */* ]] || program="$caller/$program"
if [ -z "$program" ]; then
    ./scripts/deps.sh
    # build/ as ./test.sh configures it: neither script rebuilds what the other built.
    ./scripts/configure.sh build >/dev/null
    cmake --build build -j"$(nproc)" --target "$target"
    program="$top/build/$target"
fi

if ((${#files[@]})); then
    cd "$caller"
    exec "$program" -- "${files[@]}"
fi
mkdir -p run
cd run
# The start-up command file, read by the engine's SWITCH menu, gives HELP its files.
[ -f Initaem.dat ] || printf 'pref help ../help/\nreturn\n' > Initaem.dat
exec "$program"
