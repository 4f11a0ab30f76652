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
start=$(date +%s)
# The benchmarks are left out: they measure speed, which the sanitizers change.
loc=${TARVEL_SAN_LOCALE:-es_AR.UTF-8}
TARVEL_BUILD_DIR=$build bash "$here/tools/build.sh" \
  -DTARVEL_BUILD_BENCH=OFF "-DTARVEL_TEST_LOCALES=$loc" \
  "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" \
  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" \
  "-DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=address,undefined" \
  "-DCMAKE_MODULE_LINKER_FLAGS=-fsanitize=address,undefined"
built=$(date +%s)
# Wall time, then the CPU time of everything run so far (user and system, children included).
echo "== sanitizer build: $((built - start)) s"; times
# The dynamic TLS of the libraries Qt loads while a case runs (image and platform plugins) is not
# followed (intercept_tls_get_addr=0): the leak checker's tracer read a stale block of it at exit and
# crashed. Not following it can only make the checker see more leaks, never fewer.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=0:halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=0:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
# Leaks of the system libraries the tests load (fonts, the offscreen platform), not the program's.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/tools/lsan.supp:print_suppressions=0}
cd "$build"
rc=0
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "${TARVEL_JOBS:-$(nproc)}" "$@" || rc=$?
# The leak checker's own tracer now and then crashes at a process's exit, after its case has passed,
# while it stops the threads to scan them ("Tracer caught signal 11" ... "LeakSanitizer has
# encountered a fatal error"): that is no finding of the program's. Only the cases that failed that
# way, and in no other, run once more with the leak check off (the address and behaviour checks
# still on); a leak found, or any other failure, stays a failure.
if [ "$rc" -ne 0 ] && [ -f Testing/Temporary/LastTest.log ]; then
  mapfile -t rastreo < <(awk '
    /^[0-9]+\/[0-9]+ Test: / { nombre = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", nombre); traza = 0; otro = 0; next }
    /LeakSanitizer has encountered a fatal error/ { traza = 1 }
    /ERROR: (AddressSanitizer|LeakSanitizer: detected)|runtime error:|\[  FAILED  \]/ { otro = 1 }
    /^Test Failed\./ { if (traza && !otro) print nombre }
  ' Testing/Temporary/LastTest.log)
  mapfile -t fallidos < <(cut -d: -f2- Testing/Temporary/LastTestsFailed.log 2>/dev/null || true)
  if [ "${#rastreo[@]}" -gt 0 ] && [ "${#rastreo[@]}" -eq "${#fallidos[@]}" ]; then
    echo "== the leak checker's tracer crashed at the exit of: ${rastreo[*]}; again without the leak check"
    patron=$(printf '%s\n' "${rastreo[@]}" | sed 's/[][\.*^$+?(){}|]/\\&/g' | paste -sd'|')
    rc=0
    ASAN_OPTIONS=${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0} QT_QPA_PLATFORM=offscreen \
      ctest --output-on-failure -R "^($patron)\$" || rc=$?
  fi
fi
echo "== sanitizer tests: $(($(date +%s) - built)) s"; times
exit $rc
