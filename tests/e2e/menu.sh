#!/usr/bin/env bash
# The settings menu in a real terminal: started without a file, edited field
# by field, the job started from the port field.
source "$(dirname "$0")/lib.sh"

printf 'hello printer\n' >"$WORK/letter.txt"
start=$'\033*c0F\033E'

# Enter through the five settings, a file name, a port that is a file.
start_terminal
run_in_terminal "$TOLVERN"
wait_for_text "Printer Initialization Menu"
expect_screen menu.start
expect_screen_colours menu.start
for _ in 1 2 3 4 5; do send_keys Enter; done
send_text letter.txt
send_keys Enter
wait_for_text "Printer Port:LPT1:"
send_text out.pcl
expect_screen menu.port
send_keys Enter
expect_status 0
expect_shell_screen_back
printf '%s' "$start"$'\033&l2a0o8c66p0h1X\033(s12H\033&k10Hhello printer\r\n\f\r\n' >"$WORK/want.pcl"
cmp "$WORK/want.pcl" "$WORK/out.pcl" || fail "default job: printer bytes differ"

# A4 landscape at 8 lines per inch, 3 copies; a page size of 9 on the way
# is put back to letter by Up from the orientation field, then typed again.
run_in_terminal "$TOLVERN"
wait_for_text "Printer Initialization Menu"
send_keys Enter
send_text 8
send_keys Enter
send_text 9
wait_for_text "Page Size:9 " 5
send_keys Enter Up
wait_for_text "Page Size:2 " 5
send_text 26
send_keys Enter
send_text l
send_keys Enter
send_text 3
send_keys Enter
send_text letter.txt
send_keys Enter
send_text a4.pcl
send_keys Enter
expect_status 0
printf '%s' "$start"$'\033&l26a1o6c66p0h3X\033(s12H\033&k10Hhello printer\r\n\f\r\n' >"$WORK/want.pcl"
cmp "$WORK/want.pcl" "$WORK/a4.pcl" || fail "A4 job: printer bytes differ"

# A missing file: the message over the menu, the file field again, empty;
# a good name then starts the job over (the file port is opened, and so
# emptied, once more).
run_in_terminal "$TOLVERN Nofile.txt again.pcl"
wait_for_text "DOES NOT EXIST -- TRY AGAIN"
expect_screen menu.not_found
expect_screen_colours menu.not_found
send_text letter.txt
send_keys Enter Enter
expect_status 0
printf '%s' "$start"$'\033&l2a0o8c66p0h1X\033(s12H\033&k10Hhello printer\r\n\f\r\n' >"$WORK/want.pcl"
cmp "$WORK/want.pcl" "$WORK/again.pcl" || fail "second attempt: printer bytes differ"
echo PASS
