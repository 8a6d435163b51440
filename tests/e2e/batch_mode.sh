#!/usr/bin/env bash
# Batch mode: no terminal, nothing drawn, no key read. The same job gives the
# same bytes whatever the line ends; errors are lines on standard error.
source "$(dirname "$0")/lib.sh"
cd "$WORK"

start=$'\033*c0F\033E\033&l2a0o8c66p0h1X\033(s12H\033&k10H'
printf 'one\r\ntwo \\FFpage\r\n\r\nthree' >crlf.txt
printf 'one\ntwo \\FFpage\n\nthree\n' >lf.txt
printf 'one\rtwo \\FFpage\r\rthree\r' >cr.txt
printf '%s' "${start}one"$'\r\n'"two "$'\f'"  page"$'\r\n\r\n'"three"$'\r\n\f\r\n' >want.pcl

for text in crlf lf cr; do
  "$TOLVERN" --batch $text.txt $text.pcl || fail "--batch $text.txt failed"
  cmp want.pcl $text.pcl || fail "$text line ends give other bytes"
done

# Standard input not a terminal is batch mode too, and "-" reads standard input.
"$TOLVERN" lf.txt redirected.pcl </dev/null || fail "redirected run failed"
cmp want.pcl redirected.pcl || fail "redirected run gives other bytes"
"$TOLVERN" - piped.pcl <lf.txt || fail "standard input run failed"
cmp want.pcl piped.pcl || fail "standard input gives other bytes"

# A missing text file leaves an existing output file as it was.
printf 'keep' >kept.pcl
set +e
"$TOLVERN" --batch Missing.txt kept.pcl 2>err.txt
status=$?
set -e
[ $status -eq 1 ] || fail "missing file: status $status"
[ "$(cat err.txt)" = "tolvern: Missing.txt DOES NOT EXIST" ] || fail "missing file: $(cat err.txt)"
[ "$(cat kept.pcl)" = keep ] || fail "missing file emptied the output file"

# The port that is the text file is refused; the text file keeps every byte.
cp lf.txt self.txt
set +e
"$TOLVERN" --batch self.txt ./self.txt 2>err.txt
status=$?
set -e
[ $status -eq 1 ] || fail "port is the text file: status $status"
cmp lf.txt self.txt || fail "the text file was changed"
grep -q "error 70" err.txt || fail "port is the text file: $(cat err.txt)"

# /dev/full is a character device that is always out of paper.
set +e
"$TOLVERN" --batch lf.txt /dev/full 2>err.txt
status=$?
set -e
[ $status -eq 1 ] || fail "/dev/full: status $status"
grep -qx 'tolvern: /dev/full: cannot write: No space left on device (error 27 at 510)' err.txt ||
  fail "/dev/full: $(cat err.txt)"

# A port in a directory that does not exist: one line names the port first,
# then what failed and why, the error number and location at its end.
set +e
"$TOLVERN" --batch lf.txt nodir/out.pcl 2>err.txt
status=$?
set -e
[ $status -eq 1 ] || fail "missing directory: status $status"
[ "$(cat err.txt)" = "tolvern: nodir/out.pcl: cannot open: No such file or directory (error 76 at 310)" ] ||
  fail "missing directory: $(cat err.txt)"

# A DOS drive name is no device here, and no file of that name is made.
set +e
"$TOLVERN" --batch lf.txt C 2>err.txt
status=$?
set -e
[ $status -eq 1 ] && [ ! -e C ] && [ ! -e C: ] || fail "drive name: status $status"

# --verbose tells the port it resolved and the set-up sequence in words;
# the stream is the same as without it.
"$TOLVERN" --batch lf.txt quiet.pcl
"$TOLVERN" --batch --verbose lf.txt loud.pcl 2>err.txt
cmp quiet.pcl loud.pcl || fail "--verbose changed the stream"
grep -qx 'tolvern: port loud.pcl is the file loud.pcl' err.txt || fail "verbose port: $(cat err.txt)"
grep -Eq '^tolvern: set-up .*page size: letter$' err.txt || fail "verbose set-up: $(cat err.txt)"
grep -Eq '^tolvern: set-up .*copies: 1$' err.txt || fail "verbose copies: $(cat err.txt)"

# Bad command lines.
for args in "--batch" "--colour lf.txt"; do
  set +e
  "$TOLVERN" $args >/dev/null 2>&1
  status=$?
  set -e
  [ $status -eq 2 ] || fail "'$args': status $status, expected 2"
done
# (Into files: grep -q leaves a pipe as soon as it has its line, and the
# program's next write into the closed pipe fails.)
"$TOLVERN" --help >help.txt || fail "--help: status $?"
grep -q "socket://" help.txt || fail "--help does not list the ports"
"$TOLVERN" --version >version.txt || fail "--version: status $?"
grep -q "^tolvern " version.txt || fail "--version: $(cat version.txt)"
echo PASS
