#!/usr/bin/env bash
# A serial printer: a terminal device named by its path, with DOS line
# settings after a colon, on a pseudo-terminal that stands in for the
# printer's line. The printer gets exactly the bytes a file port gets, soft
# fonts with every byte value included (no LF turned into CR LF), and the
# line keeps the settings asked for: raw, the speed, the stop bits, XON/XOFF.
# Line settings that mean nothing open no port.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/peers.bash"
cd "$WORK"
make_job

start_pty_reader printer "$(stat -c %s want.pcl)"
run_tolvern job.txt "$PTY_PATH:19200,E,7,2"
[ $status -eq 0 ] || fail "serial job: status $status: $(cat err.txt)"
[ ! -s err.txt ] || fail "serial job: $(cat err.txt)"
deadline=$((SECONDS + 30))
until [ -e printer.received ]; do
  [ $SECONDS -lt $deadline ] || fail "the printer did not get the whole job"
  sleep 0.05
done
cmp want.pcl printer.received || fail "the serial printer got other bytes than a file port"

# What the line was left with. A pseudo-terminal keeps 8 data bits and no
# parity whatever it is told; the rest is as asked.
stty -F "$PTY_PATH" -a >mode.txt || fail "stty cannot read the line"
mode=$(tr ';\n' '  ' <mode.txt)
for setting in 'speed 19200 baud' ' cstopb ' ' clocal ' ' cread ' ' -crtscts ' ' ixon ' \
  ' -opost ' ' -onlcr ' ' -icanon ' ' -echo ' ' -isig ' ' -icrnl ' ' -istrip '; do
  grep -q -- "$setting" <<<" $mode " || fail "the line lacks '$setting': $mode"
done
kill "$PTY_PID"

# Settings that name no speed, parity, data or stop bits.
run_tolvern job.txt "COM1:12345,X,9,3"
[ $status -eq 1 ] || fail "bad COM settings: status $status"
grep -Eqx 'tolvern: /dev/ttyS0: line settings "12345,X,9,3" not understood: .* \(error 68 at [0-9]+\)' \
  err.txt || fail "bad COM settings: $(cat err.txt)"
[ -z "$(ls | grep -i '^com1')" ] || fail "a file was made for the COM port"

start_pty_reader refused 1
run_tolvern job.txt "$PTY_PATH:9600,N,8,3"
[ $status -eq 1 ] || fail "bad settings after a path: status $status"
grep -Eqx "tolvern: $PTY_PATH: line settings \"9600,N,8,3\" not understood: .* \\(error 68 at [0-9]+\\)" \
  err.txt || fail "bad settings after a path: $(cat err.txt)"
stty -F "$PTY_PATH" -a | grep -q ' icanon' || fail "the line was set up all the same"
echo PASS
