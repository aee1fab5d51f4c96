# SPDX-License-Identifier: GPL-3.0-or-later
"""CPU per paced pencil move of programs on a private Xvfb, run interleaved, as Markdown table
rows of medians. Usage: stroke.py RUNS HELPER NAME=PROGRAM [NAME=PROGRAM ...]; the first program
is the one measured, the ratio is taken against the second. HELPER is the stroke program
(stroke.c), which makes the motions and reads the CPU time; each NAME must be one of VIEWS."""

import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests/e2e"))
import harness  # noqa: E402

MOVES = 2000
INTERVAL_US = 1000
SETTLE_SECONDS = 0.5

# Where each program's 256 x 256 view lies in its window: its left edge, and the distance from
# its bottom edge to the window's (the menu bar above varies with the font, the rest does not).
VIEWS = {"tessora": (73, 51), "minimal Qt": (0, 0)}


def stroke(server, home, name, program, helper):
    """One start and one stroke: (CPU ns per move, damaged rectangles, ms from the last motion
    to the last frame)."""
    process = harness.Program(server, home, program)
    try:
        window = harness.wait_until(lambda: process.windows(".+"), timeout=10)
        if not window:
            raise RuntimeError(f"{name} showed no window; its log:\n{process.log()}")
        frame = window[0].geometry()
        time.sleep(SETTLE_SECONDS)
        left, bottom_margin = VIEWS[name]
        top = frame.top + frame.height - bottom_margin - 256
        answer = subprocess.run(
            [helper, str(process.pid), str(window[0].id), str(frame.left + left), str(top),
             str(MOVES), str(INTERVAL_US)],
            env={"DISPLAY": server.display}, check=True, capture_output=True, text=True)
        cpu, moves, frames, last_frame_us = answer.stdout.split()
        return int(cpu) / int(moves), int(frames), float(last_frame_us) / 1000
    finally:
        process.stop()


def main():
    runs = int(sys.argv[1])
    helper = sys.argv[2]
    programs = dict(argument.split("=", 1) for argument in sys.argv[3:])
    names = list(programs)
    samples = {name: [] for name in names}
    server = harness.XServer()
    try:
        with tempfile.TemporaryDirectory(prefix="tessora-stroke-") as home:
            for name in names:  # warm the page cache; not counted
                stroke(server, home, name, programs[name], helper)
            for run in range(runs):
                for name in names if run % 2 == 0 else reversed(names):
                    samples[name].append(stroke(server, home, name, programs[name], helper))
    finally:
        server.stop()

    measured, reference = names[0], names[1]
    print(f"{runs} strokes each of {MOVES} motions {INTERVAL_US} µs apart with the left button "
          f"held, interleaved, medians; Xvfb {server.display}\n")
    print(f"| figure | {measured} | {reference} | ratio |")
    print("|---|---:|---:|---:|")
    figures = [("CPU per paced pencil move (µs)", 0, 1e-3, 0),
               ("damage reports from the X server per stroke", 1, 1, 0),
               ("last motion → last frame on the X server (ms)", 2, 1, 2)]
    for title, column, scale, decimals in figures:
        medians = [statistics.median(sample[column] for sample in samples[name]) * scale
                   for name in (measured, reference)]
        ratio = f"{medians[0] / medians[1]:.2f}" if medians[1] else "-"
        print(f"| {title} | {medians[0]:.{decimals or 1}f} | {medians[1]:.{decimals or 1}f} "
              f"| {ratio} |")


if __name__ == "__main__":
    main()
