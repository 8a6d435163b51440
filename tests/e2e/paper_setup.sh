#!/usr/bin/env bash
# What the set-up sequence gives on paper, through a real PCL interpreter:
# A4 landscape at 8 lines per inch holds 58 lines a page (the line spacing
# survives the orientation), and 12 characters per inch survive a bold code.
source "$(dirname "$0")/lib.sh"
cd "$WORK"

gpcl6=$(pcl_interpreter)
if [ ! -x "$gpcl6" ]; then
  echo "SKIP: PCL interpreter ../shared/tools/gpcl6 not installed"
  exit 0
fi

# The pages that hold text (a page filled to its last line is followed by
# the empty one the closing form feed ejects).
pages_of() {
  rm -f page-*.txt
  "$gpcl6" -q -sDEVICE=txtwrite -o page-%d.txt "$1" || fail "gpcl6 failed on $1"
  find . -maxdepth 1 -name 'page-*.txt' -size +0 | wc -l
}

# Two pages hold 116 lines, the 117th starts a third (at 6 lines per inch a
# page would hold 43).
for lines in 116 117; do
  seq 1 "$lines" | sed 's/^/line /' >"lines$lines.txt"
  "$TOLVERN" --batch --paper a4 --landscape --lpi 8 "lines$lines.txt" "lines$lines.pcl" ||
    fail "printing $lines lines: status $?"
done
[ "$(pages_of lines116.pcl)" = 2 ] || fail "116 lines at 8 per inch did not fit two A4 landscape pages"
[ "$(pages_of lines117.pcl)" = 3 ] || fail "117 lines at 8 per inch did not take three pages"

# A line of 84 characters with a bold word fits the width at 12 per inch
# (at 10 it is cut after about 80).
digits=$(printf '1234567890%.0s' $(seq 7))
printf 'Plain \\Bbold\\b %sEND\n' "$digits" >bold.txt
"$TOLVERN" --batch bold.txt bold.pcl || fail "printing bold.txt: status $?"
pages_of bold.pcl >/dev/null
grep -q "${digits}END" page-1.txt || fail "the line after bold was cut: $(cat page-1.txt)"
echo PASS
