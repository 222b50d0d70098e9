#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite through ctest, in the
# normal build (build/). Ends with the time each step took.
#
#     ./test.sh                 every test, once, in build/
#     ./test.sh --sanitizers    the same, then the engine and its tests again under
#                               AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/):
#                               what CI runs (.ci/run)
#
# The sanitizer pass is CI's, not every run's: it builds the engine and its tests a second time
# and runs the engine's tests again, which together take about two thirds as long again as the
# rest.
set -euo pipefail
cd "$(dirname "$0")"

sanitizers=0
for arg in "$@"; do
    case $arg in
    --sanitizers) sanitizers=1 ;;
    *)
        echo "usage: ./test.sh [--sanitizers]" >&2
        exit 2
        ;;
    esac
done

# step <title> <command...>: runs one step and records its wall time and the processor time of
# its processes for the closing table, which is printed also when a step fails.
step_titles=()
step_wall=()
step_cpu=()
cpu_ticks() {
    # User and system time of the waited-for children of this shell (fields 16 and 17).
    local f
    read -ra f </proc/$$/stat
    echo $((f[15] + f[16]))
}
step() {
    local title=$1
    shift
    echo "== $title"
    local start=$EPOCHREALTIME ticks
    ticks=$(cpu_ticks)
    local status=0
    "$@" || status=$?
    ((status == 0)) || title+=" (failed)"
    step_titles+=("$title")
    step_wall+=("$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')")
    step_cpu+=("$(awk -v t="$(($(cpu_ticks) - ticks))" -v hz="$(getconf CLK_TCK)" \
        'BEGIN { printf "%.1f", t / hz }')")
    return "$status"
}
script_start=$EPOCHREALTIME
ctest_dirs=()
print_times() {
    echo "== Time of each step on $(nproc) cores (seconds: wall, processor)"
    local i
    for i in "${!step_titles[@]}"; do
        printf '%8s %8s  %s\n' "${step_wall[$i]}" "${step_cpu[$i]}" "${step_titles[$i]}"
    done
    awk -v a="$script_start" -v b="$EPOCHREALTIME" -v t="$(cpu_ticks)" -v hz="$(getconf CLK_TCK)" \
        'BEGIN { printf "%8.1f %8.1f  total\n", b - a, t / hz }'
    local dir
    for dir in "${ctest_dirs[@]}"; do
        echo "== GoogleTest tests run in $dir/: $(gtest_count "$dir/Testing/Temporary/LastTest.log")"
    done
}
# The GoogleTest tests a ctest run ran, from every test program's closing count in ctest's log
# (a ctest test runs a suite of them, in build-asan/ a few).
gtest_count() {
    awk '/^\[==========\] [0-9]+ tests? from [0-9]+ test suites? ran/ { n += $2 } END { print n + 0 }' "$1"
}

check_format() {
    local sources
    if [ -d .git ]; then
        mapfile -t sources < <(git ls-files '*.cpp' '*.h')
    else
        mapfile -t sources < <(find engine batch sre gui tests bench -name '*.cpp' -o -name '*.h' 2>/dev/null)
    fi
    if ((${#sources[@]})); then
        clang-format --dry-run --Werror "${sources[@]}"
    fi
}

# The window tests need a display: start a private Xvfb unless one is given.
xvfb_pid=""
start_display() {
    if [ -z "${DISPLAY:-}" ]; then
        local n=90
        while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
        Xvfb ":$n" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
        xvfb_pid=$!
        for _ in $(seq 1 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
        export DISPLAY=":$n"
    fi
}
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    print_times
}
trap cleanup EXIT

jobs=$(nproc)

step "Installing missing packages" ./scripts/deps.sh
step "Checking formatting" check_format
# python3 comes with clang-format (and gdal-bin).
step "Checking the engine's layers" python3 scripts/check_layers.py
step "Checking the window's layers" python3 scripts/check_layers.py --window
step "Checking the engine's line readers" python3 scripts/check_readers.py

# Both trees are configured by scripts/configure.sh: build/ as ./run.sh builds it, the program's
# sources and every header compiled on their own, so that one that forgets an include fails the
# build; the test programs in unity batches.
step "Configuring (build/)" ./scripts/configure.sh build
step "Building (build/)" cmake --build build -j"$jobs"
# The build links each layer of the window on its own against the layers below it (README.md,
# "Layers of the window"): every link passed, and the symbols still left undefined.
step "Checking the window's layer links" python3 scripts/check_window_links.py build
# Every function a header of gui/ declares is defined in a source of the header's folder, read from
# the built objects (README.md, "Layers of the window").
step "Checking where the window's functions are defined" \
    python3 scripts/check_window_definitions.py build
# The fuzz programs are built with clang only, which refuses some constructs g++ accepts: clang
# checks the syntax of the sources they link (the engine, the front ends' callbacks, the headless
# front end, the fuzz targets) and of their entry points, with build/'s flags.
step "Checking the engine and the fuzz targets with clang" python3 scripts/clang_check.py build

start_display
export SDL_AUDIODRIVER=dummy
# The display is an X server: left to choose, SDL now and then brings a window up through another
# video driver whose OpenGL context GLEW cannot initialise, when one process opens many windows.
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-x11}
export LIBGL_ALWAYS_SOFTWARE=1
# Mesa's software rasteriser draws on the test's own thread: ctest already keeps every core busy
# with tests.
export LP_NUM_THREADS=0
ctest_dirs+=(build)
# Twice as many tests at once as there are cores: a window test spends part of its time waiting
# for the X server. The window tests start first (their COST, tests/CMakeLists.txt).
step "Running the tests (build/)" ctest --test-dir build --output-on-failure -j"$((2 * jobs))"

if ((sanitizers)); then
    step "Configuring the engine under the sanitizers (build-asan/)" \
        ./scripts/configure.sh build-asan
    step "Building the engine under the sanitizers (build-asan/)" cmake --build build-asan -j"$jobs"

    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ctest_dirs+=(build-asan)
    step "Running the engine tests under the sanitizers (build-asan/)" \
        ctest --test-dir build-asan --output-on-failure -j"$jobs" -L engine
fi

echo "== All tests passed"
