#!/usr/bin/env bash
# tolvern-cups run as the scheduler runs it (job-id user title copies
# options, the text on standard input, the stream on standard output). A
# job the scheduler cancels (SIGTERM) ends its page as the end of a job
# does, form feed and CR LF after the last whole line and nothing more of
# the text, so the printer holds no half page for the next job; the
# scheduler reads "INFO: Job cancelled" and status 1. Characters printed as
# "?" are a warning, not an error: the job is printed.
source "$(dirname "$0")/lib.sh"
: "${TOLVERN_CUPS:?set TOLVERN_CUPS to the CUPS filter under test}"
cd "$WORK"

# 1. Cancelled in the middle: the text so far, then the end of the page.
printf 'line one\r\nline two\r\n' >two.txt
"$TOLVERN" --batch two.txt want.pcl || fail "tolvern does not print two.txt"
mkfifo feed
"$TOLVERN_CUPS" 7 user title 1 "" <feed >job.pcl 2>err.txt &
filter=$!
exec 5>feed
printf 'line one\r\nline two\r\n' >&5
# The filter hands its bytes over before it waits for more text.
deadline=$((SECONDS + 10))
until grep -q 'line two' job.pcl 2>/dev/null; do
  [ $SECONDS -lt $deadline ] || fail "the filter never wrote the lines it had: $(cat err.txt)"
  sleep 0.02
done
kill -TERM "$filter"
set +e
wait "$filter"
status=$?
set -e
exec 5>&-
[ "$status" -eq 1 ] || fail "cancelled job: status $status, expected 1: $(cat err.txt)"
cmp want.pcl job.pcl || fail "the cancelled job does not end its page as a whole job of those lines: $(od -c job.pcl | tail -3)"
[ "$(tail -n 1 err.txt)" = "INFO: Job cancelled" ] || fail "cancelled job: $(cat err.txt)"
! grep -q '^ERROR:' err.txt || fail "cancelled job: $(cat err.txt)"

# 2. A character no symbol set holds: printed as "?", said as a warning.
printf 'Stra\xc3\x9fe \xe2\x98\x83\r\n' >snowman.txt
set +e
"$TOLVERN_CUPS" 8 user title 1 "" snowman.txt >snowman.pcl 2>err.txt
status=$?
set -e
[ "$status" -eq 0 ] || fail "a character printed as ?: status $status: $(cat err.txt)"
grep -qx 'WARNING: 1 character printed as ? (no symbol set holds U+2603)' err.txt ||
  fail "a character printed as ?: $(cat err.txt)"
! grep -q '^ERROR:' err.txt || fail "a character printed as ? is reported as an error: $(cat err.txt)"
# The sharp s in PC-8, its set named first (after the shift-in).
LC_ALL=C grep -aq $'Stra\x0f\e(10U\xe1e ?' snowman.pcl ||
  fail "the job was not printed: $(od -c snowman.pcl | tail -3)"
echo PASS
