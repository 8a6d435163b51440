#!/usr/bin/env bash
# How each of the three programs ends: a bad command line gives its line, the
# "Try ... --help" line and status 2; whatever a program writes on standard
# output (help, version, a file's lines, --explain, --preview, the filter's
# stream) that cannot be written makes status 1 and says so, and the same
# run into a file is status 0 with nothing said.
source "$(dirname "$0")/lib.sh"
: "${TOLVERN_SETUP:?set TOLVERN_SETUP to the tolvern-setup under test}"
: "${TOLVERN_CUPS:?set TOLVERN_CUPS to the CUPS filter under test}"
cd "$WORK"
printf 'hello\r\nworld\r\n' >h.txt
"$TOLVERN" --batch h.txt h.pcl || fail "h.txt does not print"
"$TOLVERN_SETUP" --paper a4 >/dev/null 2>setup.err || fail "tolvern-setup --paper a4: $(cat setup.err)"

# run_program NAME ARGS...: NAME is tolvern, tolvern-setup or tolvern-cups;
# standard output goes to $OUT; the status in $status, standard error in err.txt.
run_program() {
  local name=$1 program
  shift
  case $name in
    tolvern) program=$TOLVERN ;;
    tolvern-setup) program=$TOLVERN_SETUP ;;
    tolvern-cups) program=$TOLVERN_CUPS ;;
  esac
  set +e
  timeout 60 "$program" "$@" >"$OUT" 2>err.txt
  status=$?
  set -e
}

# Rows: program | words | what standard error holds into /dev/full (grep -E).
writers=(
  "tolvern|--help|^tolvern: standard output: cannot write: No space left on device$"
  "tolvern|--version|^tolvern: standard output: cannot write: No space left on device$"
  "tolvern|--explain h.pcl|^tolvern: .*standard output"
  "tolvern|--batch --preview h.txt|^tolvern: .*standard output"
  "tolvern|--batch h.txt -|^tolvern: standard output: cannot write: No space left on device \(error 27 at [0-9]+\)$"
  "tolvern-setup|--help|^tolvern-setup: standard output: cannot write: No space left on device$"
  "tolvern-setup|--version|^tolvern-setup: standard output: cannot write: No space left on device$"
  "tolvern-setup|--show|^tolvern-setup: standard output: cannot write: No space left on device$"
  "tolvern-cups|--help|^tolvern-cups: standard output: cannot write: No space left on device$"
  "tolvern-cups|--version|^tolvern-cups: standard output: cannot write: No space left on device$"
  "tolvern-cups|1 user title 1 landscape h.txt|^ERROR: standard output: cannot write: No space left on device \(error 27 at [0-9]+\)$"
)
for row in "${writers[@]}"; do
  IFS='|' read -r name words message <<<"$row"
  # shellcheck disable=SC2086 # the words are split on purpose
  OUT=/dev/full run_program "$name" $words
  [ "$status" -eq 1 ] || fail "$name $words >/dev/full: status $status, expected 1: $(cat err.txt)"
  grep -Eq -- "$message" err.txt || fail "$name $words >/dev/full: $(cat err.txt)"
  # shellcheck disable=SC2086
  OUT=$WORK/out.txt run_program "$name" $words
  [ "$status" -eq 0 ] || fail "$name $words >out.txt: status $status: $(cat err.txt)"
  [ -s out.txt ] || fail "$name $words wrote nothing"
  ! grep -q 'standard output' err.txt || fail "$name $words >out.txt: $(cat err.txt)"
done

# Rows: program | words | the first line on standard error.
usage=(
  "tolvern|--colour h.txt|tolvern: unknown option '--colour'"
  "tolvern|--batch|tolvern: batch mode needs a file to print"
  "tolvern-setup|--colour blue|tolvern-setup: unknown option '--colour'"
  "tolvern-cups|1 user title|tolvern-cups: expects the arguments job-id user title copies options [file]"
)
for row in "${usage[@]}"; do
  IFS='|' read -r name words message <<<"$row"
  # shellcheck disable=SC2086
  OUT=$WORK/out.txt run_program "$name" $words
  [ "$status" -eq 2 ] || fail "$name $words: status $status, expected 2"
  printf '%s\nTry '\''%s --help'\''.\n' "$message" "$name" >want.err
  diff -u want.err err.txt >&2 || fail "$name $words: other lines on standard error"
  [ ! -s out.txt ] || fail "$name $words wrote on standard output"
done
echo PASS
