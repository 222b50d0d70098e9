#!/usr/bin/env bash
# Installs what is missing, builds the program (only the program, not the tests and benchmarks:
# ./test.sh builds everything) and starts it in the working directory run/:
#
#     ./run.sh              the window application (build/zyfon)
#     ./run.sh FILE...      the headless driver (build/zyfon-batch): the given command files, then
#                           the terminal's lines; a relative name is taken from the directory
#                           run.sh is started from
#
# ZYFON_RUN_PREBUILT=PROGRAM starts PROGRAM instead (the window without FILE arguments, the driver
# with them), without installing or building (the tests of this script use it).
set -euo pipefail
caller=$(pwd)
cd "$(dirname "$0")"
top=$(pwd)

files=()
for name in "$@"; do
    [[ $name == /* ]] || name="$caller/$name"
    if [ ! -f "$name" ]; then
        echo "run.sh: no such command file: $name" >&2
        exit 2
    fi
    files+=("$name")
done

target=zyfon-batch
((${#files[@]})) || target=zyfon
program=${ZYFON_RUN_PREBUILT:-}
if [ -z "$program" ]; then
    ./scripts/deps.sh
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j"$(nproc)" --target "$target"
    program="$top/build/$target"
fi

mkdir -p run
cd run
# The start-up command file, read by the engine's SWITCH menu, gives HELP its files.
[ -f Initaem.dat ] || printf 'pref help ../help/\nreturn\n' > Initaem.dat
if ((${#files[@]})); then
    exec "$program" -- "${files[@]}"
fi
exec "$program"
