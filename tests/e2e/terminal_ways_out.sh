#!/usr/bin/env bash
# The terminal never traps the user: every signal that ends the program
# leaves the terminal as it was, a terminal that goes away ends the run
# without a busy wait, keypad Enter works under tmux's own description, and
# Ctrl-S is an ordinary (refused) key.
source "$(dirname "$0")/lib.sh"

printf 'hello printer\n' >"$WORK/letter.txt"
start_terminal
# Core dumps of the signals that make one stay out of the test folder.
run_in_terminal "ulimit -c 0"
expect_status 0

# The terminal's modes as the shell's commands see them, into a file.
modes_into() {
  rm -f "$WORK/$1"
  run_in_terminal "stty -g > $1"
  expect_status 0
}

alternate_screen_on() { tmux_ display-message -p -t "$SESSION" '#{alternate_on}'; }

program_pid() {
  local pid deadline=$((SECONDS + 5))
  while ! pid=$(pgrep -s "$(terminal_session)" -f "^$TOLVERN\$" | head -n 1) || [ -z "$pid" ]; do
    [ $SECONDS -lt $deadline ] || fail "no program running"
    sleep 0.05
  done
  echo "$pid"
}

# Each signal whose default action ends the program, in the menu: the
# program ends with the signal's status, the terminal's modes are the
# shell's and the alternate screen is left. An interactive shell puts its
# own modes back after a job killed by a signal, so the modes are taken by
# a plain shell script in between (which outlives Ctrl-\ by a handler of
# its own; the program inherits the default action).
cat >"$WORK/run.sh" <<EOF
trap : QUIT INT
"$TOLVERN"
status=\$?
stty -g > after.txt
exit \$status
EOF
signal_number() { kill -l "$1"; }
modes_into before.txt
for signal in QUIT-KEY QUIT USR1 USR2 ALRM PWR VTALRM PROF XCPU XFSZ; do
  rm -f "$WORK/after.txt"
  run_in_terminal "sh run.sh"
  wait_for_text "Printer Initialization Menu"
  if [ "$signal" = QUIT-KEY ]; then
    send_keys 'C-\'
    number=$(signal_number QUIT)
  else
    kill -s "$signal" "$(program_pid)"
    number=$(signal_number "$signal")
  fi
  expect_status $((128 + number))
  cmp -s "$WORK/before.txt" "$WORK/after.txt" ||
    fail "SIG$signal: modes $(cat "$WORK/after.txt"), were $(cat "$WORK/before.txt")"
  [ "$(alternate_screen_on)" = 0 ] || fail "SIG$signal: the alternate screen is still on"
  ! capture | grep -q "Printer Initialization Menu" || fail "SIG$signal: the menu is still shown"
done

# Keypad Enter (ESC O M) confirms a field, under a description without it.
run_in_terminal "TERM=tmux-256color $TOLVERN"
wait_for_text "Printer Initialization Menu"
wait_for_cursor_row 8  # the paper field
row=$(tmux_ display-message -p -t "$SESSION" '#{cursor_y}')
send_keys -H 1b 4f 4d
deadline=$((SECONDS + 5))
while [ "$(tmux_ display-message -p -t "$SESSION" '#{cursor_y}')" = "$row" ]; do
  [ $SECONDS -lt $deadline ] || fail "keypad Enter did not move to the next field"
  sleep 0.05
done
capture | grep -q "Paper Input Control:0 " || fail "keypad Enter typed into the field"
send_keys C-c
expect_status 130

# Ctrl-S: one bell, and the screen goes on following the keys (Enter moves
# the cursor to the next field); SIGTERM is still honoured.
tmux_ set-option -g bell-action any >/dev/null
tmux_ set-hook -g alert-bell "run-shell 'echo bell >> $WORK/bells'"
run_in_terminal "$TOLVERN"
wait_for_text "Printer Initialization Menu"
wait_for_cursor_row 8  # the paper field
rm -f "$WORK/bells"
row=$(tmux_ display-message -p -t "$SESSION" '#{cursor_y}')
send_keys C-s
sleep 0.5
send_keys Enter
deadline=$((SECONDS + 5))
while [ "$(tmux_ display-message -p -t "$SESSION" '#{cursor_y}')" = "$row" ]; do
  [ $SECONDS -lt $deadline ] || fail "the screen stopped following the keys after Ctrl-S"
  sleep 0.05
done
bells() { wc -l <"$WORK/bells" 2>/dev/null || echo 0; }
deadline=$((SECONDS + 5))
while [ "$(bells)" -lt 1 ] && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
sleep 0.5  # (the terminal reports its bells a moment late)
[ "$(bells)" -eq 1 ] || fail "Ctrl-S gave $(bells) bells, not one"
kill -s TERM "$(program_pid)"
expect_status 143
modes_into after.txt
cmp -s "$WORK/before.txt" "$WORK/after.txt" || fail "Ctrl-S run: modes not restored"

# A terminal that cannot place the cursor is refused before anything is
# drawn or printed, with a line that points to batch mode.
run_in_terminal "TERM=dumb $TOLVERN letter.txt out.pcl 2> refused.txt"
expect_status 1
grep -q "^tolvern: cannot use the terminal: terminal type 'dumb' cannot move the cursor; --batch prints without a screen\$" "$WORK/refused.txt" ||
  fail "TERM=dumb said: $(cat "$WORK/refused.txt")"
[ ! -e "$WORK/out.pcl" ] || fail "TERM=dumb printed"

# The terminal goes away while no SIGHUP reaches the program (its shell
# ignores SIGHUP and does not pass it on): the run ends within a second as
# for a hang-up, and the program used no processor time while it waited.
tmux_ new-window -d -t "$SESSION:9" "sleep 600"  # keeps the server when the pane goes
run_in_terminal "trap '' HUP; $TOLVERN"
wait_for_text "Printer Initialization Menu"
pid=$(program_pid)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null; }
ticks_before=$(cpu_ticks "$pid")
sleep 1
ticks_waiting=$(($(cpu_ticks "$pid") - ticks_before))
[ "$ticks_waiting" -le 5 ] || fail "the menu used $ticks_waiting ticks of processor in a second"
tmux_ kill-pane -t "$SESSION:0.0"
killed_at=$(date +%s%N)
while kill -0 "$pid" 2>/dev/null; do
  if [ $(($(date +%s%N) - killed_at)) -gt 1000000000 ]; then
    spent=$(($(cpu_ticks "$pid") - ticks_before))
    kill -KILL "$pid"
    fail "still running a second after the terminal went ($spent ticks of processor)"
  fi
  sleep 0.02
done
deadline=$((SECONDS + 5))
while [ ! -s "$WORK/status" ]; do
  [ $SECONDS -lt $deadline ] || fail "no status after the terminal went"
  sleep 0.05
done
[ "$(sed -n 's/^STATUS=//p' "$WORK/status")" = 129 ] ||
  fail "status $(cat "$WORK/status") after the terminal went, not 129"
echo PASS
