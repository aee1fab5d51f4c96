# SPDX-License-Identifier: GPL-3.0-or-later
"""Instructions per paced pencil move, counted by callgrind, which repeats at any load where CPU
time does not: each program of stroke.py's table starts under valgrind on a private Xvfb, is
made ready as there, and counts only over a stroke of MOVES motions INTERVAL_MS apart, made
after the same motions uncounted with no button held.
Usage: instructions.py HELPER TESSORA MINIMAL_QT XLIB [NAME ...] [--keep FOLDER]

NAME picks setups of stroke.py by their names (all but the Xlib one by default); --keep leaves
each callgrind.out in FOLDER for callgrind_annotate."""

import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import stroke  # noqa: E402

harness = stroke.harness
MOVES = 300
INTERVAL_MS = 20


def counted(server, home, setup, helper, keep):
    output = Path(home) / "callgrind.out"
    valgrind = ["valgrind", "--tool=callgrind", "--instr-atstart=no",
                f"--callgrind-out-file={output}", setup.program]
    process = harness.Program(server, home, valgrind[0], [*valgrind[1:], *setup.arguments],
                              setup.environment)
    try:
        # Slow under valgrind.
        strokes = stroke.stroke_command(server, process, setup, helper, MOVES,
                                        INTERVAL_MS * 1000, timeout=120, settle=3)
        # The same motions once uncounted with no button held: what a program builds at
        # its first use of a label's text (pictures of characters) is not a move's cost,
        # and the stroke counted still changes every pixel it draws.
        subprocess.run(strokes + ["0"], env={"DISPLAY": server.display}, check=True,
                       capture_output=True)
        subprocess.run(["callgrind_control", "--instr=on", str(process.pid)], check=True,
                       capture_output=True)
        subprocess.run(strokes, env={"DISPLAY": server.display}, check=True,
                       capture_output=True)
        subprocess.run(["callgrind_control", "--instr=off", str(process.pid)], check=True,
                       capture_output=True)
    finally:
        process.stop()
    harness.wait_until(lambda: output.exists(), timeout=30)
    # "summary:" counts from the start of collection, "totals:" from the instrumentation on.
    total = max(int(line.split()[1]) for line in output.read_text().splitlines()
                if line.startswith(("summary:", "totals:")))
    if keep:
        shutil.copy(output, Path(keep) / f"callgrind.{setup.name.replace(' ', '_')}.out")
    return total / MOVES


def main():
    arguments = [a for a in sys.argv[1:]]
    keep = None
    if "--keep" in arguments:
        at = arguments.index("--keep")
        keep = arguments[at + 1]
        del arguments[at:at + 2]
        Path(keep).mkdir(parents=True, exist_ok=True)
    helper, tessora, minimal_qt, xlib, *names = arguments
    server = harness.XServer()
    try:
        with tempfile.TemporaryDirectory(prefix="tessora-instructions-") as home:
            icons = {side: str(Path(home) / f"white{side}.ico") for side in (16, 256)}
            for side, path in icons.items():
                stroke.white_icon(path, side)
            chosen = [s for s in stroke.setups(tessora, minimal_qt, xlib, icons)
                      if (s.name in names if names else s.program != xlib)]
            print(f"Instructions per move, callgrind, {MOVES} motions {INTERVAL_MS} ms apart\n")
            print("| program | instructions per move |")
            print("|---|---:|")
            for setup in chosen:
                print(f"| {setup.name} | {counted(server, home, setup, helper, keep):,.0f} |",
                      flush=True)
    finally:
        server.stop()


if __name__ == "__main__":
    main()
