#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every figure of the README in one run: start-up time and idle memory of the optimised editor
# beside a minimal Qt Widgets program, the cost of a paced pencil stroke beside the fair floors
# (that program repainting only what changed, and a bare Xlib program) with the preview open,
# the grid, 2 × scale and a 256 page at 8 ×, the import of a large picture beside a plain Qt
# decode and scale, and the benchmarks of the optimised build. Run after the test build
# (scripts/test.sh); not part of the tests. Each figure is a median with its range; a run keeps
# its samples in build/figures/ and sets each median against the range of the run before it,
# naming the figures it does not reproduce. RUNS=n sets the number of starts of each program (default 9),
# STROKES=n the number of strokes (default 11), IMPORTS=n the number of imports (default 7),
# REPETITIONS=n the repetitions of each benchmark (default 9).
set -euo pipefail
cd "$(dirname "$0")/.."

program=build/release/ui/tessora
if [ ! -x "$program" ]; then
  echo "figures: $program is missing; build the release preset first (scripts/test.sh)" >&2
  exit 1
fi

cmake -S bench/figures -B build/figures -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/figures >/dev/null
out=build/figures
# The run before this one, to be reproduced.
for kept in startup strokes imports benchmarks; do
  if [ -f "$out/$kept.json" ]; then mv "$out/$kept.json" "$out/$kept.previous.json"; fi
done

load() { cut -d' ' -f1-3 /proc/loadavg; }
echo "## The machine"
echo
echo "$(nproc) cores ($(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n1)), \
$(awk '/MemTotal/ {printf "%.0f GiB", $2 / 1048576}' /proc/meminfo); $(. /etc/os-release; echo "$PRETTY_NAME"), \
Qt $(qtpaths6 --qt-version 2>/dev/null || echo '?'); load average $(load) at the start."
echo "Other programs share the machine: each figure below interleaves the programs it compares."

echo
echo "## Start-up and memory"
echo
PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 bench/figures/measure.py "${RUNS:-9}" \
  "tessora=$PWD/$program" "minimal Qt=$PWD/$out/minimal_qt" \
  --save "$out/startup.json" --previous "$out/startup.previous.json"
echo
echo "Load average $(load)."

echo
echo "## A paced pencil stroke"
echo
PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 bench/figures/stroke.py "${STROKES:-11}" \
  "$out/stroke" "$PWD/$program" "$PWD/$out/minimal_qt" "$PWD/$out/xlib_floor" \
  --save "$out/strokes.json" --previous "$out/strokes.previous.json"
echo
echo "Load average $(load)."

importer=build/release/bench/tessora_import
if [ -x "$importer" ]; then
  echo
  echo "## Importing a 4096 × 4096 PNG, the whole process"
  echo
  PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 bench/figures/imports.py "${IMPORTS:-7}" \
    "$importer" --save "$out/imports.json" --previous "$out/imports.previous.json"
  echo
  echo "Load average $(load)."
fi

bench=build/release/bench/tessora_bench
if [ -x "$bench" ]; then
  echo
  echo "## Benchmarks: one run, ${REPETITIONS:-9} repetitions each, randomly interleaved"
  echo
  # Every repetition in build/figures/benchmarks.txt; here the table against the floor.
  "$bench" --benchmark_repetitions="${REPETITIONS:-9}" --benchmark_enable_random_interleaving=true \
    --benchmark_min_time=0.2 --benchmark_out="$out/benchmarks.json" --benchmark_out_format=json \
    2>&1 | tee "$out/benchmarks.txt" | sed -n '/^| benchmark/,$p'
  if [ -f "$out/benchmarks.previous.json" ]; then
    echo
    echo "Against the previous run: each median of this run inside that run's range?"
    echo
    PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 bench/figures/reproduce.py \
      "$out/benchmarks.previous.json" "$out/benchmarks.json"
  fi
  echo
  echo "Load average $(load)."
fi
