#!/bin/sh
# catalog-report whose standard output cannot take what it writes (a full
# disk, /dev/full; a closed standard output) names it on standard error and
# ends with status 2, whatever the fleet: nothing vouches for an empty file.
# The same for each output that stops taking it part way, after its first
# pieces were written (a file size limit): the CSV, the page, the summary.
# usage: unwritable_output.sh CATALOG-REPORT LOG-LINES
report=$1 log_lines=$2
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
mkdir "$work/logs"
failed=0

expect_two() {  # what, then the status and standard error of the run
  what=$1 status=$2
  if [ "$status" -ne 2 ] || ! grep -q "cannot write standard output" "$work/err"; then
    echo "$what: status $status (expected 2), standard error:"
    cat "$work/err"
    failed=1
  fi
}

"$report" --help >/dev/full 2>"$work/err"
expect_two "--help to a full disk" $?
"$report" --csv - "$work/logs" >/dev/full 2>"$work/err"
expect_two "--csv - to a full disk" $?
"$report" --html - "$work/logs" >/dev/full 2>"$work/err"
expect_two "--html - to a full disk" $?
"$report" --history - "$work/logs" >/dev/full 2>"$work/err"
expect_two "--history - to a full disk" $?
"$report" "$work/logs" >/dev/full 2>"$work/err"
expect_two "the summary to a full disk" $?
"$report" --help >&- 2>"$work/err"
expect_two "--help to a closed standard output" $?

# A fleet whose every output is several pieces long (5,000 machines, all of
# them stale), written where a file may hold at most 200 blocks: each output
# stops part way, with EFBIG rather than the signal.
seq 0 4999 | sed 's/.*/moment=2026,12,1,6,0,0\tcomputer=PC-&\toutcome=present/' |
  "$log_lines" lines >"$work/fleet.log" || exit 1
limited() {  # the report's arguments
  (trap '' XFSZ; ulimit -f 200; exec "$report" --stale 1 --now 2026-12-13T00:00:00+00:00 \
    "$@" --shared "$work/fleet.log" >"$work/out" 2>"$work/err")
}
expect_cut() {  # what, the output's name on standard error, then the status
  what=$1 name=$2 status=$3
  if [ "$status" -ne 2 ] || ! grep -q "cannot write $name to its end" "$work/err"; then
    echo "$what: status $status (expected 2), standard error:"
    cat "$work/err"
    failed=1
  fi
}
limited --csv "$work/fleet.csv"
expect_cut "a CSV cut part way" "$work/fleet.csv" $?
limited --html "$work/fleet.html"
expect_cut "a page cut part way" "$work/fleet.html" $?
limited
expect_cut "a summary cut part way" "standard output" $?

# The same runs to a writable output keep their own status.
"$report" --help >/dev/null 2>"$work/err" || { echo "--help: status $?"; failed=1; }
exit $failed
