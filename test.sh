#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite through ctest:
# first the normal build (build/), then the engine's tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/).
set -euo pipefail
cd "$(dirname "$0")"

./scripts/deps.sh

echo "== Checking formatting"
if [ -d .git ]; then
    mapfile -t sources < <(git ls-files '*.cpp' '*.h')
else
    mapfile -t sources < <(find engine batch sre gui tests bench -name '*.cpp' -o -name '*.h' 2>/dev/null)
fi
if ((${#sources[@]})); then
    clang-format --dry-run --Werror "${sources[@]}"
fi

echo "== Checking the engine's layers"
# python3 comes with clang-format (and gdal-bin).
python3 scripts/check_layers.py

jobs=$(nproc)

echo "== Building (build/)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"

# The window tests need a display: start a private Xvfb unless one is given.
xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
    n=90
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    export DISPLAY=":$n"
fi
export SDL_AUDIODRIVER=dummy
export LIBGL_ALWAYS_SOFTWARE=1

echo "== Running the tests (build/)"
(cd build && ctest --output-on-failure -j"$jobs")

echo "== Building the engine under the sanitizers (build-asan/)"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZYFON_SANITIZE=ON \
    -DZYFON_ENGINE_ONLY=ON >/dev/null
cmake --build build-asan -j"$jobs"

echo "== Running the engine tests under the sanitizers (build-asan/)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-asan && ctest --output-on-failure -j"$jobs" -L engine)

echo "== All tests passed"
