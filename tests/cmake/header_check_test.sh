#!/usr/bin/env bash
# The header check's compile (cmake/HeaderCheckCompile.sh) with the standard headers' units: a
# header that lacks an include still fails, with the usual compiler's message; a complete header
# passes and leaves its object file and a dependency file the build tool can read; a header the
# units trip the compiler on, or that makes it warn, gets the usual compile's verdict and words;
# a macro that would reach a standard header (from the header or from the command) is seen, as the
# usual compile sees it, though an imported unit does not.
#   header_check_test.sh <launcher> <module mapper> <compiler> <flags...>
launcher=$1
units=$2
shift 2
compile=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
[ -s "$units" ] || fail "no header units were built ($units)"
grep -q '/complex ' "$units" || fail "the mapper names no unit of <complex>"

# check <name> <expected: pass|fail> <header text> [<text the diagnostics must hold>]
check() {
    local name=$1 expected=$2 got
    printf '%s\n' "$3" >"$work/$name.h"
    printf '#include "%s.h"\n#include "%s.h"\n' "$name" "$name" >"$work/$name.cpp"
    rm -f "$work/$name.o" "$work/$name.d"
    if sh "$launcher" --units="$units" "${compile[@]}" "${extra[@]}" -MD -MT "$name.o" -MF "$work/$name.d" \
        -o "$work/$name.o" -c "$work/$name.cpp" >"$work/$name.log" 2>&1; then
        got=pass
    else
        got=fail
    fi
    [ "$got" = "$expected" ] || fail "$name: expected $expected, got $got: $(cat "$work/$name.log")"
    if [ -n "$4" ] && ! grep -qF -- "$4" "$work/$name.log"; then
        fail "$name: the diagnostics lack \"$4\": $(cat "$work/$name.log")"
    fi
    if [ "$got" = pass ]; then
        [ -f "$work/$name.o" ] || fail "$name: no object file"
        grep -q '\.c++m' "$work/$name.d" && fail "$name: the dependency file names module files"
        grep -q "$name.h" "$work/$name.d" || fail "$name: the dependency file lacks the header"
    fi
}

guard='#pragma once'
extra=()
check complete pass "$guard
#include <complex>
#include <vector>
inline std::vector<std::complex<double>> roots() { return {std::complex<double>(0.0, 1.0)}; }"
check lacks_vector fail "$guard
#include <complex>
inline std::vector<int> none() { return {}; }" "vector"
check lacks_complex fail "$guard
#include <cstdint>
inline std::complex<double> unit() { return {1.0, 0.0}; }" "complex"
check lacks_own_header fail "$guard
#include <complex>
inline double twice(Length x) { return 2.0 * x; }" "Length"
# With the units, this compiler finds no operator/ for a path and a string; the usual compile does.
check tripped pass "$guard
#include <filesystem>
#include <string>
inline std::string below(const std::filesystem::path& p, const std::string& s) { return (p / s).string(); }"
check warns pass "$guard
#include <complex>
inline int unused(int x) { int y = x; return 0; }" "unused variable"
# A macro of the header's own, or of the command, that breaks the standard header read after it.
check macro_before fail "$guard
#define size_type int
#include <vector>
inline std::vector<int> none() { return {}; }" "size_type"
extra=(-Dsize_type=int)
check command_macro fail "$guard
#include <vector>
inline std::vector<int> none() { return {}; }" "size_type"
extra=()
# The project's own macros reach no standard header.
check own_macro pass "$guard
#define ZYFON_TWICE(x) (2 * (x))
#include <vector>
inline std::vector<int> two() { return {ZYFON_TWICE(1)}; }"

[ "$failures" = 0 ] && echo "All cases passed"
exit "$failures"
