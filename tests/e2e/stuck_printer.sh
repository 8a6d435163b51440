#!/usr/bin/env bash
# Esc while the printer takes nothing: the job ends at once with status 3,
# whether the port waits for a reader or for room; the form feed is offered
# for a few seconds, and a second Esc lets the printer go without it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/peers.bash"

# Far more than the buffers of a pipe or a loopback connection hold.
awk 'BEGIN { for (i = 1; i <= 200000; i++) printf "line %06d of a long letter to the printer, end\n", i }' \
  >"$WORK/letter.txt"
start_terminal

now_ms() { echo $((${EPOCHREALTIME/./} / 1000)); }

# Waits at most MS milliseconds for the program to end after what is named;
# prints its status.
status_within() {
  local ms=$1 after=$2 deadline=$(($(now_ms) + $1))
  while [ ! -s "$WORK/status" ]; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "the program did not end within $ms ms of $after"
    sleep 0.02
  done
  sed -n 's/^STATUS=//p' "$WORK/status"
  rm -f "$WORK/status"
}

# Waits until the printing line stands still: the port waits for room.
wait_until_stuck() {
  local deadline=$((SECONDS + 20)) before after
  wait_for_text "PRINTING LINE # [0-9]+"
  before=$(capture | grep -o 'PRINTING LINE # [0-9]*' || true)
  while :; do
    sleep 0.3
    after=$(capture | grep -o 'PRINTING LINE # [0-9]*' || true)
    [ -n "$after" ] && [ "$after" = "$before" ] && return
    before=$after
    [ $SECONDS -lt $deadline ] || fail "the program never waited for the printer"
  done
}

# A FIFO nobody reads: the port waits for a reader at the opening.
mkfifo "$WORK/printer"
run_in_terminal "$TOLVERN letter.txt printer"
wait_for_text "Printer Port:PRINTER"
send_keys_while_held Escape
got=$(status_within 1000 "Esc at the opening")
[ "$got" = 3 ] || fail "exit status $got after Esc at the opening, expected 3"
expect_shell_screen_back
rm -f "$WORK/printer"

# A network printer that has stopped taking bytes: Esc in the middle of the
# job ends it; the form feed is offered, and a second Esc gives up on it.
start_receiver stopped --stall-after 0 --timeout 60
run_in_terminal "$TOLVERN letter.txt socket://127.0.0.1:$RECEIVER_PORT"
wait_until_stuck
send_keys_while_held Escape
sleep 0.5
[ ! -s "$WORK/status" ] || fail "the job ended before the form feed was offered"
send_keys_while_held Escape
got=$(status_within 1000 "a second Esc")
[ "$got" = 3 ] || fail "exit status $got after two Esc, expected 3"
expect_shell_screen_back
stop_peers

# One Esc and a printer that never comes back: the offer ends after its
# few seconds, status 3.
start_receiver stopped --stall-after 0 --timeout 60
run_in_terminal "$TOLVERN letter.txt socket://127.0.0.1:$RECEIVER_PORT"
wait_until_stuck
send_keys_while_held Escape
started=$(now_ms)
got=$(status_within 7000 "the offer")
took=$(($(now_ms) - started))
[ "$got" = 3 ] || fail "exit status $got after the offer, expected 3"
[ "$took" -ge 4000 ] || fail "the form feed was offered for only $took ms"
expect_shell_screen_back
stop_peers

# One Esc, and the printer comes back within the offer: the page so far is
# ejected, and the rest of the job does not follow it.
hold_printer
run_in_terminal "$TOLVERN letter.txt printer"
wait_until_stuck
send_keys_while_held Escape
sleep 0.5
collect_printer "$WORK/out.pcl"
got=$(status_within 1000 "the printer's return")
[ "$got" = 3 ] || fail "exit status $got after Esc and the printer's return, expected 3"
[ "$(tail -c 3 "$WORK/out.pcl" | od -An -c | tr -d ' ')" = '\f\r\n' ] || fail "no form feed at the end"
size=$(stat -c %s "$WORK/out.pcl")
[ "$size" -lt 300000 ] || fail "Esc did not end the job early ($size bytes)"
expect_shell_screen_back
kill "$PRINTER_HOLDER" 2>/dev/null || true
echo PASS
