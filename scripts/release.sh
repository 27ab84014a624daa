#!/usr/bin/env bash
# Makes a release from the commit checked out, which must have no uncommitted
# change: builds the win32 and win64 presets in a fresh export of the commit,
# writes its BUILDINFO, and has scripts/release/assemble.py write
#   dist/catalog-restore-VERSION/              catalog-restore.exe, catalog-report.exe,
#                                              catalog-inspect.exe (i686), x86_64/ (the
#                                              same for x64), deploy/startup.cmd and
#                                              audit.cmd, README.md, docs/ (its pages and
#                                              pictures), BUILDINFO, SHA256SUMS
#   dist/catalog-restore-VERSION-windows.zip   that folder, packed reproducibly
# (assemble.py holds the list). Every file is the same bytes on every run from
# the same commit with the same toolchain. Usage: scripts/release.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

if [ -n "$(git status --porcelain)" ]; then
  echo "release: the working tree has uncommitted or untracked changes; a release is" \
       "made from a commit alone. Commit or remove them (git status) and run again." >&2
  exit 1
fi
commit=$(git rev-parse HEAD)
commit_time=$(git log -1 --format=%ct "$commit")
commit_date=$(git log -1 --format=%cI "$commit")

work=$(mktemp -d "${TMPDIR:-/tmp}/catalog-release.XXXXXX")
trap 'rm -rf "$work"' EXIT
source="$work/source"
mkdir "$source"
git archive "$commit" | tar -x -C "$source"

build_commands=()
for preset in win32 win64; do
  for command in "cmake --preset $preset" "cmake --build --preset $preset -j2"; do
    echo "release: $command" >&2
    (cd "$source" && $command >"$work/$preset.log" 2>&1) || {
      tail -n 30 "$work/$preset.log" >&2
      echo "release: '$command' failed; nothing was written to dist/" >&2
      exit 1
    }
    build_commands+=("$command")
  done
done

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$source/build/win32/CMakeCache.txt")
{
  echo "catalog-restore-$version"
  echo "source commit: $commit ($commit_date)"
  echo
  echo "toolchain for i686 (the files at the top):"
  python3 scripts/release/toolchain.py i686-w64-mingw32 | sed 's/^/  /'
  echo "toolchain for x86_64 (the files in x86_64/):"
  python3 scripts/release/toolchain.py x86_64-w64-mingw32 | sed 's/^/  /'
  echo "  Ninja      $(ninja --version)"
  echo
  echo "build commands, in a checkout of the commit (git archive of it here):"
  printf '  %s\n' "${build_commands[@]}"
  echo
  echo "the compile and link commands they ran (ninja -t commands; . is the checkout):"
  for preset in win32 win64; do
    echo "  $preset:"
    (cd "$source/build/$preset" && ninja -t commands) | sed "s|$source|.|g; s/^/    /"
  done
} >"$work/BUILDINFO"

python3 scripts/release/assemble.py "$source" "$source/build/win32" "$source/build/win64" \
  "$root/dist" --commit-time "$commit_time" --buildinfo "$work/BUILDINFO"
(cd "$root/dist/catalog-restore-$version" && sha256sum --quiet -c SHA256SUMS)
