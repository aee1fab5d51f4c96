#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, fuzzes the icon reader for a minute, builds and
# tests the Debian package, builds and installs the installed preset for the
# end-to-end tests, then builds and runs every test in the optimised and in the
# sanitizer build. Ends with the wall time of each stage.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
# The sanitizer options live in the asan test preset, the fuzzer's in scripts/fuzz.sh.

stages=()
started=$(date +%s)
stage_name=""
stage_start=0
finish_stage() {
  if [ -n "$stage_name" ]; then
    stages+=("$(printf '%-24s %5d s' "$stage_name" $(($(date +%s) - stage_start)))")
  fi
  stage_name=""
}
stage() {
  finish_stage
  echo "== $1"
  stage_name=$1
  stage_start=$(date +%s)
}
report_times() {
  local status=$?
  if [ -n "$stage_name" ] && [ "$status" -ne 0 ]; then stage_name="$stage_name (failed)"; fi
  finish_stage
  echo "== wall time of each stage ($jobs jobs)"
  printf '  %s\n' "${stages[@]}"
  printf '  %-24s %5d s\n' "all" $(($(date +%s) - started))
}
trap report_times EXIT

stage "set-up"
bash scripts/setup.sh

stage "icon reader fuzzing"
bash scripts/fuzz.sh 60

# The Debian package, built from a copy of the tree, and the program unpacked from it tested;
# before the test trees, so that ctest's summaries come last, then the times. Its unit tests
# are not built: the optimised tree below runs the same ones.
stage "Debian package"
DEB_BUILD_OPTIONS="nocheck parallel=$jobs" bash scripts/package_test.sh

# The optimised tree's end-to-end tests (tests/e2e) start the installed program, so the
# installed build comes first. It compiles the program once more because the program carries
# its help file's path, fixed when it is built: the installed copy here, the source tree's in
# the optimised tree.
stage "installed build"
cmake --preset installed >/dev/null
cmake --build --preset installed -j "$jobs"
rm -rf build/installed/prefix  # nothing left over from an earlier layout
cmake --install build/installed >/dev/null

for preset in release asan; do
  stage "$preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  stage "$preset tests"
  ctest --preset "$preset" -j "$jobs"
done
