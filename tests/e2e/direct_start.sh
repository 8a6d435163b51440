#!/usr/bin/env bash
# A file named on the command line prints at once: the title screen, the
# menu with the file and port lines redrawn, and the printing window counting
# lines are drawn; at the end the shell's screen comes back.
source "$(dirname "$0")/lib.sh"

awk 'BEGIN { for (i = 1; i <= 5000; i++) printf "line %04d of a long letter to the printer, end\n", i }' \
  >"$WORK/letter.txt"
awk 'BEGIN { printf "\033*c0F\033E\033&l2a0o8c66p0h1X\033(s12H\033&k10H"
             for (i = 1; i <= 5000; i++) printf "line %04d of a long letter to the printer, end\r\n", i
             printf "\f\r\n" }' >"$WORK/want.pcl"

hold_printer
start_terminal
run_in_terminal "$TOLVERN letter.txt printer"
wait_for_text "PRINTING LINE # [0-9]{4}"
expect_screen direct_start.printing 's/(PRINTING LINE # )[0-9]{4}/\1NNNN/'
expect_screen_colours direct_start.printing 's/(PRINTING LINE # )[0-9]{4}/\1NNNN/'

release_printer "$WORK/out.pcl"
expect_status 0
wait_printer
expect_shell_screen_back
cmp "$WORK/want.pcl" "$WORK/out.pcl" || fail "printer bytes differ"
echo PASS
