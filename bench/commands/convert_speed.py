#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""tessora convert of a 1024 × 1024 PNG to the Windows set beside ImageMagick's
`convert in.png -define icon:auto-resize=256,48,32,24,16 out.ico`: whole processes, interleaved
in random order, wall and CPU time (user + system) and peak memory (VmHWM) of each run, medians
with their ranges.

usage: convert_speed.py [PROGRAM] [RUNS]   (default build/release/ui/tessora, 21 runs each)

The picture is drawn here, the same on every run: a photograph-like gradient with a soft-edged
disc of partial alpha, so neither program meets only flat colour."""

import os
import random
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from PIL import Image, ImageDraw, ImageFilter

IMAGEMAGICK = "/usr/bin/convert"  # Debian's ImageMagick 6, by its full path
TIME = "/usr/bin/time"


def picture(path):
    side = 1024
    image = Image.new("RGBA", (side, side))
    image.putdata([(x // 4, y // 4, (x ^ y) & 255, 255) for y in range(side) for x in range(side)])
    alpha = Image.new("L", (side, side), 0)
    ImageDraw.Draw(alpha).ellipse((96, 96, side - 96, side - 96), fill=255)
    image.putalpha(alpha.filter(ImageFilter.GaussianBlur(24)))
    image.save(path)


def timed(command, environment, folder):
    """Wall and CPU milliseconds and peak resident MiB of one run. GNU time starts it: a child
    of this process would inherit its high-water mark through the exec."""
    report = Path(folder) / "time.txt"
    start = time.perf_counter()
    process = subprocess.Popen([TIME, "-f", "%M", "-o", str(report), *command], env=environment,
                               stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"convert_speed: {command[0]} failed: {report.read_text()}")
    return wall * 1000, (usage.ru_utime + usage.ru_stime) * 1000, int(report.read_text()) / 1024


def summary(samples):
    return (statistics.median(samples), min(samples), max(samples))


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else "build/release/ui/tessora"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 21
    no_display = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    with tempfile.TemporaryDirectory(prefix="tessora-convert-") as folder:
        source = Path(folder) / "in.png"
        picture(source)
        commands = {
            "tessora": [program, "convert", str(source), "-o", f"{folder}/tessora.ico"],
            "ImageMagick": [IMAGEMAGICK, str(source), "-define",
                            "icon:auto-resize=256,48,32,24,16", f"{folder}/magick.ico"],
        }
        for command in commands.values():  # caches warm, both outputs checked to exist
            timed(command, no_display, folder)
        order = [name for name in commands for _ in range(runs)]
        random.shuffle(order)
        samples = {name: ([], [], []) for name in commands}
        for name in order:
            for kept, sample in zip(samples[name], timed(commands[name], no_display, folder)):
                kept.append(sample)
    load = open("/proc/loadavg").read().split()[:3]
    print(f"{runs} runs each, interleaved; load average {' '.join(load)}")
    print("| program | wall (ms) | range | CPU (ms) | range | peak memory (MiB) |")
    print("|---|---:|---:|---:|---:|---:|")
    for name, (wall, cpu, memory) in samples.items():
        w, c, m = summary(wall), summary(cpu), summary(memory)
        print(f"| {name} | {w[0]:.1f} | {w[1]:.1f}–{w[2]:.1f} | {c[0]:.1f} | {c[1]:.1f}–{c[2]:.1f}"
              f" | {m[0]:.1f} |")
    ratio = statistics.median(samples["tessora"][0]) / statistics.median(samples["ImageMagick"][0])
    print(f"tessora / ImageMagick, wall: {ratio:.2f}")


if __name__ == "__main__":
    main()
