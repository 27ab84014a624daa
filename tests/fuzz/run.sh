#!/usr/bin/env bash
# Fuzzes the catalog reader, validator, comparison and reports for SECONDS
# (default 60) under AddressSanitizer and UndefinedBehaviorSanitizer, starting
# from the default image and small variants of it. Exits non-zero on any
# crash, leak, sanitizer report or timeout; the log and the input that caused
# it stay in build/fuzz/run/. Usage: tests/fuzz/run.sh [SECONDS]
#
# Every run starts from the seeds alone, with an empty corpus and a fixed
# random seed, so one commit fuzzes the same way on every machine and run.
# For local runs, CATALOG_FUZZ_CORPUS=FOLDER keeps the corpus in FOLDER instead
# (made if missing), from one run to the next, so that what earlier runs found
# is fuzzed further.
set -euo pipefail
kept_corpus=""
if [ -n "${CATALOG_FUZZ_CORPUS:-}" ]; then
  mkdir -p "$CATALOG_FUZZ_CORPUS"
  kept_corpus=$(cd "$CATALOG_FUZZ_CORPUS" && pwd)
fi
cd "$(dirname "$0")/../.."

seconds="${1:-60}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target catalog_fuzz catalog_fuzz_seeds -j2
work=build/fuzz/run
rm -rf "$work/seeds" "$work/corpus" && mkdir -p "$work/seeds" "$work/corpus"
corpus=${kept_corpus:-$PWD/$work/corpus}
if [ -n "$kept_corpus" ]; then
  echo "fuzz: keeping the corpus in $corpus ($(find "$corpus" -type f | wc -l) inputs so far)"
fi
build/fuzz/tests/fuzz/catalog_fuzz_seeds "$work/seeds"
cd "$work"
# A small quarantine keeps the detection of use after free for recent frees
# while the peak memory stays the inspector's own; options given by the
# caller come later and win.
export ASAN_OPTIONS="quarantine_size_mb=16${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
if ! ../tests/fuzz/catalog_fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=20000 -seed=1 -print_final_stats=1 "$corpus" seeds >fuzz.log 2>&1; then
  tail -n 40 fuzz.log
  echo "fuzz: FAILED after $(grep -c '' fuzz.log) log lines; see $work/fuzz.log" >&2
  exit 1
fi
grep -E '^(Done|stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb)' fuzz.log
echo "fuzz: ${seconds} s without a crash, leak or sanitizer report"
