#!/usr/bin/env bash
# Values that cannot mean what they say are refused with a line that says
# what is wrong, and nothing is opened or written for them: an empty
# --output, a configuration line with a NUL byte, a socket URI option that
# takes no such value, control characters for tolvern-setup to write. A
# value is stored as it is read back: the blanks around a port go.
source "$(dirname "$0")/lib.sh"
: "${TOLVERN_SETUP:?set TOLVERN_SETUP to the tolvern-setup under test}"
cd "$WORK"
printf 'one\ntwo\n' >in.txt
mkdir -p etc
CONF=$TOLVERN_SYSTEM_CONFIG
# tolvern-setup writes the system's file as root, else the user's.
if [ "$(id -u)" = 0 ]; then SETUP_CONF=$CONF; else SETUP_CONF=$XDG_CONFIG_HOME/tolvern/tolvern.conf; fi

# run PROGRAM WORDS...: the status in $status, standard error in err.txt.
run() {
  status=0
  timeout 20 "$@" >out.txt 2>err.txt || status=$?
}

expect() {
  local want_status=$1 line=$2 what=$3
  [ "$status" -eq "$want_status" ] || fail "$what: status $status, expected $want_status: $(cat err.txt)"
  grep -qxF -- "$line" err.txt || fail "$what: no line '$line' in: $(cat err.txt)"
}

# 1. An empty --output is no file name: the job does not go to the default
# port (here a file that TOLVERN_PORT names) instead.
export TOLVERN_PORT=$WORK/default.pcl
output_takes="a file name, or - for standard output"
lp_takes="lp options: landscape, portrait, orientation-requested=3|4, media=SIZE[,SOURCE], media-source=SOURCE, InputSlot=SOURCE, copies=N, sides=SIDES, cpi=N, lpi=6|8, page-left=POINTS, page-right=POINTS, page-top=POINTS, page-bottom=POINTS, PageSize=SIZE, Duplex=None|DuplexNoTumble|DuplexTumble, prettyprint[=true|false], page-ranges=LIST, number-up=1|2, wrap=true|false"
for spelling in 1 2 3; do
  case $spelling in
    1) argv=(--output "") option=--output takes=$output_takes ;;
    2) argv=(--output=) option=--output takes=$output_takes ;;
    3) argv=(-o "") option=-o takes=$lp_takes ;;
  esac
  run "$TOLVERN" --batch "${argv[@]}" in.txt
  expect 2 "tolvern: invalid value '' for $option (it takes $takes)" "${argv[*]} ''"
  [ ! -e default.pcl ] || fail "${argv[*]} '': the job went to the default port"
done
unset TOLVERN_PORT

# 2. A NUL byte in a configuration line: the file and line are named, and
# the value before it is not taken (port = x would have made ./x).
rows=(
  "lpi = 8\npaper = a4\0junk\n|2"
  "# office\nport = x\0/etc\n|2"
)
for row in "${rows[@]}"; do
  printf "${row%|*}" >"$CONF"
  run "$TOLVERN" --batch in.txt
  expect 2 "tolvern: $CONF:${row#*|}: the line holds a NUL byte" "a NUL byte in $(printf "${row%|*}" | tr '\0\n' '@ ')"
  [ ! -e x ] && [ ! -e LPT1 ] || fail "a NUL byte: something was printed"
done

# 3. A socket URI option that takes no such value: said before anything is
# opened, on the command line and in the configuration file alike.
rm -f "$CONF"
for option in "contimeout=abc|a number of seconds, 1 or more" "waiteof=maybe|true or false"; do
  uri="socket://127.0.0.1:9?${option%|*}"
  value=${option%|*}
  run "$TOLVERN" --batch in.txt "$uri"
  expect 2 "tolvern: $uri: invalid value '${value#*=}' for ${value%=*} (it takes ${option#*|})" "$uri"
  printf 'port = %s\n' "$uri" >"$CONF"
  run "$TOLVERN" --batch in.txt
  expect 2 "tolvern: $CONF:1: invalid value '$uri' for 'port' (it takes a port name)" "$uri in the file"
  rm -f "$CONF"
done

# 4. tolvern-setup writes no control character, and shows a file's as \xHH.
mkdir -p "$(dirname "$SETUP_CONF")"
printf '# kept\n' >"$SETUP_CONF"
for value in $'q\e[31m' $'LPT\x01' $'a\tb' $'x\x7f'; do
  run "$TOLVERN_SETUP" --port "$value"
  expect 2 "tolvern-setup: --port: the value must not hold control characters" "--port $(printf %q "$value")"
  [ "$(cat "$SETUP_CONF")" = '# kept' ] || fail "--port $(printf %q "$value") changed the file"
done
printf '# \033[31mred\033[0m\nport = q\033[2J\n' >"$SETUP_CONF"
run "$TOLVERN_SETUP" --show
[ "$status" -eq 0 ] || fail "--show: status $status: $(cat err.txt)"
! grep -q $'\033' out.txt || fail "--show sent the file's escape bytes to the terminal"
grep -qxF '# \x1B[31mred\x1B[0m' out.txt || fail "--show: $(cat out.txt)"
grep -qxF 'port = q\x1B[2J' out.txt || fail "--show: $(cat out.txt)"

# 5. The blanks around a port are no part of it: stored as tolvern reads it
# back, and the job goes to that file.
printf '# kept\n' >"$SETUP_CONF"
run "$TOLVERN_SETUP" --port '   blank.pcl  '
[ "$status" -eq 0 ] || fail "--port with blanks: status $status: $(cat err.txt)"
printf '# kept\nport = blank.pcl\n' | diff -u - "$SETUP_CONF" >&2 || fail "--port with blanks: the file differs"
run "$TOLVERN_SETUP" --show
grep -qx 'port = blank.pcl' out.txt || fail "--show after --port with blanks: $(cat out.txt)"
run "$TOLVERN" --batch in.txt
[ "$status" -eq 0 ] || fail "printing to the stored port: status $status: $(cat err.txt)"
[ -s blank.pcl ] || fail "the job did not go to blank.pcl: $(ls)"
echo PASS
