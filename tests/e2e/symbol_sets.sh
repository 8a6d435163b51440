#!/usr/bin/env bash
# UTF-8 text in the printer's symbol sets: a page of several scripts through
# a real PCL interpreter shows the right characters; a character no set
# holds is told on standard error, and in a terminal on the printing window
# before it closes.
source "$(dirname "$0")/lib.sh"
cd "$WORK"

cat >mixed.txt <<'TEXT'
French: Très chère Hélène, voilà le café.
German: Grüße aus Köln, Straße und Öl.
Polish: Zażółć gęślą jaźń.
Czech: Příliš žluťoučký kůň.
Greek: την ψυχοφθ
Turkish: şoföre çabucak güvendi
Prices: 5 € and “quotes” … ok
Box: ┌──┬──┐ ░▒▓█
Russian: Привет
TEXT
"$TOLVERN" --batch mixed.txt mixed.pcl 2>err.txt || fail "mixed page: status $?"
[ ! -s err.txt ] || fail "mixed page: $(cat err.txt)"

# Cyrillic goes out in Windows Cyrillic (9R), whose codes are code page 1251's.
want_russian=$(printf 'Russian: \033(9R%s' "$(printf 'Привет' | iconv -f UTF-8 -t CP1251)")
grep -aqF "$want_russian" mixed.pcl || fail "Cyrillic not in Windows Cyrillic"

gpcl6=$(pcl_interpreter)
if [ -x "$gpcl6" ]; then
  "$gpcl6" -q -sDEVICE=txtwrite -o page.txt mixed.pcl || fail "gpcl6 failed"
  # Every line but the Russian one (the interpreter's fonts have no Cyrillic).
  head -n 8 mixed.txt | while IFS= read -r line; do
    grep -qF -- "$line" page.txt || fail "not on paper: $line
$(cat page.txt)"
  done
else
  echo "SKIP (paper check): PCL interpreter ../shared/tools/gpcl6 not installed"
fi

# A character no set holds prints as "?" and is told at the end.
printf 'Chinese: \xe4\xb8\xad\xe6\x96\x87 and \xe4\xb8\xad\n' >chinese.txt
"$TOLVERN" --batch chinese.txt chinese.pcl 2>err.txt || fail "chinese: status $?"
[ "$(cat err.txt)" = "tolvern: 3 characters printed as ? (no symbol set holds U+4E2D U+6587)" ] ||
  fail "chinese: $(cat err.txt)"
grep -aqF 'Chinese: ?? and ?' chinese.pcl || fail "chinese: no stand-ins"

# Raw mode sends the bytes as they are and tells nothing.
"$TOLVERN" --batch --encoding raw chinese.txt raw.pcl 2>err.txt || fail "raw: status $?"
[ ! -s err.txt ] || fail "raw: $(cat err.txt)"
grep -aqF "$(head -c 20 chinese.txt)" raw.pcl || fail "raw: bytes changed"

# A bad list is a usage error.
set +e
"$TOLVERN" --batch --symbol-sets PC-8,Klingon chinese.txt bad.pcl 2>err.txt
status=$?
set -e
[ $status -eq 2 ] || fail "bad list: status $status"
grep -q "^tolvern: invalid value 'PC-8,Klingon' for --symbol-sets" err.txt ||
  fail "bad list: $(cat err.txt)"

# In a terminal the count shows on the printing window, and the line on
# standard error comes once the shell's screen is back.
start_terminal
run_in_terminal "$TOLVERN chinese.txt term.pcl"
wait_for_text "3 CHARACTERS PRINTED AS \?"
expect_status 0
wait_for_text "tolvern: 3 characters printed as \? \(no symbol set holds U\+4E2D U\+6587\)"
expect_shell_screen_back
cmp chinese.pcl term.pcl || fail "terminal and batch output differ"
echo PASS
