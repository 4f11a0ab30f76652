#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and UndefinedBehaviorSanitizer into a build
# folder of their own (build-san/, or $TARVEL_SAN_BUILD_DIR) and runs every test there, under the
# operators' own locale ($TARVEL_SAN_LOCALE, es_AR.UTF-8 unless told). A finding stops the program
# that made it (no recovery), so it fails its test. Arguments go to ctest (-R, -E ...).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/setup.sh"
build=${TARVEL_SAN_BUILD_DIR:-$here/build-san}
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
launcher=()
if command -v ccache >/dev/null; then
  launcher=("-DCMAKE_C_COMPILER_LAUNCHER=ccache" "-DCMAKE_CXX_COMPILER_LAUNCHER=ccache")
fi
start=$(date +%s)
# The benchmarks are left out: they measure speed, which the sanitizers change.
loc=${TARVEL_SAN_LOCALE:-es_AR.UTF-8}
TARVEL_BUILD_DIR=$build bash "$here/tools/build.sh" "${launcher[@]}" \
  -DTARVEL_BUILD_BENCH=OFF "-DTARVEL_TEST_LOCALES=$loc" \
  "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" \
  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" \
  "-DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=address,undefined" \
  "-DCMAKE_MODULE_LINKER_FLAGS=-fsanitize=address,undefined"
built=$(date +%s)
# Wall time, then the CPU time of everything run so far (user and system, children included).
echo "== sanitizer build: $((built - start)) s"; times
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=0:halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
# Leaks of the system libraries the tests load (fonts, the offscreen platform), not the program's.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/tools/lsan.supp:print_suppressions=0}
cd "$build"
rc=0
# The leak checker's own tracer crashes at the exit of the picture-paste case (after the case has
# passed, while it stops the threads to scan them): that case runs with the leak check off, the
# address and behaviour checks on.
sin_rastreo='/AltaImagen\.PegarYQuitar$'
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "${TARVEL_JOBS:-$(nproc)}" -E "$sin_rastreo" "$@" || rc=$?
ASAN_OPTIONS=${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0} QT_QPA_PLATFORM=offscreen \
  ctest --output-on-failure -R "$sin_rastreo" || rc=$?
echo "== sanitizer tests: $(($(date +%s) - built)) s"; times
exit $rc
