#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every source file names its licence in an SPDX line, the first line of its
first comment (after a #! line).

usage: spdx.py --check   list the files without it and fail
       spdx.py --add     put it into those files
"""

import os
import pathlib
import subprocess
import sys

LICENCE = "SPDX-License-Identifier: GPL-3.0-or-later"
SLASHES = {".c", ".cpp", ".h"}
HASHES = {".py", ".sh", ".cmake"}
HASHED_NAMES = {"CMakeLists.txt", "rules"}


def comment_of(path):
    if path.suffix in SLASHES:
        return "// "
    if path.suffix in HASHES or path.name in HASHED_NAMES:
        return "# "
    return None


def tree_files(top):
    """The files of a tree that is not a git checkout (the package is built from a copy),
    less build folders and what packaging makes."""
    for folder, subfolders, names in os.walk(top):
        here = pathlib.Path(folder)
        subfolders[:] = [name for name in subfolders
                         if not name.startswith((".", "build", "obj-"))
                         and not (here / name / "CMakeCache.txt").exists()
                         and not (here.name == "debian" and name == "tessora")]
        for name in names:
            yield str((here / name).relative_to(top))


def source_files(top):
    listed = subprocess.run(["git", "ls-files", "-z"], cwd=top, capture_output=True)
    names = (listed.stdout.decode().split("\0") if listed.returncode == 0
             else list(tree_files(top)))
    for name in filter(None, names):
        path = top / name
        # Pictures written as C text are data, not source.
        if comment_of(path) and not name.startswith("resources/"):
            yield path


def body_start(lines):
    return 1 if lines and lines[0].startswith("#!") else 0


def has_licence(lines):
    start = body_start(lines)
    return len(lines) > start and LICENCE in lines[start]


def main():
    if len(sys.argv) != 2 or sys.argv[1] not in ("--check", "--add"):
        sys.exit("usage: spdx.py --check | --add")
    top = pathlib.Path(__file__).resolve().parent.parent
    missing = []
    for path in source_files(top):
        lines = path.read_text(encoding="utf-8").splitlines(keepends=True)
        if has_licence(lines):
            continue
        missing.append(path.relative_to(top))
        if sys.argv[1] == "--add":
            lines.insert(body_start(lines), comment_of(path) + LICENCE + "\n")
            path.write_text("".join(lines), encoding="utf-8")
    if sys.argv[1] == "--check" and missing:
        print("without an SPDX line as the first line of their first comment:")
        for path in missing:
            print("  " + str(path))
        sys.exit(1)


if __name__ == "__main__":
    main()
