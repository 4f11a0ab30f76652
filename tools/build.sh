#!/usr/bin/env bash
# Configures and builds into build/ (or $TARVEL_BUILD_DIR).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${TARVEL_BUILD_DIR:-$here/build}
jobs=${TARVEL_JOBS:-$(nproc)}
# ccache (when installed) serves every checkout of the project: paths below the checkout are hashed
# relative to it, and the precompiled headers are accepted.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$here}
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j "$jobs"
