#!/usr/bin/env bash
# The terminal console in a real terminal: screen_demo in a detached tmux
# session of 80x25, keys sent, the screen captured and compared; afterwards
# the shell's screen and terminal modes must be back.
set -euo pipefail

: "${SCREEN_DEMO:?set SCREEN_DEMO to the screen_demo program}"
TERM_TYPE=${1:-screen-256color}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/screen-demo.XXXXXX")
SOCKET="screen-demo-$$"
export LANG=C.UTF-8 LC_ALL=C.UTF-8

tmux_() { tmux -L "$SOCKET" -f /dev/null "$@"; }
# The shell inside tmux may still be writing into $WORK (its history, on the
# hangup) after the server is told to end: wait for it to go, and remove the
# folder tolerantly so a late file never turns a passed test into a failure.
cleanup() {
  local status=$? shell
  shell=$(tmux_ display-message -p -t demo '#{pane_pid}' 2>/dev/null || true)
  tmux_ kill-server 2>/dev/null || true
  if [ -n "$shell" ]; then
    local deadline=$((SECONDS + 2))
    while kill -0 "$shell" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
  fi
  rm -rf "$WORK" 2>/dev/null || { sleep 0.5; rm -rf "$WORK" 2>/dev/null || true; }
  exit "$status"
}
trap cleanup EXIT

capture() { tmux_ capture-pane -p -t demo | sed -e 's/[[:space:]]*$//'; }
fail() { echo "FAIL ($TERM_TYPE): $*" >&2; echo "--- screen ---" >&2; capture >&2 || true; exit 1; }

wait_for() {
  local pattern=$1 deadline=$((SECONDS + 10))
  until capture | grep -Fq -- "$pattern"; do
    [ $SECONDS -lt $deadline ] || fail "timed out waiting for '$pattern'"
    sleep 0.05
  done
}

line() { capture | sed -n "${1}p"; }

expect_line() {
  local got
  got=$(line "$1")
  [ "$got" = "$2" ] || fail "line $1 is '$got', expected '$2'"
}

repeat() { local out="" i; for ((i = 0; i < $2; i++)); do out+=$1; done; printf '%s' "$out"; }

tmux_ -u new-session -d -s demo -x 80 -y 25 -c "$WORK" \
  "env -i PATH=/usr/bin:/bin HOME=$WORK TERM=$TERM_TYPE LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='$ ' bash --norc --noprofile -i"
tmux_ set-option -t demo -g status off >/dev/null
tmux_ resize-window -t demo -x 80 -y 25 2>/dev/null || true
wait_for '$'

start_demo() {
  rm -f "$WORK/status" "$WORK/errors"
  tmux_ send-keys -t demo -l "$SCREEN_DEMO 2>errors; echo \"STATUS=\$?\" > status"
  tmux_ send-keys -t demo Enter
  wait_for "Press keys, Esc ends"
}

wait_for_status() {
  local deadline=$((SECONDS + 10))
  until [ -s "$WORK/status" ]; do
    [ $SECONDS -lt $deadline ] || fail "the demo did not end"
    sleep 0.05
  done
  sed -n 's/^STATUS=//p' "$WORK/status"
}

expect_shell_back() {
  ! capture | grep -q "Press keys" || fail "the demo's screen is still shown"
  tmux_ send-keys -t demo -l "stty -a | tr ' ' '\n' | grep -E '^-?(icanon|echo)\$' > stty.txt"
  tmux_ send-keys -t demo Enter
  local deadline=$((SECONDS + 5))
  until [ "$(wc -l 2>/dev/null <"$WORK/stty.txt" || echo 0)" -ge 2 ]; do
    [ $SECONDS -lt $deadline ] || fail "stty did not answer"
    sleep 0.05
  done
  grep -qx icanon "$WORK/stty.txt" && grep -qx echo "$WORK/stty.txt" ||
    fail "terminal modes not restored: $(tr '\n' ' ' <"$WORK/stty.txt")"
  rm -f "$WORK/stty.txt"
}

# The window: rows 5-12, columns 13-67, frame style 3, shadow on the right.
start_demo
expect_line 1 "SCREEN DEMO"
expect_line 5 "            ╒$(repeat ═ 53)╕"
expect_line 6 "            │$(repeat ' ' 53)│"
expect_line 7 "            │ Glyphs: ☺♥♪←⌂é░▒▓█α√$(repeat ' ' 32)│"
expect_line 9 "            │                Press keys, Esc ends                 │"
expect_line 12 "            ╘$(repeat ═ 53)╛"
# The key window (rows 16-18, columns 30-49, style 4) and its left shadow of
# full blocks: columns 28-29 from row 17, row 19 from column 28 to 46.
expect_line 16 "                             ╓$(repeat ─ 18)╖"
expect_line 17 "                           ██║$(repeat ' ' 18)║"
expect_line 19 "                           $(repeat █ 19)"

# The same rows with their colours: the right shadow is colour alone, so a
# shadow one column off shows the same text. The terminal types draw the same
# cells with different sequences, so each has its own expected rows.
expect_colours() {
  local expected
  expected="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/expected/demo_windows.$TERM_TYPE"
  local deadline=$((SECONDS + 5))
  until tmux_ capture-pane -p -e -t demo | sed -n 5,19p >"$WORK/colours" &&
    { [ -n "${UPDATE_EXPECTED:-}" ] || cmp -s "$expected" "$WORK/colours"; }; do
    [ $SECONDS -lt $deadline ] || break
    sleep 0.05
  done
  if [ -n "${UPDATE_EXPECTED:-}" ]; then cp "$WORK/colours" "$expected"; fi
  diff -u "$expected" "$WORK/colours" >&2 || fail "the windows' colours differ from $expected"
}
expect_colours

# Keys, in the forms this terminal sends them.
for pair in "Home:326" "End:334" "IC:337" "DC:338" "Up:327" "Down:335" "Left:330" \
            "Right:332" "BTab:270" "BSpace:8" "Enter:13" "Tab:9" "F1:314"; do
  tmux_ send-keys -t demo "${pair%%:*}"
  wait_for "KEY ${pair##*:} "
done
tmux_ send-keys -t demo -l "é"
wait_for "KEY 130 "
tmux_ send-keys -t demo -l "a"
wait_for "KEY 97 "

# Too small: a notice, and the screen again once the terminal is large enough.
tmux_ resize-window -t demo -x 60 -y 20
wait_for "Tolvern needs a terminal of at least 80x24"
tmux_ resize-window -t demo -x 80 -y 24
wait_for "Press keys, Esc ends"
expect_line 5 "            ╒$(repeat ═ 53)╕"
tmux_ resize-window -t demo -x 80 -y 25

tmux_ send-keys -t demo Escape
status=$(wait_for_status)
[ "$status" = 0 ] || fail "exit status $status"
expect_shell_back
grep -qx "screen_demo: keys 326 334 337 338 327 335 330 332 270 8 13 9 314 130 97 27" "$WORK/errors" ||
  fail "report: $(cat "$WORK/errors")"

# Ctrl-C ends the program with the terminal restored.
start_demo
tmux_ send-keys -t demo C-c
status=$(wait_for_status)
[ "$status" = 130 ] || fail "exit status after Ctrl-C $status"
expect_shell_back

echo "screen demo in $TERM_TYPE: ok"
