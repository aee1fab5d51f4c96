# SPDX-License-Identifier: GPL-3.0-or-later
"""The import of a 4096 x 4096 PNG, each in a process of its own, beside Qt's reader: wall time
of the import and the peak resident set above the running program, as a Markdown table of
medians with their ranges. The floors: for the time a plain Qt decode and smooth scale to
32 x 32, for the memory Qt's decode alone.
Usage: imports.py RUNS IMPORTER [--save FILE] [--previous FILE]

IMPORTER is bench/import/ImportProcess.cpp's program. --save keeps every sample as JSON;
--previous compares each median with the range of an earlier run saved so."""

import json
import random
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

from PIL import Image, ImageDraw

SIDE = 4096
MODES = [("tessora", "tessora import"), ("qt", "Qt decode and scale"),
         ("decode", "Qt decode alone")]


def picture(path):
    """Smooth gradients in every channel, alpha among them, and opaque ellipses: a picture a
    few hundred KiB in the file and 64 MiB decoded."""
    ramp = Image.linear_gradient("L").resize((SIDE, SIDE))
    image = Image.merge("RGBA", (ramp, Image.radial_gradient("L").resize((SIDE, SIDE)),
                                 ramp.rotate(90),
                                 Image.linear_gradient("L").rotate(45).resize((SIDE, SIDE))))
    draw = ImageDraw.Draw(image)
    for i in range(0, SIDE, 256):
        draw.ellipse((i, i, i + 700, i + 400), fill=(200, 30, (i // 16) % 256, 255))
    image.save(path)


def one(importer, mode, path):
    answer = subprocess.run([importer, mode, path], check=True, capture_output=True, text=True)
    ms, kib = answer.stdout.split()
    return {"ms": float(ms), "mib": int(kib) / 1024}


def summary(samples):
    return {key: {"median": statistics.median(s[key] for s in samples),
                  "least": min(s[key] for s in samples), "most": max(s[key] for s in samples)}
            for key in ("ms", "mib")}


def main():
    runs, importer = int(sys.argv[1]), sys.argv[2]
    options = dict(zip(sys.argv[3::2], sys.argv[4::2]))
    with tempfile.TemporaryDirectory(prefix="tessora-import-") as folder:
        path = str(Path(folder) / "large.png")
        picture(path)
        for mode, _ in MODES:  # the page cache and the libraries warm; not counted
            one(importer, mode, path)
        samples = {mode: [] for mode, _ in MODES}
        order = random.Random(31)
        for _ in range(runs):
            for mode, _ in order.sample(MODES, len(MODES)):
                samples[mode].append(one(importer, mode, path))
    figures = {mode: summary(s) for mode, s in samples.items()}
    if "--save" in options:
        Path(options["--save"]).write_text(json.dumps({"samples": samples, "figures": figures},
                                                      indent=1))
    print(f"{runs} imports each, a process each, in a random order in each round; medians "
          f"(least–most); × is the ratio of the medians to the floor (time: Qt decode and "
          f"scale; memory: Qt decode alone)\n")
    print("| step | wall time (ms) | × | peak above the running program (MiB) | × |")
    print("|---|---:|---:|---:|---:|")
    for mode, title in MODES:
        f = figures[mode]
        t, m = f["ms"], f["mib"]
        print(f"| {title} | {t['median']:.0f} ({t['least']:.0f}–{t['most']:.0f}) | "
              f"{t['median'] / figures['qt']['ms']['median']:.2f} | "
              f"{m['median']:.1f} ({m['least']:.1f}–{m['most']:.1f}) | "
              f"{m['median'] / figures['decode']['mib']['median']:.2f} |")
    previous_path = options.get("--previous")
    if previous_path and Path(previous_path).exists():
        previous = json.loads(Path(previous_path).read_text())["figures"]
        print("\nAgainst the previous run: each median of this run inside that run's range?\n")
        missed = [f"{mode}: {key} {figures[mode][key]['median']:.1f} outside "
                  f"{previous[mode][key]['least']:.1f}–{previous[mode][key]['most']:.1f}"
                  for mode in figures if mode in previous for key in ("ms", "mib")
                  if not previous[mode][key]["least"] <= figures[mode][key]["median"]
                  <= previous[mode][key]["most"]]
        print("\n".join(f"- not reproduced: {line}" for line in missed) or "- all reproduced")


if __name__ == "__main__":
    main()
