#!/usr/bin/env bash
# A file named on the command line prints at once: the title screen, the menu
# and the printing window are drawn, and the shell's screen comes back.
source "$(dirname "$0")/lib.sh"

printf 'first line\nsecond line\n' >"$WORK/letter.txt"
# A printer that takes nothing yet: a FIFO whose reader holds off, so the
# program waits with its screen drawn.
mkfifo "$WORK/printer"
start_terminal
run_in_terminal "$TOLVERN letter.txt printer"
wait_for_text "Printer Initialization Menu"
expect_screen direct_start.waiting
cat "$WORK/printer" >"$WORK/out.pcl" &
expect_status 0
wait
expect_shell_screen_back
printf '\033*c0F\033E\033&k10H\033&l2a8c0o66p0h1Xfirst line\r\nsecond line\r\n\f\r\n' >"$WORK/want.pcl"
cmp "$WORK/want.pcl" "$WORK/out.pcl" || fail "printer bytes differ"
echo PASS
