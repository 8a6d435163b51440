#!/usr/bin/env bash
# In a terminal an error shows its window, and its line stays on the shell's
# screen once the terminal is restored; a small terminal gets a notice.
source "$(dirname "$0")/lib.sh"

printf 'hello\n' >"$WORK/letter.txt"
start_terminal
run_in_terminal "$TOLVERN letter.txt /dev/full"
expect_status 1
expect_shell_screen_back
capture | grep -q '^tolvern: /dev/full: cannot write: No space left on device (error 27 at ' ||
  fail "the error line is not on the shell's screen"

run_in_terminal "$TOLVERN letter.txt nodir/out.pcl"
expect_status 1
capture | grep -q '^tolvern: nodir/out.pcl: cannot open: No such file or directory (error 76 at 310)' ||
  fail "the path error line is not on the shell's screen"

# 60x20 is too small: a notice, and the job goes on behind it.
start_terminal 60 20
awk 'BEGIN { for (i = 1; i <= 5000; i++) print "some text for the printer to take" }' >"$WORK/long.txt"
hold_printer
run_in_terminal "$TOLVERN long.txt printer"
wait_for_text "80x24"
tmux_ resize-window -t "$SESSION" -x 80 -y 25
wait_for_text "PRINTING LINE # [0-9]+"
release_printer /dev/null
expect_status 0
wait_printer
echo PASS
