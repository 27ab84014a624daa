#!/usr/bin/env bash
# Measures the size goals of the product and the cost of encoding the image at
# compile time. Prints figures; it judges nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh win32 win64 >/dev/null

for preset in win32 win64; do
  exe=build/$preset/src/restore/catalog-restore.exe
  size=$(stat -c %s "$exe")
  echo "$exe: $size bytes ($(( (size + 1023) / 1024 )) KiB, stripped); goal for win32: at most 26 KiB"
done
echo "imports of the i686 executable:"
x86_64-w64-mingw32-objdump -p build/win32/src/restore/catalog-restore.exe |
  awk '/DLL Name/ {dll=$3} /^\t[0-9a-f]+\t +[0-9]+  / {print "  " dll "!" $3}'

# Compile time of the translation unit that encodes the image, per compiler.
source=src/image/default_catalog_image.cpp
# clang needs more constant-evaluation steps than its default, as src/image/CMakeLists.txt says.
for compiler in g++ "clang++ -fconstexpr-steps=33554432" i686-w64-mingw32-g++; do
  start=$(date +%s.%N)
  $compiler -std=c++20 -Os -Isrc -c "$source" -o /dev/null
  end=$(date +%s.%N)
  printf '%s: compiling %s took %.2f s; goal: under 10 s\n' "$compiler" "$source" "$(python3 -c "print($end - $start)")"
done
