#!/bin/sh
# The compiler launcher of the header check (cmake/HeaderCheck.cmake): runs the compile command
# it is given for its diagnostics only (-fsyntax-only: every declaration and every inline function
# is still compiled, no code is generated) and leaves an empty object file, the build's record
# that the header compiled. The dependency file is written as usual.
out=""
prev=""
for arg in "$@"; do
    [ "$prev" = "-o" ] && out=$arg
    prev=$arg
done
"$@" -fsyntax-only || exit
[ -z "$out" ] || : >"$out"
