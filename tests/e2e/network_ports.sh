#!/usr/bin/env bash
# Raw TCP printers (socket://HOST:PORT) on 127.0.0.1: the printer gets
# exactly the bytes a file port gets for the same job, soft fonts included;
# a printer that closes in the middle of the job and a port where nothing
# listens are printer errors, reported without a hang and without SIGPIPE.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/peers.bash"
cd "$WORK"
make_job

start_receiver printer
run_tolvern job.txt "socket://127.0.0.1:$RECEIVER_PORT"
[ $status -eq 0 ] || fail "socket job: status $status: $(cat err.txt)"
[ ! -s err.txt ] || fail "socket job: $(cat err.txt)"
wait "$RECEIVER_PID" || fail "the receiver did not get a whole connection"
cmp want.pcl printer.received || fail "the printer got other bytes than a file port"

# The scheme and the default "/" of a URI are taken as they come.
start_receiver upper
run_tolvern job.txt "SOCKET://127.0.0.1:$RECEIVER_PORT/"
[ $status -eq 0 ] || fail "SOCKET:// job: status $status: $(cat err.txt)"
wait "$RECEIVER_PID" || fail "the receiver did not get a whole connection"
cmp want.pcl upper.received || fail "SOCKET:// job: other bytes"

# A printer that fails after 1 KB: the rest of the job cannot be sent.
start_receiver failing --close-after 1024
run_tolvern job.txt "socket://127.0.0.1:$RECEIVER_PORT"
[ $status -eq 1 ] || fail "printer closing mid-job: status $status (141 is SIGPIPE)"
grep -Eqx "tolvern: socket://127.0.0.1:$RECEIVER_PORT: cannot (write|drain): .* \\(error 57 at [0-9]+\\)" \
  err.txt || fail "printer closing mid-job: $(cat err.txt)"
wait "$RECEIVER_PID" || true
cmp -n 1024 want.pcl failing.received || fail "the first 1 KB differ"

# Nothing listening on the port.
port=$(free_port)
run_tolvern job.txt "socket://127.0.0.1:$port"
[ $status -eq 1 ] || fail "closed port: status $status"
[ "$(cat err.txt)" = "tolvern: socket://127.0.0.1:$port: cannot connect: Connection refused (error 68 at 310)" ] ||
  fail "closed port: $(cat err.txt)"

# An address that names no printer.
run_tolvern job.txt "socket://127.0.0.1:99999"
[ $status -eq 1 ] || fail "bad address: status $status"
grep -Eqx 'tolvern: socket://127.0.0.1:99999: .* \(error 68 at 310\)' err.txt ||
  fail "bad address: $(cat err.txt)"
echo PASS
