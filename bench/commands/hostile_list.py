#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""tessora list and extract of crafted icons, whole processes without a display: wall and CPU
seconds and peak memory (GNU time's maximum resident set), medians of RUNS runs.

usage: hostile_list.py [PROGRAM] [RUNS]   (default build/release/ui/tessora, 5 runs each)

The inputs are those of tests/tools/hostile_make_files.py and bench/figures/hostile.py, and the
costliest listing a file of at most 16 MiB allows that this script knows: 24 000 distinct PNG
entries of 256 × 256, each inflating to 256 KiB (16 MB). extract writes every entry as a file of
its own, so it runs only on the files of a few thousand entries."""

import os
import statistics
import subprocess
import sys
import tempfile
import time
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests/tools"))
sys.path.insert(0, str(ROOT / "bench/figures"))
import hostile  # noqa: E402
import hostile_make_files as make  # noqa: E402

TIME = "/usr/bin/time"


def inflating_entries_icon(path, count=24000):
    images = []
    for i in range(count):
        row = bytes([0, i & 0xFF, i >> 8, 0x80, 0xFF]) + bytes(255 * 4)
        images.append(make.png(256, 256, zlib.compress(row * 256, 9)))
    path.write_bytes(make.icon(images, [(i, 256) for i in range(count)]))


def timed(command, environment, folder):
    """Wall and CPU seconds and peak resident MiB of one run."""
    report = Path(folder) / "time.txt"
    start = time.perf_counter()
    process = subprocess.Popen([TIME, "-f", "%M", "-o", str(report), *command], env=environment,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    return wall, usage.ru_utime + usage.ru_stime, int(report.read_text().split()[-1]) / 1024


def main():
    program = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/release/ui/tessora")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    no_display = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    with tempfile.TemporaryDirectory(prefix="tessora-hostile-list-") as folder:
        files = Path(folder) / "files"
        subprocess.run([sys.executable, str(ROOT / "tests/tools/hostile_make_files.py"),
                        str(files)], check=True, stdout=subprocess.DEVNULL)
        hostile.distinct_entries_icon(files / "distinct65535.ico")
        hostile.empty_chunks_icon(files / "chunks65535.ico")
        inflating_entries_icon(files / "inflating24000.ico")
        cases = [(f"list {path.name}", ["list", str(path)])
                 for path in sorted(files.glob("*.ico"))]
        out = Path(folder) / "out"
        cases += [(f"extract {name}", ["extract", str(files / name), "-o", str(out)])
                  for name in ("failing20.ico", "opened2000.ico", "shared2000.ico")]
        print("| command | bytes | wall s | CPU s | peak MiB |")
        print("|---|---:|---:|---:|---:|")
        for name, arguments in cases:
            samples = [timed([program, *arguments], no_display, folder) for _ in range(runs)]
            wall, cpu, peak = (statistics.median(s[i] for s in samples) for i in range(3))
            size = os.path.getsize(arguments[1])
            print(f"| {name} | {size} | {wall:.2f} | {cpu:.2f} | {peak:.1f} |")


if __name__ == "__main__":
    main()
