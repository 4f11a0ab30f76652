#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and UndefinedBehaviorSanitizer into a build
# folder of their own (build-san/, or $TARVEL_SAN_BUILD_DIR) and runs every test there. A finding
# stops the program that made it (no recovery), so it fails its test.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/setup.sh"
build=${TARVEL_SAN_BUILD_DIR:-$here/build-san}
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
TARVEL_BUILD_DIR=$build bash "$here/tools/build.sh" \
  "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" \
  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" \
  "-DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=address,undefined"
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=0:halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
# Leaks of the system libraries the tests load (fonts, the offscreen platform), not the program's.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/tools/lsan.supp:print_suppressions=0}
cd "$build"
QT_QPA_PLATFORM=offscreen \
  ctest --output-on-failure -j "${TARVEL_JOBS:-$(nproc)}" "$@"
