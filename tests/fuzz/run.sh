#!/usr/bin/env bash
# Fuzzes for SECONDS (default 60) in all, under AddressSanitizer and
# UndefinedBehaviorSanitizer, two targets one after the other: two thirds of
# the time the catalog's reader, validator, comparison and reports, from the
# default image and small variants of it; one third the fleet report's reading
# of run logs and --expect files, its report and renderers, from a few logs of
# real and refused lines. Exits non-zero on any crash, leak, sanitizer report
# or timeout in either; each target's log and the input that failed it stay in
# build/fuzz/run/ (catalog-fuzz.log, report-fuzz.log, crashes named
# catalog-crash-..., report-crash-...). Usage: tests/fuzz/run.sh [SECONDS]
#
# Every run starts from the seeds alone, with an empty corpus and a fixed
# random seed, so one commit fuzzes the same way on every machine and run.
# For local runs, CATALOG_FUZZ_CORPUS=FOLDER keeps the corpora in FOLDER
# instead (FOLDER/catalog and FOLDER/report, made if missing), from one run to
# the next, so that what earlier runs found is fuzzed further.
set -euo pipefail
kept_corpus=""
if [ -n "${CATALOG_FUZZ_CORPUS:-}" ]; then
  mkdir -p "$CATALOG_FUZZ_CORPUS"
  kept_corpus=$(cd "$CATALOG_FUZZ_CORPUS" && pwd)
fi
cd "$(dirname "$0")/../.."

seconds="${1:-60}"
# Each target at least a second: libFuzzer takes 0 for no limit.
report_seconds=$((seconds / 3 > 0 ? seconds / 3 : 1))
catalog_seconds=$((seconds - report_seconds > 0 ? seconds - report_seconds : 1))
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target catalog_fuzz catalog_fuzz_seeds report_fuzz report_fuzz_seeds -j2
work=build/fuzz/run
rm -rf "$work"/*-seeds "$work"/*-corpus && mkdir -p "$work"
cd "$work"
# A small quarantine keeps the detection of use after free for recent frees
# while the peak memory stays the inspector's own; options given by the
# caller come later and win.
export ASAN_OPTIONS="quarantine_size_mb=16${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

failed=0
# fuzz TARGET SECONDS MAX_LEN: the target's seeds made by its seeds program,
# then the run from them.
fuzz() {
  local target=$1 target_seconds=$2 max_len=$3
  local corpus=${kept_corpus:+$kept_corpus/$target}
  corpus=${corpus:-$PWD/$target-corpus}
  mkdir -p "$target-seeds" "$corpus"
  if [ -n "$kept_corpus" ]; then
    echo "fuzz $target: keeping the corpus in $corpus ($(find "$corpus" -type f | wc -l) inputs so far)"
  fi
  "../tests/fuzz/${target}_fuzz_seeds" "$target-seeds"
  if ! "../tests/fuzz/${target}_fuzz" -max_total_time="$target_seconds" -timeout=10 \
      -rss_limit_mb=2048 -max_len="$max_len" -seed=1 -print_final_stats=1 \
      -artifact_prefix="$target-" "$corpus" "$target-seeds" >"$target-fuzz.log" 2>&1; then
    tail -n 40 "$target-fuzz.log"
    echo "fuzz $target: FAILED after $(grep -c '' "$target-fuzz.log") log lines; see $work/$target-fuzz.log" >&2
    failed=1
    return
  fi
  grep -E '^(#[0-9]+[[:space:]]+DONE|Done|stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb)' \
    "$target-fuzz.log" | sed "s/^/$target: /"
  echo "fuzz $target: ${target_seconds} s without a crash, leak or sanitizer report"
}
fuzz catalog "$catalog_seconds" 20000
fuzz report "$report_seconds" 4096
exit "$failed"
