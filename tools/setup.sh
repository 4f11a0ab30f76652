#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, when any is missing.
set -euo pipefail
PKGS=(g++ cmake ninja-build pkg-config ccache
      qt6-base-dev libqt6svg6 libsqlite3-dev sqlite3
      unixodbc unixodbc-dev libsqliteodbc tdsodbc
      libcurl4-openssl-dev libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
      python3-pyftpdlib libqrencode-dev qtkeychain-qt6-dev libsodium-dev
      mariadb-server-core odbc-mariadb libxlsxwriter-dev zlib1g-dev qt6-translations-l10n curl
      xvfb xauth fonts-dejavu-core imagemagick lld locales
      zbar-tools poppler-utils
      # the suite opens what the program exports in the desktop's spreadsheet, headless
      libreoffice-calc-nogui
      # the keyring's tests run a Secret Service of their own on a private session bus
      gnome-keyring dbus-daemon
      # the fuzz targets: clang with its sanitizer and libFuzzer runtimes
      clang libclang-rt-14-dev
      # the Debian package finds its library dependencies with dpkg-shlibdeps
      dpkg-dev file)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The SQLite ODBC driver registers itself as "SQLite3"; make sure unixODBC knows it.
if ! odbcinst -q -d 2>/dev/null | grep -q '^\[SQLite3\]'; then
  drv=$(find /usr/lib -name 'libsqlite3odbc.so' 2>/dev/null | head -n 1)
  if [ -n "$drv" ]; then
    printf '[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=%s\nSetup=%s\n' "$drv" "$drv" > /tmp/tarvel-odbcinst.ini
    $SUDO odbcinst -i -d -f /tmp/tarvel-odbcinst.ini >/dev/null
  fi
fi
# The suite runs under the operators' own locale (comma decimals), so it must be installed.
if ! locale -a 2>/dev/null | grep -qix 'es_AR.utf8'; then
  ${SUDO:-} localedef -i es_AR -f UTF-8 es_AR.UTF-8
fi
# The MariaDB ODBC driver (the web shop's tests reach a MariaDB server of their own through it)
# registers itself as "MariaDB Unicode"; make sure unixODBC knows it.
if ! odbcinst -q -d 2>/dev/null | grep -q '^\[MariaDB Unicode\]'; then
  drv=$(find /usr/lib -name 'libmaodbc.so' 2>/dev/null | head -n 1)
  if [ -n "$drv" ]; then
    printf '[MariaDB Unicode]\nDescription=MariaDB Connector/ODBC(Unicode)\nDriver=%s\nThreading=0\n' "$drv" > /tmp/tarvel-odbcinst-maria.ini
    ${SUDO:-} odbcinst -i -d -f /tmp/tarvel-odbcinst-maria.ini >/dev/null
  fi
fi
