#!/usr/bin/env bash
# In the menu, a port that cannot be opened after the fields were edited:
# the message stands over the menu, the port field is edited again, and the
# job then prints with every setting typed.
source "$(dirname "$0")/lib.sh"

printf 'hello printer\n' >"$WORK/letter.txt"

start_terminal
run_in_terminal "$TOLVERN"
wait_for_text "Printer Initialization Menu"
send_keys Enter
send_text 8
send_keys Enter
send_text 26
send_keys Enter
send_text l
send_keys Enter
send_text 3
send_keys Enter
send_text letter.txt
send_keys Enter
wait_for_text "Printer Port:LPT1:"
send_text no-such-dir/out.pcl
send_keys Enter
wait_for_text "CAN'T OPEN NO-SUCH-DIR/OUT.PCL -- PATH NOT FOUND"
screen=$(capture)
for shown in "Per Inch:8 " "Page Size:26 " "Orientation:l " "Number of Copies:3 " \
  "File To Print:LETTER.TXT"; do
  grep -qF "$shown" <<<"$screen" || fail "the menu lost '$shown'"
done
# The first key typed replaces the whole field.
send_text out.pcl
send_keys Enter
expect_status 0
expect_shell_screen_back
printf '%s' $'\033*c0F\033E\033&l26a1o6c66p0h3X\033(s12H\033&k10Hhello printer\r\n\f\r\n' >"$WORK/want.pcl"
cmp "$WORK/want.pcl" "$WORK/out.pcl" || fail "printer bytes differ"
echo PASS
