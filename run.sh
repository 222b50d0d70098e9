#!/usr/bin/env bash
# Installs what is missing, builds and starts the program in the working directory run/: without
# arguments the window, with arguments the headless driver on the demo command file.
set -euo pipefail
cd "$(dirname "$0")"
top=$(pwd)

./scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"

mkdir -p run
cd run
# The start-up command file, read by the engine's SWITCH menu, gives HELP its files.
[ -f Initaem.dat ] || printf 'pref help ../help/\nreturn\n' > Initaem.dat
if (($# == 0)); then
    exec "$top/build/zyfon"
fi
exec "$top/build/zyfon-batch" "$top/examples/demo.dat" "$@"
