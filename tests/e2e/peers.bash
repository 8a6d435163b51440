# Real printing peers for end-to-end tests, on 127.0.0.1 only: raw TCP
# receivers (tcp_receiver), a private D-Bus bus (ippeveprinter wants one
# even with DNS-SD off), IPP printers (ippeveprinter, keeping every document
# it receives) and a CUPS scheduler with private directories. Sourced after
# lib.sh. Every process started here is stopped by its PID on every way out
# of the script; ports are free loopback ports picked at run time, and every
# wait is bounded.

TCP_RECEIVER=${TCP_RECEIVER:-$(dirname "$TOLVERN")/tests/platform/tcp_receiver}
PTY_READER=${PTY_READER:-$(dirname "$TOLVERN")/tests/platform/pty_reader}
PJL_PRINTER=${PJL_PRINTER:-$(dirname "$TOLVERN")/tests/platform/pjl_printer}
[ -x "$TCP_RECEIVER" ] || fail "no tcp_receiver at $TCP_RECEIVER (set TCP_RECEIVER)"

PEER_PIDS=()
# Files peers leave outside $WORK, removed once they have stopped.
PEER_FILES=()

# Whether a process still runs: one that has ended and waits to be reaped
# (a daemon that forked away is reaped by whoever adopted it) does not.
running() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [ "${stat%% *}" != Z ]
}

stop_peers() {
  local pid _
  for pid in "${PEER_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${PEER_PIDS[@]}"; do
    for _ in $(seq 50); do
      running "$pid" || break
      sleep 0.1
    done
    running "$pid" && kill -KILL "$pid" 2>/dev/null
  done
  PEER_PIDS=()
}
# lib.sh's cleanup takes the script's status from $?: it is handed on.
trap 'peer_status=$?; set +e; stop_peers; rm -f "${PEER_FILES[@]}"; (exit $peer_status); cleanup' EXIT

require_programs() {
  local program
  for program in "$@"; do
    command -v "$program" >/dev/null || fail "$program is not installed (see scripts/setup.sh)"
  done
}

free_port() { "$TCP_RECEIVER" --free-port; }

# start_pty_reader NAME SIZE: a serial printer on a pseudo-terminal whose
# slave is $PTY_PATH (the reader's PID in $PTY_PID); once SIZE bytes have
# come it writes them to $WORK/NAME.received and holds the line open, with
# the settings it was given, until it is stopped.
start_pty_reader() {
  local name=$1 size=$2 deadline=$((SECONDS + 10))
  [ -x "$PTY_READER" ] || fail "no pty_reader at $PTY_READER (set PTY_READER)"
  rm -f "$WORK/$name.path" "$WORK/$name.received"
  "$PTY_READER" --path-file "$WORK/$name.path" --out "$WORK/$name.received" --bytes "$size" &
  PTY_PID=$!
  PEER_PIDS+=("$PTY_PID")
  until [ -s "$WORK/$name.path" ]; do
    running "$PTY_PID" || fail "pty_reader $name ended at once"
    [ $SECONDS -lt $deadline ] || fail "pty_reader $name did not start"
    sleep 0.05
  done
  PTY_PATH=$(cat "$WORK/$name.path")
}

# start_receiver NAME [OPTIONS...]: a raw TCP printer on 127.0.0.1:$RECEIVER_PORT
# (its PID in $RECEIVER_PID) that takes one connection and writes what it
# read to $WORK/NAME.received when the connection ends.
start_receiver() {
  local name=$1 deadline=$((SECONDS + 10))
  shift
  rm -f "$WORK/$name.port" "$WORK/$name.received"
  "$TCP_RECEIVER" --port-file "$WORK/$name.port" --out "$WORK/$name.received" "$@" &
  RECEIVER_PID=$!
  PEER_PIDS+=("$RECEIVER_PID")
  until [ -s "$WORK/$name.port" ]; do
    running "$RECEIVER_PID" || fail "tcp_receiver $name ended at once"
    [ $SECONDS -lt $deadline ] || fail "tcp_receiver $name did not start"
    sleep 0.05
  done
  RECEIVER_PORT=$(cat "$WORK/$name.port")
}

# start_pjl_printer NAME [OPTIONS...]: a printer that speaks PJL (see
# tests/support/pjl_printer.cpp for the options) on 127.0.0.1:$PJL_PORT (its
# PID in $PJL_PID); what it read lands in $WORK/NAME.received when the
# connection ends, what it said in $WORK/NAME.said. It counts pages with the
# PCL interpreter where there is one.
start_pjl_printer() {
  local name=$1
  shift
  start_pjl_peer "$name" --port-file "$WORK/$name.port" "$@"
  PJL_PORT=$(cat "$WORK/$name.port")
}

# start_pjl_pty NAME [OPTIONS...]: the same printer on a pseudo-terminal, as
# a USB printer device or a serial line, whose path is $PJL_PTY; what it read
# lands in $WORK/NAME.received once nothing more has come for a moment.
start_pjl_pty() {
  local name=$1
  shift
  start_pjl_peer "$name" --pty-file "$WORK/$name.port" "$@"
  PJL_PTY=$(cat "$WORK/$name.port")
}

start_pjl_peer() {
  local name=$1 deadline=$((SECONDS + 10)) interpreter=()
  shift
  [ -x "$PJL_PRINTER" ] || fail "no pjl_printer at $PJL_PRINTER (set PJL_PRINTER)"
  local gpcl6
  gpcl6=$(pcl_interpreter)
  [ ! -x "$gpcl6" ] || interpreter=(--interpreter "$gpcl6")
  rm -f "$WORK/$name.port" "$WORK/$name.received" "$WORK/$name.said"
  "$PJL_PRINTER" --out "$WORK/$name.received" --log "$WORK/$name.said" "${interpreter[@]}" "$@" &
  PJL_PID=$!
  PEER_PIDS+=("$PJL_PID")
  until [ -s "$WORK/$name.port" ]; do
    running "$PJL_PID" || fail "pjl_printer $name ended at once"
    [ $SECONDS -lt $deadline ] || fail "pjl_printer $name did not start"
    sleep 0.05
  done
}

start_dbus() {
  require_programs dbus-daemon
  dbus-daemon --session --fork --print-address=3 --print-pid=4 \
    3>"$WORK/dbus.address" 4>"$WORK/dbus.pid" || fail "dbus-daemon did not start"
  PEER_PIDS+=("$(cat "$WORK/dbus.pid")")
  DBUS_SYSTEM_BUS_ADDRESS=$(cat "$WORK/dbus.address")
  export DBUS_SYSTEM_BUS_ADDRESS
}

# start_ippeveprinter NAME DIR FORMATS: an IPP printer named NAME on
# 127.0.0.1:$IPP_PORT (its PID in $IPP_PID) that keeps each document in DIR
# and takes the document formats FORMATS (comma-separated). PRINT_COMMAND is
# what it runs for each job (/bin/true: done at once).
start_ippeveprinter() {
  local name=$1 dir=$2 formats=$3 attempt deadline
  require_programs ippeveprinter ipptool
  mkdir -p "$dir"
  for attempt in 1 2 3 4 5; do
    IPP_PORT=$(free_port)
    ippeveprinter -r off -n localhost -p "$IPP_PORT" -d "$dir" -k -c "${PRINT_COMMAND:-/bin/true}" -f "$formats" \
      "$name" >"$WORK/ippeveprinter.$name.log" 2>&1 &
    IPP_PID=$!
    PEER_PIDS+=("$IPP_PID")
    deadline=$((SECONDS + 15))
    while running "$IPP_PID" && [ $SECONDS -lt $deadline ]; do
      if ipptool -q "ipp://localhost:$IPP_PORT/ipp/print" get-printer-attributes.test \
        2>/dev/null; then
        return 0
      fi
      sleep 0.1
    done
    # Not ready: the port may have been taken meanwhile; try another one.
    kill -KILL "$IPP_PID" 2>/dev/null || true
  done
  fail "ippeveprinter $name did not start: $(tail -5 "$WORK/ippeveprinter.$name.log")"
}

# start_cupsd: a CUPS scheduler on 127.0.0.1:$CUPS_PORT (its PID in
# $CUPSD_PID) with its own directories under $WORK/cups: no browsing, no web
# interface, and anyone on the loopback address may print and set up queues.
# CUPS_SERVER_BIN and CUPS_DATA_DIR name other program and data folders than
# the system's; CUPSD_SET_ENV holds SetEnv lines for its filters (they go in
# cups-files.conf: the scheduler ignores them in cupsd.conf).
start_cupsd() {
  require_programs cupsd lpadmin lpstat
  local root=$WORK/cups attempt deadline server_bin data_dir
  server_bin=${CUPS_SERVER_BIN:-$(cups-config --serverbin 2>/dev/null || echo /usr/lib/cups)}
  data_dir=${CUPS_DATA_DIR:-$(cups-config --datadir 2>/dev/null || echo /usr/share/cups)}
  mkdir -p "$root"/{conf,spool,tmp,cache,state,log}
  # Backends run as the scheduler's own user and must reach the spool.
  chmod 755 "$WORK" "$root"
  cat >"$root/conf/cups-files.conf" <<END
ServerRoot $root/conf
RequestRoot $root/spool
TempDir $root/tmp
CacheDir $root/cache
StateDir $root/state
DataDir $data_dir
ServerBin $server_bin
AccessLog $root/log/access_log
ErrorLog $root/log/error_log
PageLog $root/log/page_log
SystemGroup root
SetEnv LSAN_OPTIONS $LSAN_OPTIONS
${CUPSD_SET_ENV:-}
END
  for attempt in 1 2 3 4 5; do
    CUPS_PORT=$(free_port)
    cat >"$root/conf/cupsd.conf" <<END
Listen 127.0.0.1:$CUPS_PORT
LogLevel warn
Browsing No
BrowseLocalProtocols none
DefaultAuthType None
WebInterface No
<Location />
  Order allow,deny
  Allow 127.0.0.1
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
END
    cupsd -f -c "$root/conf/cupsd.conf" -s "$root/conf/cups-files.conf" \
      >"$root/log/cupsd.out" 2>&1 &
    CUPSD_PID=$!
    PEER_PIDS+=("$CUPSD_PID")
    deadline=$((SECONDS + 15))
    while running "$CUPSD_PID" && [ $SECONDS -lt $deadline ]; do
      if lpstat -h "127.0.0.1:$CUPS_PORT" -r 2>/dev/null | grep -q 'is running'; then return 0; fi
      sleep 0.1
    done
    kill -KILL "$CUPSD_PID" 2>/dev/null || true
  done
  fail "cupsd did not start: $(cat "$root/log/cupsd.out" "$root/log/error_log" 2>/dev/null | tail -5)"
}

# install_tolvern_filter: the scheduler's program and data folders as
# $TOLVERN_SERVER_BIN and $TOLVERN_DATA_DIR (for start_cupsd's CUPS_SERVER_BIN
# and CUPS_DATA_DIR): the system's, with tolvern-cups and the PPD added, as
# an administrator installs them. cupsd runs a filter only when it is owned
# by root (when it runs as root) and writable by nobody else, so the filter
# is copied in with mode 755, not linked to the build tree.
install_tolvern_filter() {
  : "${TOLVERN_CUPS:?set TOLVERN_CUPS to the CUPS filter under test}"
  : "${TOLVERN_PPD:?set TOLVERN_PPD to the compiled PPD}"
  [ -f "$TOLVERN_PPD" ] || fail "no PPD at $TOLVERN_PPD (ppdc, from cups-ppdc, compiles it)"
  require_programs cups-config
  local system_bin system_data entry
  system_bin=$(cups-config --serverbin)
  system_data=$(cups-config --datadir)
  TOLVERN_SERVER_BIN=$WORK/server-bin
  TOLVERN_DATA_DIR=$WORK/data
  mkdir -p "$TOLVERN_SERVER_BIN/filter" "$TOLVERN_DATA_DIR/model"
  for entry in "$system_bin"/*; do
    [ "$(basename "$entry")" = filter ] || ln -s "$entry" "$TOLVERN_SERVER_BIN/"
  done
  for entry in "$system_bin"/filter/*; do ln -s "$entry" "$TOLVERN_SERVER_BIN/filter/"; done
  install -m 755 "$TOLVERN_CUPS" "$TOLVERN_SERVER_BIN/filter/tolvern-cups"
  for entry in "$system_data"/*; do
    [ "$(basename "$entry")" = model ] || ln -s "$entry" "$TOLVERN_DATA_DIR/"
  done
  install -m 644 "$TOLVERN_PPD" "$TOLVERN_DATA_DIR/model/tolvern.ppd"
  chmod 755 "$TOLVERN_SERVER_BIN" "$TOLVERN_SERVER_BIN/filter" "$TOLVERN_DATA_DIR" \
    "$TOLVERN_DATA_DIR/model"
}

# The documents a printer kept in DIR (its own output files, .prn, left out).
documents_in() { find "$1" -type f ! -name '*.prn' | sort; }

# wait_for_document DIR SIZE [NAME]: waits until DIR holds a document named
# NAME (a find -name pattern, any name by default) of SIZE bytes or more, and
# prints its path.
wait_for_document() {
  local dir=$1 size=$2 name=${3:-*} deadline=$((SECONDS + 30)) document
  while :; do
    document=$(find "$dir" -type f -name "$name" ! -name '*.prn' | sort | head -n 1)
    if [ -n "$document" ] && [ "$(stat -c %s "$document")" -ge "$size" ]; then
      echo "$document"
      return 0
    fi
    [ $SECONDS -lt $deadline ] || fail "no document $name of $size bytes in $dir"
    sleep 0.05
  done
}

# wait_for_lines FILE PATTERN COUNT: waits until FILE (a peer's log) has
# COUNT lines that match PATTERN (grep -E), or fails after 10 s.
wait_for_lines() {
  local file=$1 pattern=$2 count=$3 deadline=$((SECONDS + 10))
  until [ "$(grep -Ec -- "$pattern" "$file")" -ge "$count" ]; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.05
  done
}

# A job that uses every byte value: a soft font holding all 256 of them, and
# enough lines to need several system writes. want.pcl is what a file port
# gets for it.
make_job() {
  local i
  mkdir -p "$WORK/fonts"
  for i in $(seq 0 255); do printf "\\$(printf %03o "$i")"; done >"$WORK/fonts/bytes.sfp"
  {
    printf 'first line\r\n\\LOAD\\\r\nPATH=fonts\r\nbytes.sfp\r\n\\END\\\r\n'
    awk 'BEGIN { for (i = 1; i <= 20000; i++) printf "line %05d of the job to the printer\r\n", i }'
  } >"$WORK/job.txt"
  (cd "$WORK" && "$TOLVERN" --batch job.txt want.pcl) || fail "the job does not print to a file"
  grep -q "$(printf '\033\\*c1d5F')" "$WORK/want.pcl" || fail "the job has no soft font"
}

# run_tolvern ARGS...: runs the program in batch mode in $WORK, its status in
# $status and its standard error in $WORK/err.txt, within 60 s.
run_tolvern() {
  set +e
  (cd "$WORK" && timeout 60 "$TOLVERN" --batch "$@" 2>"$WORK/err.txt")
  status=$?
  set -e
}

# start_printer_app [STATE]: tolvern-printer-app's server on 127.0.0.1:$APP_PORT
# (its PID in $APP_PID) with its state in STATE ($WORK/app by default), so its
# file devices are files of $APP_OUTPUT; its log is $WORK/app.log. Started
# again, it takes up the state it saved.
start_printer_app() {
  local attempt deadline state=${1:-$WORK/app}
  require_programs ipptool
  : "${TOLVERN_PRINTER_APP:?set TOLVERN_PRINTER_APP to the Printer Application}"
  APP_OUTPUT=$state/output
  # PAPPL names the command line's domain socket after the program
  # (/run/NAME.sock for root): a name of the test's own leaves the socket of
  # an installed service, and of other tests, alone.
  APP_PROGRAM=$WORK/tolvern-printer-app-e2e-$$
  ln -sf "$TOLVERN_PRINTER_APP" "$APP_PROGRAM"
  # The server leaves its socket behind.
  PEER_FILES+=("/run/${APP_PROGRAM##*/}.sock" "${TMPDIR:-/tmp}/${APP_PROGRAM##*/}$(id -u).sock")
  for attempt in 1 2 3 4 5; do
    APP_PORT=$(free_port)
    "$APP_PROGRAM" server -o state-directory="$state" -o server-port="$APP_PORT" \
      -o log-file="$WORK/app.log" -o log-level=debug >>"$WORK/app.out" 2>&1 &
    APP_PID=$!
    PEER_PIDS+=("$APP_PID")
    deadline=$((SECONDS + 15))
    while running "$APP_PID" && [ $SECONDS -lt $deadline ]; do
      if ipptool -q "ipp://127.0.0.1:$APP_PORT/ipp/system" "$E2E_DIR/ipp/get-system-attributes.test" \
        2>/dev/null; then
        return 0
      fi
      sleep 0.1
    done
    kill -KILL "$APP_PID" 2>/dev/null || true
  done
  fail "tolvern-printer-app did not start: $(tail -5 "$WORK/app.out" "$WORK/app.log" 2>/dev/null)"
}

stop_printer_app() {
  kill "$APP_PID" 2>/dev/null || true
  local _
  for _ in $(seq 100); do
    running "$APP_PID" || return 0
    sleep 0.1
  done
  fail "tolvern-printer-app did not stop"
}

# add_app_printer NAME DEVICE-URI: a printer of the Tolvern driver, added
# with the application's own command line.
add_app_printer() {
  "$TOLVERN_PRINTER_APP" add -u "ipp://127.0.0.1:$APP_PORT/ipp/system" -d "$1" \
    -m tolvern_pcl5_text -v "$2"
}

# app_ipp PRINTER TEST [ipptool options...]: runs an IPP test file of
# tests/e2e/ipp against the printer, its verbose output on standard output.
app_ipp() {
  local printer=$1 test=$2
  shift 2
  ipptool -tv -T 30 "$@" "ipp://127.0.0.1:$APP_PORT/ipp/print/$printer" "$E2E_DIR/ipp/$test"
}

# app_print PRINTER FORMAT FILE [ATTRIBUTE...]: Print-Job of FILE as FORMAT
# with the job attributes given as ipptool spells them ("keyword media
# iso_a4_210x297mm", "enum orientation-requested 4"), then waits for the job
# to end. ipptool's verbose output is in $WORK/job.out; the job's state,
# message, state reasons and impressions completed in $JOB_STATE,
# $JOB_MESSAGE, $JOB_REASONS and $JOB_IMPRESSIONS, the printer's state
# reasons in $PRINTER_REASONS, the time it was created (as date -d takes it)
# in $JOB_CREATED.
app_print() {
  local printer=$1 format=$2 file=$3 attribute
  shift 3
  {
    printf '{\n  OPERATION Print-Job\n  GROUP operation-attributes-tag\n'
    printf '  ATTR charset attributes-charset utf-8\n  ATTR naturalLanguage attributes-natural-language en\n'
    printf '  ATTR uri printer-uri $uri\n  ATTR name requesting-user-name tester\n'
    printf '  ATTR mimeMediaType document-format %s\n' "$format"
    # The job's name is an operation attribute; the others are the job's.
    for attribute in "$@"; do
      case $attribute in "name job-name "*) printf '  ATTR %s\n' "$attribute" ;; esac
    done
    printf '  GROUP job-attributes-tag\n'
    for attribute in "$@"; do
      case $attribute in "name job-name "*) ;; *) printf '  ATTR %s\n' "$attribute" ;; esac
    done
    printf '  FILE $filename\n  STATUS successful-ok\n  EXPECT job-id\n}\n'
  } >"$WORK/job.test"
  cat "$E2E_DIR/ipp/wait-for-job.test" >>"$WORK/job.test"
  ipptool -tv -T 30 -f "$file" "ipp://127.0.0.1:$APP_PORT/ipp/print/$printer" "$WORK/job.test" \
    >"$WORK/job.out" 2>&1 || fail "Print-Job on $printer: $(grep -E 'FAIL|EXPECTED|status-message' "$WORK/job.out" | head -5)"
  JOB_STATE=$(sed -n 's/^ *job-state (enum) = //p' "$WORK/job.out" | tail -n 1)
  JOB_MESSAGE=$(sed -n 's/^ *job-state-message (textWithoutLanguage) = //p' "$WORK/job.out" | tail -n 1)
  JOB_REASONS=$(sed -n 's/^ *job-state-reasons ([^)]*) = //p' "$WORK/job.out" | tail -n 1)
  JOB_IMPRESSIONS=$(sed -n 's/^ *job-impressions-completed (integer) = //p' "$WORK/job.out" | tail -n 1)
  PRINTER_REASONS=$(sed -n 's/^ *printer-state-reasons ([^)]*) = //p' "$WORK/job.out" | tail -n 1)
  JOB_CREATED=$(sed -n 's/^ *date-time-at-creation (dateTime) = //p' "$WORK/job.out" | tail -n 1)
}
