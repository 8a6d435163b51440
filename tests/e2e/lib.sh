# Helpers for end-to-end tests: the real binary in a real terminal (a
# detached tmux session of 80x25 on a private server), keys sent, the screen
# captured and compared with a file in expected/.
#
# Each test script sources this file with TOLVERN (the binary) set, and
# calls the functions below; any failure exits non-zero.
set -euo pipefail

: "${TOLVERN:?set TOLVERN to the binary under test}"
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tolvern-e2e.XXXXXX")
SOCKET="tolvern-e2e-$$-0"
SESSION=t
export LANG=C.UTF-8 LC_ALL=C.UTF-8
# The programs under test read no configuration of this machine: the system
# file is one the test may write, the user's is under the test's HOME.
export TOLVERN_SYSTEM_CONFIG="$WORK/etc/tolvern.conf" HOME="$WORK" XDG_CONFIG_HOME="$WORK/.config"
unset TOLVERN_PORT LPDEST PRINTER
# Nor this machine's CUPS server: a run without a port asks CUPS for its
# default destination, and a test that wants one starts a server of its own.
export CUPS_SERVER=$WORK/no-cups-server
# Under the sanitizers, what the libraries keep to the end is no leak of ours.
export LSAN_OPTIONS="suppressions=$E2E_DIR/libraries.lsan${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

tmux_() { tmux -L "$SOCKET" -f /dev/null "$@"; }

cleanup() {
  local status=$?
  tmux_ kill-server 2>/dev/null || true
  # Jobs of the test may still be ending; their files go with the folder.
  jobs -p | xargs -r kill 2>/dev/null || true
  if [ -z "${KEEP_WORK:-}" ]; then
    rm -rf "$WORK" 2>/dev/null || { sleep 0.5; rm -rf "$WORK" 2>/dev/null || true; }
  fi
  exit "$status"
}
trap cleanup EXIT

# The PCL interpreter that shows what reaches paper: $GPCL6, else the one of
# the tools beside the source folder; nothing when it is not there.
pcl_interpreter() {
  local path=${GPCL6:-${TOLVERN_SOURCE_DIR:-$E2E_DIR/../..}/../shared/tools/gpcl6}
  if [ -x "$path" ]; then echo "$path"; fi
}

fail() {
  echo "FAIL: $*" >&2
  echo "--- screen ---" >&2
  capture >&2 || true
  exit 1
}

# Starts a shell in an 80x25 terminal in $WORK; the command runs in it and
# its exit status lands in $WORK/status. Width and height may be given.
start_terminal() {
  local width=${1:-80} height=${2:-25}
  # A fresh server each time: a server that is still shutting down does not
  # take new sessions.
  tmux_ kill-server 2>/dev/null || true
  TERMINALS=$((${TERMINALS:-0} + 1))
  SOCKET="tolvern-e2e-$$-$TERMINALS"
  tmux_ -u new-session -d -s "$SESSION" -x "$width" -y "$height" -c "$WORK" \
    "env -i PATH=/usr/bin:/bin HOME=$WORK TOLVERN_SYSTEM_CONFIG=$TOLVERN_SYSTEM_CONFIG CUPS_SERVER=$CUPS_SERVER TERM=screen-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='$ ' bash --norc --noprofile -i"
  tmux_ set-option -t "$SESSION" -g status off >/dev/null
  tmux_ resize-window -t "$SESSION" -x "$width" -y "$height" 2>/dev/null || true
  wait_for_text '\$' 10
}

# Types a command line in the shell and presses Enter.
run_in_terminal() {
  tmux_ send-keys -t "$SESSION" -l "$*; echo \"STATUS=\$?\" > status"
  tmux_ send-keys -t "$SESSION" Enter
}

send_keys() { tmux_ send-keys -t "$SESSION" "$@"; }
send_text() { tmux_ send-keys -t "$SESSION" -l "$*"; }

capture() { tmux_ capture-pane -p -t "$SESSION"; }
# The screen with its colours and attributes as escape sequences.
capture_with_colours() { tmux_ capture-pane -p -e -t "$SESSION"; }

# Waits until the screen shows the pattern (grep -E) or fails after N seconds.
wait_for_text() {
  local pattern=$1 seconds=${2:-10}
  local deadline=$((SECONDS + seconds))
  while ! capture | grep -Eq -- "$pattern"; do
    [ $SECONDS -lt $deadline ] || fail "timed out waiting for '$pattern'"
    sleep 0.1
  done
}

# Waits until the screen no longer shows the pattern (grep -E), or fails
# after N seconds.
wait_for_text_gone() {
  local pattern=$1 seconds=${2:-10}
  local deadline=$((SECONDS + seconds))
  while capture | grep -Eq -- "$pattern"; do
    [ $SECONDS -lt $deadline ] || fail "'$pattern' still on the screen after $seconds s"
    sleep 0.1
  done
}

# Waits for the command started by run_in_terminal to end; prints its status.
wait_for_status() {
  local seconds=${1:-20}
  local deadline=$((SECONDS + seconds))
  while [ ! -s "$WORK/status" ]; do
    [ $SECONDS -lt $deadline ] || fail "timed out waiting for the program to end"
    sleep 0.1
  done
  sed -n 's/^STATUS=//p' "$WORK/status"
  rm -f "$WORK/status"
}

# The screen as text (after the substitutions of an optional sed script),
# with its colours when SCREEN_COLOURS is set.
capture_filtered() {
  local take=capture
  [ -z "${SCREEN_COLOURS:-}" ] || take=capture_with_colours
  if [ -n "${1:-}" ]; then $take | sed -E "$1"; else $take; fi
}

# Compares the screen with expected/NAME (after the substitutions of an
# optional sed script), showing the difference on failure. The program may
# still be drawing (a window grows, a line is written after the one waited
# for): the screen is given up to 5 seconds to become the expected one. With
# UPDATE_EXPECTED set, the screen is taken once it has stopped changing.
expect_screen() {
  local name=$1 filter=${2:-}
  local actual="$WORK/$name.actual" expected="$E2E_DIR/expected/$name"
  local deadline=$((SECONDS + 5)) previous=""
  while :; do
    capture_filtered "$filter" >"$actual"
    if [ -n "${UPDATE_EXPECTED:-}" ]; then
      [ "$(cat "$actual")" != "$previous" ] || break
      previous=$(cat "$actual")
      sleep 0.3
    else
      cmp -s "$expected" "$actual" && break
      sleep 0.05
    fi
    [ $SECONDS -lt $deadline ] || break
  done
  if [ -n "${UPDATE_EXPECTED:-}" ]; then cp "$actual" "$expected"; fi
  diff -u "$expected" "$actual" >&2 || fail "screen differs from expected/$name"
}

# As expect_screen, colours and attributes included (expected/NAME.colours):
# for the screens whose point is the colours, such as a window's shadow, which
# one column off still shows the same text.
expect_screen_colours() {
  SCREEN_COLOURS=1 expect_screen "$1.colours" "${2:-}"
}

# Waits until the cursor stands on the screen row given (counted from 1), or
# fails after N seconds: the field editor has taken the field on that row.
wait_for_cursor_row() {
  local row=$1 seconds=${2:-10}
  local deadline=$((SECONDS + seconds))
  while [ "$(tmux_ display-message -p -t "$SESSION" '#{cursor_y}')" != $((row - 1)) ]; do
    [ $SECONDS -lt $deadline ] || fail "timed out waiting for the cursor on row $row"
    sleep 0.05
  done
}

expect_status() {
  local want=$1 got
  got=$(wait_for_status "${2:-20}")
  [ "$got" = "$want" ] || fail "exit status $got, expected $want"
}

# Fails when the screen still shows the program instead of the shell.
expect_shell_screen_back() {
  ! capture | grep -q "Printer Initialization Menu" || fail "the menu is still on the screen"
  # (A file from an earlier call would be read while the shell rewrites it.)
  rm -f "$WORK/stty.txt"
  tmux_ send-keys -t "$SESSION" -l "stty -a | tr ' ' '\n' | grep -E '^-?(icanon|echo)\$' > stty.txt"
  tmux_ send-keys -t "$SESSION" Enter
  local deadline=$((SECONDS + 5))
  while [ "$(wc -l 2>/dev/null <"$WORK/stty.txt" || echo 0)" -lt 2 ]; do
    [ $SECONDS -lt $deadline ] || fail "stty did not answer"
    sleep 0.1
  done
  grep -qx icanon "$WORK/stty.txt" && grep -qx echo "$WORK/stty.txt" ||
    fail "terminal modes not restored: $(tr '\n' ' ' <"$WORK/stty.txt")"
}

# A printer that takes nothing for now: a FIFO held open by a reader that
# does not read, so the program waits with its screen drawn.
hold_printer() {
  mkfifo "$WORK/printer"
  sleep 600 <"$WORK/printer" &
  PRINTER_HOLDER=$!
}

# The printer starts reading into the given file; the holder lets go once the
# real reader has the FIFO open, so the program never sees it without one.
release_printer() {
  cat "$WORK/printer" >"$1" &
  PRINTER_READER=$!
  # (A fast reader may have read everything and ended before it is looked at.)
  while kill -0 "$PRINTER_READER" 2>/dev/null &&
    ! ls -l "/proc/$PRINTER_READER/fd" 2>/dev/null | grep -q "$WORK/printer"; do
    sleep 0.05
  done
  kill "$PRINTER_HOLDER"
  wait "$PRINTER_HOLDER" 2>/dev/null || true
}

# Bytes waiting to be read in a terminal or a pipe (FIONREAD, 0x541B on
# Linux), opened without waiting for a writer and without becoming a
# controlling terminal; the second number is the pipe's capacity
# (F_GETPIPE_SZ, 1032), 0 for a terminal.
queued_bytes() {
  perl -e 'use Fcntl; sysopen(my $f, $ARGV[0], O_RDONLY | O_NOCTTY | O_NONBLOCK) or die "$ARGV[0]: $!\n";
    my $n = pack("L", 0); ioctl($f, 0x541B, $n) or die "FIONREAD $ARGV[0]: $!\n";
    my $size = fcntl($f, 1032, 0) || 0; print unpack("L", $n), " ", $size + 0, "\n"' "$1"
}

# Waits until the held printer's pipe is full: the program is then held in
# its write, waiting for the printer.
wait_for_full_printer() {
  local seconds=${1:-10} counts
  local deadline=$((SECONDS + seconds))
  while :; do
    counts=$(queued_bytes "$WORK/printer") || fail "cannot look into the printer's pipe"
    # (A write of up to 4096 bytes goes in whole or not at all.)
    [ "${counts% *}" -le $((${counts#* } - 4096)) ] || break
    [ $SECONDS -lt $deadline ] || fail "timed out waiting for the printer's pipe to fill ($counts)"
    sleep 0.05
  done
}

# The terminal's session (its shell leads it): the processes of this test,
# apart from those of any other test that runs the same binary.
terminal_session() { tmux_ display-message -p -t "$SESSION" '#{pane_pid}'; }

# The program running in the terminal: the shell's newest child.
terminal_program_pid() {
  local shell pid deadline=$((SECONDS + 5))
  shell=$(terminal_session)
  until pid=$(pgrep -n -P "$shell"); do
    [ $SECONDS -lt $deadline ] || fail "no program running in the terminal"
    sleep 0.05
  done
  echo "$pid"
}

# The bytes a process has read so far, from files, pipes and the terminal.
bytes_read() { sed -n 's/^rchar: //p' "/proc/$1/io" 2>/dev/null; }

# Sends keys to the program in the terminal while its printer holds it up
# (it reads nothing else then), and waits until it has read them: keys
# reach it through the terminal server a moment after they are sent.
send_keys_while_held() {
  local pid before
  pid=$(terminal_program_pid)
  before=$(bytes_read "$pid")
  send_keys "$@"
  local deadline=$((SECONDS + 10))
  while [ "$(bytes_read "$pid")" = "$before" ]; do
    [ $SECONDS -lt $deadline ] || fail "the program did not read the keys sent"
    sleep 0.02
  done
}

# Waits until the printer has read everything the program sent.
wait_printer() { wait "$PRINTER_READER"; }

# The printer comes back and reads the FIFO into the given file until the
# program has ended (its status is in), without ever waiting to open it: the
# program may let go of the FIFO at any moment.
collect_printer() {
  local out=$1
  : >"$out"
  until [ -s "$WORK/status" ]; do
    dd if="$WORK/printer" iflag=nonblock bs=64k status=none >>"$out" 2>/dev/null || true
    sleep 0.02
  done
  dd if="$WORK/printer" iflag=nonblock bs=64k status=none >>"$out" 2>/dev/null || true
}
