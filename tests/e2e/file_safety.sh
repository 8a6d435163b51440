#!/usr/bin/env bash
# No file is lost: the port never empties the text file (by name, through a
# wildcard or as standard input), an existing file that is no print stream is
# left as it is, the text file is opened before the port, and the lines on
# standard error name what failed, with control bytes shown as \xHH.
source "$(dirname "$0")/lib.sh"
cd "$WORK"

start=$'\033*c0F\033E\033&l2a0o8c66p0h1X\033(s12H\033&k10H'
printf 'one\ntwo\n' >in.txt
printf '%s' "${start}one"$'\r\n'"two"$'\r\n\f\r\n' >want.pcl
text_sum=$(md5sum <in.txt)

# Runs tolvern with the given words; keeps the status, stdout and stderr.
run() {
  status=0
  "$TOLVERN" "$@" >stdout.txt 2>stderr.txt || status=$?
}

# expect STATUS LINE...: the status and standard error, line for line.
expect() {
  local want_status=$1
  shift
  [ "$status" -eq "$want_status" ] || fail "status $status, expected $want_status: $(cat stderr.txt)"
  : >want_err.txt
  [ $# -eq 0 ] || printf '%s\n' "$@" >want_err.txt
  diff -u want_err.txt stderr.txt >&2 || fail "standard error differs"
}

text_unchanged() {
  [ "$(md5sum <in.txt)" = "$text_sum" ] || fail "$1: the text file was changed"
}

refused_70=("tolvern: in.txt: cannot print into the text file being printed (error 70 at 310)")

# 1. A wildcard names no file that opens: the port, which is the file it
# matches, is never opened.
run --batch 'in.tx?' in.txt
expect 1 "tolvern: in.tx?: cannot open: No such file or directory (error 53 at 330)"
text_unchanged "wildcard"

# 2. Standard input that is the port.
status=0
"$TOLVERN" --batch - in.txt <in.txt >stdout.txt 2>stderr.txt || status=$?
expect 1 "${refused_70[@]}"
text_unchanged "standard input"
# ... also when the port is standard output, appending to the text file.
status=0
"$TOLVERN" --batch in.txt - >>in.txt 2>stderr.txt || status=$?
expect 1 "tolvern: standard output: cannot print into the text file being printed (error 70 at 310)"
text_unchanged "standard output"

# 3. The text file is found and opened before the port: a missing or
# unreadable text file leaves a print file as it was.
printf '\033Ean old job' >kept.pcl
kept_sum=$(md5sum <kept.pcl)
run --batch missing.txt kept.pcl
expect 1 "tolvern: missing.txt DOES NOT EXIST"
[ "$(md5sum <kept.pcl)" = "$kept_sum" ] || fail "a missing text file emptied the port"
cp in.txt locked.txt
chmod 000 locked.txt
as_user=()
# Root reads every file: the unreadable case runs as nobody.
if [ "$(id -u)" -eq 0 ]; then
  chmod 777 "$WORK"
  chmod 666 kept.pcl
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
status=0
"${as_user[@]}" "$TOLVERN" --batch locked.txt kept.pcl >stdout.txt 2>stderr.txt || status=$?
expect 1 "tolvern: locked.txt: cannot open: Permission denied (error 75 at 330)"
[ "$(md5sum <kept.pcl)" = "$kept_sum" ] || fail "an unreadable text file emptied the port"

# 4. A second text file named by mistake is left as it is.
printf 'b is text\n' >b.txt
b_sum=$(md5sum <b.txt)
run --batch in.txt b.txt
expect 1 "tolvern: b.txt is not a print file; it is left as it is (use --output to replace it)"
[ "$(md5sum <b.txt)" = "$b_sum" ] || fail "b.txt was changed"
# An empty file and a print file are written.
: >empty.pcl
run --batch in.txt empty.pcl
expect 0
cmp want.pcl empty.pcl || fail "empty port file: bytes differ"
run --batch in.txt kept.pcl
expect 0
cmp want.pcl kept.pcl || fail "print file port: bytes differ"
# --output replaces whatever the file holds, but never the text file; -o
# takes lp's options alone, so a word that is none is refused and no file
# of that name is touched or made.
run --batch --output b.txt in.txt
expect 0
cmp want.pcl b.txt || fail "--output: bytes differ"
printf 'c is text\n' >c.txt
run --batch -o c.txt in.txt
[ "$status" -eq 2 ] || fail "-o c.txt: status $status, expected 2"
grep -q "^tolvern: unknown lp option 'c.txt' (-o takes landscape, portrait" stderr.txt ||
  fail "-o c.txt: $(cat stderr.txt)"
[ "$(cat c.txt)" = "c is text" ] || fail "-o c.txt changed c.txt"
run --batch -o landscpe in.txt
[ "$status" -eq 2 ] && [ ! -e landscpe ] || fail "-o landscpe: status $status"
run --batch --output in.txt in.txt
expect 1 "${refused_70[@]}"
text_unchanged "--output"
# --output takes a plain path: "lpt2" is a file here, not the printer.
run --batch --output lpt2 in.txt
expect 0
cmp want.pcl lpt2 || fail "--output lpt2: bytes differ"

# 5. "-" as PORT and --output - are standard output; an option after FILE
# is an option, never a port's name.
run --batch in.txt -
expect 0
cmp want.pcl stdout.txt || fail "PORT -: bytes differ"
[ ! -e ./- ] || fail "PORT - made a file named -"
run --batch --output - in.txt
expect 0
cmp want.pcl stdout.txt || fail "--output -: bytes differ"
run in.txt --batch -
expect 0
cmp want.pcl stdout.txt || fail "FILE --batch -: bytes differ"
[ ! -e ./--batch ] || fail "a file named --batch was made"
run --batch --output x.pcl in.txt y.pcl
expect 2 "tolvern: --output and PORT both name where to print; give one of them" \
  "Try 'tolvern --help'."
[ ! -e x.pcl ] && [ ! -e y.pcl ] || fail "a refused command line opened a port"

# 8. Control bytes of the command line are shown, never sent to the terminal.
run $'--x\e]0;PWN\a'
expect 2 "tolvern: unknown option '--x\\x1B]0;PWN\\x07'" "Try 'tolvern --help'."
status=0
"$TOLVERN_SETUP" --show --binary $'no\e[2Jfile' >stdout.txt 2>stderr.txt || status=$?
expect 1 "tolvern-setup: cannot read no\\x1B[2Jfile: No such file or directory"

# 9. A failure on the port names the port; the system's words follow.
run --batch in.txt out/x.pcl
expect 1 "tolvern: out/x.pcl: cannot open: No such file or directory (error 76 at 310)"
text_unchanged "missing directory"
echo PASS
