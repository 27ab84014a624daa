#!/usr/bin/env bash
# Builds the Windows executables (i686, the product, and x86_64) and the host
# build with its tests. Usage: scripts/build.sh [preset...]
set -euo pipefail
cd "$(dirname "$0")/.."

presets=("$@")
[ ${#presets[@]} -eq 0 ] && presets=(win32 win64 host)
for preset in "${presets[@]}"; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j2
done
