#!/usr/bin/env bash
# A CUPS queue (cups:NAME, and cups: for the default destination) on a
# scheduler started here: the job goes through as a raw job, byte for byte
# what a file port gets, soft fonts included. A queue that does not exist,
# one that refuses jobs and a server that is not there are printer errors.
#
# The queue's device is an IPP printer (ippeveprinter keeping what it
# receives): the scheduler hands a raw job on to it unchanged, and its ipp
# backend comes with the scheduler itself.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/peers.bash"
cd "$WORK"
make_job
start_dbus
start_ippeveprinter Device "$WORK/device" application/vnd.cups-raw,application/octet-stream
start_cupsd
lpadmin -h "127.0.0.1:$CUPS_PORT" -p Laser -E -v "ipp://127.0.0.1:$IPP_PORT/ipp/print" \
  2>"$WORK/lpadmin.err" || fail "lpadmin: $(cat "$WORK/lpadmin.err")"
lpadmin -h "127.0.0.1:$CUPS_PORT" -d Laser 2>>"$WORK/lpadmin.err" ||
  fail "lpadmin -d: $(cat "$WORK/lpadmin.err")"

# Only this scheduler and its own default count.
export CUPS_SERVER=127.0.0.1:$CUPS_PORT HOME=$WORK
unset LPDEST PRINTER

size=$(stat -c %s want.pcl)
run_tolvern job.txt cups:Laser
[ $status -eq 0 ] || fail "cups:Laser: status $status: $(cat err.txt)"
[ ! -s err.txt ] || fail "cups:Laser: $(cat err.txt)"
document=$(wait_for_document "$WORK/device" "$size" '1-*')
cmp want.pcl "$document" || fail "the queue passed on other bytes than a file port gets"
case $document in
  */1-job_txt.*) ;;
  *) fail "the job is not named after the text file: $document" ;;
esac

run_tolvern job.txt cups:
[ $status -eq 0 ] || fail "cups: status $status: $(cat err.txt)"
document=$(wait_for_document "$WORK/device" "$size" '2-*')
cmp want.pcl "$document" || fail "the default destination passed on other bytes"

# --verbose tells the queue and the job's id as lp does.
run_tolvern --verbose job.txt cups:Laser
[ $status -eq 0 ] || fail "verbose: status $status: $(cat err.txt)"
grep -qx 'tolvern: port cups:Laser is the CUPS queue Laser' err.txt ||
  fail "verbose: no port line: $(cat err.txt)"
grep -qx 'tolvern: request id is Laser-3' err.txt || fail "verbose: no request id: $(cat err.txt)"
document=$(wait_for_document "$WORK/device" "$size" '3-*')
cmp want.pcl "$document" || fail "a verbose run passed on other bytes"

# -d names the queue as lp does, -t the job; options after FILE count.
run_tolvern job.txt -d Laser -t "Quarterly report"
[ $status -eq 0 ] || fail "-d Laser -t: status $status: $(cat err.txt)"
document=$(wait_for_document "$WORK/device" "$size" '4-*')
cmp want.pcl "$document" || fail "-d Laser passed on other bytes"
case $document in
  */4-quarterly_report.*) ;; # (the printer keeps it under its name in lower case)
  *) fail "the job is not named after its title: $document" ;;
esac

# No port named: the CUPS default destination, as lpstat -d shows it (the
# server's here), after TOLVERN_PORT, the configuration and LPDEST.
lpadmin -h "$CUPS_SERVER" -p Other -E -v "ipp://127.0.0.1:$IPP_PORT/ipp/print" \
  2>"$WORK/lpadmin.err" || fail "lpadmin Other: $(cat "$WORK/lpadmin.err")"
[ "$(lpstat -h "$CUPS_SERVER" -d)" = "system default destination: Laser" ] ||
  fail "lpstat -d: $(lpstat -h "$CUPS_SERVER" -d 2>&1)"
# default_queue WORDS...: the queue a run without a port sends its job to.
default_queue() {
  run_tolvern --verbose "$@" job.txt
  [ $status -eq 0 ] || fail "$*: status $status: $(cat err.txt)"
  sed -n 's/^tolvern: port cups:\([^ ]*\) is the CUPS queue .*/\1/p' err.txt
}
[ "$(default_queue)" = Laser ] || fail "no port: not the server's default: $(cat err.txt)"
cmp want.pcl "$(wait_for_document "$WORK/device" "$size" '5-*')" ||
  fail "the default destination passed on other bytes"
# The user's lpoptions default wins over the server's, as for lp.
mkdir -p .cups
echo "Default Other" >.cups/lpoptions
[ "$(default_queue)" = Other ] || fail "lpoptions' default not taken: $(cat err.txt)"
[ "$(LPDEST=Laser default_queue)" = Laser ] || fail "LPDEST under CUPS's default: $(cat err.txt)"
mkdir -p "$(dirname "$TOLVERN_SYSTEM_CONFIG")"
printf 'port = cups:Laser\n' >"$TOLVERN_SYSTEM_CONFIG"
[ "$(default_queue)" = Laser ] || fail "the configuration under CUPS's default: $(cat err.txt)"
rm -f "$TOLVERN_SYSTEM_CONFIG" .cups/lpoptions
TOLVERN_PORT=$WORK/port.pcl run_tolvern job.txt
cmp want.pcl port.pcl || fail "TOLVERN_PORT under CUPS's default"
# A CUPS without a default destination leaves the record's LPT1:.
lpadmin -h "$CUPS_SERVER" -x Other && lpadmin -h "$CUPS_SERVER" -x Laser ||
  fail "lpadmin -x failed"
run_tolvern --verbose job.txt
grep -q '^tolvern: port LPT1: is ' err.txt || fail "no default destination: $(cat err.txt)"
lpadmin -h "$CUPS_SERVER" -p Laser -E -v "ipp://127.0.0.1:$IPP_PORT/ipp/print" \
  2>"$WORK/lpadmin.err" || fail "lpadmin Laser again: $(cat "$WORK/lpadmin.err")"

run_tolvern job.txt cups:Missing
[ $status -eq 1 ] || fail "cups:Missing: status $status"
grep -Eqx 'tolvern: cups:Missing: cannot find: .* \(error 68 at [0-9]+\)' err.txt ||
  fail "cups:Missing: $(cat err.txt)"
[ "$(wc -l <err.txt)" -eq 1 ] || fail "cups:Missing: more than one line: $(cat err.txt)"

cupsreject -h "127.0.0.1:$CUPS_PORT" Laser || fail "cupsreject failed"
run_tolvern job.txt cups:Laser
[ $status -eq 1 ] || fail "queue refusing jobs: status $status"
grep -Eqx 'tolvern: cups:Laser: cannot .* \(error 68 at [0-9]+\)' err.txt ||
  fail "queue refusing jobs: $(cat err.txt)"
cupsaccept -h "127.0.0.1:$CUPS_PORT" Laser || fail "cupsaccept failed"

CUPS_SERVER=127.0.0.1:$(free_port) run_tolvern job.txt cups:Laser
[ $status -eq 1 ] || fail "no server: status $status"
grep -Eqx 'tolvern: cups:Laser: cannot connect to CUPS server 127.0.0.1:[0-9]+: .* \(error 68 at [0-9]+\)' \
  err.txt || fail "no server: $(cat err.txt)"
echo PASS
