#!/usr/bin/env bash
# An IPP printer reached straight (ipp://127.0.0.1:PORT/ipp/print): an
# ippeveprinter started here keeps the document, which is byte for byte what
# a file port gets, soft fonts included, under the text file's name. A run
# that ends in the error trap or by a signal cancels its job; a printer that
# does not take PCL is refused before any byte is sent; a printer that goes
# away in the middle of the job is a printer error. The format's name is
# compared whatever its case.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/peers.bash"
cd "$WORK"
make_job
lines() { awk -v n="$1" 'BEGIN { for (i = 1; i <= n; i++) printf "line %05d of a job cut short\r\n", i }'; }
start_dbus

start_ippeveprinter Laser "$WORK/laser" application/vnd.hp-PCL,application/vnd.cups-raw
run_tolvern job.txt "ipp://127.0.0.1:$IPP_PORT/ipp/print"
[ $status -eq 0 ] || fail "IPP job: status $status: $(cat err.txt)"
[ ! -s err.txt ] || fail "IPP job: $(cat err.txt)"
document=$(wait_for_document "$WORK/laser" "$(stat -c %s want.pcl)" '1-*')
cmp want.pcl "$document" || fail "the printer kept other bytes than a file port gets"
# The printer names the file after the job and the format.
case $document in
  */1-job_txt.pcl) ;;
  *) fail "not a PCL job named after the text file: $document" ;;
esac
! grep -q 'Cancel-Job' "$WORK/ippeveprinter.Laser.log" || fail "a finished job was cancelled"

# A run that ends in the error trap cancels its job: half a job is not printed.
{ printf 'first line\r\n'; lines 5000; printf 'a code cut short \\S\r\n'; } >cut.txt
run_tolvern cut.txt "ipp://127.0.0.1:$IPP_PORT/ipp/print"
[ $status -eq 1 ] || fail "error trap: status $status"
grep -q '^tolvern: ERROR # 5 AT' err.txt || fail "error trap: $(cat err.txt)"
wait_for_lines "$WORK/ippeveprinter.Laser.log" 'Cancel-Job successful-ok' 1 ||
  fail "the job of a failed run was not cancelled"

# A signal ends the run and cancels its job too. The job comes from standard
# input, so the test decides when the rest of it would be written.
# (timeout --foreground hands the signal on once; without it the program
# would get a second one, which ends it at once.)
mkfifo term.feed
timeout --foreground 60 "$TOLVERN" --batch - "ipp://127.0.0.1:$IPP_PORT/ipp/print" \
  <term.feed 2>err.txt &
tolvern_pid=$!
exec 6>term.feed
lines 10000 >&6
wait_for_document "$WORK/laser" 100000 '3-*' >/dev/null
kill -TERM "$tolvern_pid"
set +e
wait "$tolvern_pid"
status=$?
set -e
exec 6>&-
[ $status -eq 143 ] || fail "SIGTERM: status $status: $(cat err.txt)"
wait_for_lines "$WORK/ippeveprinter.Laser.log" 'Cancel-Job successful-ok' 2 ||
  fail "the job of a run ended by SIGTERM was not cancelled"

# The job is named after the file, not after the path it was given with.
mkdir -p reports/2026
cp job.txt reports/2026/demo.txt
run_tolvern reports/2026/demo.txt "ipp://127.0.0.1:$IPP_PORT/ipp/print"
[ $status -eq 0 ] || fail "job from a folder: status $status: $(cat err.txt)"
document=$(wait_for_document "$WORK/laser" "$(stat -c %s want.pcl)" '4-*')
case $document in
  */4-demo_txt.pcl) ;;
  *) fail "the job is not named after the file's own name: $document" ;;
esac

# A printer busy with a job of its own answers server-error-busy: the job is
# offered again, with growing pauses, until the printer takes it. The first
# job holds the printer for a few seconds (its print command sleeps).
printf '#!/bin/sh\nsleep "$(cat %s/print-seconds)"\n' "$WORK" >slow-print.sh
chmod +x slow-print.sh
echo 4 >print-seconds
PRINT_COMMAND=$WORK/slow-print.sh start_ippeveprinter Busy "$WORK/busy" application/vnd.hp-PCL
run_tolvern job.txt "ipp://127.0.0.1:$IPP_PORT/ipp/print"
[ $status -eq 0 ] || fail "busy printer, first job: status $status: $(cat err.txt)"
run_tolvern job.txt "ipp://127.0.0.1:$IPP_PORT/ipp/print"
[ $status -eq 0 ] || fail "busy printer, second job: status $status: $(cat err.txt)"
grep -qx 'tolvern: PRINTER BUSY -- WAITING' err.txt || fail "busy printer: not told: $(cat err.txt)"
[ "$(wc -l <err.txt)" -eq 1 ] || fail "busy printer: more than one line: $(cat err.txt)"
grep -q 'server-error-busy' "$WORK/ippeveprinter.Busy.log" || fail "the printer was never busy"
document=$(wait_for_document "$WORK/busy" "$(stat -c %s want.pcl)" '2-*')
cmp want.pcl "$document" || fail "the job that waited for the printer came out other"

# In a terminal the wait shows in the printing window until the printer
# takes the job. The text comes from a FIFO the test writes only once the
# notice is gone, so that nothing of the job draws over it meanwhile.
run_tolvern job.txt "ipp://127.0.0.1:$IPP_PORT/ipp/print"
[ $status -eq 0 ] || fail "busy printer, job to keep it busy: status $status: $(cat err.txt)"
printf 'the printer took this one once it could\r\n' >plain.txt
"$TOLVERN" --batch plain.txt want-plain.pcl 2>err.txt || fail "plain text: $(cat err.txt)"
mkfifo later.txt
start_terminal
run_in_terminal "$TOLVERN later.txt ipp://127.0.0.1:$IPP_PORT/ipp/print"
# Opened here, after the terminal started, so that no process of the
# terminal holds the FIFO open too: closing it ends the text.
exec 7>later.txt
wait_for_text 'PRINTER BUSY -- WAITING' 20
wait_for_text_gone 'PRINTER BUSY' 30
cat plain.txt >&7
exec 7>&-
expect_status 0 30
document=$(wait_for_document "$WORK/busy" "$(stat -c %s want-plain.pcl)" '4-*')
cmp want-plain.pcl "$document" || fail "the job that waited in the terminal came out other"

# In a terminal the wait shows in the printing window, and Esc ends it: the
# job is cancelled (status 3) although the printer never took it.
echo 30 >print-seconds
run_tolvern job.txt "ipp://127.0.0.1:$IPP_PORT/ipp/print"
[ $status -eq 0 ] || fail "busy printer, job to keep it busy: status $status: $(cat err.txt)"
start_terminal
run_in_terminal "$TOLVERN job.txt ipp://127.0.0.1:$IPP_PORT/ipp/print"
wait_for_text 'PRINTER BUSY -- WAITING' 20
send_keys Escape
expect_status 3 10
[ -z "$(find "$WORK/busy" -name '6-*' ! -name '*.prn')" ] || fail "a job cancelled while waiting was printed"

# Media type names are case-insensitive: a printer that lists PCL in lower
# case takes the job, in its own spelling.
start_ippeveprinter Lower "$WORK/lower" application/vnd.hp-pcl,application/octet-stream
run_tolvern job.txt "ipp://127.0.0.1:$IPP_PORT/ipp/print"
[ $status -eq 0 ] || fail "PCL listed in lower case: status $status: $(cat err.txt)"
document=$(wait_for_document "$WORK/lower" "$(stat -c %s want.pcl)" '1-*')
cmp want.pcl "$document" || fail "the printer that spells PCL in lower case kept other bytes"
grep -q 'Send-Document document-format="application/vnd.hp-pcl"' "$WORK/ippeveprinter.Lower.log" ||
  fail "the job did not go out in the printer's spelling: $(grep Send-Document "$WORK/ippeveprinter.Lower.log")"
# -t names the job in place of the text file, options after FILE as well.
run_tolvern job.txt "ipp://127.0.0.1:$IPP_PORT/ipp/print" -t "Quarterly report"
[ $status -eq 0 ] || fail "-t: status $status: $(cat err.txt)"
document=$(wait_for_document "$WORK/lower" "$(stat -c %s want.pcl)" '2-*')
cmp want.pcl "$document" || fail "-t: the printer kept other bytes"
case $document in
  */2-quarterly_report.pcl) ;;
  *) fail "-t: the job is not named after its title: $document" ;;
esac

# A printer that takes no PCL: refused before a job is made.
start_ippeveprinter Office "$WORK/office" application/pdf
run_tolvern job.txt "ipp://127.0.0.1:$IPP_PORT/ipp/print"
[ $status -eq 1 ] || fail "no PCL: status $status"
grep -Eqx "tolvern: ipp://127.0.0.1:$IPP_PORT/ipp/print: the printer does not take application/vnd.hp-PCL \\(it takes .*\\) \\(error 68 at [0-9]+\\)" \
  err.txt || fail "no PCL: $(cat err.txt)"
[ -z "$(documents_in "$WORK/office")" ] || fail "a printer that takes no PCL got a document"
! grep -q 'Create-Job' "$WORK/ippeveprinter.Office.log" || fail "a job was made all the same"

# The printer goes away while the job is under way. The job comes from
# standard input, so the test decides when the rest of it is written.
start_ippeveprinter Dying "$WORK/dying" application/vnd.hp-PCL
mkfifo feed
timeout 60 "$TOLVERN" --batch - "ipp://127.0.0.1:$IPP_PORT/ipp/print" <feed 2>err.txt &
tolvern_pid=$!
exec 5>feed
lines 10000 >&5
wait_for_document "$WORK/dying" 100000 >/dev/null
kill -KILL "$IPP_PID"
wait "$IPP_PID" 2>/dev/null || true
# Once the program has failed, nothing reads the FIFO: the writer may get SIGPIPE.
(lines 10000 >&5) 2>/dev/null || true
exec 5>&-
set +e
wait "$tolvern_pid"
status=$?
set -e
[ $status -eq 1 ] || fail "printer gone mid-job: status $status (141 is SIGPIPE): $(cat err.txt)"
grep -Eqx "tolvern: ipp://127.0.0.1:$IPP_PORT/ipp/print: cannot .* \\(error 57 at [0-9]+\\)" err.txt ||
  fail "printer gone mid-job: $(cat err.txt)"
echo PASS
