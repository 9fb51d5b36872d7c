#!/bin/sh
# Compiler launcher: runs the compiler cache given as the first argument.
# - A precompiled header is removed before it is built again: the compiler would read the old one
#   while building the new, the cache would key the new one on the old one's bytes, and a fresh
#   checkout would never hit it.
# - Paths in the build folder passed through -Xclang (clang's precompiled header and its include)
#   are made relative: the cache rewrites only the paths it knows, and an absolute one would give
#   every checkout keys of its own.
prev=""
for arg in "$@"; do
    shift
    if [ "$prev" = "-o" ]; then
        case "$arg" in *.gch | *.pch) rm -f "$arg" ;; esac
    fi
    if [ "$prev" = "-Xclang" ]; then
        case "$arg" in "$PWD"/*) arg=${arg#"$PWD"/} ;; esac
    fi
    set -- "$@" "$arg"
    prev="$arg"
done
exec "$@"
