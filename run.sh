#!/usr/bin/env bash
# Installs what is missing, builds the program (only the program, not the tests and benchmarks:
# ./test.sh builds everything) and starts it. Until the window exists this starts the headless
# driver in the working directory run/:
#
#     ./run.sh              the demo command file examples/demo.dat, then the terminal's lines
#     ./run.sh FILE...      the given command files instead of the demo, then the terminal's
#                           lines; a relative name is taken from the directory run.sh is
#                           started from
#
# ZYFON_RUN_PREBUILT=DRIVER starts that driver instead, without installing or building (the
# tests of this script use it).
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
((${#files[@]})) || files=("$top/examples/demo.dat")

driver=${ZYFON_RUN_PREBUILT:-}
if [ -z "$driver" ]; then
    ./scripts/deps.sh
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j"$(nproc)" --target zyfon-batch
    driver="$top/build/zyfon-batch"
fi

mkdir -p run
cd run
# The start-up command file, read by the engine's SWITCH menu, gives HELP its files.
[ -f Initaem.dat ] || printf 'pref help ../help/\nreturn\n' > Initaem.dat
exec "$driver" -- "${files[@]}"
