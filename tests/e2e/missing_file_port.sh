#!/usr/bin/env bash
# The direct start with a missing file: the port, an existing print file,
# keeps every byte while the not-found window shows; the file typed then
# prints to it.
source "$(dirname "$0")/lib.sh"
cd "$WORK"

printf 'hello printer\n' >letter.txt
# A print file of an earlier job, large enough that emptying it would show.
{ printf '\033E'; head -c 100000 /dev/zero | tr '\0' 'x'; } >keep.pcl
kept_sum=$(md5sum <keep.pcl)

start_terminal
run_in_terminal "$TOLVERN nothere.txt keep.pcl"
wait_for_text "nothere.txt DOES NOT EXIST -- TRY AGAIN"
[ "$(md5sum <keep.pcl)" = "$kept_sum" ] || fail "the port was changed while the not-found window shows"
# Going up and down the fields and back leaves it as it is too.
send_keys Up
wait_for_text "Number of Copies:1"
send_keys Enter
wait_for_cursor_row 19  # back in the file field
[ "$(md5sum <keep.pcl)" = "$kept_sum" ] || fail "the road back to the file field changed the port"
send_text letter.txt
send_keys Enter
wait_for_text "Printer Port:keep.pcl"
send_keys Enter
expect_status 0
expect_shell_screen_back
printf '\033*c0F\033E\033&l2a0o8c66p0h1X\033(s12H\033&k10Hhello printer\r\n\f\r\n' >want.pcl
cmp want.pcl keep.pcl || fail "the typed file did not print to the port"

# A wildcard typed in the file field that matches the port: it opens no
# file, and the port, the text file itself, keeps every byte.
letter_sum=$(md5sum <letter.txt)
run_in_terminal "$TOLVERN"
wait_for_text "Printer Initialization Menu"
for _ in 1 2 3 4 5; do send_keys Enter; done
send_text 'lette?.txt'
send_keys Enter
wait_for_text "Printer Port:LPT1:"
send_text letter.txt
send_keys Enter
expect_status 1
expect_shell_screen_back
capture | grep -qF "tolvern: lette?.txt: cannot open: No such file or directory (error 53 at 330)" ||
  fail "the wildcard's failure is not on the shell's screen"
[ "$(md5sum <letter.txt)" = "$letter_sum" ] || fail "the wildcard let the port empty the text file"

# A text file named as the port by mistake is left as it is; the words stay
# on the shell's screen (joined where the terminal wrapped them).
printf 'b is text\n' >b.txt
b_sum=$(md5sum <b.txt)
run_in_terminal "clear; $TOLVERN letter.txt b.txt"
expect_status 1
expect_shell_screen_back
tmux_ capture-pane -p -J -t "$SESSION" | grep -qxF "tolvern: b.txt is not a print file; it is left as it is (use --output to replace it)" ||
  fail "the refusal is not on the shell's screen"
[ "$(md5sum <b.txt)" = "$b_sum" ] || fail "b.txt was changed"
echo PASS
