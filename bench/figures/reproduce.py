# SPDX-License-Identifier: GPL-3.0-or-later
"""Whether a run of the benchmarks reproduces an earlier one: each benchmark's median over the
memcpy floor's median, against the range (least–most repetition over the floor's median) of
the earlier run. Usage: reproduce.py PREVIOUS.json CURRENT.json (Google Benchmark's JSON)."""

import json
import statistics
import sys

FLOOR = "BM_MemcpyFrame"


def ratios(path):
    times = {}
    for run in json.load(open(path))["benchmarks"]:
        if run.get("run_type") == "iteration" and not run.get("error_occurred"):
            times.setdefault(run["run_name"], []).append(run["real_time"])
    floor = statistics.median(times[FLOOR])
    return {name: (statistics.median(t) / floor, min(t) / floor, max(t) / floor)
            for name, t in times.items()}


def main():
    previous, current = ratios(sys.argv[1]), ratios(sys.argv[2])
    missed = [f"{name}: {current[name][0]:.2f} × memcpy outside {least:.2f}–{most:.2f}"
              for name, (_, least, most) in sorted(previous.items())
              if name in current and not least <= current[name][0] <= most]
    print("\n".join(f"- not reproduced: {line}" for line in missed) or "- all reproduced")


if __name__ == "__main__":
    main()
