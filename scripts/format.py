#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every C and C++ file is as clang-format (.clang-format) would write it.

usage: format.py --check   list what clang-format would change and fail;
                           exit 77 (a skip to ctest) where clang-format is missing
       format.py --fix     format those files in place
"""

import pathlib
import shutil
import subprocess
import sys

from spdx import SLASHES, source_files

SKIPPED = 77


def main():
    if len(sys.argv) != 2 or sys.argv[1] not in ("--check", "--fix"):
        sys.exit("usage: format.py --check | --fix")
    clang_format = shutil.which("clang-format")
    if clang_format is None:
        print("format: skipped, clang-format is not installed (scripts/setup.sh installs it)")
        sys.exit(SKIPPED)
    top = pathlib.Path(__file__).resolve().parent.parent
    files = [str(path.relative_to(top)) for path in source_files(top) if path.suffix in SLASHES]
    mode = ["--dry-run", "--Werror"] if sys.argv[1] == "--check" else ["-i"]
    result = subprocess.run([clang_format, *mode, *files], cwd=top)
    if result.returncode != 0:
        print("format: not as clang-format writes it (scripts/format.py --fix formats it)")
        sys.exit(1)


if __name__ == "__main__":
    main()
