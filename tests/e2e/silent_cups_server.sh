#!/usr/bin/env bash
# A CUPS server that takes the connection and never answers (a listener on
# 127.0.0.1 that reads nothing and writes nothing): a job to one of its
# queues, or to its default destination, waits on that one connection and
# ends as any wait on the port ends. SIGTERM ends it at once with 143, in
# batch mode and in the terminal; Esc in the terminal ends it with status 3,
# the terminal put back. Each within a second (libcups's own wait of a
# second for "100 Continue" included). (The minute's limit is held by the port's unit
# tests, with a shorter limit.)
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/peers.bash"
cd "$WORK"
printf 'a letter\r\n' >letter.txt

now_ms() { echo $((${EPOCHREALTIME/./} / 1000)); }

# A server that never answers, on 127.0.0.1:$SERVER_PORT, for one job.
silent_server() {
  start_receiver silent --stall-after 0 --timeout 120
  SERVER_PORT=$RECEIVER_PORT
  export CUPS_SERVER=127.0.0.1:$SERVER_PORT
}

# Waits until a connection to the server stands (/proc/net/tcp holds it,
# ESTABLISHED): the program is then waiting for the server's answer.
wait_for_connection() {
  local hex deadline=$((SECONDS + 10))
  hex=$(printf ':%04X' "$SERVER_PORT")
  until awk -v port="$hex" 'substr($3, length($3) - 4) == port && $4 == "01" { found = 1 }
                            END { exit !found }' /proc/net/tcp /proc/net/tcp6 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "the program never connected to the server"
    sleep 0.02
  done
}

# ends_within MS PID WHAT: the process ends within MS milliseconds; its
# status in $status.
ends_within() {
  local ms=$1 pid=$2 deadline
  deadline=$(($(now_ms) + ms))
  while kill -0 "$pid" 2>/dev/null && [ "$(ps -o stat= -p "$pid" 2>/dev/null | cut -c1)" != Z ]; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "the program did not end within $ms ms of $3"
    sleep 0.02
  done
  set +e
  wait "$pid"
  status=$?
  set -e
}

# Waits at most MS milliseconds for the program in the terminal to end;
# prints its status.
status_within() {
  local ms=$1 deadline=$(($(now_ms) + $1))
  while [ ! -s "$WORK/status" ]; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "the program did not end within $ms ms of $2"
    sleep 0.02
  done
  sed -n 's/^STATUS=//p' "$WORK/status"
  rm -f "$WORK/status"
}

# 1. Batch mode, a queue and the default destination: SIGTERM at once.
for port in cups:Office cups:; do
  silent_server
  "$TOLVERN" --batch letter.txt "$port" 2>err.txt &
  pid=$!
  wait_for_connection
  kill -TERM "$pid"
  ends_within 1000 "$pid" "SIGTERM ($port)"
  [ "$status" -eq 143 ] || fail "$port: status $status after SIGTERM, expected 143: $(cat err.txt)"
  stop_peers
done

# 2. In the terminal: Esc ends the wait (status 3), and so does SIGTERM (143).
start_terminal
silent_server
run_in_terminal "CUPS_SERVER=$CUPS_SERVER $TOLVERN letter.txt cups:Office"
wait_for_connection
send_keys Escape
got=$(status_within 1000 "Esc")
[ "$got" = 3 ] || fail "exit status $got after Esc, expected 3"
expect_shell_screen_back
stop_peers

silent_server
run_in_terminal "CUPS_SERVER=$CUPS_SERVER $TOLVERN letter.txt cups:"
wait_for_connection
kill -TERM "$(terminal_program_pid)"
got=$(status_within 1000 "SIGTERM")
[ "$got" = 143 ] || fail "exit status $got after SIGTERM in the terminal, expected 143"
expect_shell_screen_back
echo PASS
