#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a copy of the source tree in build/package/, so that the
# tree itself stays clean, and checks the package with lintian. The .deb is left in
# build/package/; DEB_BUILD_OPTIONS is honoured (parallel=N, nocheck).
set -euo pipefail
cd "$(dirname "$0")/.."

output=build/package
rm -rf "$output"
mkdir -p "$output/tessora"
# The tree as it stands, without build trees or the repository.
tar --exclude=./build --exclude=./.git -cf - . | tar -xf - -C "$output/tessora"

export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-parallel=$(nproc)}"
(cd "$output/tessora" && dpkg-buildpackage -us -uc -b)

changes=("$output"/tessora_*.changes)
echo "== lintian"
lintian --fail-on error,warning --info "${changes[@]}"
ls "$output"/tessora_*.deb
