#!/usr/bin/env bash
# Checks the Debian package: lintian and desktop-file-validate on it, then in a fresh Debian 12 root
# installs it with apt-get (its declared
# dependencies), checks that every library of the program resolves, then starts the program as an
# ordinary user with no arguments under Xvfb, as its desktop entry does, goes through the login
# form with the keys an operator types (the embedded database, "Base local", made with the demo
# catalogue) and saves a screenshot of the sheet it opens.
# Run as root:  bash tools/check_package.sh build-pkg/tarvel_<version>_<arch>.deb [root folder] [png]
# The root is made with debootstrap when the folder holds none (TARVEL_DEBIAN_MIRROR names the
# mirror). Without a root folder the check makes one in the temporary folder and removes it at the
# end (TARVEL_CONSERVAR_RAIZ=1 keeps it); a root folder given is kept. The last line says which.
set -euo pipefail
if [ $# -lt 1 ] || [ ! -f "$1" ]; then
  echo "usage: bash $0 build-pkg/tarvel_<version>_<arch>.deb [root folder] [png]" >&2
  exit 2
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "$0: run it as root (debootstrap, chroot, mount)" >&2
  exit 2
fi
deb=$(realpath "$1")
# The package against Debian's rules first: no lintian error or warning, a valid desktop entry.
for herramienta in lintian:lintian desktop-file-validate:desktop-file-utils; do
  command -v "${herramienta%%:*}" >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${herramienta#*:}"
done
lintian --fail-on error,warning "$deb"
entrada=$(mktemp -d)
dpkg-deb -x "$deb" "$entrada"
desktop-file-validate "$entrada/usr/share/applications/tarvel.desktop"
rm -rf "$entrada"
png=$(realpath -m "${3:-tarvel-installed.png}")
mirror=${TARVEL_DEBIAN_MIRROR:-http://deb.debian.org/debian}
propia=0
if [ -n "${2:-}" ]; then
  root=$(realpath -m "$2")
  mkdir -p "$root"
else
  root=$(mktemp -d "${TMPDIR:-/tmp}/tarvel-raiz.XXXXXX")
  propia=1
fi
# The ordinary user runs programs in there: the root folder must be open to every user, which a
# folder made by mktemp (0700) is not.
chmod 755 "$root"
termina() {
  local rc=$?
  if mountpoint -q "$root/proc"; then umount "$root/proc" || true; fi
  if [ "$propia" = 1 ] && [ "${TARVEL_CONSERVAR_RAIZ:-0}" != 1 ] && ! mountpoint -q "$root/proc"; then
    rm -rf --one-file-system "$root"
    echo "the check's root was removed ($root)"
  else
    echo "the check's root is kept: $root ($(du -sh --one-file-system "$root" 2>/dev/null | cut -f1))"
  fi
  exit $rc
}
trap termina EXIT

if [ ! -x "$root/usr/bin/apt-get" ]; then
  command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap
  debootstrap --variant=minbase bookworm "$root" "$mirror"
fi
mountpoint -q "$root/proc" || mount -t proc proc "$root/proc"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive sh -c "$1"; }

cp "$deb" "$root/tmp/"
in_root "cd /tmp && apt-get update -qq && apt-get install -y -qq --no-install-recommends ./$(basename "$deb") tdsodbc odbc-mariadb curl xdg-utils"
# Before anything else is installed: no library of the binaries or of Qt's X11 plugin is missing.
if in_root 'ldd /usr/bin/tarvel /usr/bin/tarvel_demo_db /usr/lib/*/qt6/plugins/platforms/libqxcb.so' | grep 'not found'; then
  echo "missing libraries" >&2
  exit 1
fi
# The display, the keys and the screenshot are the check's own tools, not the program's dependencies.
in_root 'apt-get install -y -qq --no-install-recommends xvfb xauth imagemagick xdotool'
in_root 'id operador >/dev/null 2>&1 || useradd -m operador'
in_root 'rm -rf /home/operador/.local/share/Tarvel /home/operador/shot.png'
cat > "$root/tmp/tarvel-start.sh" <<'EOS'
set -e
cd "$HOME"
tarvel_demo_db --help | grep -q usage
TARVEL_EJECUTAR_AL_INICIO=1 tarvel 2> tarvel.log &
programa=$!
ventana() { timeout "$2" xdotool search --sync --onlyvisible --name "$1" | head -n 1; }
w=$(ventana 'Control de Acceso' 60)
xdotool windowfocus --sync "$w"
# User and password; then the platform list, its last entry ("Base local", which names the
# default file), the demo catalogue, and "Conectar".
xdotool type --delay 30 ADMIN
xdotool key Return
xdotool type --delay 30 admin
xdotool key --delay 100 Return Tab Tab End Tab space Tab Tab Tab Tab Return
# The question before the new file is made: yes.
q=$(ventana 'Base local' 60)
xdotool windowfocus --sync "$q"
xdotool key Return
ventana 'Planilla' 600 >/dev/null
sleep 15
import -window root shot.png
test -s .local/share/Tarvel/tarvel.db
kill "$programa"  # fails when the program did not stay up
if grep -v '^$' tarvel.log; then echo "the program wrote the lines above on its error output" >&2; exit 1; fi
EOS
in_root 'su operador -s /bin/sh -c "xvfb-run -a -s \"-screen 0 1366x768x24\" sh /tmp/tarvel-start.sh"'
cp "$root/home/operador/shot.png" "$png"
echo "screenshot: $png"
