#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing) and builds incrementally.
# fonts-noto-cjk and fonts-liberation2 give the printouts' faces (a Chinese serif face, and one
# with Arial's widths); poppler-utils lets the tests read back printed PDF files.
# libzip-dev writes the reports' .xlsx workbooks; libxlsxwriter-dev makes the tests' template workbooks.
# libpq-dev reaches a business database on a PostgreSQL server; postgresql runs the tests' own server.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-serialport-dev qt6-charts-dev libqt6opengl6-dev libgl-dev qt6-translations-l10n
  libsqlite3-dev libssl-dev unixodbc-dev odbcinst libsqliteodbc googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-noto-cjk fonts-liberation2 poppler-utils libzip-dev libxlsxwriter-dev
  libpq-dev postgresql)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

BUILD_DIR=${BUILD_DIR:-build}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$BUILD_DIR" -j "$(nproc)"
