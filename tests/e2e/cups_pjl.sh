#!/usr/bin/env bash
# A Tolvern queue whose printer speaks PJL, on a private CUPS server: with
# the PPD's PJL option the filter wraps the job, and through the socket
# backend's back channel the printer's page reports become the job's PAGE:
# lines, so the scheduler's page log counts what printed (a job cancelled
# at the printer's panel after its first page counts one). Without the option
# the printer gets the job unwrapped; a printer that never answers leaves
# the job printed with a warning, within the PJL timeout.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/peers.bash"
require_programs cupsd lpadmin lp lpstat
cd "$WORK"
install_tolvern_filter

# Three pages, each ended by a form feed in the text.
for page in 1 2 3; do
  for line in $(seq 20); do printf 'page %d line %d\n' "$page" "$line"; done
  [ "$page" = 3 ] || printf '\f'
done >letter.txt
"$TOLVERN" --batch letter.txt bare.pcl || fail "the bare job does not print"
config=$WORK/tolvern.conf
printf 'pjl-timeout = 3\n' >"$config"
chmod -R a+rX "$WORK"

CUPSD_SET_ENV="SetEnv TOLVERN_SYSTEM_CONFIG $config" CUPS_SERVER_BIN=$TOLVERN_SERVER_BIN \
  CUPS_DATA_DIR=$TOLVERN_DATA_DIR start_cupsd
server=127.0.0.1:$CUPS_PORT
page_log=$WORK/cups/log/page_log

# queue NAME PRINTER OPTIONS...: a Tolvern queue whose device is the PJL
# printer listening on PRINTER's port.
queue() {
  local name=$1 port=$2
  shift 2
  lpadmin -h "$server" -p "$name" -E -v "socket://127.0.0.1:$port/?snmp=false" -m tolvern.ppd \
    "$@" 2>lpadmin.err || fail "lpadmin $name: $(cat lpadmin.err)"
}

# print QUEUE [OPTIONS...]: one job of letter.txt; waits until it is done
# and prints its id.
print() {
  local name=$1 id deadline=$((SECONDS + 60))
  shift
  id=$(lp -h "$server" -d "$name" "$@" letter.txt 2>&1) || fail "lp: $id"
  id=$(sed -n 's/^request id is \([^ ]*\).*/\1/p' <<<"$id")
  while lpstat -h "$server" -o "$name" 2>/dev/null | grep -q "^$id "; do
    [ $SECONDS -lt $deadline ] || fail "job $id did not end"
    sleep 0.1
  done
  echo "${id##*-}"
}

# The option set on the queue: the wrapped job, and the printer's pages.
start_pjl_printer pjl
queue pjl "$PJL_PORT" -o TolvernPJL=True
job=$(print pjl)
wait "$PJL_PID" || fail "the PJL printer did not get a whole connection"
grep -aqx '@PJL JOB NAME="letter.txt" DISPLAY="letter.txt"' pjl.received ||
  fail "the job has no PJL wrapper named by the job's title"
grep -aq '@PJL USTATUS PAGE=ON' pjl.received || fail "the filter did not ask for the pages"
grep -aq "$(head -c 40 bare.pcl | tail -c 20)" pjl.received || fail "the job is not in the wrapper"
# The scheduler logs a job's pages once it is done, as their total.
pages_logged() { sed -nE "s/^$1 [^ ]+ $2 \[[^]]*\] total ([0-9]+) .*/\1/p" "$page_log"; }
wait_for_lines "$page_log" "^pjl [^ ]+ $job " 1 || fail "no page log line for job $job"
[ "$(pages_logged pjl "$job")" = 3 ] || fail "the page log counts $(pages_logged pjl "$job") pages"

# The option on the job alone: the queue without it, lp -o TolvernPJL=True.
start_pjl_printer asked
queue asked "$PJL_PORT"
job=$(print asked -o TolvernPJL=True)
wait "$PJL_PID" || fail "the printer of the job's option did not get a whole connection"
grep -aq '@PJL JOB NAME=' asked.received || fail "the job's option gives no wrapper"
wait_for_lines "$page_log" "^asked [^ ]+ $job " 1 || fail "no page log line for job $job"
[ "$(pages_logged asked "$job")" = 3 ] || fail "the job's option: $(pages_logged asked "$job") pages"

# What the printer printed is what counts: cancelled after the first page.
start_pjl_printer cancelled --mode cancel
queue cancelled "$PJL_PORT" -o TolvernPJL=True
job=$(print cancelled)
wait_for_lines "$page_log" "^cancelled [^ ]+ $job " 1 || fail "no page log line for job $job"
[ "$(pages_logged cancelled "$job")" = 1 ] ||
  fail "a job cancelled after its first page counts $(pages_logged cancelled "$job") pages"

# Without the option: the job exactly as tolvern writes it, no PJL.
start_receiver plain
queue plain "$RECEIVER_PORT"
job=$(print plain)
wait "$RECEIVER_PID" || fail "the plain printer did not get a whole connection"
cmp bare.pcl plain.received || fail "a queue without the option got other bytes than tolvern's"
# Its pages are the stream's, counted by the filter as they go out.
wait_for_lines "$page_log" "^plain [^ ]+ $job " 1 || fail "no page log line for job $job"
[ "$(pages_logged plain "$job")" = 3 ] || fail "the plain job counts $(pages_logged plain "$job") pages"

# A printer that never answers: the job still ends, within the timeout.
start_pjl_printer silent --mode silent
queue silent "$PJL_PORT" -o TolvernPJL=True
job=$(print silent)
wait "$PJL_PID" || fail "the silent printer did not get a whole connection"
# The scheduler logs warnings (its LogLevel here): the filter's is one.
grep -Eq "^W .*\[Job $job\] the printer did not report the end of .* within 3 s" \
  "$WORK/cups/log/error_log" || fail "no warning of the silent printer in the scheduler's log"
grep -aq '@PJL EOJ NAME=' silent.received || fail "the silent printer did not get the job's end"
# With no report from the printer, the stream's own pages count.
wait_for_lines "$page_log" "^silent [^ ]+ $job " 1 || fail "no page log line for job $job"
[ "$(pages_logged silent "$job")" = 3 ] ||
  fail "the silent printer's job counts $(pages_logged silent "$job") pages"
echo PASS
