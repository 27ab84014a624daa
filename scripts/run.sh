#!/usr/bin/env bash
# Runs the main job: installs what is missing, builds catalog-restore.exe, makes
# a throwaway Wine prefix set up as Windows 2000 Service Pack 1 with its
# Registration folder, runs the i686 executable (the product) in it and prints
# the exit status and the created catalog file's path, size and SHA-256.
# Where the i686 route cannot run (no 32-bit wine, no way to run i386
# programs), it says so and runs the x86_64 build instead.
# Leaves nothing behind but a copy of the catalog file in a temporary folder.
# Usage: scripts/run.sh    (as root when anything needs installing)
set -euo pipefail
cd "$(dirname "$0")/.."
wineprefix=scripts/wine/wineprefix.py

# scripts/wine/install.sh installs, in one go, what building needs and Wine
# with its i386 parts; where that route fails, what the x86_64 route needs
# (the build's packages, wine and wine64) is installed where still missing.
arch=i686 preset=win32
if ! reason=$(scripts/wine/install.sh 2>&1 >/dev/null); then
  echo "run: the i686 route cannot run here: ${reason:-scripts/wine/install.sh failed}"
  echo "run: running the x86_64 build of the same sources instead"
  arch=x86_64 preset=win64
  scripts/install-deps.sh wine wine64
fi

scripts/build.sh "$preset"
exe=$PWD/build/$preset/src/restore/catalog-restore.exe

work=$(mktemp -d "${TMPDIR:-/tmp}/catalog-restore-prefix.XXXXXX")
cleanup() {
  python3 "$wineprefix" stop "$work/prefix" || true
  rm -rf "$work"
}
trap cleanup EXIT

echo "run: making a Wine prefix in $work (takes a minute or two)"
python3 "$wineprefix" template "$work/prefix" >/dev/null
python3 "$wineprefix" version "$work/prefix" "Service Pack 1" 5.0 2195
catalog_dir=$work/prefix/drive_c/windows/Registration
mkdir "$catalog_dir"

echo "run: running the $arch catalog-restore.exe on Windows 2000 Service Pack 1"
status=0
python3 "$wineprefix" run "$work/prefix" "$exe" "$arch" || status=$?
echo "exit status: $status"

catalog=$catalog_dir/R0000000000cd.clb
if [ -f "$catalog" ]; then
  kept=$(mktemp -d "${TMPDIR:-/tmp}/catalog-restore-result.XXXXXX")
  cp "$catalog" "$kept/"
  echo "created file: C:\\windows\\Registration\\R0000000000cd.clb (a copy is kept at $kept/R0000000000cd.clb)"
  echo "size: $(stat -c %s "$catalog") bytes"
  echo "SHA-256: $(sha256sum "$catalog" | cut -d' ' -f1)"
  if python3 -c 'import sys; sys.exit(open(sys.argv[1], "rb").read() not in open(sys.argv[2], "rb").read())' \
       "$catalog" "$exe"; then
    echo "content: the image that catalog-restore.exe carries, byte for byte"
  else
    echo "content: NOT the image that catalog-restore.exe carries"
  fi
else
  echo "created file: none"
fi
exit "$status"
