#!/usr/bin/env bash
# Runs every benchmark program of build/bench (or $TARVEL_BUILD_DIR/bench) one after the other,
# saying which runs and each figure as it ends, and prints one line per figure: its time, the raw
# baseline measured in the same run (for a figure that runs its least work beside each of its
# rounds, that time and the ratio of the pairs; otherwise the raw figure's time and the ratio, wall
# and CPU), and the statements it sent per unit of work to the main database and to each point of
# sale. With --benchmark_repetitions the median of each figure is shown. --table writes the figures
# and the targets they are judged by to docs/performance.md; the benchmark options it knows go to
# every program (bash tools/bench.sh --help), and any other is refused before anything runs.
# Build the programs first: cmake --build build --target bench_aumento bench_celda ... (the
# default RelWithDebInfo or Release).
set -euo pipefail
uso() {
  cat <<'USO'
usage: bash tools/bench.sh [--table[=FILE]] [BENCHMARK OPTIONS...]
Runs every benchmark program of build/bench (or $TARVEL_BUILD_DIR/bench) one after the other,
saying which one runs and each figure as it ends, then prints one line per figure: its time, the
raw baseline measured in the same run and the ratio, and the statements sent per unit of work to
the main database and to each point of sale.
  --table[=FILE]  also write the figures as one table, with the machine and the date, to FILE
                  (docs/performance.md when not given): the current figures the README points to.
The benchmark options go to every program:
  --benchmark_filter=REGEX  --benchmark_repetitions=N  --benchmark_min_time=T
  --benchmark_min_warmup_time=T  --benchmark_enable_random_interleaving=BOOL
  --benchmark_report_aggregates_only=BOOL  --benchmark_display_aggregates_only=BOOL
(a program's own options: build/bench/bench_celda --help). Any other option is refused before
anything runs. A program that fails has its output printed and the run ends with status 1.
USO
}
here=$(cd "$(dirname "$0")/.." && pwd)
tabla=
opciones=()
for a in "$@"; do
  case "$a" in
    --help | -h) uso; exit 0 ;;
    --table) tabla=$here/docs/performance.md ;;
    --table=?*) tabla=${a#--table=} ;;
    --benchmark_filter=* | --benchmark_repetitions=?* | --benchmark_min_time=?* | \
      --benchmark_min_warmup_time=?* | --benchmark_enable_random_interleaving=?* | \
      --benchmark_report_aggregates_only=?* | --benchmark_display_aggregates_only=?*)
      opciones+=("$a") ;;
    *) echo "bench.sh: unknown option '$a' (bash tools/bench.sh --help lists them)" >&2; exit 2 ;;
  esac
done
build=${TARVEL_BUILD_DIR:-$here/build}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
shopt -s nullglob
programas=()
for p in "$build"/bench/bench_*; do
  [ -x "$p" ] && [ -f "$p" ] && programas+=("$p")
done
[ ${#programas[@]} -gt 0 ] || { echo "no benchmark programs in $build/bench" >&2; exit 1; }
carga_inicio=$(cut -d' ' -f1-3 /proc/loadavg)
inicio=$(date +%s)
fallidos=()
i=0
for p in "${programas[@]}"; do
  i=$((i + 1))
  n=$(basename "$p")
  echo "[$i/${#programas[@]}] $n ($(date +%H:%M:%S))" >&2
  t0=$(date +%s)
  # Each figure's line is shown as its program prints it, so a long run says where it is.
  set +e
  QT_QPA_PLATFORM=offscreen stdbuf -oL "$p" --benchmark_format=console --benchmark_out="$out/$n.json" \
    --benchmark_out_format=json ${opciones[@]+"${opciones[@]}"} 2>&1 | tee "$out/$n.txt" \
    | grep --line-buffered -E '^BM_' | sed -u 's/^/      /' >&2
  estado=${PIPESTATUS[0]}
  set -e
  [ "$estado" = 0 ] || fallidos+=("$n")
  echo "      $n: $(($(date +%s) - t0)) s" >&2
done
export TARVEL_BENCH_CARGA="$carga_inicio / $(cut -d' ' -f1-3 /proc/loadavg)"
export TARVEL_BENCH_SEGUNDOS=$(($(date +%s) - inicio))
export TARVEL_BENCH_OPCIONES="${opciones[*]:-}"
export TARVEL_BENCH_COMMIT=$(git -C "$here" rev-parse --short HEAD 2>/dev/null || echo "?")
# The figures of the programs that ran are printed even when another failed; the failed ones'
# output follows them and the run fails.
informa_fallidos() {
  local n
  for n in ${fallidos[@]+"${fallidos[@]}"}; do
    echo "$n: failed; its output:" >&2
    sed 's/^/  /' "$out/$n.txt" >&2
  done
  [ ${#fallidos[@]} -eq 0 ]
}
python3 - "$out" "$tabla" <<'PY'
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

def limites(b):
    # A mass run's wait beside the main file's own limit and its acknowledgement beside the
    # four-file limit (medians of its rounds), its memory and the main file's longest hold.
    if "x_espera" not in b:
        return ""
    return (f" | wait {b['espera_ms']:.0f} ms beside the main file's own limit {b['limite_principal_ms']:.0f} ms "
            f"({b['x_espera']:.2f}x) | acknowledged {b['acuse_ms']:.0f} ms beside the four-file limit "
            f"{b['limite_ms']:.0f} ms ({b['x_acuse']:.2f}x) | peak {b.get('pico_mb', 0):.0f} MB "
            f"({b.get('pico_acuse_mb', 0):.0f} MB until acknowledged) | longest hold {b.get('retencion_ms', 0):.0f} ms"
            f" | {b.get('rondas', 0):.0f} rounds")

def servidor(b):
    # On the server road: the requests and bytes each point of sale was sent per unit of work.
    if "pet_tpv" not in b:
        return ""
    return f" | server road: {b['pet_tpv']:.3g} requests, {b.get('bytes_tpv', 0):.3g} bytes per unit per point of sale"

def envios(b):
    # The statements sent per unit of work, to the main database and to each point of sale.
    if "env_principal" not in b:
        return ""
    t = f" | statements per unit: {b['env_principal']:.3g} main / {b.get('env_tpv', 0):.3g} per point of sale"
    if "crudo_env_principal" in b:
        t += f" (least work: {b['crudo_env_principal']:.3g} / {b.get('crudo_env_tpv', 0):.3g})"
    return t

tabla = []
errores = []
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
            errores.append((programa, nombre, b.get("error_message", "")))
            continue
        # A figure that ran its raw side (the least work) beside every round gives that time and the
        # ratio of the pairs, which a machine changing speed between two figures cannot skew.
        pareado = (f" | beside each round: raw {b['crudo_ms']:.2f} ms, ratio {b['x_crudo']:.2f}x"
                   if "crudo_ms" in b and "x_crudo" in b else "")
        base = next((c for c in candidatos(nombre) if c in filas), None)
        if base is None:
            print(f"{programa} {nombre}: {real:.2f} ms wall, {cpu:.2f} ms cpu{pareado or ' | raw: none'}{envios(b)}{limites(b)}{servidor(b)}")
            tabla.append((programa, nombre, b, real, None, None))
            continue
        braw, bcpu = ms(filas[base])
        rr = real / braw if braw else float("inf")
        rc = cpu / bcpu if bcpu else float("inf")
        # The window's closing, timed apart from the figure (cierre_ms).
        cierre = f" | closing {b['cierre_ms']:.2f} ms" if "cierre_ms" in b else ""
        print(f"{programa} {nombre}: {real:.2f} ms wall, {cpu:.2f} ms cpu | raw {base}: {braw:.2f} ms wall, "
              f"{bcpu:.2f} ms cpu | ratio {rr:.2f}x wall, {rc:.2f}x cpu{pareado}{cierre}{envios(b)}{limites(b)}{servidor(b)}")
        tabla.append((programa, nombre, b, real, braw, rr))
def maquina():
    modelo = "?"
    try:
        for l in open("/proc/cpuinfo"):
            if l.startswith("model name"):
                modelo = l.split(":", 1)[1].strip()
                break
    except OSError:
        pass
    mem = "?"
    try:
        for l in open("/proc/meminfo"):
            if l.startswith("MemTotal"):
                mem = f"{int(l.split()[1]) / 1024 / 1024:.0f} GB"
    except OSError:
        pass
    return f"{os.cpu_count()} cores ({modelo}), {mem} of memory, kernel {os.uname().release}"

def escribe_tabla(ruta):
    import datetime
    def n(b, k, f="{:.0f}"):
        return f.format(b[k]) if k in b else ""
    def x(b, k):
        return f"{b[k]:.2f}×" if k in b else ""
    def env(b):
        return f"{b['env_principal']:.3g} / {b.get('env_tpv', 0):.3g}" if "env_principal" in b else ""
    def lib(b):
        return f"{b['lib_principal']:.3g} / {b.get('lib_tpv', 0):.3g}" if "lib_principal" in b else ""
    porNombre = {nombre.split("/")[0]: b for programa, nombre, b, real, braw, rr in tabla}
    l = ["# Performance", "",
         "The figures of the last `bash tools/bench.sh --table` run, written by it; run it again to bring them",
         "up to date. Every ratio is taken in the same round as its time, so a machine whose speed changes",
         "between rounds skews none; each figure gives the median of its rounds.", "",
         f"- Made by: `bash tools/bench.sh --table{(' ' + os.environ['TARVEL_BENCH_OPCIONES']) if os.environ.get('TARVEL_BENCH_OPCIONES') else ''}`"
         f" ({os.environ.get('TARVEL_BENCH_SEGUNDOS', '?')} s in all), the programs built RelWithDebInfo",
         f"- Date: {datetime.datetime.now(datetime.timezone.utc).strftime('%Y-%m-%d %H:%M UTC')}",
         f"- Commit: {os.environ.get('TARVEL_BENCH_COMMIT', '?')}",
         f"- Machine: {maquina()}",
         f"- Load average (1, 5, 15 minutes) at the start / at the end: {os.environ.get('TARVEL_BENCH_CARGA', '?')}",
         ""]
    masivas = [t for t in tabla if "x_espera" in t[2]]
    if masivas:
        l += ["## Mass runs", "",
              "The operator's wait (the run's start to its last commit) beside the main file's own limit (the same",
              "end state written by one set-based statement on the main file alone, in one transaction, the",
              "price-history trigger firing); every point of sale's acknowledgement beside the four-file limit (the",
              "same statement on the main file and the three points of sale at once). Both limits keep the",
              "program's durability (WAL, synchronous FULL). The statements are per article, to the main file and",
              "to each point of sale, as sent and as the engine ran them; \"rows differing\" counts the rows of the",
              "points of sale that differ from the least-work script's end state.", "",
              "| figure | articles | rounds | wait ms | main file's limit ms | wait ÷ limit | acknowledged ms "
              "| four-file limit ms | acknowledged ÷ limit | peak MB (until acknowledged) | longest hold ms "
              "| sent: main / each point of sale | engine ran: main / each point of sale | rows differing |",
              "|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|"]
        for programa, nombre, b, real, braw, rr in masivas:
            arts = b.get("articulos", b.get("filas", 0))
            l.append(f"| {nombre} | {arts:,.0f} | {n(b, 'rondas')} | {n(b, 'espera_ms')} | {n(b, 'limite_principal_ms')} "
                     f"| {x(b, 'x_espera')} | {n(b, 'acuse_ms')} | {n(b, 'limite_ms')} | {x(b, 'x_acuse')} "
                     f"| {n(b, 'pico_mb')} ({n(b, 'pico_acuse_mb')}) | {n(b, 'retencion_ms')} | {env(b)} | {lib(b)} "
                     f"| {n(b, 'tpv_distintas')} |")
        l.append("")
    otras = [t for t in tabla if "x_espera" not in t[2]]
    if otras:
        l += ["## Other figures", "",
              "Each beside its least work: the least work run beside each of its rounds where it has one, otherwise",
              "its raw baseline figure of the same run. The statements are per unit of work (an article, an",
              "action), as sent and as the engine ran them, to the main file and to each point of sale; on the",
              "server road, the requests and bytes each point of sale was sent.", "",
              "| program | figure | ms | least work ms | ÷ least work | sent: main / each point of sale "
              "| engine ran: main / each point of sale | server road: requests / bytes per point of sale |",
              "|---|---|--:|--:|--:|--:|--:|--:|"]
        for programa, nombre, b, real, braw, rr in otras:
            if "x_crudo" in b:
                minimo, razon = b.get("crudo_ms"), b["x_crudo"]
            else:
                minimo, razon = braw, rr
            minimo = f"{minimo:.2f}" if minimo is not None else ""
            razon = f"{razon:.2f}×" if razon is not None else ""
            srv = f"{b['pet_tpv']:.3g} / {b.get('bytes_tpv', 0):,.0f}" if "pet_tpv" in b else ""
            espera = b.get("espera_ms")
            l.append(f"| {programa} | {nombre} | {espera if espera is not None else real:.2f} | {minimo} | {razon} "
                     f"| {env(b)} | {lib(b)} | {srv} |")
        l.append("")
    if errores:
        l += ["## Figures that did not run", ""]
        l += [f"- {programa} {nombre}: {mensaje}" for programa, nombre, mensaje in errores]
        l.append("")

    # The targets, each beside the figure it is judged by.
    metas = []
    def meta(objetivo, figura, valor, cumple):
        metas.append(f"| {objetivo} | {figura} | {valor} | {'held' if cumple else '**not held**'} |")
    MASAS = [("increase in place", "BM_AumentoEnLista"), ("increase into the draft", "BM_AumentoAlBorrador"),
             ("draft apply", "BM_AplicaBorrador")]
    for titulo, raiz in MASAS:
        for tam in (100000, 1000000):
            b = porNombre.get(f"{raiz}_{tam}")
            if not b or "x_espera" not in b:
                continue
            f = f"{titulo}, {tam:,}"
            meta("operator's wait ≤ 2× the main file's own limit", f, f"{b['x_espera']:.2f}×", b["x_espera"] <= 2)
            meta("acknowledged ≤ 2× the four-file limit", f, f"{b['x_acuse']:.2f}×", b["x_acuse"] <= 2)
            pico = max(b.get("pico_mb", 0), b.get("pico_acuse_mb", 0))
            meta("peak memory ≤ 300 MB", f, f"{pico:.0f} MB", pico <= 300)
            if tam == 1000000:
                meta("main file's longest hold ≤ 150 ms at 1,000,000", f, f"{b.get('retencion_ms', 0):.0f} ms",
                     b.get("retencion_ms", 0) <= 150)
        chico, grande = porNombre.get(f"{raiz}_100000"), porNombre.get(f"{raiz}_1000000")
        if chico and grande and chico.get("espera_ms") and chico.get("acuse_ms"):
            ge = grande["espera_ms"] / chico["espera_ms"]
            ga = grande["acuse_ms"] / chico["acuse_ms"]
            gl = (grande["limite_principal_ms"] / chico["limite_principal_ms"]
                  if chico.get("limite_principal_ms") and "limite_principal_ms" in grande else 0)
            # Linear: ten times the articles take at most ten times the time, with a tenth to spare
            # for a busy machine, or no more than the main file's own limit grew.
            tope = max(11.0, gl)
            meta("time linear from 100,000 to 1,000,000 (growth ≤ ×11 or ≤ the main file's limit's)",
                 titulo, f"wait ×{ge:.1f}, acknowledged ×{ga:.1f} (limit ×{gl:.1f})", ge <= tope and ga <= tope)
    for figura in ("BM_Celda_CostoConReplicacion", "BM_Celda_DescripcionConReplicacion", "BM_Celda_PrecioConReplicacion"):
        b = porNombre.get(figura)
        if b and "lib_principal" in b:
            meta("cell edit: at most 8 statements on the main file, 4 at each point of sale (as the engine ran them)",
                 figura, f"{b['lib_principal']:.3g} / {b.get('lib_tpv', 0):.3g}",
                 b["lib_principal"] <= 8 and b.get("lib_tpv", 0) <= 4)
    sin = porNombre.get("BM_Celda_CostoSinPuntosDeVenta", {}).get("espera_ms")
    for figura, que in (("BM_Celda_CostoConTresPuntosDeVenta", "three points of sale"),
                        ("BM_Celda_CostoConUnPuntoDeVentaBloqueado", "one point of sale locked")):
        b = porNombre.get(figura)
        if sin and b and "espera_ms" in b:
            meta("next cell ready within 1.3× the edit with the points of sale out of service", f"{figura} ({que})",
                 f"{b['espera_ms'] / sin:.2f}×", b["espera_ms"] / sin <= 1.3)
    b = porNombre.get("BM_Servidor_Celda_CostoConReplicacion")
    if b and "pet_tpv" in b:
        meta("server road: a cell edit one request under 1 KB per point of sale", "BM_Servidor_Celda_CostoConReplicacion",
             f"{b['pet_tpv']:.3g} requests, {b.get('bytes_tpv', 0):,.0f} bytes",
             b["pet_tpv"] <= 1 and b.get("bytes_tpv", 0) < 1024)
    for figura in ("BM_Servidor_AumentoEnLista_100000", "BM_Servidor_AumentoAlBorrador_100000"):
        b = porNombre.get(figura)
        if b and "pet_tpv" in b:
            meta("server road: an increase ≤ 0.002 requests and ≤ 64 bytes per article per point of sale", figura,
                 f"{b['pet_tpv']:.3g} requests, {b.get('bytes_tpv', 0):,.0f} bytes",
                 b["pet_tpv"] <= 0.002 and b.get("bytes_tpv", 0) <= 64)
    if metas:
        l += ["## Targets", "", "| target | figure | measured | |", "|---|---|--:|---|"] + metas + [""]
    os.makedirs(os.path.dirname(os.path.abspath(ruta)), exist_ok=True)
    with open(ruta, "w") as f:
        f.write("\n".join(l))
    print(f"table written to {ruta}", file=sys.stderr)

if len(sys.argv) > 2 and sys.argv[2]:
    escribe_tabla(sys.argv[2])
PY
informa_fallidos
