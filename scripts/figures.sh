#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up time, idle memory and the cost of a paced pencil stroke of the optimised editor
# beside a minimal Qt Widgets program, then the benchmarks of the optimised build. Run after the
# test build (scripts/test.sh); not part of the tests. RUNS=n sets the number of starts of each
# program (default 9), STROKES=n the number of strokes (default 11), REPETITIONS=n the
# repetitions of each benchmark (default 9).
set -euo pipefail
cd "$(dirname "$0")/.."

program=build/release/ui/tessora
if [ ! -x "$program" ]; then
  echo "figures: $program is missing; build the release preset first (scripts/test.sh)" >&2
  exit 1
fi

cmake -S bench/figures -B build/figures -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/figures >/dev/null

echo "## Start-up and memory"
echo
PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 bench/figures/measure.py "${RUNS:-9}" \
  "tessora=$PWD/$program" "minimal Qt=$PWD/build/figures/minimal_qt"

echo
echo "## A paced pencil stroke at zoom 8"
echo
PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 bench/figures/stroke.py "${STROKES:-11}" \
  build/figures/stroke "tessora=$PWD/$program" "minimal Qt=$PWD/build/figures/minimal_qt"

bench=build/release/bench/tessora_bench
if [ -x "$bench" ]; then
  echo
  echo "## Benchmarks: one run, ${REPETITIONS:-9} repetitions each, randomly interleaved"
  echo
  # Every repetition in build/figures/benchmarks.txt; here the table against the floor.
  "$bench" --benchmark_repetitions="${REPETITIONS:-9}" --benchmark_enable_random_interleaving=true \
    --benchmark_min_time=0.2 2>&1 | tee build/figures/benchmarks.txt | sed -n '/^| benchmark/,$p'
fi
