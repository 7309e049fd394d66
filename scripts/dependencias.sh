#!/usr/bin/env bash
# Installs the Debian packages the module needs to build, run and test.
# Idempotent: only what is missing is installed; runs without questions.
set -euo pipefail

PAQUETES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-tools-dev-tools qt6-translations-l10n libgl-dev
  firebird-dev libfbclient2 firebird3.0-common firebird3.0-server-core firebird3.0-utils
  firebird3.0-server
  libgtest-dev libgmock-dev
  libcurl4-openssl-dev libxlsxwriter-dev libzint-dev libsodium-dev
  python3-aiosmtpd openssl fonts-dejavu-core poppler-utils zbar-tools xvfb unzip
  # bench_lista_accesible: a D-Bus session with the accessibility bus and registry.
  dbus at-spi2-core
)

faltan=()
for p in "${PAQUETES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || faltan+=("$p")
done

if ((${#faltan[@]})); then
  echo "Instalando: ${faltan[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  # The server package may try to start a service; nothing here relies on it.
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends \
    -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold "${faltan[@]}"
fi
