#!/usr/bin/env bash
# Configures a build tree in the one way it is built, so that ./run.sh and ./test.sh share build/
# without either rebuilding what the other built:
#
#     scripts/configure.sh build        the program, its tests and benchmarks: optimised as a
#                                       release, without debug information (a failing test reports
#                                       its own file and line), every source compiled on its own
#     scripts/configure.sh build-asan   the engine, its driver and their tests under
#                                       AddressSanitizer and UndefinedBehaviorSanitizer
#
# Ninja is used where it is installed (scripts/deps.sh installs it) and the tree is new; a tree
# configured before keeps its generator.
set -euo pipefail
cd "$(dirname "$0")/.."

tree=${1:?usage: scripts/configure.sh build|build-asan}
generator=()
if [ ! -f "$tree/CMakeCache.txt" ] && command -v ninja >/dev/null; then generator=(-GNinja); fi

case $tree in
build)
    # The program's sources compile one by one, not in unity batches: a batch lets one source use
    # what an earlier source of it included, so only sources compiled alone show an include they
    # forget (the test programs keep their batches, tests/CMakeLists.txt). Headers are compiled on
    # their own too (cmake/HeaderCheck.cmake).
    flags=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG"
        -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_UNITY_BUILD=OFF -DZYFON_HEADER_CHECK=ON)
    ;;
build-asan)
    # -O1, the usual level for AddressSanitizer, with the line tables (-g1) that give its reports
    # their files and lines. Unity batches (a target's sources compiled in batches) make this
    # second build of the engine cheaper; build/ shows that each source compiles on its own.
    flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_UNITY_BUILD=ON
        -DZYFON_SANITIZE=ON -DZYFON_ENGINE_ONLY=ON -DZYFON_HEADER_CHECK=OFF)
    ;;
*)
    echo "scripts/configure.sh: no configuration for the tree $tree" >&2
    exit 2
    ;;
esac
exec cmake -S . -B "$tree" "${generator[@]}" "${flags[@]}"
