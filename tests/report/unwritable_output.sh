#!/bin/sh
# catalog-report whose standard output cannot take what it writes (a full
# disk, /dev/full; a closed standard output) names it on standard error and
# ends with status 2, whatever the fleet: nothing vouches for an empty file.
# usage: unwritable_output.sh CATALOG-REPORT
report=$1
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
"$report" "$work/logs" >/dev/full 2>"$work/err"
expect_two "the summary to a full disk" $?
"$report" --help >&- 2>"$work/err"
expect_two "--help to a closed standard output" $?

# The same runs to a writable output keep their own status.
"$report" --help >/dev/null 2>"$work/err" || { echo "--help: status $?"; failed=1; }
exit $failed
