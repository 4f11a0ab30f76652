#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with clang, AddressSanitizer and UndefinedBehaviorSanitizer into
# build-fuzz/ (or $TARVEL_FUZZ_BUILD_DIR) and runs each for a bounded time ($TARVEL_FUZZ_SECONDS
# seconds, 60 unless told) from its seeds (fuzz/corpus/<target>) and the inputs earlier runs kept
# in the build folder. A crash, a finding or an input that takes more than 10 s fails the run; the
# input that did it is kept in the build folder (<target>-crash-...), to be run again with
#   build-fuzz/fuzz/<target> <that file>
# Arguments name the targets to run (all five unless told).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/setup.sh"
build=${TARVEL_FUZZ_BUILD_DIR:-$here/build-fuzz}
segundos=${TARVEL_FUZZ_SECONDS:-60}
objetivos=("$@")
[ ${#objetivos[@]} -gt 0 ] || objetivos=(fuzz_formulas fuzz_json fuzz_tsql fuzz_currency fuzz_entrada)
start=$(date +%s)
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVEL_FUZZ=ON \
  -DTARVEL_BUILD_TESTS=OFF -DTARVEL_BUILD_BENCH=OFF "-DTARVEL_WERROR=${TARVEL_WERROR:-OFF}" >/dev/null
cmake --build "$build" -j "${TARVEL_JOBS:-$(nproc)}" --target "${objetivos[@]}"
echo "== fuzz build: $(($(date +%s) - start)) s"
rc=0
for t in "${objetivos[@]}"; do
  corpus="$build/fuzz/corpus-$t"
  mkdir -p "$corpus"
  semillas="$here/fuzz/corpus/${t#fuzz_}"
  # New inputs go to the first folder; the seeds are only read.
  # The journal's entries are also read packed: no one allocation there may pass 256 MB, which a
  # length taken from a damaged head would.
  limite=2048
  [ "$t" = fuzz_entrada ] && limite=256
  if "$build/fuzz/$t" -max_total_time="$segundos" -max_len=4096 -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb="$limite" \
       -print_final_stats=1 -artifact_prefix="$build/fuzz/$t-" "$corpus" "$semillas" >"$build/fuzz/$t.log" 2>&1; then
    echo "== $t: clean, $(grep -o 'stat::number_of_executed_units: [0-9]*' "$build/fuzz/$t.log" | grep -o '[0-9]*$') inputs in ${segundos} s"
  else
    rc=1
    echo "== $t: FAILED (its log: $build/fuzz/$t.log)" >&2
    grep -E -A30 '^==[0-9]+==ERROR|runtime error|deadly signal|Timeout' "$build/fuzz/$t.log" | head -60 >&2 || true
  fi
done
exit $rc
