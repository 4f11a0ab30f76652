#!/usr/bin/env bash
# Sets up, builds and runs every test (offscreen).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/setup.sh"
bash "$here/tools/build.sh"
build=${TARVEL_BUILD_DIR:-$here/build}
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "${TARVEL_JOBS:-$(nproc)}"
