#!/usr/bin/env bash
# Configures and builds into build/ (or $TARVEL_BUILD_DIR).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${TARVEL_BUILD_DIR:-$here/build}
jobs=${TARVEL_JOBS:-$(nproc)}
# The compiler cache is set in CMakeLists.txt. TARVEL_WERROR=1 (CI's) makes any compiler or linker
# warning fail the build.
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DTARVEL_WERROR=${TARVEL_WERROR:-OFF}" "$@" >/dev/null
cmake --build "$build" -j "$jobs"
