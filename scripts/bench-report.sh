#!/usr/bin/env bash
# Measures catalog-report on generated fleet logs (tests/report/fleet_logs.py, whose
# lines the host build's tests/tools/log_lines composes):
# one log of MACHINES x RUNS lines (default 100,000 x 10 = 1,000,000) next to
# mawk counting the latest outcomes of the same file, and a folder of MACHINES
# files of RUNS lines next to the pure read of it (find -exec cat). Prints the
# median wall time of REPEAT runs (default 3), the ratio, and catalog-report's
# peak resident memory. Then the hostile inputs: 25 MB of empty lines and
# 3,000,000 lines of junk (time and peak memory), and 20,000 machines whose
# names collide in an unseeded FNV-1a table beside 20,000 ordinary names (10
# runs each). Then the costs a log's author or a long machine list choose:
# 250,000 machines of one run each, every line the widest a machine can write
# (an error with the longest message, every text full of characters that the
# page escapes), and an --expect list of 2,000,000 names (with the log of 1,000
# machines), both with the summary, --csv FILE and --html FILE: time, peak
# memory and the page's size. It judges nothing; the goals: the single file in
# at most 1.0x mawk's time, the folder in at most 2x the read, at most 256 MiB
# for 100,000 machines and for the 250,000 widest, at most 512 MiB for the
# list of 2,000,000 names, junk of any size within 64 MiB, colliding names at
# most 2x ordinary ones. Last, a year of a rollout over 100,000 machines (YEAR_MACHINES),
# each running daily, 36,500,000 lines (log_lines rollout): as twelve monthly
# shared logs beside cat of them, read with the summary alone and with --html
# and --history, and as a folder of a file a machine beside find -exec cat:
# time and peak memory, the goal at most 256 MiB. BEFORE=PATH
# times another build (the one before a change) on the one log beside
# catalog-report, and prints the ratio.
# Usage: scripts/bench-report.sh; REPORT=PATH measures another build, and
# BENCH_DIR=FOLDER keeps the generated logs there (default build/bench-report).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset host >/dev/null
cmake --build --preset host --target catalog-report log_lines >/dev/null
LOG_LINES="${LOG_LINES:-build/host/tests/tools/log_lines}"
REPORT="${REPORT:-build/host/src/report/catalog-report}"
BENCH_DIR="${BENCH_DIR:-build/bench-report}"
MACHINES="${MACHINES:-100000}"
RUNS="${RUNS:-10}"
REPEAT="${REPEAT:-3}"
# How the command line names a shared log: what goes before each log file
# given directly (every log here but the folder's).
SHARED=(--shared)
mkdir -p "$BENCH_DIR"
single="$BENCH_DIR/fleet-${MACHINES}x${RUNS}.log"
folder="$BENCH_DIR/folder-${MACHINES}x${RUNS}"
if [ ! -s "$single" ]; then
  python3 tests/report/fleet_logs.py single "$single" "$MACHINES" "$RUNS"
fi
if [ ! -d "$folder" ]; then
  python3 tests/report/fleet_logs.py folder "$folder.part" "$MACHINES" "$RUNS"
  mv "$folder.part" "$folder"
fi

# The file fleet_logs.py makes of that kind, count and runs, unless it is
# there already.
made() {  # path kind count runs
  [ -s "$1" ] || python3 tests/report/fleet_logs.py "$2" "$1" "$3" "$4"
}
empty="$BENCH_DIR/empty-25MB.log"
junk="$BENCH_DIR/junk-3000000.log"
colliding="$BENCH_DIR/colliding-20000x10.log"
ordinary="$BENCH_DIR/ordinary-20000x10.log"
wide="$BENCH_DIR/wide-250000.log"
small="$BENCH_DIR/fleet-1000x1.log"
expected="$BENCH_DIR/expected-2000000.txt"
made "$empty" empty 25000000 0
made "$junk" junk 3000000 0
made "$colliding" colliding 20000 10
made "$ordinary" ordinary 20000 10
made "$wide" wide 250000 1
made "$small" single 1000 1
made "$expected" expected 2000000 0

# The median wall time in seconds of REPEAT runs of the command, its output
# thrown away.
median() {
  local times=()
  for _ in $(seq "$REPEAT"); do
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    times+=("$(echo "$end - $start" | bc)")
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((REPEAT + 1) / 2))p"
}

peak_mib() {
  local peak
  peak=$(mktemp)
  /usr/bin/time -q -f %M -o "$peak" "$@" >/dev/null 2>&1 || true
  echo "scale=1; $(tail -1 "$peak") / 1024" | bc
  rm -f "$peak"
}

mawk_latest() {
  mawk -F'\t' '{w[$2]=$6} END {for (m in w) c[w[m]]++; for (o in c) print o, c[o]}' "$1"
}
read_folder() { find "$1" -name '*.log' -exec cat {} +; }

# One warm-up read each, so that both sides find the files in the page cache.
cat "$single" >/dev/null
read_folder "$folder" >/dev/null

lines=$((MACHINES * RUNS))
report_single=$(median "$REPORT" "${SHARED[@]}" "$single")
mawk_single=$(median mawk_latest "$single")
report_folder=$(median "$REPORT" "$folder")
cat_folder=$(median read_folder "$folder")
outputs=(--csv "$BENCH_DIR/out.csv" --html "$BENCH_DIR/out.html")
report_csv_html=$(median "$REPORT" "${outputs[@]}" "${SHARED[@]}" "$single")

echo "| input | catalog-report | reference | ratio | peak memory |"
echo "|---|---|---|---|---|"
printf '| one log, %d lines | %.2f s | mawk %.2f s | %.2fx | %s MiB |\n' "$lines" "$report_single" \
  "$mawk_single" "$(echo "$report_single / $mawk_single" | bc -l)" \
  "$(peak_mib "$REPORT" "${SHARED[@]}" "$single")"
printf '| folder, %d files of %d lines | %.2f s | find -exec cat %.2f s | %.2fx | %s MiB |\n' \
  "$MACHINES" "$RUNS" "$report_folder" "$cat_folder" \
  "$(echo "$report_folder / $cat_folder" | bc -l)" "$(peak_mib "$REPORT" "$folder")"
printf '| one log with --csv and --html | %.2f s | | | %s MiB |\n' "$report_csv_html" \
  "$(peak_mib "$REPORT" "${outputs[@]}" "${SHARED[@]}" "$single")"
report_empty=$(median "$REPORT" "${SHARED[@]}" "$empty")
report_junk=$(median "$REPORT" "${SHARED[@]}" "$junk")
report_colliding=$(median "$REPORT" "${SHARED[@]}" "$colliding")
report_ordinary=$(median "$REPORT" "${SHARED[@]}" "$ordinary")
printf '| 25 MB of empty lines | %.2f s | | | %s MiB |\n' "$report_empty" \
  "$(peak_mib "$REPORT" "${SHARED[@]}" "$empty")"
printf '| 3,000,000 lines of junk | %.2f s | | | %s MiB |\n' "$report_junk" \
  "$(peak_mib "$REPORT" "${SHARED[@]}" "$junk")"
printf '| 20,000 colliding names x 10 | %.2f s | ordinary names %.2f s | %.2fx | %s MiB |\n' \
  "$report_colliding" "$report_ordinary" "$(echo "$report_colliding / $report_ordinary" | bc -l)" \
  "$(peak_mib "$REPORT" "${SHARED[@]}" "$colliding")"

# What a hostile log and a long list cost, every output asked.
report_wide=$(median "$REPORT" "${outputs[@]}" "${SHARED[@]}" "$wide")
page_wide=$(echo "scale=1; $(stat -c %s "$BENCH_DIR/out.html") / 1048576" | bc)
report_expected=$(median "$REPORT" "${outputs[@]}" --expect "$expected" "${SHARED[@]}" "$small")
page_expected=$(echo "scale=1; $(stat -c %s "$BENCH_DIR/out.html") / 1048576" | bc)
printf '| 250,000 widest lines, every output | %.2f s | page %s MiB | | %s MiB |\n' \
  "$report_wide" "$page_wide" "$(peak_mib "$REPORT" "${outputs[@]}" "${SHARED[@]}" "$wide")"
printf '| --expect of 2,000,000 names, every output | %.2f s | page %s MiB | | %s MiB |\n' \
  "$report_expected" "$page_expected" \
  "$(peak_mib "$REPORT" "${outputs[@]}" --expect "$expected" "${SHARED[@]}" "$small")"

if [ -n "${BEFORE:-}" ]; then
  before_single=$(median "$BEFORE" "${SHARED[@]}" "$single")
  report_single=$(median "$REPORT" "${SHARED[@]}" "$single")
  printf '| one log, %d lines, this build against BEFORE | %.2f s | before %.2f s | %.2fx | %s MiB |\n' \
    "$lines" "$report_single" "$before_single" "$(echo "$report_single / $before_single" | bc -l)" \
    "$(peak_mib "$REPORT" "${SHARED[@]}" "$single")"
fi

# A year of a rollout: one shared log a month, each machine's run every day.
YEAR_MACHINES="${YEAR_MACHINES:-100000}"
year="$BENCH_DIR/year-$YEAR_MACHINES"
if [ ! -d "$year" ]; then
  mkdir -p "$year.part"
  first=0
  for days in 31 28 31 30 31 30 31 31 30 31 30 31; do
    "$LOG_LINES" rollout "$YEAR_MACHINES" "$first" "$days" \
      >"$year.part/$(printf 'month-%03d' "$first").log"
    first=$((first + days))
  done
  mv "$year.part" "$year"
fi
year_logs=()
for log in "$year"/*.log; do year_logs+=(--shared "$log"); done
year_now=(--now 2027-01-01T12:00:00+01:00)
year_outputs=(--html "$BENCH_DIR/year.html" --history "$BENCH_DIR/year.csv")
cat "$year"/*.log >/dev/null
report_year=$(median "$REPORT" "${year_now[@]}" "${year_logs[@]}")
report_year_outputs=$(median "$REPORT" "${year_now[@]}" "${year_outputs[@]}" "${year_logs[@]}")
cat_year=$(median cat "$year"/*.log)
printf '| a year of %d machines, 12 monthly logs, summary | %.2f s | cat %.2f s | %.2fx | %s MiB |\n' \
  "$YEAR_MACHINES" "$report_year" "$cat_year" "$(echo "$report_year / $cat_year" | bc -l)" \
  "$(peak_mib "$REPORT" "${year_now[@]}" "${year_logs[@]}")"
printf '| the same year with --html and --history | %.2f s | | | %s MiB |\n' "$report_year_outputs" \
  "$(peak_mib "$REPORT" "${year_now[@]}" "${year_outputs[@]}" "${year_logs[@]}")"

# The same year as a folder: a file a machine, its 365 lines.
year_folder="$BENCH_DIR/year-folder-$YEAR_MACHINES"
if [ ! -d "$year_folder" ]; then
  mkdir -p "$year_folder.part"
  "$LOG_LINES" rollout "$YEAR_MACHINES" 0 365 "$year_folder.part"
  mv "$year_folder.part" "$year_folder"
fi
read_folder "$year_folder" >/dev/null
report_year_folder=$(median "$REPORT" "${year_now[@]}" "$year_folder")
cat_year_folder=$(median read_folder "$year_folder")
printf '| the same year as a folder of %d files | %.2f s | find -exec cat %.2f s | %.2fx | %s MiB |\n' \
  "$YEAR_MACHINES" "$report_year_folder" "$cat_year_folder" \
  "$(echo "$report_year_folder / $cat_year_folder" | bc -l)" \
  "$(peak_mib "$REPORT" "${year_now[@]}" "$year_folder")"
