#!/usr/bin/env bash
# Sets up, builds, creates the demo database (once) and opens the program on it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/setup.sh"
bash "$here/tools/build.sh"
build=${TARVEL_BUILD_DIR:-$here/build}
db=${TARVEL_DEMO_DB:-$build/demo/tarvel_demo.db}
mkdir -p "$(dirname "$db")"
# The draft mode word also turns the demo's price draft on (the keys Retail and
# PreciosArticulosPorBorrador); a run without it turns the draft off again. The retail edition
# reads price classes 2 and 3 as freight and insurance, so its catalogue is made for it.
borrador=NO
edicion=estandar
case "${*^^}" in *@PARAMETROADICIONAL=BORRADOR*) borrador=SI; edicion=retail ;; esac
# Made again when the schema has changed since it was made (a new area's tables), or the edition.
stamp="$(cat "$here"/schema/*.sql | sha1sum | cut -d' ' -f1) $edicion"
if [ ! -f "$db" ] || [ "$(cat "$db.schema" 2>/dev/null)" != "$stamp" ]; then
  rm -f "$db"
  if [ "$edicion" = retail ]; then "$build/tarvel_demo_db" "$db" 20000 retail; else "$build/tarvel_demo_db" "$db"; fi
  echo "$stamp" > "$db.schema"
fi
"$build/tarvel_demo_db" --borrador "$borrador" "$db"
exec "$build/tarvel" "@Server=#SQLITE;@DbName=$db;@Usuario=ADMIN;@UsuarioLogeado=ADMIN;@Password=admin;@Caja=1;$*"
