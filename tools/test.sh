#!/usr/bin/env bash
# Sets up, builds and runs every test (offscreen).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/setup.sh"
bash "$here/tools/build.sh"
build=${TARVEL_BUILD_DIR:-$here/build}
cd "$build"
# Under the operators' own locale (comma decimals): numbers read and written as text must not
# follow it where they go to the database or the formulas.
LANG=es_AR.UTF-8 LC_ALL=es_AR.UTF-8 QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "${TARVEL_JOBS:-$(nproc)}"
