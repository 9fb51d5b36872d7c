#!/bin/sh
# Compiler launcher: runs the compiler cache given as the first argument.
# - A precompiled header is built without the cache: clang records the absolute paths of the folder
#   that built it and refuses it when that folder is gone, so a header taken from the cache into
#   another checkout breaks its build once the first checkout is removed. Objects that use the
#   header are still cached, keyed on the header's bytes.
# - Paths in the build folder passed through -Xclang (clang's precompiled header and its include)
#   are made relative, so the objects' keys do not carry the build folder's own path.
prev=""
for arg in "$@"; do
    shift
    if [ "$prev" = "-o" ]; then
        case "$arg" in *.gch | *.pch) rm -f "$arg"; export CCACHE_DISABLE=1 ;; esac
    fi
    if [ "$prev" = "-Xclang" ]; then
        case "$arg" in "$PWD"/*) arg=${arg#"$PWD"/} ;; esac
    fi
    set -- "$@" "$arg"
    prev="$arg"
done
exec "$@"
