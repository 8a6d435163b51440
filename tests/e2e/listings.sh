#!/usr/bin/env bash
# Listings through the real programs: a header on a real file (its date the
# file's own) and on a pipe, a range past the end, lp's spellings through
# the CUPS filter, and the menu's line that tells the listings in force.
# What reaches paper is read back from the PCL interpreter where it is
# installed, else from the preview of the same job.
source "$(dirname "$0")/lib.sh"
cd "$WORK"
export TZ=UTC

gpcl6=$(pcl_interpreter)

# The text of each page of a stream, one file a page (page-1.txt ...): the
# interpreter's, or else the preview's of the same job (the words after the
# stream, a pipe of the text for standard input).
pages_of() {
  rm -f page-*.txt
  if [ -x "$gpcl6" ]; then
    "$gpcl6" -q -sDEVICE=txtwrite -o page-%d.txt "$1" || fail "gpcl6 failed on $1"
  else
    "$TOLVERN" --explain "$1" >/dev/null || fail "not a stream: $1"
    shift
    cat notes.txt | "$TOLVERN" --batch --preview "$@" 2>/dev/null |
      awk -v RS='\f' '{ print > ("page-" NR ".txt") }'
  fi
  find . -maxdepth 1 -name 'page-*.txt' | wc -l
}

seq 1 100 | sed 's/^/line /' >notes.txt
touch -d '2026-01-02 03:04:05' notes.txt

# A header on each of the two pages: the name, the file's time, Page N of 2.
"$TOLVERN" --batch --header notes.txt header.pcl || fail "printing with --header: status $?"
[ "$(pages_of header.pcl --header notes.txt)" = 2 ] || fail "100 lines with a header: not two pages"
for page in 1 2; do
  grep -Eq "notes\.txt +2026-01-02 03:04 +Page $page of 2" "page-$page.txt" ||
    fail "no header on page $page: $(head -2 "page-$page.txt")"
done
grep -q 'line 58' page-1.txt && ! grep -q 'line 59' page-1.txt ||
  fail "page 1 does not end at line 58"
# The preview shows the same header.
"$TOLVERN" --batch --preview --header notes.txt 2>/dev/null | head -1 |
  grep -Eq '^notes\.txt +2026-01-02 03:04 +Page 1 of 2$' || fail "the preview's header differs"

# From a pipe the pages are not counted first; the title names the text.
cat notes.txt | "$TOLVERN" --batch --header -t 'Quarterly notes' - pipe.pcl ||
  fail "printing a pipe with --header: status $?"
[ "$(pages_of pipe.pcl --header -t 'Quarterly notes' -)" = 2 ] || fail "the piped job is not two pages"
grep -Eq $'Quarterly notes .* Page 2[ \r]*$' page-2.txt || fail "the pipe's header: $(head -1 page-2.txt)"
if grep -q ' of ' page-2.txt; then fail "a pipe's header counts pages it cannot know"; fi

# A range past the end: nothing printed, and said so; status 0.
"$TOLVERN" --batch --pages 5-9 notes.txt none.pcl 2>none.err || fail "range past the end: status $?"
grep -qx 'tolvern: no page in 5-9: the text has 2 pages; nothing printed' none.err ||
  fail "range past the end said: $(cat none.err)"
if [ -x "$gpcl6" ]; then
  [ "$(pages_of none.pcl)" = 0 ] || fail "a range past the end printed a page"
fi

# lp's spellings, as a print queue's filter gets them: page 2 of 2 alone,
# with its header; two-up puts the text on one landscape sheet.
"$TOLVERN_CUPS" 7 user notes.txt 1 'prettyprint page-ranges=2' notes.txt >filter.pcl 2>filter.err ||
  fail "the filter with prettyprint and page-ranges: status $? $(cat filter.err)"
[ "$(pages_of filter.pcl --header --pages 2 notes.txt)" = 1 ] || fail "the filter's range printed other pages"
grep -Eq 'Page 2 of 2' page-1.txt || fail "the filter's page: $(head -1 page-1.txt)"
"$TOLVERN_CUPS" 8 user notes.txt 1 'number-up=2' notes.txt >twoup.pcl 2>filter.err ||
  fail "the filter with number-up=2: status $? $(cat filter.err)"
# Read from a file: grep -q leaves a pipe at its first match, and the
# explainer's next write then fails the pipeline.
"$TOLVERN" --explain twoup.pcl >twoup.explained || fail "the explainer failed on the two-up job"
grep -q 'orientation: landscape' twoup.explained || fail "number-up=2 is no landscape sheet"

# The menu keeps its seven fields and tells the listings in force; the job
# started from it has them.
start_terminal
run_in_terminal "$TOLVERN --header --pages 2-3"
wait_for_text "Printer Initialization Menu"
wait_for_text "Listing: header, pages 2-3"
wait_for_cursor_row 8  # the paper field has the cursor
for _ in 1 2 3 4 5; do send_keys Enter; done
wait_for_cursor_row 19  # the file field
send_text notes.txt
send_keys Enter
wait_for_cursor_row 20  # the port field
wait_for_text "Printer Port:LPT1:"
send_text menu.pcl
send_keys Enter
expect_status 0
[ "$(pages_of menu.pcl --header --pages 2-3 notes.txt)" = 1 ] || fail "the menu's job: not page 2 alone"
grep -Eq 'Page 2 of 2' page-1.txt || fail "the menu's job's header: $(head -1 page-1.txt)"
echo PASS
