#!/bin/sh
# Compiles the header unit of one standard header for the header check (cmake/HeaderCheck.cmake):
#   HeaderUnit.sh <dir> <id> <header name> <compiler> <flags...>
# leaves the unit below <dir>/<id>/, its line of the module mapper in <dir>/<id>.line, the files it
# was read from in <dir>/<id>.d and the stamp <dir>/<id>.stamp. A header that does not compile as a
# unit leaves no line: the header check then reads it the usual way, which is no failure.
dir=$1
id=$2
name=$3
shift 3
unit_dir=$dir/$id
rm -rf "$unit_dir" "$dir/$id.line"
mkdir -p "$unit_dir"
# In a folder of its own the compiler's default mapper knows no other unit: the header's own
# includes are read the usual way, and the unit depends on no other.
if (cd "$unit_dir" && "$@" -fmodules-ts -MD -MF "$dir/$id.d.new" -x c++-system-header "$name") \
    >"$dir/$id.log" 2>&1; then
    # The unit is gcm.cache/<the header's path>.gcm: the path names the unit to the compiler.
    gcm=$(cd "$unit_dir" && find gcm.cache -name '*.gcm')
    path=${gcm#gcm.cache}
    path=${path%.gcm}
fi
if [ -n "${path:-}" ] && [ -f "$path" ]; then
    printf '%s %s/%s\n' "$path" "$id" "$gcm" >"$dir/$id.line"
    # The dependency file keeps its first rule, the files read, for the stamp alone; the rules the
    # compiler adds for the unit itself are no files of the build.
    awk -v stamp="$dir/$id.stamp" 'NR == 1 { gsub(/ /, "\\ ", stamp); sub(/^[^:]*:/, stamp ":") }
        { print } !/\\$/ { exit }' "$dir/$id.d.new" >"$dir/$id.d"
    rm -f "$dir/$id.log"
else
    rm -rf "$unit_dir"
    printf '%s/%s.stamp:\n' "$dir" "$id" | sed 's/ /\\ /g' >"$dir/$id.d"
fi
rm -f "$dir/$id.d.new"
: >"$dir/$id.stamp"
