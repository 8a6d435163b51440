#!/usr/bin/env bash
# Soft fonts in a real terminal: the font window names the font going out
# while the printer holds up the copy; a missing font asks whether to abort
# or go on. "a" ends the job with the last page ejected and the shell's
# screen back; the space bar goes on, and the next font gets the following ID.
source "$(dirname "$0")/lib.sh"

# A font holding every byte value, 1 MB of it, so the copy outlasts a pipe's
# buffer; and a small one.
for i in $(seq 0 255); do printf "\\$(printf %03o "$i")"; done >"$WORK/bytes"
cp "$WORK/bytes" "$WORK/big"
for _ in $(seq 12); do cat "$WORK/big" "$WORK/big" >"$WORK/twice" && mv "$WORK/twice" "$WORK/big"; done
mkdir "$WORK/fonts"
cp "$WORK/big" "$WORK/fonts/a.sfp"
{ cat "$WORK/bytes"; printf 'small font'; } >"$WORK/fonts/c.sfp"
printf 'first line\r\n\\LOAD\\\r\nPATH=fonts\r\na.sfp\r\ngone.sfp\r\nc.sfp\r\n\\END\\\r\nlast line\r\n' \
  >"$WORK/fonts.txt"

job_start() { printf '\033*c0F\033E\033&l2a0o8c66p0h1X\033(s12H\033&k10H'; }
font_id() { printf '\033*c%sd5F\r\n' "$1"; }

# First run: a printer that takes nothing for now (a FIFO held open by a
# reader that does not read), so the copy of the large font waits with its
# name on the screen.
hold_printer
start_terminal
run_in_terminal "$TOLVERN fonts.txt printer"
wait_for_text 'DOWNLOADING:fonts\\a\.sfp'
expect_screen soft_fonts.downloading

release_printer "$WORK/abort.pcl"
wait_for_text "CAN'T FIND gone\.sfpPRESS <A>BORT OR <SPACEBAR> TO CONTINUE"
expect_screen soft_fonts.prompt
send_keys a
expect_status 3
wait_printer
expect_shell_screen_back
{ job_start; printf 'first line\r\n'; font_id 1; cat "$WORK/fonts/a.sfp"; printf '\f\r\n'; } \
  >"$WORK/abort.want"
cmp "$WORK/abort.want" "$WORK/abort.pcl" || fail "printer bytes differ after abort"

# Second run, into a file: the space bar skips the missing font and uses up
# its ID, so the next font gets ID 3.
run_in_terminal "$TOLVERN fonts.txt out.pcl"
wait_for_text "CAN'T FIND gone\.sfpPRESS"
send_keys Space
expect_status 0
expect_shell_screen_back
{
  job_start
  printf 'first line\r\n'
  font_id 1
  cat "$WORK/fonts/a.sfp"
  font_id 3
  cat "$WORK/fonts/c.sfp"
  printf '\017\r\nlast line\r\n\f\r\n'
} >"$WORK/out.want"
cmp "$WORK/out.want" "$WORK/out.pcl" || fail "printer bytes differ after going on"
echo PASS
