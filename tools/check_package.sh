#!/usr/bin/env bash
# Checks the Debian package in a fresh Debian 12 root: installs it with apt-get (its declared
# dependencies only), checks that every library of the program resolves, then starts the program
# as an ordinary user on the demo database under Xvfb and saves a screenshot.
# Run as root:  bash tools/check_package.sh build-pkg/tarvel_<version>_<arch>.deb [root folder] [png]
# The root is made with debootstrap when the folder holds none (TARVEL_DEBIAN_MIRROR names the mirror).
set -euo pipefail
deb=$(realpath "$1")
root=${2:-$(mktemp -d)}
png=$(realpath -m "${3:-tarvel-installed.png}")
mirror=${TARVEL_DEBIAN_MIRROR:-http://deb.debian.org/debian}
if [ ! -x "$root/usr/bin/apt-get" ]; then
  command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap
  debootstrap --variant=minbase bookworm "$root" "$mirror"
fi
mount -t proc proc "$root/proc"
trap 'umount "$root/proc"' EXIT
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive sh -c "$1"; }

cp "$deb" "$root/tmp/"
in_root "cd /tmp && apt-get update -qq && apt-get install -y -qq ./$(basename "$deb")"
# Before anything else is installed: no library of the binaries or of Qt's X11 plugin is missing.
if in_root 'ldd /usr/bin/tarvel /usr/bin/tarvel_demo_db /usr/lib/*/qt6/plugins/platforms/libqxcb.so' | grep 'not found'; then
  echo "missing libraries" >&2
  exit 1
fi
# The display and the screenshot are the check's own tools, not the program's dependencies.
in_root 'apt-get install -y -qq --no-install-recommends xvfb xauth imagemagick'
in_root 'id operador >/dev/null 2>&1 || useradd -m operador'
cat > "$root/tmp/tarvel-start.sh" <<'EOS'
cd "$HOME" && tarvel_demo_db demo.db
TARVEL_EJECUTAR_AL_INICIO=1 tarvel "@Server=#SQLITE;@DbName=$HOME/demo.db;@Usuario=ADMIN;@UsuarioLogeado=ADMIN;@Password=admin;@Caja=1;" 2> tarvel.log &
sleep 20
import -window root shot.png
kill $!  # fails when the program did not stay up
EOS
in_root 'su operador -s /bin/sh -c "xvfb-run -a -s \"-screen 0 1366x768x24\" sh /tmp/tarvel-start.sh"'
cp "$root/home/operador/shot.png" "$png"
echo "screenshot: $png"
