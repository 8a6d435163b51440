#!/usr/bin/env bash
# Jobs in a PJL wrapper against a printer that speaks PJL (tests/support/
# pjl_printer.cpp) on 127.0.0.1 and on a pseudo-terminal standing in for a
# USB printer device: the wrapper's bytes, and how each kind of printer ends
# the job (its exit status and its line). The PCL interpreter, where there
# is one, reads the wrapped job with the same pages as the bare one.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/peers.bash"
cd "$WORK"

# Three pages, each ended by a form feed in the text, so the printer counts
# three pages whether its interpreter or the form feeds count them.
for page in 1 2 3; do
  for line in $(seq 20); do printf 'page %d line %d\n' "$page" "$line"; done
  [ "$page" = 3 ] || printf '\f'
done >letter.txt
"$TOLVERN" --batch letter.txt bare.pcl || fail "the bare job does not print"
{
  printf '\033%%-12345X@PJL\n@PJL JOB NAME="letter.txt" DISPLAY="letter.txt"\n'
  printf '@PJL USTATUS JOB=ON\n@PJL ENTER LANGUAGE=PCL\n'
  cat bare.pcl
  printf '\033%%-12345X@PJL EOJ NAME="letter.txt"\n\033%%-12345X'
} >wrapped.pcl

# expect_run STATUS LINE...: the last run's status and its standard error.
expect_run() {
  local want=$1
  shift
  [ "$status" -eq "$want" ] || fail "status $status, expected $want: $(cat err.txt)"
  if [ $# -gt 0 ]; then printf '%s\n' "$@"; fi >want.err
  diff -u want.err err.txt >&2 || fail "standard error differs"
}

# A network printer in each of its ways: mode, options, status, the last line.
while IFS='|' read -r mode options want last; do
  echo "== $mode"
  start_pjl_printer "$mode" --mode "$mode"
  # shellcheck disable=SC2086
  run_tolvern --pjl $options letter.txt "socket://127.0.0.1:$PJL_PORT"
  expect_run "$want" "tolvern: WAITING FOR THE PRINTER" "$last"
  wait "$PJL_PID" || fail "$mode: the printer did not get a whole connection"
  cmp wrapped.pcl "$mode.received" || fail "$mode: the printer got other bytes than the wrapped job"
done <<'END'
normal||0|tolvern: the printer printed 3 pages of letter.txt
cancel||3|tolvern: letter.txt was cancelled at the printer's panel (1 page printed)
close-on-shutdown||0|tolvern: the printer printed 3 pages of letter.txt
other-job-first||0|tolvern: the printer printed 3 pages of letter.txt
silent|--pjl-timeout 2|0|tolvern: warning: the printer did not report the end of letter.txt within 2 s (is PJL on at the printer?)
no-pjl|--pjl-timeout 1|0|tolvern: warning: the printer did not report the end of letter.txt within 1 s (is PJL on at the printer?)
END
# Another result is a printer error, with the printer's words.
start_pjl_printer resource --mode result=RESOURCE_CANCELED
run_tolvern --pjl letter.txt "socket://127.0.0.1:$PJL_PORT"
expect_run 1 "tolvern: WAITING FOR THE PRINTER" \
  "tolvern: the printer ended letter.txt with RESULT=RESOURCE_CANCELED: cancelled for want of \
something it needed, such as the paper asked for (3 pages printed) (error 25 at 520)"

# The wrapper as the PCL interpreter reads it: the same pages as the bare job.
gpcl6=$(pcl_interpreter)
if [ -x "$gpcl6" ]; then
  mkdir bare wrapped
  "$gpcl6" -q -sDEVICE=txtwrite -o bare/page-%d.txt bare.pcl || fail "gpcl6 fails on the bare job"
  "$gpcl6" -q -sDEVICE=txtwrite -o wrapped/page-%d.txt normal.received ||
    fail "gpcl6 fails on the wrapped job"
  [ "$(ls bare | wc -l)" = 3 ] || fail "the bare job has $(ls bare | wc -l) pages"
  diff -r bare wrapped >&2 || fail "the wrapped job prints other pages than the bare one"
else
  echo "SKIP: PCL interpreter ../shared/tools/gpcl6 not installed: pages not compared"
fi

# --explain tells each PJL line in words.
"$TOLVERN" --explain normal.received >explain.txt || fail "--explain of the wrapped job"
sed -n '1,5p;$p' explain.txt | sed -E 's/^ *[0-9]+  //' >explain.head
cat >explain.want <<'END'
ESC %-12345X          universal exit language
@PJL                  PJL: the lines that follow are PJL commands
@PJL JOB NAME="letter.txt" DISPLAY="letter.txt" PJL: job begins, named "letter.txt", the panel shows "letter.txt"
@PJL USTATUS JOB=ON   PJL: report the start and end of each job back to the computer
@PJL ENTER LANGUAGE=PCL PJL: what follows is PCL
ESC %-12345X          universal exit language
END
diff -u explain.want explain.head >&2 || fail "--explain's PJL lines differ"
grep -q '@PJL EOJ NAME="letter.txt" PJL: job ends, named "letter.txt"$' explain.txt ||
  fail "--explain has no line for the EOJ"

# -v: the pages as the printer reports them and its page counter.
start_pjl_printer verbose
run_tolvern -v --pjl letter.txt "socket://127.0.0.1:$PJL_PORT"
grep -v '^tolvern: set-up\|^tolvern: port' err.txt >told.txt
cp told.txt err.txt
expect_run 0 "tolvern: WAITING FOR THE PRINTER" "tolvern: the printer has begun the job" \
  "tolvern: the printer has printed page 1" "tolvern: the printer has printed page 2" \
  "tolvern: the printer has printed page 3" \
  "tolvern: the printer's page counter: 1000 before the job, 1003 after it" \
  "tolvern: the printer printed 3 pages of letter.txt"

# The setting in the configuration, beside the printer's port.
mkdir -p .config/tolvern
start_pjl_printer configured
printf 'port = socket://127.0.0.1:%s\npjl = on\n' "$PJL_PORT" >.config/tolvern/tolvern.conf
run_tolvern letter.txt
expect_run 0 "tolvern: WAITING FOR THE PRINTER" "tolvern: the printer printed 3 pages of letter.txt"
rm .config/tolvern/tolvern.conf

# A USB printer device, here a pseudo-terminal: the printer's words come back
# on the line. Reports of another job come first.
for mode in normal other-job-first cancel; do
  start_pjl_pty "usb-$mode" --mode "$mode"
  run_tolvern --pjl letter.txt "$PJL_PTY"
  case $mode in
    cancel) expect_run 3 "tolvern: WAITING FOR THE PRINTER" \
      "tolvern: letter.txt was cancelled at the printer's panel (1 page printed)" ;;
    *) expect_run 0 "tolvern: WAITING FOR THE PRINTER" \
      "tolvern: the printer printed 3 pages of letter.txt" ;;
  esac
  kill "$PJL_PID"
done

# A one-way port gets the wrapper alone, and nothing is waited for.
run_tolvern --pjl letter.txt out.pcl
expect_run 0
cmp wrapped.pcl out.pcl || fail "the file got other bytes than the wrapped job"

# A signal ends the wait as it ends any wait on the port.
start_pjl_printer signalled --mode silent
(cd "$WORK" && exec "$TOLVERN" --batch --pjl letter.txt "socket://127.0.0.1:$PJL_PORT" \
  2>err.txt) &
program=$!
wait_for_lines err.txt '^tolvern: WAITING FOR THE PRINTER$' 1 || fail "the wait did not begin"
kill -TERM "$program"
set +e
wait "$program"
status=$?
set -e
expect_run 143 "tolvern: WAITING FOR THE PRINTER"
echo PASS
