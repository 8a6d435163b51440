#!/usr/bin/env bash
# Command lines as a user of lp and GNU programs writes them: options before,
# between and after FILE and PORT, "--" ending them, each lp option of -o
# with the set-up sequence it gives the printer, -d naming a CUPS queue, and
# a -o word that is no lp option refused with status 2 and no file made
# anywhere.
source "$(dirname "$0")/lib.sh"
cd "$WORK"
printf 'hello\r\n' >h.txt
cp h.txt ./-x.txt
reset=$'\033*c0F\033E'
pitch=$'\033(s12H\033&k10H'

# Rows: the words | the set-up sequence the printer gets. Every run prints
# h.txt (or -x.txt) to out.pcl.
rows=(
  "--landscape h.txt out.pcl|"$'\033&l2a1o8c51p0h1X'"$pitch"
  "h.txt out.pcl --landscape|"$'\033&l2a1o8c51p0h1X'"$pitch"
  "h.txt --lpi 8 out.pcl -n 2|"$'\033&l2a0o6c88p0h2X'"$pitch"
  "h.txt out.pcl --paper=a4 --batch|"$'\033&l26a0o8c70p0h1X'"$pitch"
  "--landscape -- -x.txt out.pcl|"$'\033&l2a1o8c51p0h1X'"$pitch"
  "-o landscape h.txt out.pcl|"$'\033&l2a1o8c51p0h1X'"$pitch"
  "h.txt out.pcl -o portrait|"$'\033&l2a0o8c66p0h1X'"$pitch"
  "-o orientation-requested=4 h.txt out.pcl|"$'\033&l2a1o8c51p0h1X'"$pitch"
  "-o media=a4 h.txt out.pcl|"$'\033&l26a0o8c70p0h1X'"$pitch"
  "-o media=legal,manual h.txt out.pcl|"$'\033&l3a0o8c84p2h1X'"$pitch"
  "-o InputSlot=upper h.txt out.pcl|"$'\033&l2a0o8c66p1h1X'"$pitch"
  "-o media-source=manual h.txt out.pcl|"$'\033&l2a0o8c66p2h1X'"$pitch"
  "-o media=manual,a4 h.txt out.pcl|"$'\033&l26a0o8c70p2h1X'"$pitch"
  "-o media=a4,legal h.txt out.pcl|"$'\033&l3a0o8c84p0h1X'"$pitch"
  "-o copies=3 h.txt out.pcl|"$'\033&l2a0o8c66p0h3X'"$pitch"
  "h.txt out.pcl -n 3|"$'\033&l2a0o8c66p0h3X'"$pitch"
  "-n3 -o copies=2 h.txt out.pcl|"$'\033&l2a0o8c66p0h2X'"$pitch"
  "-o sides=two-sided-long-edge h.txt out.pcl|"$'\033&l2a0o8c66p0h1s1X'"$pitch"
  "-o cpi=10 h.txt out.pcl|"$'\033&l2a0o8c66p0h1X\033(s10H\033&k12H'
  "-o cpi=16.67 h.txt out.pcl|"$'\033&l2a0o8c66p0h1X\033(s16.67H\033&k7.1986H'
  "-o lpi=8 h.txt out.pcl|"$'\033&l2a0o6c88p0h1X'"$pitch"
  "-o page-left=72 h.txt out.pcl|"$'\033&l2a0o8c66p0h1X'"$pitch"$'\033&a9L'
  "-o page-right=72 h.txt out.pcl|"$'\033&l2a0o8c66p0h1X'"$pitch"$'\033&a86M'
  "-o page-top=72 h.txt out.pcl|"$'\033&l2a0o8c66p6e0h1X'"$pitch"
  "-o page-bottom=72 h.txt out.pcl|"$'\033&l2a0o8c66p57f0h1X'"$pitch"
  "-o PageSize=Env10 h.txt out.pcl|"$'\033&l81a0o8c0p0h1X'"$pitch"
  "-o Duplex=DuplexTumble h.txt out.pcl|"$'\033&l2a0o8c66p0h2s1X'"$pitch"
  "-o fit-to-page h.txt out.pcl|"$'\033&l2a0o8c66p0h1X'"$pitch"
)
for row in "${rows[@]}"; do
  words=${row%%|*}
  want=$reset${row#*|}$'hello\r\n\f\r\n'
  rm -f out.pcl
  status=0
  # shellcheck disable=SC2086 # the words are split on purpose
  "$TOLVERN" --batch $words 2>err.txt || status=$?
  [ "$status" -eq 0 ] || fail "$words: status $status: $(cat err.txt)"
  printf '%s' "$want" >want.pcl
  cmp -s want.pcl out.pcl || fail "$words: the printer got $(od -c out.pcl | head -4)"
done
grep -qx 'tolvern: -o fit-to-page means nothing for text on a PCL printer: ignored' err.txt ||
  fail "-o fit-to-page: $(cat err.txt)"

# lp's spellings of the listings give the bytes of Tolvern's own options,
# which are no plain job's; an lp option that turns one off (wrap=false,
# number-up=1), also after the option that turned it on, gives the plain job.
# Rows: the lp words | Tolvern's words (none: the plain job).
{
  seq 1 80 | sed 's/^/line /'
  printf 'word %.0s' $(seq 1 40)
  echo
} >long.txt
"$TOLVERN" --batch long.txt plain.pcl || fail "the plain listing: status $?"
rows=(
  "-o prettyprint|--header"
  "-o prettyprint=true|--header"
  "--header -o prettyprint=false|"
  "-o page-ranges=2|--pages 2"
  "-P 2|--pages 2"
  "-o number-up=2|--two-up"
  "-o wrap=true|--wrap"
  "-o wrap=false|"
  "--wrap -o wrap=false|"
  "--two-up -o number-up=1|"
)
for row in "${rows[@]}"; do
  lp=${row%%|*}
  own=${row#*|}
  rm -f lp.pcl own.pcl
  # shellcheck disable=SC2086 # the words are split on purpose
  "$TOLVERN" --batch $lp long.txt lp.pcl 2>err.txt || fail "$lp: status $?: $(cat err.txt)"
  if [ -n "$own" ]; then
    # shellcheck disable=SC2086
    "$TOLVERN" --batch $own long.txt own.pcl 2>err.txt || fail "$own: status $?: $(cat err.txt)"
    ! cmp -s plain.pcl own.pcl || fail "$own gives the plain job's bytes"
  else
    cp plain.pcl own.pcl
  fi
  cmp -s own.pcl lp.pcl || fail "$lp gives other bytes than ${own:-the plain job}"
done

# -t names the job where the printer shows a name: the PJL wrapper's.
rm -f out.pcl
"$TOLVERN" --batch h.txt --pjl -t "Q3 report" out.pcl 2>err.txt || fail "-t: $(cat err.txt)"
uel=$'\033%-12345X'
printf '%s' "$uel@PJL"$'\n''@PJL JOB NAME="Q3 report" DISPLAY="Q3 report"'$'\n' >want.pcl
printf '%s\n' '@PJL USTATUS JOB=ON' '@PJL ENTER LANGUAGE=PCL' >>want.pcl
printf '%s' "$reset"$'\033&l2a0o8c66p0h1X'"$pitch"$'hello\r\n\f\r\n' >>want.pcl
printf '%s' "$uel"'@PJL EOJ NAME="Q3 report"'$'\n'"$uel" >>want.pcl
cmp -s want.pcl out.pcl || fail "-t: the printer got $(od -c out.pcl | head -12)"

# A -o word that is no lp option (a typo, a file name as -o took once):
# status 2, the word named with the options taken, and nothing made, in
# the folder nor under the word's name.
rm -f out.pcl want.pcl
mkdir run
for word in landscpe out.pcl fit-to-pag "media=a4 colour"; do
  status=0
  (cd run && "$TOLVERN" --batch -o "$word" ../h.txt ../made.pcl 2>../err.txt) || status=$?
  [ "$status" -eq 2 ] || fail "-o '$word': status $status, expected 2"
  bad=${word##* }
  grep -qx "tolvern: unknown lp option '$bad' (-o takes landscape, portrait, .*)" err.txt ||
    fail "-o '$word': $(cat err.txt)"
  grep -qx "Try 'tolvern --help'." err.txt || fail "-o '$word': no Try line"
  [ -z "$(ls -A run)" ] && [ ! -e made.pcl ] && [ ! -e "$bad" ] || fail "-o '$word' made a file"
done

# -d is a CUPS queue as lp takes it: here a server that is not there.
status=0
CUPS_SERVER=127.0.0.1:9 "$TOLVERN" --batch -d Office h.txt 2>err.txt || status=$?
[ "$status" -eq 1 ] || fail "-d Office: status $status"
grep -q 'cups:Office' err.txt || fail "-d Office does not name cups:Office: $(cat err.txt)"
status=0
"$TOLVERN" --batch -d Office h.txt out.pcl 2>err.txt || status=$?
[ "$status" -eq 2 ] || fail "-d and PORT: status $status"
grep -qx 'tolvern: -d and PORT both name where to print; give one of them' err.txt ||
  fail "-d and PORT: $(cat err.txt)"
echo PASS
