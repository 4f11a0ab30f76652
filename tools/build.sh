#!/usr/bin/env bash
# Configures and builds into build/ (or $TARVEL_BUILD_DIR).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${TARVEL_BUILD_DIR:-$here/build}
jobs=${TARVEL_JOBS:-$(nproc)}
# ccache (when installed) serves every checkout of the project: paths below the checkout are hashed
# relative to it, and the precompiled headers are accepted.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$here}
# The build folder's own path is left out of the hash too (it only names the folder in debug lines).
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j "$jobs"
