#!/usr/bin/env bash
# Runs every test: installs what is missing, builds all targets, then runs the
# host tests (unit and end to end under Wine), fuzzes the catalog reader,
# catalog-inspect and catalog-report's log reading for a minute, and runs the
# unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/wine/install.sh   # what building needs, and Wine for the end-to-end tests
scripts/build.sh win32 win64 host
ctest --preset host -j2

tests/fuzz/run.sh 60

scripts/build.sh host-sanitize
ctest --preset host-sanitize -j2
