#!/bin/sh
# The compiler launcher of the header check (cmake/HeaderCheck.cmake): runs the compile command
# it is given for its diagnostics only (-fsyntax-only: every declaration and every inline function
# is still compiled, no code is generated) and leaves an empty object file, the build's record
# that the header compiled. The dependency file is written as usual.
#   HeaderCheckCompile.sh [--units=<module mapper>] <compile command...>
# With --units, the standard headers the header includes are imported from the header units the
# mapper names. An imported unit is what the header would read, as long as no macro of the
# importer's reaches it; so that compile counts only when
#   - the command defines the same macros as the units were compiled with (<mapper>.defines),
#   - it passes without a word (the compiler's support for units is young: it may note that it
#     ran out of source locations for the imported headers, or warn where the usual compile does
#     not), and
#   - no file it read defines or undefines a macro other than the project's own ZYFON_ ones, or
#     holds a #pragma other than "once" (which could change a standard header read after it).
# Otherwise the header is compiled again without units, and that compile's verdict and
# diagnostics are the check's.
units=""
case $1 in
--units=*)
    units=${1#--units=}
    shift
    ;;
esac
out=""
depfile=""
macros=""
prev=""
for arg in "$@"; do
    case $prev in
    -o) out=$arg ;;
    -MF) depfile=$arg ;;
    -D | -U) macros="$macros$prev$arg
" ;;
    esac
    case $arg in
    -D?* | -U?*) macros="$macros$arg
" ;;
    esac
    prev=$arg
done

# The files the compile read, from the first rule of its dependency file (the compiler's rules for
# the imported units follow it), one per line.
files_read() {
    awk '{ part = $0; more = sub(/\\$/, "", part); line = line " " part; if (!more) exit }
        END {
            gsub(/\\ /, "\001", line)
            sub(/^[^:]*:/, "", line)
            n = split(line, files, /[ \t]+/)
            for (i = 1; i <= n; ++i) {
                f = files[i]
                gsub(/\001/, " ", f)
                if (f != "" && f !~ /\.c\+\+m$/) print f
            }
        }' "$1"
}

# Whether one of the files (one per line on the input) defines or undefines a macro other than a
# ZYFON_ one, or holds a #pragma other than "once". The compiler's predefinitions
# (stdc-predef.h) come before every compile, the units' too.
reaches_standard_headers() {
    while IFS= read -r file; do
        case $file in */stdc-predef.h) continue ;; esac
        awk '
            /^[ \t]*#[ \t]*(define|undef)[ \t]/ && !/^[ \t]*#[ \t]*(define|undef)[ \t]+ZYFON_/ {
                found = 1
                exit
            }
            /^[ \t]*#[ \t]*pragma[ \t]/ && !/^[ \t]*#[ \t]*pragma[ \t]+once[ \t]*$/ { found = 1; exit }
            END { exit !found }' "$file"
        # 0: found; 1: not found; anything else (a file not read) counts as found.
        [ $? -eq 1 ] || return 0
    done
    return 1
}

modular_passes() {
    [ -n "$units" ] && [ -s "$units" ] && [ -n "$depfile" ] || return 1
    [ "$(printf '%s' "$macros" | sort)" = "$(sort "$units.defines" 2>/dev/null)" ] || return 1
    log=$(mktemp) || return 1
    if "$@" -fsyntax-only -fmodules-ts -fmodule-mapper="$units" >"$log" 2>&1 && [ ! -s "$log" ] &&
        [ -f "$depfile" ] && ! files_read "$depfile" | reaches_standard_headers; then
        rm -f "$log"
        return 0
    fi
    rm -f "$log"
    return 1
}

if modular_passes "$@"; then
    # The dependency file keeps its first rule, the files read, without the imported units.
    awk '{ gsub(/ [^ ]*\.c\+\+m/, ""); print } !/\\$/ { exit }' "$depfile" >"$depfile.new" &&
        mv "$depfile.new" "$depfile"
else
    "$@" -fsyntax-only || exit
fi
[ -z "$out" ] || : >"$out"
