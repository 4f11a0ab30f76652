#!/usr/bin/env bash
# Sets up, builds, creates the demo database (once) and opens the program on it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/setup.sh"
bash "$here/tools/build.sh"
build=${TARVEL_BUILD_DIR:-$here/build}
db=${TARVEL_DEMO_DB:-$build/demo/tarvel_demo.db}
mkdir -p "$(dirname "$db")"
[ -f "$db" ] || "$build/tarvel_demo_db" "$db"
exec "$build/tarvel" "@Server=#SQLITE;@DbName=$db;@Usuario=ADMIN;@UsuarioLogeado=ADMIN;@Password=admin;@Caja=1;$*"
