#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds and lints the Debian package (scripts/package.sh), unpacks it into a scratch root and
# runs the end-to-end start test and the install layout test against the unpacked program.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v dpkg-buildpackage >/dev/null || ! command -v dh >/dev/null ||
   ! command -v lintian >/dev/null; then
  echo "package test: SKIPPED, dpkg-buildpackage, debhelper or lintian is missing" \
       "(scripts/setup.sh installs them)"
  exit 0
fi

bash scripts/package.sh

root=$(mktemp -d /tmp/tessora-package-root.XXXXXX)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x build/package/tessora_*.deb "$root"

echo "== the unpacked package"
cd tests/e2e
export PYTHONDONTWRITEBYTECODE=1 TESSORA_E2E_ARTIFACTS="$PWD/../../build/package/artifacts"
# Debian's Python: the one with Pillow and python3-xlib.
TESSORA_E2E_PROGRAM="$root/usr/bin/tessora" /usr/bin/python3 start_test.py
TESSORA_E2E_INSTALLED_TREE="$root" /usr/bin/python3 install_test.py
