# SPDX-License-Identifier: GPL-3.0-or-later
"""What crafted files cost the real program on a private Xvfb, each in a process of its own:
the files of tests/tools/hostile_make_files.py, an icon of 65 535 entries that share nothing
(11 MB) and one of 65 535 entries sharing a PNG of 1.2 million empty chunks (15 MB) opened from
the command line, the PNG with
2 GiB of trailing compressed zeros imported from the command line (a drop's path) and pasted
from another program (xclip), and icons of one and of 65 535 entries for the listing.
Usage: hostile.py PROGRAM [RUNS]

For each input: the wall time until the program is idle again (for a save, from F2) (its CPU time stops growing),
the CPU time beyond a plain start, and the peak and final resident set above a plain start,
all from /proc; the medians of RUNS runs (3 by default) as a Markdown table."""

import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests/e2e"))
import harness  # noqa: E402

TOOLS = Path(__file__).resolve().parents[2] / "tests/tools"
QUIET_SECONDS = 0.4
TIMEOUT_SECONDS = 120
TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def status_kib(pid, field):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def wait_idle(pid, started):
    """Seconds from started until the CPU time last grew, once it has not for a while."""
    last, grew = cpu_seconds(pid), time.perf_counter()
    while time.perf_counter() - grew < QUIET_SECONDS:
        if time.perf_counter() - started > TIMEOUT_SECONDS:
            return float("inf")
        time.sleep(0.01)
        now = cpu_seconds(pid)
        if now != last:
            last, grew = now, time.perf_counter()
    return grew - started


class Run:
    def __init__(self, server, home, program, arguments=()):
        self.program = harness.Program(server, home, program, arguments)
        self.started = time.perf_counter()
        self.program.main_window(TIMEOUT_SECONDS)

    def measure(self, since=None):
        pid = self.program.pid
        seconds = wait_idle(pid, since or self.started)
        return {"s": seconds, "cpu": cpu_seconds(pid), "peak": status_kib(pid, "VmHWM"),
                "rss": status_kib(pid, "VmRSS")}

    def stop(self):
        self.program.stop()


def start(server, home, program, arguments=()):
    run = Run(server, home, program, arguments)
    try:
        return run.measure()
    finally:
        run.stop()


def paste(server, home, program, png):
    run = Run(server, home, program)
    run.measure()
    environment = {**os.environ, "DISPLAY": server.display}
    owner = subprocess.Popen(["xclip", "-selection", "clipboard", "-t", "image/png", "-i",
                              "-loops", "0", png], env=environment, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    try:
        time.sleep(0.3)
        window = run.program.main_window()
        window.focus()
        since = time.perf_counter()
        window.key("ctrl+v")
        return run.measure(since)
    finally:
        owner.kill()
        owner.wait()
        run.stop()


def save(server, home, program, icon):
    """F2 over a copy of the icon, the page Open shows unchanged; the size written is kept."""
    target = Path(home) / "saved.ico"
    target.write_bytes(Path(icon).read_bytes())
    run = Run(server, home, program, [str(target)])
    run.measure()
    try:
        window = run.program.main_window()
        window.focus()
        since = time.perf_counter()
        window.key("F2")
        figures = run.measure(since)
        figures["written"] = target.stat().st_size
        return figures
    finally:
        run.stop()


def one_entry_icon(path):
    from PIL import Image
    Image.new("RGBA", (32, 32), (200, 30, 30, 255)).save(path, sizes=[(32, 32)])


def empty_chunks_icon(path):
    """65 535 entries pointing at one 32 x 32 PNG carrying 1.2 million empty chunks and an
    IEND whose checksum is wrong: 15 MB."""
    sys.path.insert(0, str(TOOLS))
    import hostile_make_files as make
    import zlib
    good = make.png(32, 32, zlib.compress(make.rows(32, 32, 0x40), 9))
    end = good.rindex(b"IEND") - 4
    bad_end = good[end:-4] + bytes(4)
    image = good[:end] + make.chunk(b"tEXt", b"") * 1200000 + bad_end
    with open(path, "wb") as out:
        out.write(make.icon([image], [(0, 32)] * 65535))


def distinct_entries_icon(path):
    """Open's 32 x 32 bitmap, then 65 534 PNG entries of 64 x 64, each of its own colour:
    nothing shared, 11 MB."""
    sys.path.insert(0, str(TOOLS))
    import hostile_make_files as make
    import zlib
    images = [make.bitmap(32, 0x60)]
    for i in range(65534):
        row = bytes([0]) + bytes([i & 0xFF, i >> 8, 0x80, 0xFF]) * 64
        images.append(make.png(64, 64, zlib.compress(row * 64, 9)))
    with open(path, "wb") as out:
        out.write(make.icon(images, [(0, 32)] + [(i, 64) for i in range(1, 65535)]))


def main():
    program = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    with tempfile.TemporaryDirectory(prefix="tessora-hostile-") as folder:
        files = Path(folder) / "files"
        subprocess.run([sys.executable, str(TOOLS / "hostile_make_files.py"), str(files)],
                       check=True)
        one_entry_icon(files / "one.ico")
        distinct_entries_icon(files / "distinct65535.ico")
        empty_chunks_icon(files / "chunks65535.ico")
        cases = [("plain start", lambda s, h: start(s, h, program))]
        for name in ("one.ico", "shared2000.ico", "shared65535.ico", "failing20.ico",
                     "trailing.ico", "opened2000.ico", "opened65535.ico",
                     "distinct65535.ico", "chunks65535.ico"):
            cases.append((f"open {name}", lambda s, h, n=name: start(s, h, program,
                                                                     [str(files / n)])))
        cases.append(("import trailing.png",
                      lambda s, h: start(s, h, program, [str(files / "trailing.png")])))
        for name in ("opened2000.ico", "opened65535.ico", "distinct65535.ico"):
            cases.append((f"save {name} (F2)",
                          lambda s, h, n=name: save(s, h, program, str(files / n))))
        cases.append(("paste trailing.png",
                      lambda s, h: paste(s, h, program, str(files / "trailing.png"))))
        samples = {name: [] for name, _ in cases}
        server = harness.XServer()
        try:
            for _ in range(runs):
                for name, case in cases:
                    with tempfile.TemporaryDirectory(prefix="tessora-home-") as home:
                        samples[name].append(case(server, home))
        finally:
            server.stop()
    base = {key: statistics.median(s[key] for s in samples["plain start"])
            for key in ("s", "cpu", "peak", "rss")}
    print(f"plain start: {base['s']:.2f} s to idle, {base['cpu']:.2f} s CPU, "
          f"{base['peak'] / 1024:.1f} MiB peak, {base['rss'] / 1024:.1f} MiB resident")
    print()
    print("| input | s to idle | CPU s beyond start | peak MiB above start "
          "| resident MiB above start |")
    print("|---|---|---|---|---|")
    for name, _ in cases[1:]:
        median = {key: statistics.median(s[key] for s in samples[name])
                  for key in ("s", "cpu", "peak", "rss")}
        written = samples[name][0].get("written")
        print(f"| {name} | {median['s']:.2f} | {median['cpu'] - base['cpu']:.2f} | "
              f"{(median['peak'] - base['peak']) / 1024:.1f} | "
              f"{(median['rss'] - base['rss']) / 1024:.1f} |"
              + (f" {written} bytes written |" if written else ""))


if __name__ == "__main__":
    main()
