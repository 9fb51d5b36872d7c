# Shared by scripts/run and scripts/test: installs what is missing and builds.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir="${TARVIK_BUILD_DIR:-$root/build}"

packages=(cmake ninja-build clang g++ lld pkg-config ccache qt6-base-dev libqt6sql6-sqlite
          libqt6sql6-psql libsodium-dev libgtest-dev libgmock-dev libbenchmark-dev postgresql-15
          postgresql-client-15 poppler-utils fonts-dejavu-core libfreexl-dev libsqlite3-dev libpq-dev
          qt6-multimedia-dev qt6-webengine-dev
          xvfb openbox xdotool x11-utils)

install_packages() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
    fi
}

# clang builds the tree in about half the compiler time of g++, and a unit loads only the parts of
# a precompiled header it uses; CXX=g++ still builds it (in a build folder of its own).
export CXX="${CXX:-clang++}"

# ccache: objects that use a precompiled header are cacheable only with this sloppiness; paths
# relative to the checkout keep a rebuild in one folder warm (cmake/compiler-cache.sh).
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
# Every compile of a folder hashes its precompiled header (150-200 MB); the inode cache keeps each
# file's hash until the file changes, so a cache hit no longer reads the header again.
export CCACHE_INODECACHE="${CCACHE_INODECACHE:-true}"

# build_all [TYPE [CMAKE OPTIONS...]]
build_all() {
    local type="${1:-Debug}"
    shift || true
    cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
    cmake --build "$build_dir"
}
