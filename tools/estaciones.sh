#!/usr/bin/env bash
# The long runs of the station cases: real station processes on one database file with three
# points of sale, two saving at once (300 new articles each), two increases started at once, and a
# station killed with SIGKILL at 20 random moments of each action (new article saves, an increase
# of 10,000 articles in place and one into the draft, a draft apply of 500 lines, sheet cell
# edits), started again and let catch up,
# two stations editing one article (a different field each, or the same one), then every file
# checked whole and every point of sale compared with the main database; and an increase cut at 10
# random moments, told at both stations and started again by turns from the same station and
# another, every article raised once; and the program left by each of its roads (the window,
# TerminateProgram, a form run on its own, a lost connection, a damaged file) 30 times while its
# sender delivers, no run ending in a crash. Prints, for each action, the kills that landed and the rows a
# point of sale lacked or held apart, and how soon the other station knew the cut run gone.
# Counts: TARVEL_ESTACIONES_MUERTES (20), TARVEL_ESTACIONES_CORTES (10),
# TARVEL_ESTACIONES_ARTICULOS (10000), TARVEL_ESTACIONES_GUARDADOS (300), TARVEL_ESTACIONES_SALIDAS
# (30); TARVEL_ESTACIONES_SEMILLA
# repeats a run's kill moments.
# Build first (bash tools/build.sh); runs under the locale it is given (es_AR.UTF-8 by default).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${TARVEL_BUILD_DIR:-$here/build}
export TARVEL_ESTACIONES_MUERTES=${TARVEL_ESTACIONES_MUERTES:-20}
export TARVEL_ESTACIONES_CORTES=${TARVEL_ESTACIONES_CORTES:-10}
export TARVEL_ESTACIONES_ARTICULOS=${TARVEL_ESTACIONES_ARTICULOS:-10000}
export TARVEL_ESTACIONES_GUARDADOS=${TARVEL_ESTACIONES_GUARDADOS:-300}
export TARVEL_ESTACIONES_SALIDAS=${TARVEL_ESTACIONES_SALIDAS:-30}
export QT_QPA_PLATFORM=offscreen
export LANG=${TARVEL_LOCALE:-es_AR.UTF-8} LC_ALL=${TARVEL_LOCALE:-es_AR.UTF-8}
"$build/tests/test_replication" --gtest_filter='Estaciones.*:DosEnUnArticulo.*:Acciones/EstacionMuerta.*:Caminos/SalidaEnEnvio.*' "$@" 2>&1 \
  | grep -v -e 'This plugin does not support' -e 'XDG_RUNTIME_DIR'
