#!/usr/bin/env bash
# Runs every benchmark program of build/bench (or $TARVEL_BUILD_DIR/bench) one after the other and
# prints one line per figure: its time, the raw baseline measured in the same run (for a figure
# that runs its least work beside each of its rounds, that time and the ratio of the pairs;
# otherwise the raw figure's time and the ratio, wall and CPU), and the statements it sent per
# unit of work to the main database and to each point of sale. With --benchmark_repetitions the
# median of each figure is shown. Extra arguments go to every program (e.g.
# --benchmark_filter=Celda --benchmark_repetitions=5).
# Build the programs first: cmake --build build --target bench_aumento bench_celda ... (the
# default RelWithDebInfo or Release).
set -euo pipefail
if [ "${1:-}" = "--help" ] || [ "${1:-}" = "-h" ]; then
  cat <<'USO'
usage: bash tools/bench.sh [BENCHMARK OPTIONS...]
Runs every benchmark program of build/bench (or $TARVEL_BUILD_DIR/bench) one after the other and
prints one line per figure: its time, the raw baseline measured in the same run and the ratio,
and the statements sent per unit of work to the main database and to each point of sale.
The options go to every program, e.g. --benchmark_filter=Celda --benchmark_repetitions=5
(a program's own options: build/bench/bench_celda --help). A program that fails has its output
printed and the run ends with status 1.
USO
  exit 0
fi
here=$(cd "$(dirname "$0")/.." && pwd)
build=${TARVEL_BUILD_DIR:-$here/build}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
shopt -s nullglob
programas=("$build"/bench/bench_*)
ran=0
fallidos=()
for p in "${programas[@]}"; do
  [ -x "$p" ] && [ -f "$p" ] || continue
  n=$(basename "$p")
  if ! QT_QPA_PLATFORM=offscreen "$p" --benchmark_format=console --benchmark_out="$out/$n.json" \
    --benchmark_out_format=json "$@" >"$out/$n.txt" 2>&1; then
    fallidos+=("$n")
  fi
  ran=1
done
[ "$ran" = 1 ] || { echo "no benchmark programs in $build/bench" >&2; exit 1; }
# The figures of the programs that ran are printed even when another failed; the failed ones'
# output follows them and the run fails.
informa_fallidos() {
  local n
  for n in "${fallidos[@]}"; do
    echo "$n: failed; its output:" >&2
    sed 's/^/  /' "$out/$n.txt" >&2
  done
  [ ${#fallidos[@]} -eq 0 ]
}
python3 - "$out" <<'PY'
import json, os, re, sys

out = sys.argv[1]
# The raw baseline of each figure, where its name does not say it (BM_<Area>_X -> BM_Raw_X).
BASE = {
    "BM_Sheet_StartToFirstPage": "BM_Raw_FirstPage",
    "BM_Sheet_EjecutarWithDescription": "BM_Raw_DescriptionFilter",
    "BM_Sheet_StartToCount": "BM_Raw_CountAndFirstPage",
    "BM_Sheet_EjecutarWithDescriptionToCount": "BM_Raw_CountAndDescriptionFilter",
    "BM_Grid_LoadKxDBGrid": "BM_Crudo_Pagina/1",
    "BM_Grid_LoadKxDBGridHastaConteo": "BM_Crudo_ConteoYPagina1",
    "BM_ParseJson5MB": "BM_ReferenceParser5MB",
    "BM_ParseJson5MBFromUtf8": "BM_ReferenceParser5MB",
    "BM_HistorialDePrecios_500": "BM_Raw_HistorialDePrecios_500",
}

def es_base(nombre):
    return re.match(r"BM_(Raw|Crudo)_", nombre) or "Reference" in nombre or nombre.startswith("BM_Proveedor_Crudo")

def candidatos(nombre):
    raiz, _, arg = nombre.partition("/")
    sufijo = "/" + arg if arg else ""
    if raiz in BASE:
        yield BASE[raiz] + sufijo
    m = re.match(r"BM_([A-Za-z]+)_(.*)", raiz)
    if m:
        yield "BM_Raw_" + m.group(2) + sufijo
        yield "BM_Crudo_" + m.group(2) + sufijo
        yield "BM_Raw_" + raiz[3:] + sufijo
        yield "BM_" + m.group(1) + "_Crudo" + sufijo

def ms(b):
    f = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
    return b["real_time"] * f, b["cpu_time"] * f

def envios(b):
    # The statements sent per unit of work, to the main database and to each point of sale.
    if "env_principal" not in b:
        return ""
    t = f" | statements per unit: {b['env_principal']:.3g} main / {b.get('env_tpv', 0):.3g} per point of sale"
    if "crudo_env_principal" in b:
        t += f" (least work: {b['crudo_env_principal']:.3g} / {b.get('crudo_env_tpv', 0):.3g})"
    return t

for archivo in sorted(os.listdir(out)):
    if not archivo.endswith(".json"):
        continue
    programa = archivo[:-5]
    try:
        datos = json.load(open(os.path.join(out, archivo)))
    except Exception:
        continue
    todas = [b for b in datos.get("benchmarks", [])]
    # With repetitions the median stands for the figure; without, the one run.
    medianas = {b["run_name"]: b for b in todas if b.get("aggregate_name") == "median"}
    filas = {}
    for b in todas:
        if b.get("run_type", "iteration") != "iteration":
            continue
        clave = b.get("run_name", b["name"])
        filas[clave] = medianas.get(clave, b)
    if not filas:
        continue
    for nombre, b in filas.items():
        if es_base(nombre):
            continue
        real, cpu = ms(b)
        if b.get("error_occurred"):
            print(f"{programa} {nombre}: error: {b.get('error_message', '')}")
            continue
        # A figure that ran its raw side (the least work) beside every round gives that time and the
        # ratio of the pairs, which a machine changing speed between two figures cannot skew.
        pareado = (f" | beside each round: raw {b['crudo_ms']:.2f} ms, ratio {b['x_crudo']:.2f}x"
                   if "crudo_ms" in b and "x_crudo" in b else "")
        base = next((c for c in candidatos(nombre) if c in filas), None)
        if base is None:
            print(f"{programa} {nombre}: {real:.2f} ms wall, {cpu:.2f} ms cpu{pareado or ' | raw: none'}{envios(b)}")
            continue
        braw, bcpu = ms(filas[base])
        rr = real / braw if braw else float("inf")
        rc = cpu / bcpu if bcpu else float("inf")
        # The window's closing, timed apart from the figure (cierre_ms).
        cierre = f" | closing {b['cierre_ms']:.2f} ms" if "cierre_ms" in b else ""
        print(f"{programa} {nombre}: {real:.2f} ms wall, {cpu:.2f} ms cpu | raw {base}: {braw:.2f} ms wall, "
              f"{bcpu:.2f} ms cpu | ratio {rr:.2f}x wall, {rc:.2f}x cpu{pareado}{cierre}{envios(b)}")
PY
informa_fallidos
