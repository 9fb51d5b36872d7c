#!/bin/sh
# Compiler launcher: runs the compiler cache given as the first argument. A precompiled header is
# removed before it is built again: the compiler would read the old one while building the new,
# the cache would key the new one on the old one's bytes, and a fresh checkout would never hit it.
prev=""
for arg in "$@"; do
    if [ "$prev" = "-o" ]; then
        case "$arg" in *.gch | *.pch) rm -f "$arg" ;; esac
    fi
    prev="$arg"
done
exec "$@"
