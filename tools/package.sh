#!/usr/bin/env bash
# Builds the Debian package of the program into build-pkg/ (tarvel_<version>_<arch>.deb).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/setup.sh"
out=${TARVEL_PKG_DIR:-$here/build-pkg}
cmake -S "$here" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
      -DTARVEL_BUILD_TESTS=OFF -DTARVEL_BUILD_BENCH=OFF -DTARVEL_SCHEMA_FROM_SOURCE=OFF "-DTARVEL_WERROR=${TARVEL_WERROR:-OFF}" >/dev/null
cmake --build "$out" -j "${TARVEL_JOBS:-$(nproc)}"
(cd "$out" && cpack -G DEB)
