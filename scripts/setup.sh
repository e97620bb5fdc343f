#!/usr/bin/env bash
# Installs every Debian package the project needs. Safe to run again.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-psql
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools linguist-qt6
  libxlsxwriter-dev
  postgresql-15 postgresql-client-15 libpq-dev
  poppler-utils python3 python3-openpyxl
  python3-zeep python3-spyne openssl
  xvfb xauth x11-utils imagemagick
  fonts-liberation fonts-dejavu-core
  time
  libqpdf-dev qpdf qt6-translations-l10n
  clang libclang-rt-14-dev libqt6sql6-sqlite
  dpkg-dev file lintian
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
