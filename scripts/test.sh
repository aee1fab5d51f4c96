#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, fuzzes the icon reader for a minute, builds and
# tests the Debian package, builds and installs the installed preset for the
# end-to-end tests, then builds and runs every test in the optimised and in the
# sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)
# The sanitizer options live in the asan test preset, the fuzzer's in scripts/fuzz.sh.

echo "== icon reader fuzzing"
bash scripts/fuzz.sh 60

# The Debian package, built from a copy of the tree, and the program unpacked from it tested;
# before the test trees, so that ctest's summary closes the output.
echo "== Debian package"
DEB_BUILD_OPTIONS="parallel=$jobs" bash scripts/package_test.sh

# The optimised tree's end-to-end tests (tests/e2e) start the installed program, so the
# installed build comes first.
echo "== installed build"
cmake --preset installed >/dev/null
cmake --build --preset installed -j "$jobs"
rm -rf build/installed/prefix  # nothing left over from an earlier layout
cmake --install build/installed >/dev/null

for preset in release asan; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
