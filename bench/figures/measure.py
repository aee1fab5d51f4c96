# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-up time and idle memory of programs on a private Xvfb, run interleaved, as a Markdown
table of medians with their ranges. Usage: measure.py RUNS NAME=PROGRAM [NAME=PROGRAM ...]
[--save FILE] [--previous FILE]; the first program is the one measured, the ratio is taken
against the second. --save keeps the figures as JSON; --previous says which medians fall
outside the ranges of an earlier run saved so."""

import json

import select
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from Xlib import X
from Xlib.ext import damage

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests/e2e"))
import harness  # noqa: E402

IDLE_SECONDS = 1.0
TIMEOUT_SECONDS = 10.0


class Launcher:
    """Watches the root window for new top-level windows, so that a start is timed by the X
    server's own notices: no polling, and the clock starts right before the process is made."""

    def __init__(self, server, home):
        self.server = server
        self.connection = server.connection
        self.environment = harness.program_environment(server.display, home)
        self.pid_atom = self.connection.intern_atom("_NET_WM_PID")
        self.connection.damage_query_version()
        root = self.connection.screen().root
        root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.connection.sync()

    def _events(self, deadline):
        while time.perf_counter() < deadline:
            if not self.connection.pending_events():
                select.select([self.connection.fileno()], [], [], 0.05)
            while self.connection.pending_events():
                yield self.connection.next_event(), time.perf_counter()
        raise TimeoutError("the program showed no window in time")

    def _owner(self, window):
        pid = window.get_full_property(self.pid_atom, X.AnyPropertyType)
        return pid.value[0] if pid else None

    def run(self, program):
        """One start: ms until the window is mapped, ms until its first paint reaches the
        server, and KiB resident after the window is up and the program has idled."""
        watched = set()
        started = time.perf_counter()
        process = subprocess.Popen([program], env=self.environment, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        mapped = None
        try:
            for event, at in self._events(started + TIMEOUT_SECONDS):
                if event.type == X.CreateNotify:
                    # Damage is asked for at creation, before the first paint can happen.
                    event.window.damage_create(damage.DamageReportNonEmpty)
                elif event.type == X.MapNotify and self._owner(event.window) == process.pid:
                    mapped = at
                    watched.add(event.window.id)
                elif mapped and getattr(event, "drawable", None) and event.drawable.id in watched:
                    painted = at
                    break
            time.sleep(IDLE_SECONDS)
            resident = resident_kib(process.pid)
        finally:
            process.kill()
            process.wait()
        self.drain()
        return (mapped - started) * 1000, (painted - started) * 1000, resident

    def drain(self):
        self.connection.sync()
        time.sleep(0.1)
        while self.connection.pending_events():
            self.connection.next_event()


def resident_kib(pid):
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmRSS:"):
            return int(line.split()[1])
    raise RuntimeError(f"no VmRSS for {pid}")


def main():
    runs = int(sys.argv[1])
    arguments = sys.argv[2:]
    options = {}
    while len(arguments) >= 2 and arguments[-2].startswith("--"):
        options[arguments[-2]] = arguments[-1]
        arguments = arguments[:-2]
    programs = dict(argument.split("=", 1) for argument in arguments)
    names = list(programs)
    samples = {name: [] for name in names}
    server = harness.XServer()
    try:
        with tempfile.TemporaryDirectory(prefix="tessora-figures-") as home:
            launcher = Launcher(server, home)
            for name in names:  # warm the page cache; not counted
                launcher.run(programs[name])
            for run in range(runs):
                # Alternate who goes first, so neither always follows the other's exit.
                for name in names if run % 2 == 0 else reversed(names):
                    samples[name].append(launcher.run(programs[name]))
    finally:
        server.stop()

    figures = [("exec → window mapped (ms)", 0, 1.0),
               ("exec → first paint on the X server (ms)", 1, 1.0),
               ("idle VmRSS after 1 s (MiB)", 2, 1 / 1024)]
    measured, reference = names[0], names[1]
    print(f"{runs} runs each, interleaved, medians; Xvfb {server.display}\n")
    print(f"| figure | {measured} | {reference} | ratio |")
    print("|---|---:|---:|---:|")
    summary = {}
    for title, column, scale in figures:
        values = [[sample[column] * scale for sample in samples[name]]
                  for name in (measured, reference)]
        summary[title] = [(statistics.median(v), min(v), max(v)) for v in values]
        cells = [f"{m:.1f} ({least:.1f}–{most:.1f})" for m, least, most in summary[title]]
        ratio = summary[title][0][0] / summary[title][1][0]
        print(f"| {title} | {cells[0]} | {cells[1]} | {ratio:.2f} |")
    if "--save" in options:
        Path(options["--save"]).write_text(json.dumps(summary, ensure_ascii=False))
    if "--previous" in options and Path(options["--previous"]).exists():
        previous = json.loads(Path(options["--previous"]).read_text())
        missed = [f"{title}, {name}: {now[0]:.1f} outside {then[1]:.1f}–{then[2]:.1f}"
                  for title in summary if title in previous
                  for name, now, then in zip((measured, reference), summary[title],
                                             previous[title])
                  if not then[1] <= now[0] <= then[2]]
        print("\nAgainst the previous run: each median of this run inside that run's range?\n")
        print("\n".join(f"- not reproduced: {line}" for line in missed) or "- all reproduced")


if __name__ == "__main__":
    main()
