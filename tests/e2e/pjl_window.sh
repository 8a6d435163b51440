#!/usr/bin/env bash
# The printer's PJL report in the terminal: the window that takes the
# printing window's place says WAITING FOR THE PRINTER and the page the
# printer reports, then what it printed; Esc ends a wait for a printer that
# never answers, as it ends any wait on the printer.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/peers.bash"
cd "$WORK"
for page in 1 2 3; do
  for line in $(seq 20); do printf 'page %d line %d\n' "$page" "$line"; done
  [ "$page" = 3 ] || printf '\f'
done >letter.txt
start_terminal

# The printer reports its first page, then holds the rest until let go.
start_pjl_printer held --hold-after-page "$WORK/go-on"
run_in_terminal "$TOLVERN -v --pjl letter.txt socket://127.0.0.1:$PJL_PORT 2>err.txt"
wait_for_text "WAITING FOR THE PRINTER -- PAGE 1"
expect_screen pjl.waiting "s/127\.0\.0\.1:[0-9]+/127.0.0.1:PORT/"
touch go-on
wait_for_text "THE PRINTER PRINTED 3 PAGES OF LETTER.TXT"
expect_status 0
expect_shell_screen_back
grep -qx "tolvern: the printer's page counter: 1000 before the job, 1003 after it" err.txt ||
  fail "no page counter on standard error: $(cat err.txt)"

# A printer that never answers: Esc ends the wait at once, the job cancelled.
start_pjl_printer silent --mode silent
run_in_terminal "$TOLVERN --pjl letter.txt socket://127.0.0.1:$PJL_PORT"
wait_for_text "WAITING FOR THE PRINTER"
send_keys_while_held Escape
expect_status 3 5
expect_shell_screen_back
echo PASS
