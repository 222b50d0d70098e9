#!/bin/sh
# Writes the module mapper of the header check's header units (cmake/HeaderCheck.cmake):
#   HeaderUnitsMap.sh <dir> <mapper file>
# naming each unit that compiled (its .line file) to the compiler.
dir=$1
map=$2
{
    printf '$root %s\n' "$dir"
    for line in "$dir"/*.line; do
        [ -f "$line" ] && cat "$line"
    done
} >"$map.new"
mv "$map.new" "$map"
