#!/usr/bin/env bash
# The configuration files of the real binary: the system file, then the
# user's, then the options; the port variables; errors that name the file's
# real path and line, with nothing opened.
source "$(dirname "$0")/lib.sh"
cd "$WORK"
printf 'hello\n' >letter.txt
pitch=$'\033(s12H\033&k10H'

expect_setup() {
  local file=$1 want=$2
  [ -f "$file" ] || fail "$file was not written"
  local got
  got=$(head -c 60 "$file" | sed -n '1s/hello.*//p')
  [ "$got" = $'\033*c0F\033E'"$want$pitch" ] || fail "$file: set-up $(printf '%s' "$got" | od -c | head -3)"
}

mkdir -p etc .config/tolvern
printf '# the office\nlpi = 8\npaper = legal\nport = system.pcl\n' >etc/tolvern.conf
"$TOLVERN" --batch letter.txt || fail "system file alone: status $?"
expect_setup system.pcl $'\033&l3a0o6c112p0h1X'

# The user's file wins key by key; the options win over both.
printf 'paper = a4\nport = user.pcl\n' >.config/tolvern/tolvern.conf
"$TOLVERN" --batch letter.txt || fail "user file: status $?"
expect_setup user.pcl $'\033&l26a0o6c93p0h1X'
"$TOLVERN" --batch --lpi 6 -n 2 letter.txt || fail "options: status $?"
expect_setup user.pcl $'\033&l26a0o8c70p0h2X'

# Without XDG_CONFIG_HOME the user's file is ~/.config/tolvern/tolvern.conf.
mkdir -p home/.config/tolvern
printf 'copies = 5\nport = home.pcl\n' >home/.config/tolvern/tolvern.conf
env -u XDG_CONFIG_HOME HOME="$WORK/home" "$TOLVERN" --batch letter.txt || fail "home: status $?"
expect_setup home.pcl $'\033&l3a0o6c112p0h5X'

# TOLVERN_PORT wins over the configuration's port.
TOLVERN_PORT=env.pcl "$TOLVERN" --batch letter.txt || fail "TOLVERN_PORT: status $?"
expect_setup env.pcl $'\033&l26a0o6c93p0h1X'

# An unknown key and a bad value: the real path and the line, status 2,
# nothing opened.
rm -f user.pcl
printf 'paper = a4\n\ncolour = red\n' >.config/tolvern/tolvern.conf
status=0
"$TOLVERN" --batch letter.txt 2>err.txt || status=$?
[ "$status" -eq 2 ] || fail "unknown key: status $status"
grep -qxF "tolvern: $WORK/.config/tolvern/tolvern.conf:3: unknown key 'colour'" err.txt ||
  fail "unknown key: $(cat err.txt)"
[ ! -e user.pcl ] && [ ! -e system.pcl.new ] || fail "a port was opened"
printf 'port = user.pcl\n' >.config/tolvern/tolvern.conf
printf 'lpi = 7\n' >etc/tolvern.conf
status=0
"$TOLVERN" --batch letter.txt 2>err.txt || status=$?
[ "$status" -eq 2 ] || fail "bad value: status $status"
grep -qxF "tolvern: $WORK/etc/tolvern.conf:1: invalid value '7' for 'lpi' (it takes 6, 8)" err.txt ||
  fail "bad value: $(cat err.txt)"
[ ! -e user.pcl ] || fail "the port was opened"
echo PASS
