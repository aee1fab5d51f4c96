#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes the icon reader with libFuzzer.
#   scripts/fuzz.sh [seconds=60] [workers=1]
# Builds the fuzz preset (the codec library the program links, with Debian's
# clang and the fuzzer's sanitizers), seeds a corpus from
# tests/fuzz/seeds and from the icons the reader's tests make with other
# programs, runs for the given time (each worker), and exits non-zero on any
# crash, leak, oversized allocation or sanitizer report.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
workers=${2:-1}
out=build/fuzz

for tool in clang++ cmake /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "fuzz: $tool is missing (scripts/setup.sh installs it)" >&2; exit 2; }
done

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j 6 >/dev/null
mkdir -p "$out/corpus" "$out/artifacts"

cp tests/fuzz/seeds/* "$out/corpus/"
made=$(mktemp -d)
trap 'rm -rf "$made"' EXIT
/usr/bin/python3 tests/tools/reader_make_icons.py "$made"
# The large icons only slow the fuzzer down; the small ones reach the same code.
find "$made" \( -name '*.ico' -o -name '*.cur' \) -size -8k -exec cp {} "$out/corpus/" \;

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# No input needs a single allocation near 64 MiB: one that does is reported.
args=(-max_total_time="$seconds" -max_len=70000 -rss_limit_mb=2048 -malloc_limit_mb=64
      -timeout=2 -artifact_prefix=artifacts/ -print_final_stats=1)
if [ "$workers" -gt 1 ]; then
  args+=(-jobs="$workers" -workers="$workers")
fi

cd "$out"
rm -f fuzz-*.log
status=0
if [ "$workers" -gt 1 ]; then
  tests/fuzz/icon_reader_fuzz "${args[@]}" corpus || status=$?
else
  tests/fuzz/icon_reader_fuzz "${args[@]}" corpus >fuzz-0.log 2>&1 || status=$?
fi
if ls fuzz-*.log >/dev/null 2>&1; then
  runs=$(awk '/^stat::number_of_executed_units:/ { n += $2 } END { print n }' fuzz-*.log)
  echo "fuzz: $workers workers, $runs executions in all; logs in $out/fuzz-*.log"
fi
if [ "$status" -ne 0 ]; then
  tail -n 40 fuzz-*.log >&2
  echo "fuzz: FAILED (status $status); inputs in $out/artifacts/" >&2
fi
exit "$status"
