#!/usr/bin/env bash
# Every way out restores the terminal: Ctrl-C in the menu, SIGTERM while a
# printer holds the job up, Esc while printing.
source "$(dirname "$0")/lib.sh"

awk 'BEGIN { for (i = 1; i <= 5000; i++) printf "line %04d of a long letter to the printer, end\n", i }' \
  >"$WORK/letter.txt"
start_terminal

# Ctrl-C while the menu waits for a key.
run_in_terminal "$TOLVERN"
wait_for_text "Printer Initialization Menu"
send_keys C-c
expect_status 130
expect_shell_screen_back

# SIGTERM while the printer takes nothing.
hold_printer
run_in_terminal "$TOLVERN letter.txt printer"
wait_for_text "PRINTING LINE # [0-9]+"
pkill -TERM -s "$(terminal_session)" -f "^$TOLVERN letter.txt printer" || fail "no program to signal"
expect_status 143
expect_shell_screen_back
kill "$PRINTER_HOLDER" 2>/dev/null || true
rm -f "$WORK/printer"

# Esc while printing: the job ends with the form feed, status 3.
hold_printer
run_in_terminal "$TOLVERN letter.txt printer"
wait_for_text "PRINTING LINE # [0-9]+"
# The program is held in a write and shows nothing new until the printer
# reads; the key is read while it waits, and the printer comes back.
wait_for_full_printer
send_keys_while_held Escape
collect_printer "$WORK/out.pcl"
expect_status 3
expect_shell_screen_back
[ "$(tail -c 3 "$WORK/out.pcl" | od -An -c | tr -d ' ')" = '\f\r\n' ] || fail "no form feed at the end"
lines=$(grep -c "of a long letter" "$WORK/out.pcl" || true)
[ "$lines" -lt 5000 ] || fail "Esc did not end the job early"
echo PASS
