#!/usr/bin/env bash
# The preview in a real terminal: --preview pages through the file, F2 in
# the menu opens the same pager and comes back to the field; without a
# terminal the pages go to standard output; --explain reads a job's stream.
source "$(dirname "$0")/lib.sh"

# 130 lines: three pages at 60 lines a page, the last four lines longer
# than the 96 columns a letter page holds at 12 characters per inch.
for i in $(seq 1 126); do echo "line $i"; done >"$WORK/report.txt"
for i in $(seq 127 130); do printf 'line %d %0130d\n' "$i" 0; done >>"$WORK/report.txt"

start_terminal
run_in_terminal "$TOLVERN --preview report.txt"
wait_for_text "^page 1 of 3 "
capture | head -1 | grep -qx "line 1" || fail "page 1 does not start with its first line"
send_keys NPage
wait_for_text "^page 2 of 3 "
capture | head -1 | grep -qx "line 61" || fail "page 2 does not start with line 61"
# The status line fits the terminal's 80 columns: shorter forms, no part cut.
capture | tail -1 | sed 's/ *$//' |
  grep -qx 'page 2 of 3 | 3 pages, 4 lines cut | report.txt | letter portrait | q leaves' ||
  fail "status line: $(capture | tail -1)"
send_keys q
expect_status 0
expect_shell_screen_back

# The cut text of page 3 in its own colour, and under NO_COLOR without
# colours: dim.
start_terminal 140 25
for no_color in "" 1; do
  run_in_terminal "NO_COLOR=$no_color $TOLVERN --preview report.txt"
  wait_for_text "^page 1 of 3 "
  send_keys End
  wait_for_text "^page 3 of 3 "
  cut_line=$(capture_with_colours | grep 'line 127')
  if [ -z "$no_color" ]; then
    grep -q $'\e\\[31m' <<<"$cut_line" || fail "cut text in no colour of its own: $cut_line"
  else
    ! grep -q $'\e\\[31m' <<<"$cut_line" || fail "NO_COLOR: cut text in colour: $cut_line"
    grep -q $'\e\\[2m' <<<"$cut_line" || fail "NO_COLOR: cut text not dim: $cut_line"
  fi
  send_keys q
  expect_status 0
done
start_terminal

# F2 in the file field of the menu: the pager, then q back to the same field,
# which Enter leaves for the port field as before. Nothing is printed meanwhile.
run_in_terminal "$TOLVERN"
wait_for_text "Printer Initialization Menu"
for _ in 1 2 3 4 5; do send_keys Enter; done
send_text report.txt
send_keys F2
wait_for_text "^page 1 of 3 "
send_keys End
wait_for_text "^page 3 of 3 "
capture | head -1 | grep -qx "line 121" || fail "End does not show the last page"
send_keys q
wait_for_text "File To Print:report.txt"
! capture | grep -q "^page " || fail "the pager is still on the screen"
[ ! -e "$WORK/out.pcl" ] || fail "the preview wrote a file"
send_keys Enter
wait_for_text "Printer Port:LPT1:"
send_text out.pcl
send_keys Enter
expect_status 0
grep -q "line 130" "$WORK/out.pcl" || fail "the job after the preview printed nothing"

# Without a terminal: the pages as text, a form feed between them, and one
# summary line on standard error.
"$TOLVERN" --batch --preview "$WORK/report.txt" >"$WORK/pages.txt" 2>"$WORK/errors.txt" ||
  fail "batch preview failed"
{
  for i in $(seq 1 60); do echo "line $i"; done
  printf '\f'
  for i in $(seq 61 120); do echo "line $i"; done
  printf '\f'
  for i in $(seq 121 126); do echo "line $i"; done
  for i in $(seq 127 130); do printf 'line %d %0087d\n' "$i" 0; done
} >"$WORK/want.txt"
cmp "$WORK/want.txt" "$WORK/pages.txt" || fail "batch preview pages differ"
[ "$(cat "$WORK/errors.txt")" = "tolvern: 3 pages, 130 lines, 4 lines cut at column 96" ] ||
  fail "summary line: $(cat "$WORK/errors.txt")"

# Text beyond ASCII shows in its own letters, read in the symbol set the
# stream selects (PC-8 for a code page 437 byte, as after a reset), in the
# pager and as text; in the C locale, which has nothing beyond ASCII, every
# such character is the stand-in "?".
printf 'Caf\xc3\xa9\n\xd0\x97\xd0\xb4\xd1\x80\xd0\xb0\xd0\xb2\xd1\x81\xd1\x82\xd0\xb2\xd1\x83\xd0\xb9, \xd0\xbc\xd0\xb8\xd1\x80!\n' \
  >"$WORK/letters.txt"
printf '\xce\xbb\xcf\x8c\xce\xb3\xce\xbf\xcf\x82\n\x82 from code page 437\n\xe2\x86\x92 \xe2\x86\x91 \xe2\x86\x93 \xe2\x86\x94\n' \
  >>"$WORK/letters.txt"
printf 'Caf\xc3\xa9\n\xd0\x97\xd0\xb4\xd1\x80\xd0\xb0\xd0\xb2\xd1\x81\xd1\x82\xd0\xb2\xd1\x83\xd0\xb9, \xd0\xbc\xd0\xb8\xd1\x80!\n' \
  >"$WORK/letters.want"
printf '\xce\xbb\xcf\x8c\xce\xb3\xce\xbf\xcf\x82\n\xc3\xa9 from code page 437\n\xe2\x86\x92 \xe2\x86\x91 \xe2\x86\x93 \xe2\x86\x94\n' \
  >>"$WORK/letters.want"
printf 'Caf?\n??????????, ???!\n?????\n? from code page 437\n? ? ? ?\n' >"$WORK/letters.ascii"
LC_ALL=C.UTF-8 "$TOLVERN" --batch --preview "$WORK/letters.txt" >"$WORK/letters.out" 2>/dev/null ||
  fail "batch preview of letters failed"
cmp "$WORK/letters.want" "$WORK/letters.out" || fail "letters in C.UTF-8: $(cat "$WORK/letters.out")"
LC_ALL=C "$TOLVERN" --batch --preview "$WORK/letters.txt" >"$WORK/letters.out" 2>/dev/null ||
  fail "batch preview of letters in C failed"
cmp "$WORK/letters.ascii" "$WORK/letters.out" || fail "letters in C: $(cat "$WORK/letters.out")"
for locale in C.UTF-8 C; do
  want=$WORK/letters.want
  [ "$locale" = C ] && want=$WORK/letters.ascii
  run_in_terminal "LC_ALL=$locale $TOLVERN --preview letters.txt"
  wait_for_text "^page 1 of 1 "
  capture | head -5 | sed 's/ *$//' | cmp -s - "$want" ||
    fail "the pager in $locale shows: $(capture | head -5)"
  send_keys q
  expect_status 0
done

# Output that is no terminal is batch mode too.
"$TOLVERN" --preview "$WORK/report.txt" 2>/dev/null </dev/null | cmp -s - "$WORK/want.txt" ||
  fail "preview into a pipe differs"

# --explain on the stream of the codes example.
"$TOLVERN" --batch "$TOLVERN_SOURCE_DIR/examples/codes-demo.txt" "$WORK/demo.pcl" ||
  fail "codes example did not print"
"$TOLVERN" --explain "$WORK/demo.pcl" >"$WORK/explain.txt" || fail "--explain failed"
if [ -n "${UPDATE_EXPECTED:-}" ]; then cp "$WORK/explain.txt" "$E2E_DIR/expected/explain.codes-demo"; fi
diff -u "$E2E_DIR/expected/explain.codes-demo" "$WORK/explain.txt" >&2 ||
  fail "explanation differs from expected/explain.codes-demo"
