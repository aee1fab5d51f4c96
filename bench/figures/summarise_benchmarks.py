"""Google Benchmark console output on stdin as Markdown table rows (executable/name, real ns,
cpu ns); the executable's name is the one argument. The console format is read rather than
JSON because every benchmark prints it, also one whose main keeps its arguments to itself."""

import re
import sys

ROW = re.compile(r"^(\S+)\s+([\d.]+) (ns|us|ms|s)\s+([\d.]+) (ns|us|ms|s)\s+\d+")
NANOSECONDS = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}

executable = sys.argv[1]
for line in sys.stdin:
    row = ROW.match(line)
    if row:
        name, real, real_unit, cpu, cpu_unit = row.groups()
        print("| %s/%s | %.0f | %.0f |" % (executable, name, float(real) * NANOSECONDS[real_unit],
                                           float(cpu) * NANOSECONDS[cpu_unit]))
