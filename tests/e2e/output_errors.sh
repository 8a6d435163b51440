#!/usr/bin/env bash
# What the program writes on standard output (the preview's pages, the
# explainer's lines, a job to the port "-") that cannot be written ends the
# run with the error line and status 1, never 0 with a summary of pages that
# went nowhere: into /dev/full, a closed standard output, a reader that has
# gone. Descriptors 0, 1 and 2 are kept taken from the start in the three
# programs, so a file they open never takes the place of a closed one.
source "$(dirname "$0")/lib.sh"
: "${TOLVERN_SETUP:?set TOLVERN_SETUP to the tolvern-setup under test}"
cd "$WORK"

# Enough pages that the output outgrows every buffer on the way.
awk 'BEGIN { for (i = 1; i <= 200000; i++) printf "line %06d of the preview\n", i }' >big.txt
printf '\033E\033&l1O\033(s3B' >o.pcl
printf 'one\ntwo\n' >in.txt

# run WHERE WORDS...: tolvern with standard output sent WHERE (a file,
# /dev/full, "closed" or "head" for a reader that takes 10 bytes and goes);
# the status in $status, standard error in err.txt.
run() {
  local where=$1
  shift
  status=0
  case $where in
    closed) timeout 60 "$TOLVERN" "$@" >&- 2>err.txt || status=$? ;;
    head)
      set +e
      timeout 60 "$TOLVERN" "$@" 2>err.txt | head -c 10 >/dev/null
      status=${PIPESTATUS[0]}
      set -e
      ;;
    *) timeout 60 "$TOLVERN" "$@" >"$where" 2>err.txt || status=$? ;;
  esac
}

# Rows: words | where | the line on standard error (grep -E).
failures=(
  "--batch --preview big.txt|/dev/full|^tolvern: standard output: cannot write: No space left on device$"
  "--batch --preview big.txt|closed|^tolvern: standard output: cannot write: Bad file descriptor$"
  "--batch --preview big.txt|head|^tolvern: standard output: cannot write: Broken pipe$"
  "--explain o.pcl|/dev/full|^tolvern: standard output: cannot write: No space left on device$"
  "--explain o.pcl|closed|^tolvern: standard output: cannot write: Bad file descriptor$"
  "--explain big.txt|head|^tolvern: standard output: cannot write: Broken pipe$"
  "--batch in.txt -|closed|^tolvern: standard output: cannot write: Bad file descriptor \\(error 1009 at 510\\)$"
)
for row in "${failures[@]}"; do
  IFS='|' read -r words where line <<<"$row"
  # shellcheck disable=SC2086 # the words are split on purpose
  run "$where" $words
  [ "$status" -eq 1 ] || fail "$words into $where: status $status, expected 1: $(cat err.txt)"
  grep -Eq -- "$line" err.txt || fail "$words into $where: $(cat err.txt)"
  ! grep -q 'pages\?,' err.txt || fail "$words into $where: a summary of pages not written"
  [ "$(grep -c 'standard output' err.txt)" -eq 1 ] || fail "$words into $where: said more than once: $(cat err.txt)"
done

# The same runs into a file: status 0, the pages and lines all there.
run out.txt --batch --preview big.txt
[ "$status" -eq 0 ] || fail "preview into a file: status $status: $(cat err.txt)"
grep -qx 'tolvern: 3334 pages, 200000 lines, no line cut' err.txt || fail "preview into a file: $(cat err.txt)"
[ "$(grep -c 'of the preview' out.txt)" -eq 200000 ] || fail "the preview into a file lost lines"
run out.txt --explain o.pcl
[ "$status" -eq 0 ] || fail "explain into a file: status $status: $(cat err.txt)"
[ "$(wc -l <out.txt)" -eq 3 ] || fail "explain into a file: $(cat out.txt)"

# A closed standard output is not the text file opened in its place: the
# job is not refused as a port that is the text file, and the text file is
# left as it is.
run closed --batch in.txt -
! grep -q 'error 70' err.txt || fail "closed standard output taken for the text file: $(cat err.txt)"
[ "$(cat in.txt)" = $'one\ntwo' ] || fail "the text file was changed"
if [ -n "${TOLVERN_CUPS:-}" ]; then
  status=0
  timeout 60 "$TOLVERN_CUPS" 1 user title 1 "" in.txt >&- 2>err.txt || status=$?
  [ "$status" -eq 1 ] || fail "filter into a closed standard output: status $status: $(cat err.txt)"
  grep -qx 'ERROR: standard output: cannot write: Bad file descriptor (error 1009 at 510)' err.txt ||
    fail "filter into a closed standard output: $(cat err.txt)"
  [ "$(cat in.txt)" = $'one\ntwo' ] || fail "the filter changed the text file"
fi
# tolvern-setup with standard output closed: --show goes nowhere, and the
# configuration file it writes holds its lines alone.
if [ "$(id -u)" = 0 ]; then CONF=$TOLVERN_SYSTEM_CONFIG; else CONF=$XDG_CONFIG_HOME/tolvern/tolvern.conf; fi
mkdir -p "$(dirname "$CONF")"
"$TOLVERN_SETUP" --paper a4 --show >&- 2>err.txt || true
printf 'paper = a4\n' | diff -u - "$CONF" >&2 || fail "tolvern-setup with a closed standard output wrote other lines"
"$TOLVERN_SETUP" --lpi 8 --show <&- >&- 2>&- || true
printf 'paper = a4\nlpi = 8\n' | diff -u - "$CONF" >&2 || fail "tolvern-setup with no standard descriptors wrote other lines"
echo PASS
