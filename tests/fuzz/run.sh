#!/usr/bin/env bash
# Fuzzes the catalog reader, validator and reports for SECONDS (default 60)
# under AddressSanitizer and UndefinedBehaviorSanitizer, starting from the
# default image and small variants. Exits non-zero on any crash, leak,
# sanitizer report or timeout; the input that caused it is left in build/fuzz/.
# Usage: tests/fuzz/run.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds="${1:-60}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target catalog_fuzz catalog_fuzz_seeds -j2
work=build/fuzz/run
rm -rf "$work/seeds" && mkdir -p "$work/seeds" "$work/corpus"
build/fuzz/tests/fuzz/catalog_fuzz_seeds "$work/seeds"
cd "$work"
../tests/fuzz/catalog_fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=20000 -print_final_stats=1 corpus seeds 2>&1 | tail -n 20
