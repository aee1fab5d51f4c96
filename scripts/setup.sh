#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, running and testing need.
# Checks first, so a machine that has everything is left alone.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-translations-l10n libgl-dev
  # Qt's SVG reader, so the tests see an SVG refused as a format that reads other files.
  libqt6svg6
  libgtest-dev libgmock-dev libbenchmark-dev libpng-dev libxcb1-dev
  xvfb xauth xdotool x11-utils x11-xkb-utils libx11-dev libxtst-dev libxdamage-dev xclip
  imagemagick icoutils python3 python3-pil python3-xlib python3-gi gir1.2-gdkpixbuf-2.0
  clang libclang-rt-14-dev clang-format
  desktop-file-utils appstream man-db
  dpkg-dev debhelper lintian
  fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
