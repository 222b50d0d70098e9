#!/usr/bin/env bash
# Installs what is missing, builds and starts the program. Until the window exists this runs
# the headless driver on the demo command file, in the working directory run/.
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
exec "$top/build/zyfon-batch" "$top/examples/demo.dat" "$@"
