#!/usr/bin/env bash
# Names that are no regular file. A pipe or a process substitution named as
# the text file is read like standard input; a directory is said to be one;
# a file that cannot be read gives the system's reason, the same when it is
# printed, previewed or explained. A FIFO where tolvern-setup expects a
# binary, or where the filter expects its queue's PPD, is refused at once
# instead of waiting for a writer that never comes.
source "$(dirname "$0")/lib.sh"
cd "$WORK"

start=$'\033*c0F\033E\033&l2a0o8c66p0h1X\033(s12H\033&k10H'
printf 'one\ntwo\n' >in.txt
printf '%s' "${start}one"$'\r\n'"two"$'\r\n\f\r\n' >want.pcl

# run WORDS...: tolvern within 20 s, its status, stdout and stderr kept.
run() {
  status=0
  timeout 20 "$@" >stdout.txt 2>stderr.txt || status=$?
}

expect_line() {
  local want_status=$1 line=$2 what=$3
  [ "$status" -eq "$want_status" ] || fail "$what: status $status, expected $want_status: $(cat stderr.txt)"
  grep -qxF -- "$line" stderr.txt || fail "$what: no line '$line' in: $(cat stderr.txt)"
}

# 1. Streams named as the text file print as the file itself does.
rm -f out.pcl
run "$TOLVERN" --batch <(cat in.txt) out.pcl
[ "$status" -eq 0 ] || fail "process substitution: status $status: $(cat stderr.txt)"
cmp want.pcl out.pcl || fail "process substitution printed other bytes"
rm -f out.pcl
status=0
cat in.txt | timeout 20 "$TOLVERN" --batch /dev/stdin out.pcl 2>stderr.txt || status=$?
[ "$status" -eq 0 ] || fail "/dev/stdin from a pipe: status $status: $(cat stderr.txt)"
cmp want.pcl out.pcl || fail "/dev/stdin from a pipe printed other bytes"
mkfifo named.fifo
(cat in.txt >named.fifo &)
rm -f out.pcl
run "$TOLVERN" --batch named.fifo out.pcl
[ "$status" -eq 0 ] || fail "named pipe: status $status: $(cat stderr.txt)"
cmp want.pcl out.pcl || fail "a named pipe printed other bytes"
run "$TOLVERN" --batch --preview <(cat in.txt)
expect_line 0 "tolvern: 1 page, 2 lines, no line cut" "preview of a process substitution"
run "$TOLVERN" --explain <(printf '\033E')
[ "$status" -eq 0 ] || fail "explain of a process substitution: status $status: $(cat stderr.txt)"
grep -q 'ESC E  *reset' stdout.txt || fail "explain of a process substitution: $(cat stdout.txt)"
# A device is read too: the explainer's lines of a device of zeros.
status=0
timeout 20 "$TOLVERN" --explain /dev/zero 2>stderr.txt | head -n 2 >stdout.txt || status=$?
grep -q '^ *8  NUL NUL NUL NUL NUL NUL NUL NUL control code' stdout.txt ||
  fail "explain /dev/zero: $(cat stdout.txt stderr.txt)"

# 2. A directory is one, in every mode; nothing is opened for it.
mkdir folder
printf '\033Ekept' >kept.pcl
for words in "--batch folder kept.pcl" "--batch --preview folder" "--explain folder"; do
  # shellcheck disable=SC2086 # the words are split on purpose
  run "$TOLVERN" $words
  expect_line 1 "tolvern: folder IS A DIRECTORY" "$words"
done
[ "$(cat kept.pcl)" = $'\033Ekept' ] || fail "a directory as the text file changed the port"
start_terminal
run_in_terminal "$TOLVERN folder kept.pcl"
wait_for_text "folder IS A DIRECTORY -- TRY AGAIN"
[ "$(cat kept.pcl)" = $'\033Ekept' ] || fail "the menu's directory changed the port"
# The file field takes another name, which prints.
wait_for_cursor_row 19
send_text in.txt
send_keys Enter
wait_for_text "Printer Port:kept.pcl"
send_keys Enter
expect_status 0
expect_shell_screen_back
cmp want.pcl kept.pcl || fail "the file typed after the directory did not print"

# 3. A file that cannot be read: the system's reason, in every mode. Root
# reads every file, so then the runs are nobody's.
cp in.txt locked.txt
chmod 000 locked.txt
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chmod 777 "$WORK"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
run "${as_user[@]}" "$TOLVERN" --batch locked.txt "$WORK/locked.pcl"
expect_line 1 "tolvern: locked.txt: cannot open: Permission denied (error 75 at 330)" \
  "printing an unreadable file"
run "${as_user[@]}" "$TOLVERN" --batch --preview locked.txt
expect_line 1 "tolvern: locked.txt: cannot open: Permission denied (error 75 at 330)" \
  "previewing an unreadable file"
run "${as_user[@]}" "$TOLVERN" --explain locked.txt
expect_line 1 "tolvern: locked.txt: cannot open: Permission denied" "explaining an unreadable file"

# 4. A FIFO (or a link to one) in place of a binary or a PPD: refused at
# once, the FIFO never opened for a writer to come.
: "${TOLVERN_SETUP:?set TOLVERN_SETUP to the tolvern-setup under test}"
mkfifo binary.fifo
ln -s binary.fifo binary.link
for name in binary.fifo binary.link; do
  run "$TOLVERN_SETUP" --show --binary "$name"
  expect_line 1 "tolvern-setup: $name is not a regular file" "tolvern-setup --binary $name"
done
run "$TOLVERN_SETUP" --port LPT2 --binary binary.fifo
expect_line 1 "tolvern-setup: binary.fifo is not a regular file" "tolvern-setup --port on a FIFO"
if [ -n "${TOLVERN_CUPS:-}" ]; then
  mkfifo ppd.fifo
  PPD=$WORK/ppd.fifo run "$TOLVERN_CUPS" 1 user title 1 "" in.txt
  expect_line 1 "ERROR: the PPD $WORK/ppd.fifo is not a regular file" "the filter with a FIFO as PPD"
  [ ! -s stdout.txt ] || fail "the filter with a FIFO as PPD wrote a job"
fi
echo PASS
