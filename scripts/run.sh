#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the optimised program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target tessora
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: there is no display to start Tessora on (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "run: the program was built as build/release/ui/tessora; start it from a desktop session." >&2
  exit 1
fi
exec build/release/ui/tessora "$@"
