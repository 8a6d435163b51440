#!/usr/bin/env bash
# Names in every script: a name reaches the system exactly as its bytes were
# given, in a UTF-8 locale and in the C locale; the screen shows each
# character as its code page 437 cell or as the stand-in; a name typed in a
# field is what was typed.
source "$(dirname "$0")/lib.sh"
cd "$WORK"

start=$'\033*c0F\033E\033&l2a0o8c66p0h1X\033(s12H\033&k10H'
printf 'name test\n' >text
printf '%s' "${start}name test"$'\r\n\f\r\n' >want.pcl

inputs=('€ 5.txt' '日本.txt' 'привет.txt' 'Report – Q3.txt' $'lat\xe9.txt')
outputs=('отчёт.pcl' '出力 €.pcl' $'out\xff.pcl' 'Ünïcödé.pcl' $'x\xe9y.pcl')

for locale in C.UTF-8 C; do
  for i in "${!inputs[@]}"; do
    input=${inputs[$i]} output=${outputs[$i]}
    cp text "$input"
    rm -f "$output"
    status=0
    LANG=$locale LC_ALL=$locale "$TOLVERN" --batch "$input" "$output" 2>err.txt || status=$?
    [ $status -eq 0 ] || fail "$locale $(printf %q "$input"): status $status: $(cat err.txt)"
    [ ! -s err.txt ] || fail "$locale $(printf %q "$input"): $(cat err.txt)"
    cmp want.pcl "$output" || fail "$locale: $(printf %q "$output") does not hold the job"
    [ "$(ls | grep -c 'Γ\|╨\|µ')" -eq 0 ] || fail "$locale: a name was encoded twice: $(ls)"
  done
done

# A missing name is told with its own characters where the locale has them.
status=0
LANG=C.UTF-8 LC_ALL=C.UTF-8 "$TOLVERN" --batch '€ gone.txt' out.pcl 2>err.txt || status=$?
[ $status -eq 1 ] && [ "$(cat err.txt)" = "tolvern: € gone.txt DOES NOT EXIST" ] ||
  fail "UTF-8 missing name: $status $(cat err.txt)"
status=0
LANG=C LC_ALL=C "$TOLVERN" --batch '€ gone.txt' out.pcl 2>err.txt || status=$?
[ $status -eq 1 ] && [ "$(cat err.txt)" = 'tolvern: \xE2\x82\xAC gone.txt DOES NOT EXIST' ] ||
  fail "C missing name: $status $(cat err.txt)"

# The screen shows such names by their cells: é has one, €, Cyrillic and
# CJK have none and show the stand-in. While a long job waits on a printer
# FIFO, the job start's lines stand under the printing window.
awk 'BEGIN { for (i = 1; i <= 5000; i++) printf "line %04d of a long job, in many scripts\n", i }' \
  >'日本 é €.txt'
mkfifo 'принтер'
sleep 600 <'принтер' &
holder=$!
start_terminal
run_in_terminal "$TOLVERN '日本 é €.txt' 'принтер'"
wait_for_text "PRINTING LINE # [0-9]+"
capture | grep -qF "File To Print:■■ é ■.TXT" || fail "the file line does not show the cells"
capture | grep -qF "Printer Port:■■■■■■■ " || fail "the port line does not show the cells"
cat 'принтер' >got.pcl &
reader=$!
# (A fast reader may have read everything and ended before it is looked at.)
while kill -0 $reader 2>/dev/null && ! ls -l "/proc/$reader/fd" 2>/dev/null | grep -q 'принтер'; do
  sleep 0.05
done
kill $holder
expect_status 0
wait $reader
[ "$(grep -c 'of a long job' got.pcl)" -eq 5000 ] || fail "the FIFO did not get the whole job"

# A missing name shows in the not-found window by its cells; the port
# field, left as it is, keeps the port's own bytes; the file typed in the
# field is what was typed (é goes out as UTF-8).
cp text 'café.txt'
rm -f 'отчёт.pcl'
run_in_terminal "$TOLVERN '日本 é €-gone.txt' 'отчёт.pcl'"
wait_for_text "DOES NOT EXIST -- TRY AGAIN"
capture | grep -qF "■■ é ■-gone.txt DOES NOT EXIST -- TRY AGAIN" || fail "the not-found window"
send_text 'café.txt'
send_keys Enter
wait_for_text "Printer Port:■■■■■.pcl"
send_keys Enter
expect_status 0
cmp want.pcl 'отчёт.pcl' || fail "the menu's job did not reach отчёт.pcl"
echo PASS
