#!/usr/bin/env bash
# Names on the screen fit where they are written: the port line at the job
# start shows the port and nothing after it, and a missing file whose name
# is far longer than the window shows its whole message, the window closing
# over exactly the screen it opened on.
source "$(dirname "$0")/lib.sh"

printf 'hello printer\n' >"$WORK/letter.txt"
start_terminal

# A port shorter than the default one: no tail of the default after it.
mkfifo "$WORK/qq"
run_in_terminal "$TOLVERN letter.txt qq"
wait_for_text "Printer Port:QQ"
capture | grep -Eq "│       Printer Port:QQ {31}│" ||
  fail "the port line is not the port alone: $(capture | grep -o 'Printer Port:[^│]*')"
cat "$WORK/qq" >/dev/null &
expect_status 0
expect_shell_screen_back

# The menu's file line, which the field editor rewrites (the field comes
# back empty after a missing file); every other cell is compared.
without_file_line() { sed -E '19s/^(.{13}).{53}/\1<file line>/'; }

# The name typed into the menu's file field; the screen is taken on the port
# field, the last moment before the job start opens the window over it.
for length in 62 255; do
  name=$(printf 'n%.0s' $(seq "$length"))
  run_in_terminal "$TOLVERN"
  wait_for_text "Printer Initialization Menu"
  for _ in 1 2 3 4 5; do send_keys Enter; done
  send_text "$name"
  send_keys Enter
  wait_for_cursor_row 20  # the port field has the cursor
  capture | without_file_line >"$WORK/before.txt"
  send_keys Enter  # the port: the job starts and finds no file
  wait_for_text "DOES NOT EXIST -- TRY AGAIN"
  capture | grep -Eq "║\.\.\.n+ DOES NOT EXIST -- TRY AGAIN║" ||
    fail "$length characters: the message is not whole in its window"
  send_keys Enter  # leaves the file field, which closes the window
  deadline=$((SECONDS + 5))
  while capture | grep -q "DOES NOT EXIST"; do
    [ $SECONDS -lt $deadline ] || fail "$length characters: the window did not close"
    sleep 0.05
  done
  # The rows under the window may still be being drawn back.
  deadline=$((SECONDS + 5))
  while capture | without_file_line >"$WORK/after.txt" &&
    ! cmp -s "$WORK/before.txt" "$WORK/after.txt" && [ $SECONDS -lt $deadline ]; do
    sleep 0.05
  done
  diff -u "$WORK/before.txt" "$WORK/after.txt" >&2 ||
    fail "$length characters: the screen after the window differs from the one before"
  send_keys C-c
  expect_status 130
  expect_shell_screen_back
done
echo PASS
