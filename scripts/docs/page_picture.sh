#!/usr/bin/env bash
# Takes the picture of catalog-report's page that the pages show,
# docs/catalog-report.png: the page of the sample fleet (scripts/docs/sample_fleet.py,
# the same report as the pages' summary) as headless Chromium shows it.
# Usage: scripts/docs/page_picture.sh    (as root when anything needs installing)
set -euo pipefail
cd "$(dirname "$0")/../.."

scripts/install-deps.sh chromium imagemagick
scripts/build.sh host >/dev/null
work=$(mktemp -d "${TMPDIR:-/tmp}/catalog-page-picture.XXXXXX")
trap 'rm -rf "$work"' EXIT

options=$(LOG_LINES=$PWD/build/host/tests/tools/log_lines python3 scripts/docs/sample_fleet.py "$work")
# shellcheck disable=SC2086 # the options are words without blanks
(cd "$work" && "$OLDPWD/build/host/src/report/catalog-report" $options \
  --html fleet.html logs >/dev/null) || [ $? -eq 1 ]

chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync \
  --user-data-dir="$work/profile" --hide-scrollbars --window-size=1100,1400 \
  --screenshot="$work/page.png" "file://$work/fleet.html" 2>"$work/chromium.log" ||
  { cat "$work/chromium.log" >&2; exit 1; }
# Keep the page's top, where the numbers an administrator acts on stand: the
# facts, the bar, the chart of the days and the first machines that need
# attention.
convert "$work/page.png" -crop 1100x1150+0+0 +repage -strip docs/catalog-report.png
echo "page_picture: docs/catalog-report.png"
