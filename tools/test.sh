#!/usr/bin/env bash
# Sets up, builds and runs every test (offscreen), each case once under the operators' own locale
# (es_AR.UTF-8: comma decimals) and once under C ($TARVEL_TEST_LOCALES names others), all in one
# ctest run. A failure under any locale fails the run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/setup.sh"
locales=${TARVEL_TEST_LOCALES:-es_AR.UTF-8 C}
bash "$here/tools/build.sh" "-DTARVEL_TEST_LOCALES=${locales// /;}"
build=${TARVEL_BUILD_DIR:-$here/build}
cd "$build"
echo "== every test under LANG=${locales// /, LANG=}"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "${TARVEL_JOBS:-$(nproc)}"
