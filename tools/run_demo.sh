#!/usr/bin/env bash
# Sets up, builds, creates the demo database (once) and opens the program on it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/setup.sh"
bash "$here/tools/build.sh"
build=${TARVEL_BUILD_DIR:-$here/build}
db=${TARVEL_DEMO_DB:-$build/demo/tarvel_demo.db}
mkdir -p "$(dirname "$db")"
# Made again when the schema has changed since it was made (a new area's tables).
stamp=$(cat "$here"/schema/*.sql | sha1sum | cut -d' ' -f1)
if [ ! -f "$db" ] || [ "$(cat "$db.schema" 2>/dev/null)" != "$stamp" ]; then
  rm -f "$db"
  "$build/tarvel_demo_db" "$db"
  echo "$stamp" > "$db.schema"
fi
# The draft mode word also turns the demo's price draft on (the keys Retail and
# PreciosArticulosPorBorrador); a run without it turns the draft off again.
borrador=NO
case "${*^^}" in *@PARAMETROADICIONAL=BORRADOR*) borrador=SI ;; esac
"$build/tarvel_demo_db" --borrador "$borrador" "$db"
exec "$build/tarvel" "@Server=#SQLITE;@DbName=$db;@Usuario=ADMIN;@UsuarioLogeado=ADMIN;@Password=admin;@Caja=1;$*"
