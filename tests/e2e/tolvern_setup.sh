#!/usr/bin/env bash
# tolvern-setup on a copy of the real binary (--binary): the values it writes
# are the ones the program then uses (its default port and its soft-font
# directory), values that do not fit leave the binary as it was, and a binary
# that is no tolvern is refused. Without --binary it writes the configuration
# file, which tolvern then reads; runs at the same time lose no change, and a
# run that is killed leaves no temporary file.
source "$(dirname "$0")/lib.sh"

# The tool: TOLVERN_SETUP, else where the build tree or an installation puts
# it beside the program.
if [ -z "${TOLVERN_SETUP:-}" ]; then
  for candidate in "$(dirname "$TOLVERN")/tools/tolvern-setup" "$(dirname "$TOLVERN")/tolvern-setup"; do
    if [ -x "$candidate" ]; then TOLVERN_SETUP=$candidate; break; fi
  done
fi
[ -x "${TOLVERN_SETUP:-}" ] || fail "set TOLVERN_SETUP to the tolvern-setup under test"
SETUP=$TOLVERN_SETUP

# Runs the tool, keeping its output and status for the checks after it.
setup() {
  set +e
  "$SETUP" "$@" >"$WORK/setup.out" 2>"$WORK/setup.err"
  SETUP_STATUS=$?
  set -e
}

expect_setup_status() {
  [ "$SETUP_STATUS" = "$1" ] ||
    fail "tolvern-setup $2: status $SETUP_STATUS, expected $1; $(cat "$WORK/setup.err")"
}

expect_show() {
  printf 'font path: %s\nport: "%s"\n' "$1" "$2" >"$WORK/want.show"
  setup --show --binary "$COPY"
  expect_setup_status 0 "--show"
  diff -u "$WORK/want.show" "$WORK/setup.out" >&2 || fail "--show differs"
}

COPY=$WORK/COPY
cp "$TOLVERN" "$COPY"
chmod 0751 "$COPY"

# The values as delivered.
expect_show "(empty: fonts are looked up in the current directory)" "LPT1:"

# Changing both; the copy still runs and keeps its mode.
setup --font-path /usr/share/tolvern/fonts/ --port COM2: --binary "$COPY"
expect_setup_status 0 "--font-path /usr/share/tolvern/fonts/ --port COM2:"
expect_show /usr/share/tolvern/fonts/ COM2:
[ "$("$COPY" --version)" = "$("$TOLVERN" --version)" ] || fail "the changed copy does not run"
[ "$(stat -c %a "$COPY")" = 751 ] || fail "mode changed to $(stat -c %a "$COPY")"
cmp -s "$TOLVERN" "$COPY" && fail "the copy was not changed"
[ "$(stat -c %s "$TOLVERN")" = "$(stat -c %s "$COPY")" ] || fail "the copy changed its size"

# Values that do not fit, and bad command lines, change nothing.
cp "$COPY" "$WORK/before"
path64=/$(printf 'd%.0s' $(seq 62))/
[ ${#path64} -eq 64 ] || fail "test path of ${#path64} characters"
refusals=(
  "1|--font-path $path64|64 characters long"
  "1|--font-path ${path64%/}|64 characters long"
  "1|--port COM2:9|6 characters long"
  "2|--bogus|unknown option"
  "2|--show=yes|takes no value"
)
for row in "${refusals[@]}"; do
  IFS='|' read -r status words message <<<"$row"
  # shellcheck disable=SC2086 # the words are split on purpose
  setup $words --binary "$COPY"
  expect_setup_status "$status" "$words"
  grep -q -- "$message" "$WORK/setup.err" || fail "$words: message $(cat "$WORK/setup.err")"
  cmp "$WORK/before" "$COPY" || fail "$words changed the binary"
done
setup --font-path "/my fonts/" --binary "$COPY"
expect_setup_status 1 "--font-path '/my fonts/'"
grep -q "blank" "$WORK/setup.err" || fail "a blank in the path: $(cat "$WORK/setup.err")"
cmp "$WORK/before" "$COPY" || fail "a path with a blank changed the binary"
# No temporary file is left beside the binary.
[ "$(find "$WORK" -maxdepth 1 -name '.COPY.*' | wc -l)" = 0 ] || fail "a temporary file was left"

# A binary that is not tolvern: the tool itself holds the marker words, but
# no records.
cp "$SETUP" "$WORK/other"
setup --port LPT2 --binary "$WORK/other"
expect_setup_status 1 "on a binary that is not tolvern"
grep -q "no font path record" "$WORK/setup.err" || fail "not tolvern: $(cat "$WORK/setup.err")"
cmp "$SETUP" "$WORK/other" || fail "the other binary was changed"

SETUP_SEQUENCE='\033*c0F\033E\033&l2a0o8c66p0h1X\033(s12H\033&k10H'

# The default port: a job that names none goes to the port in the record,
# here a file in the current directory.
mkdir "$WORK/job"
printf 'first line\nsecond line\n' >"$WORK/job/letter.txt"
setup --port o.pcl --binary "$COPY"
expect_setup_status 0 "--port o.pcl"
(cd "$WORK/job" && "$COPY" --batch letter.txt) || fail "printing on the default port failed"
printf "${SETUP_SEQUENCE}first line\r\nsecond line\r\n\f\r\n" >"$WORK/want.pcl"
cmp "$WORK/want.pcl" "$WORK/job/o.pcl" || fail "the job on the default port differs"

# The font directory: a font named in a \LOAD\ block is found there, from
# another current directory. It must be absolute and fit in 63 characters.
FONTS=$WORK/fonts
if [ ${#FONTS} -gt 62 ]; then
  FONTS=$(mktemp -d /tmp/tvf.XXXXXX)
  trap 'rm -rf "$FONTS"; cleanup' EXIT
else
  mkdir "$FONTS"
fi
# Every byte value, so nothing of the font may be changed on the way.
for byte in $(seq 0 255); do printf "\\$(printf %03o "$byte")"; done >"$FONTS/F1.SFP"
printf '\\LOAD\\\r\nF1.SFP\r\n\\END\\\r\n\\F1Hello\r\n' >"$WORK/job/fonts.txt"
setup --font-path "$FONTS" --binary "$COPY"
expect_setup_status 0 "--font-path $FONTS"
expect_show "$FONTS/" o.pcl
rm -f "$WORK/job/o.pcl"
(cd "$WORK/job" && "$COPY" --batch fonts.txt 2>"$WORK/fonts.err") ||
  fail "printing with a soft font failed: $(cat "$WORK/fonts.err")"
{
  printf "${SETUP_SEQUENCE}"'\033*c1d5F\r\n'
  cat "$FONTS/F1.SFP"
  printf '\017\r\n\017\033(1XHello\r\n\f\r\n'
} >"$WORK/want.pcl"
cmp "$WORK/want.pcl" "$WORK/job/o.pcl" || fail "the job with a soft font differs"

# With the record emptied again the font is looked for in the current
# directory, where it is not.
setup --font-path= --binary "$COPY"
expect_setup_status 0 "--font-path="
(cd "$WORK/job" && "$COPY" --batch fonts.txt 2>"$WORK/fonts.err") || true
grep -q "CAN'T FIND F1.SFP" "$WORK/fonts.err" || fail "the emptied font path still finds the font"

# Two runs at the same time on the binary: both changes are kept.
for round in 1 2 3 4 5; do
  "$SETUP" --binary "$COPY" --port "P$round" >/dev/null &
  first=$!
  "$SETUP" --binary "$COPY" --font-path "/f$round/" >/dev/null &
  second=$!
  wait "$first" && wait "$second" || fail "a run at the same time failed"
  expect_show "/f$round/" "P$round   "
done

# Killed while it writes: the binary is the old one or the new one, whole,
# and no temporary file is left beside it.
for round in $(seq 1 40); do
  "$SETUP" --binary "$COPY" --port "K$((round % 10))" >/dev/null 2>&1 &
  victim=$!
  sleep "0.0$((round % 7))$((round % 10))"
  kill -TERM "$victim" 2>/dev/null || true
  wait "$victim" 2>/dev/null || true
done
[ "$(find "$WORK" -maxdepth 1 -name '.COPY.*' | wc -l)" = 0 ] || fail "a killed run left a temporary file"
"$COPY" --version >/dev/null || fail "a killed run broke the binary"

# Without --binary: the configuration file (the system's as root, else the
# user's), which the program reads; its other lines stay.
if [ "$(id -u)" = 0 ]; then CONF=$TOLVERN_SYSTEM_CONFIG; else CONF=$XDG_CONFIG_HOME/tolvern/tolvern.conf; fi
mkdir -p "$(dirname "$CONF")"
printf '# kept
' >"$CONF"
setup --port conf.pcl --paper a4 --lpi 8
expect_setup_status 0 "--port conf.pcl --paper a4 --lpi 8"
[ "$(cat "$WORK/setup.err")" = "tolvern-setup: wrote $CONF" ] ||
  fail "it does not say what it wrote: $(cat "$WORK/setup.err")"
printf '# kept
port = conf.pcl
paper = a4
lpi = 8
' | diff -u - "$CONF" >&2 || fail "the file written differs"
(cd "$WORK/job" && "$TOLVERN" --batch letter.txt) || fail "printing with the configuration failed"
printf '\033*c0F\033E\033&l26a0o6c93p0h1X\033(s12H\033&k10Hfirst line\r\nsecond line\r\n\f\r\n' >"$WORK/want.pcl"
cmp "$WORK/want.pcl" "$WORK/job/conf.pcl" || fail "the job with the configuration file differs"
setup --show
grep -qxF "configuration file: $CONF" "$WORK/setup.out" || fail "--show: $(cat "$WORK/setup.out")"
setup --paper b4
expect_setup_status 2 "--paper b4"
grep -q "invalid value 'b4' for 'paper'" "$WORK/setup.err" || fail "--paper b4: $(cat "$WORK/setup.err")"

# --user and --system choose the file whoever runs the tool (root too has a
# file of its own), and tolvern reads the user's over the system's.
USER_CONF=$XDG_CONFIG_HOME/tolvern/tolvern.conf
rm -f "$TOLVERN_SYSTEM_CONFIG" "$USER_CONF"
setup --user --paper legal --port user.pcl
expect_setup_status 0 "--user"
[ "$(cat "$WORK/setup.err")" = "tolvern-setup: wrote $USER_CONF" ] || fail "--user: $(cat "$WORK/setup.err")"
printf 'paper = legal\nport = user.pcl\n' | diff -u - "$USER_CONF" >&2 || fail "--user wrote other lines"
[ ! -e "$TOLVERN_SYSTEM_CONFIG" ] || fail "--user wrote the system's file"
if [ "$(id -u)" = 0 ] || [ -w "$(dirname "$TOLVERN_SYSTEM_CONFIG")" ]; then
  setup --system --paper a4 --lpi 8
  expect_setup_status 0 "--system"
  [ "$(cat "$WORK/setup.err")" = "tolvern-setup: wrote $TOLVERN_SYSTEM_CONFIG" ] ||
    fail "--system: $(cat "$WORK/setup.err")"
  printf 'paper = a4\nlpi = 8\n' | diff -u - "$TOLVERN_SYSTEM_CONFIG" >&2 || fail "--system wrote other lines"
  (cd "$WORK/job" && "$TOLVERN" --batch letter.txt) || fail "printing with both files failed"
  # Legal from the user's file over A4, 8 lines per inch from the system's.
  head -c 24 "$WORK/job/user.pcl" | grep -q $'\033&l3a0o6c112p' ||
    fail "the user's file does not win over the system's: $(head -c 24 "$WORK/job/user.pcl" | od -c)"
fi
setup --user --system --lpi 6
expect_setup_status 2 "--user --system"

# Runs at the same time on the file, each with a key of its own: every key is
# there at the end.
: >"$CONF"
keys=("port=p.pcl" "copies=3" "orientation=landscape" "paper=legal" "lpi=6" "tray=upper"
  "sides=one-sided" "font-path=/fonts/")
pids=()
for key in "${keys[@]}"; do
  "$SETUP" "--$key" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || fail "a run at the same time failed"; done
for key in "${keys[@]}"; do
  grep -qxF "${key%%=*} = ${key#*=}" "$CONF" || fail "the change $key was lost: $(cat "$CONF")"
done
[ "$(find "$(dirname "$CONF")" -maxdepth 1 -name '.tolvern.conf.*' | wc -l)" = 0 ] ||
  fail "a temporary file was left beside the configuration file"
echo PASS
