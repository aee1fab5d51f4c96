# SPDX-License-Identifier: GPL-3.0-or-later
"""CPU per paced pencil move of programs on a private Xvfb, run interleaved, as a Markdown table
of medians with their ranges and their ratios to the fair floor of the same display scale.
Usage: stroke.py RUNS HELPER TESSORA MINIMAL_QT XLIB [--save FILE] [--previous FILE]

HELPER is the stroke program (stroke.c), which makes the motions and reads the CPU times of the
program and of the X server. --save keeps every sample as JSON; --previous compares each median
with the range of an earlier run saved so, and says which figures that run does not reproduce."""

import json
import random
import statistics
import struct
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


def white_icon(path, side):
    """An icon file of one side x side entry, 24 bits with its mask, all white: opened, the
    editor shows it at the zoom that fits its view (16 for a 16 x 16, 1 for a 256 x 256)."""
    stride, mask_stride = (side * 3 + 3) // 4 * 4, (side + 31) // 32 * 4
    image = struct.pack("<IiiHHIIiiII", 40, side, 2 * side, 1, 24, 0, 0, 0, 0, 0, 0)
    image += b"\xff" * (stride * side) + b"\0" * (mask_stride * side)
    listed = side % 256  # 0 stands for 256
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", listed, listed, 0, 0, 1,
                                                           24, len(image), 22)
    Path(path).write_bytes(directory + image)


def open_preview(server, process, window):
    window.key("alt+Cyrillic_er", "Cyrillic_em")
    if not harness.wait_until(lambda: process.windows("^Просмотр$"), timeout=10):
        raise RuntimeError("the preview window did not open")


def grid_on(server, process, window):
    window.key("ctrl+g")


def zoom_to_8(server, process, window):
    """Ctrl and the wheel three steps up over the middle of the view: 1, 2, 4, 8 times, the
    view scrolled to keep the pixel under the pointer."""
    frame = window.geometry()
    middle = (frame.left + 73 + 128, frame.top + frame.height - 51 - 128)
    server.xdotool("mousemove", "--sync", *middle, "keydown", "ctrl", "click", "--repeat", 3,
                   "--delay", 100, 4, "keyup", "ctrl")


class Setup:
    """One way to start a program and where its view lies: the view's left edge and the
    distance from its bottom edge to the window's (the menu bar above varies with the font,
    the rest does not), its side and the side of one picture pixel, in screen pixels."""

    def __init__(self, name, program, left, bottom, side, cell, floor, arguments=(),
                 environment=None, prepare=None):
        self.name, self.program, self.floor = name, program, floor
        self.left, self.bottom, self.side, self.cell = left, bottom, side, cell
        self.arguments, self.environment, self.prepare = arguments, environment, prepare


def setups(tessora, minimal_qt, xlib, icons):
    double = {"QT_SCALE_FACTOR": "2"}
    qt1, qt2 = "minimal Qt", "minimal Qt at 2 ×"
    return [
        Setup(qt1, minimal_qt, 0, 0, 256, 8, qt1),
        Setup("bare Xlib", xlib, 0, 0, 256, 8, qt1),
        Setup("tessora", tessora, 73, 51, 256, 8, qt1),
        Setup("tessora, preview open", tessora, 73, 51, 256, 8, qt1, prepare=open_preview),
        Setup("tessora, grid at zoom 16", tessora, 73, 51, 256, 16, qt1, arguments=[icons[16]],
              prepare=grid_on),
        Setup(qt2, minimal_qt, 0, 0, 512, 16, qt2, environment=double),
        Setup("bare Xlib at 2 ×", xlib, 0, 0, 512, 16, qt2, arguments=["2"]),
        Setup("tessora at 2 ×", tessora, 146, 102, 512, 16, qt2, environment=double),
        # The view of a 256 page at 8 × is 256 less the scroll bars (14 wide in Qt's own
        # style) and scrolled to its middle.
        Setup("tessora, 256 page at 8 ×", tessora, 73, 51 + 14, 256 - 14, 8, qt1,
              arguments=[icons[256]], prepare=zoom_to_8),
    ]


def stroke_command(server, process, setup, helper, moves, interval_us, timeout=10,
                   settle=SETTLE_SECONDS):
    """The stroke program's command line for a started program once its window shows and the
    setup has made it ready."""
    window = harness.wait_until(lambda: process.windows(".+"), timeout=timeout)
    if not window:
        raise RuntimeError(f"{setup.name} showed no window; its log:\n{process.log()}")
    window = window[0]
    if setup.prepare:
        setup.prepare(server, process, window)
    time.sleep(settle)
    frame = window.geometry()
    top = frame.top + frame.height - setup.bottom - setup.side
    return [helper, str(process.pid), str(window.id), str(frame.left + setup.left), str(top),
            str(setup.side), str(setup.cell), str(server.process.pid), str(moves),
            str(interval_us)]


def stroke(server, home, setup, helper):
    """One start and one stroke: CPU µs per move of the program and of the X server, damage
    reports, ms from the last motion to the last frame."""
    process = harness.Program(server, home, setup.program, setup.arguments, setup.environment)
    try:
        answer = subprocess.run(
            stroke_command(server, process, setup, helper, MOVES, INTERVAL_US),
            env={"DISPLAY": server.display}, check=True, capture_output=True, text=True)
        cpu, moves, frames, last_frame_us, server_cpu = answer.stdout.split()
        return {"cpu": int(cpu) / int(moves) / 1e3, "server": int(server_cpu) / int(moves) / 1e3,
                "frames": int(frames), "latency": float(last_frame_us) / 1e3}
    finally:
        process.stop()


FIGURES = [("cpu", "CPU per move (µs)", 1), ("server", "X server CPU per move (µs)", 1),
           ("frames", "damage reports per stroke", 0),
           ("latency", "last motion → last frame (ms)", 2)]


def summary(samples):
    return {key: {"median": statistics.median(s[key] for s in runs),
                  "least": min(s[key] for s in runs), "most": max(s[key] for s in runs)}
            for key, _, _ in FIGURES for runs in [samples]}


def main():
    runs = int(sys.argv[1])
    helper, tessora, minimal_qt, xlib = sys.argv[2:6]
    options = dict(zip(sys.argv[6::2], sys.argv[7::2]))
    server = harness.XServer()
    try:
        with tempfile.TemporaryDirectory(prefix="tessora-stroke-") as home:
            icons = {side: str(Path(home) / f"white{side}.ico") for side in (16, 256)}
            for side, path in icons.items():
                white_icon(path, side)
            chosen = setups(tessora, minimal_qt, xlib, icons)
            samples = {setup.name: [] for setup in chosen}
            for setup in chosen:  # warm the page cache; not counted
                stroke(server, home, setup, helper)
            order = random.Random(29)
            for _ in range(runs):
                for setup in order.sample(chosen, len(chosen)):
                    samples[setup.name].append(stroke(server, home, setup, helper))
    finally:
        server.stop()

    figures = {name: summary(runs) for name, runs in samples.items()}
    if "--save" in options:
        Path(options["--save"]).write_text(json.dumps({"samples": samples, "figures": figures},
                                                      ensure_ascii=False, indent=1))
    previous = None
    if "--previous" in options and Path(options["--previous"]).exists():
        previous = json.loads(Path(options["--previous"]).read_text())["figures"]

    print(f"{runs} strokes each of {MOVES} motions {INTERVAL_US} µs apart with the left button "
          f"held, every program in a random order in each round; medians (least–most); × is "
          f"the ratio of the medians to the fair floor (the minimal Qt program at the same "
          f"scale)\n")
    print("| program | CPU per move (µs) | × | X server per move (µs) | × | frames | "
          "last motion → last frame (ms) | × |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|")
    for setup in chosen:
        mine, floor = figures[setup.name], figures[setup.floor]
        cells = []
        for key, _, decimals in FIGURES:
            f = mine[key]
            text = f"{f['median']:.{decimals}f}"
            if key != "frames":
                text += f" ({f['least']:.{decimals}f}–{f['most']:.{decimals}f})"
            cells.append(text)
            if key != "frames":
                cells.append(f"{f['median'] / floor[key]['median']:.2f}"
                             if floor[key]["median"] else "-")
        print(f"| {setup.name} | " + " | ".join(cells) + " |")
    if previous:
        print("\nAgainst the previous run: each median of this run inside that run's range?\n")
        missed = [f"{name}: {title} {figures[name][key]['median']:.2f} outside "
                  f"{previous[name][key]['least']:.2f}–{previous[name][key]['most']:.2f}"
                  for name in figures if name in previous
                  for key, title, _ in FIGURES
                  if not previous[name][key]["least"] <= figures[name][key]["median"]
                  <= previous[name][key]["most"]]
        print("\n".join(f"- not reproduced: {line}" for line in missed) or "- all reproduced")


if __name__ == "__main__":
    main()
