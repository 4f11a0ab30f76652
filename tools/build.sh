#!/usr/bin/env bash
# Configures and builds into build/ (or $TARVEL_BUILD_DIR).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${TARVEL_BUILD_DIR:-$here/build}
jobs=${TARVEL_JOBS:-$(nproc)}
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j "$jobs"
