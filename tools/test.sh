#!/usr/bin/env bash
# Sets up, builds and runs every test (offscreen), once under the operators' own locale
# (es_AR.UTF-8: comma decimals) and once under C ($TARVEL_TEST_LOCALES names others). A failure
# under either fails the run; both runs are made.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/setup.sh"
bash "$here/tools/build.sh"
build=${TARVEL_BUILD_DIR:-$here/build}
cd "$build"
fallos=0
for loc in ${TARVEL_TEST_LOCALES:-es_AR.UTF-8 C}; do
  echo "== every test under LANG=$loc"
  LANG=$loc LC_ALL=$loc QT_QPA_PLATFORM=offscreen \
    ctest --output-on-failure -j "${TARVEL_JOBS:-$(nproc)}" || fallos=1
done
exit $fallos
