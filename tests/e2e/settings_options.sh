#!/usr/bin/env bash
# The settings on the command line: the direct start draws them in the menu
# and the printer gets them; a bad value is a command-line error that opens
# nothing.
source "$(dirname "$0")/lib.sh"

awk 'BEGIN { for (i = 1; i <= 5000; i++) printf "line %04d of a long letter to the printer, end\n", i }' >"$WORK/letter.txt"

hold_printer
start_terminal
run_in_terminal "$TOLVERN --landscape --lpi 8 letter.txt printer"
wait_for_text "PRINTING LINE # [0-9]{4}"
capture | grep -q "Lines Per Inch:8 " || fail "the menu does not show 8 lines per inch"
capture | grep -q "Orientation:L " || fail "the menu does not show landscape"
release_printer "$WORK/out.pcl"
expect_status 0
wait_printer
head -c 40 "$WORK/out.pcl" | grep -q $'\033&l2a1o6c68p0h1X\033(s12H\033&k10H' ||
  fail "landscape at 8 lines per inch was not sent: $(head -c 40 "$WORK/out.pcl" | od -c | head -3)"

# Bad values: status 2, the option and what it takes named, no port opened.
check_refused() {
  local message=$1
  shift
  local status=0
  "$TOLVERN" "$@" >"$WORK/stdout" 2>"$WORK/stderr" || status=$?
  [ "$status" -eq 2 ] || fail "$*: exit status $status, expected 2"
  grep -qF -- "$message" "$WORK/stderr" || fail "$*: no '$message' in: $(cat "$WORK/stderr")"
  [ ! -e "$WORK/refused.pcl" ] || fail "$*: the port was opened"
}
cd "$WORK"
check_refused "tolvern: invalid value 'b4' for --paper (it takes letter, legal" --paper b4 letter.txt refused.pcl
check_refused "invalid value '0' for --copies" -n 0 letter.txt refused.pcl
check_refused "invalid value '7' for --lpi (it takes 6, 8)" --batch --lpi 7 letter.txt refused.pcl
check_refused "invalid value 'up' for --tray" --tray up letter.txt refused.pcl
check_refused "invalid value '5' for -o orientation-requested" -o orientation-requested=5 letter.txt refused.pcl
check_refused "unknown lp option 'fit-to-pag' (-o takes landscape" -o fit-to-pag letter.txt refused.pcl
echo PASS
