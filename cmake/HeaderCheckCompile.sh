#!/bin/sh
# The compiler launcher of the header check (cmake/HeaderCheck.cmake): runs the compile command
# it is given for its diagnostics only (-fsyntax-only: every declaration and every inline function
# is still compiled, no code is generated) and leaves an empty object file, the build's record
# that the header compiled. The dependency file is written as usual.
#   HeaderCheckCompile.sh [--units=<module mapper>] <compile command...>
# With --units, the standard headers the header includes are imported from the header units the
# mapper names. That compile counts only when it passes without a word; should it fail or say
# anything (the compiler's support for units is young: it may note that it ran out of source
# locations for the imported headers, or warn where the usual compile does not), the header is
# compiled again without them, and that compile's verdict and diagnostics are the check's.
units=""
case $1 in
--units=*)
    units=${1#--units=}
    shift
    ;;
esac
out=""
depfile=""
prev=""
for arg in "$@"; do
    [ "$prev" = "-o" ] && out=$arg
    [ "$prev" = "-MF" ] && depfile=$arg
    prev=$arg
done
if [ -n "$units" ] && [ -s "$units" ]; then
    log=$(mktemp)
    if "$@" -fsyntax-only -fmodules-ts -fmodule-mapper="$units" >"$log" 2>&1 && [ ! -s "$log" ]; then
        rm -f "$log"
        if [ -n "$depfile" ] && [ -f "$depfile" ]; then
            # The first rule lists the files read; the compiler's rules for the imported units
            # name no files of the build.
            awk '{ gsub(/ [^ ]*\.c\+\+m/, ""); print } !/\\$/ { exit }' "$depfile" >"$depfile.new" &&
                mv "$depfile.new" "$depfile"
        fi
        [ -z "$out" ] || : >"$out"
        exit 0
    fi
    rm -f "$log"
fi
"$@" -fsyntax-only || exit
[ -z "$out" ] || : >"$out"
