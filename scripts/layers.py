#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The folders of the program and the includes between them.

  scripts/layers.py              the include graph, one edge a line with its count
  scripts/layers.py --dot        the same for Graphviz (| dot -Tpng > layers.png)
  scripts/layers.py --check DIR  fails on an include or a call that runs upward, on
                                 a circle of includes between files (a header and its
                                 source counting as one), on a Qt include path for
                                 raster/ or iconfile/, on Qt's widgets or an
                                 application object in cli/, or on a source file its
                                 folder's list leaves out, in the build tree DIR
                                 (ctest runs this)
"""
import json
import re
import subprocess
import sys
from collections import Counter
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
# What each folder may use; platform sits beside editor and ui, below editor.
ALLOWED = {
    "raster": set(),
    "iconfile": {"raster"},
    "platform": {"raster"},
    "editor": {"raster", "iconfile", "platform"},
    "ui": {"raster", "iconfile", "platform", "editor", "cli"},
    # The subcommands that need no window: beside platform, with Qt Core and Gui only.
    "cli": {"raster", "iconfile"},
}
QT_FREE = ("raster", "iconfile")
# Folders that must not reach Qt's widgets, so they run without a display.
QT_GUI_ONLY = ("cli",)
# The static library each folder builds, as the build tree names it.
LIBRARIES = {
    "raster": "raster/libtessora_raster.a",
    "iconfile": "iconfile/libtessora_iconfile.a",
    "platform": "platform/libtessora_platform.a",
    "editor": "editor/libtessora_editor.a",
    "ui": "ui/libtessora_app.a",
    "cli": "cli/libtessora_cli.a",
}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([a-z]+)/', re.M)
FILE_INCLUDE = re.compile(r'^\s*#\s*include\s*"([a-z]+/[^"]+)\.[ch]\w*"', re.M)


def include_edges():
    edges = Counter()
    for folder in ALLOWED:
        for source in sorted((ROOT / folder).glob("*.[ch]*")):
            for used in INCLUDE.findall(source.read_text(encoding="utf-8")):
                if used != folder:
                    edges[(folder, used, source.relative_to(ROOT).as_posix())] += 1
    return edges


def include_circles():
    """Files that reach themselves through includes; a header and its source are one."""
    uses = {}
    for folder in ALLOWED:
        for source in (ROOT / folder).glob("*.[ch]*"):
            unit = f"{folder}/{source.stem}"
            found = FILE_INCLUDE.findall(source.read_text(encoding="utf-8"))
            uses.setdefault(unit, set()).update(used for used in found if used != unit)
    circles, done = [], set()

    def visit(unit, path):
        if unit in path:
            circles.append(path[path.index(unit):] + [unit])
            return
        if unit in done:
            return
        for used in sorted(uses.get(unit, ())):
            visit(used, path + [unit])
        done.add(unit)

    for unit in sorted(uses):
        visit(unit, [])
    return circles


def symbols(library, defined):
    args = ["nm", "--defined-only", "-g"] if defined else ["nm", "-u"]
    out = subprocess.run(args + [str(library)], capture_output=True, text=True, check=True).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) < 2:
            continue
        kind, name = parts[-2], parts[-1]
        # Weak and inline definitions appear wherever they are used.
        if not defined or kind in "TDBR":
            names.add(name)
    return names


def check(build):
    problems = []
    for folder, used, source in include_edges():
        if used not in ALLOWED[folder]:
            problems.append(f"{source} includes {used}/, above or beside {folder}/")
    for circle in include_circles():
        problems.append("a circle of includes: " + " -> ".join(circle))
    entries = json.loads((build / "compile_commands.json").read_text())
    compiled = {Path(entry["file"]).resolve() for entry in entries}
    for folder in ALLOWED:
        for source in sorted((ROOT / folder).glob("*.cpp")):
            if source.resolve() not in compiled:
                problems.append(f"{source.relative_to(ROOT)} is in no build list ({folder}/CMakeLists.txt)")
    for entry in entries:
        source = Path(entry["file"]).resolve()
        if source.parent.name in QT_FREE and source.parent.parent == ROOT:
            command = entry.get("command", " ".join(entry.get("arguments", [])))
            if re.search(r"[/ -]Qt", command):
                problems.append(f"{source.relative_to(ROOT)} is compiled with a Qt include path")
        if source.parent.name in QT_GUI_ONLY and source.parent.parent == ROOT:
            command = entry.get("command", " ".join(entry.get("arguments", [])))
            if re.search(r"QtWidgets", command):
                problems.append(f"{source.relative_to(ROOT)} is compiled with Qt's widgets")
            text = source.read_text(encoding="utf-8")
            for used in re.findall(r"^\s*#\s*include\s*<(Q(?:Gui)?Application|QWidget|QWindow)>", text, re.M):
                problems.append(f"{source.relative_to(ROOT)} includes <{used}>, which needs a display")
    defined = {f: symbols(build / lib, True) for f, lib in LIBRARIES.items()}
    for folder, lib in LIBRARIES.items():
        wanted = symbols(build / lib, False) - defined[folder]
        for other, names in defined.items():
            if other == folder or other in ALLOWED[folder]:
                continue
            for name in sorted(wanted & names)[:5]:
                problems.append(f"{folder}/ calls {name}, defined in {other}/")
    for folder in QT_GUI_ONLY:
        for name in sorted(symbols(build / LIBRARIES[folder], False)):
            if re.search(r"QGuiApplication|QApplication|QWidget|QWindow", name):
                problems.append(f"{folder}/ calls {name}, which needs a display")
                break
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


def main(argv):
    if len(argv) == 3 and argv[1] == "--check":
        return check(Path(argv[2]))
    edges = Counter()
    for (folder, used, _), count in include_edges().items():
        edges[(folder, used)] += count
    if len(argv) == 2 and argv[1] == "--dot":
        print("digraph layers {\n  rankdir=BT;")
        for (folder, used), count in sorted(edges.items()):
            print(f'  "{folder}" -> "{used}" [label={count}];')
        print("}")
        return 0
    if len(argv) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    for (folder, used), count in sorted(edges.items()):
        print(f"{folder:9} -> {used:9} {count:3} includes")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
