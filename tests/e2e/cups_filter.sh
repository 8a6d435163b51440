#!/usr/bin/env bash
# A CUPS server whose queue turns text into PCL with Tolvern, set up as an
# administrator would: tolvern-cups in the scheduler's filter folder and the
# PPD in its model folder, a queue made from that PPD whose device is an IPP
# printer started here. A client's `lp -o landscape -o media=A4 -n 2` leaves
# on the printer the very stream that `tolvern --landscape --paper a4 -n 2`
# writes, codes and soft fonts included, from lp -h and from a client whose
# CUPS_SERVER names the server alike. With a configuration file, a job that
# asks for nothing gets the file's paper, lines per inch and font path over
# the queue's defaults, and a job's own options win over the file.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/peers.bash"
require_programs cupsd lpadmin lpinfo lp cups-config
cd "$WORK"

install_tolvern_filter

# A letter with codes and a soft font; the scheduler's user reads it all.
mkdir -p fonts
printf '\033)s64W%064d' 0 >fonts/small.sfp
{
  printf 'Dear reader,\r\n'
  printf '\\LOAD\\\r\nPATH=%s/fonts\r\nsmall.sfp\r\n\\END\\\r\n' "$WORK"
  printf 'this line has \\Bbold\\b and \\Uunderlined\\u words.\r\n'
  awk 'BEGIN { for (i = 1; i <= 200; i++) printf "line %03d of the letter\r\n", i }'
} >letter.txt
chmod -R a+rX "$WORK"
"$TOLVERN" --batch --landscape --paper a4 -n 2 letter.txt want.pcl 2>err.txt ||
  fail "tolvern does not print the letter: $(cat err.txt)"

# The scheduler gives its filters this file in place of /etc/tolvern.conf;
# it is written only for the jobs that test it.
config=$WORK/tolvern.conf

# The filter as the scheduler runs it, with the queue's PPD: sizes and paper
# sources past the menu's by their IPP, PPD and Tolvern names, and a size the
# PPD lacks refused with an ERROR: line naming it, nothing written.
filter_job() {  # OPTIONS: the filter's stream in filter.pcl, its status in $status
  set +e
  PPD=${FILTER_PPD:-$TOLVERN_PPD} TOLVERN_SYSTEM_CONFIG=$WORK/none.conf \
    "$TOLVERN_CUPS" 7 user letter 1 "$1" letter.txt >filter.pcl 2>filter.err
  status=$?
  set -e
}
while read -r options want; do
  filter_job "$options"
  [ $status -eq 0 ] || fail "filter with $options: status $status: $(cat filter.err)"
  grep -aq "$(printf '\033&l')$want" filter.pcl || fail "filter with $options: no $want"
done <<'SIZES'
media=A3 27a0o8c99p0h1X
media=iso_a5_148x210mm 25a0o8c49p0h1X
media=jis-b5 45a0o8c60p0h1X
PageSize=ISOB5 100a0o8c59p0h1X
media=Tabloid 6a0o8c102p0h1X
InputSlot=Lower 2a0o8c66p4h1X
InputSlot=LargeCapacity 2a0o8c66p5h1X
media-source=envelope-feeder 2a0o8c66p6h1X
SIZES
grep -v 'A3' "$TOLVERN_PPD" >narrow.ppd
for options in media=A3 PageSize=A3 media=iso_a3_297x420mm; do
  FILTER_PPD=$WORK/narrow.ppd filter_job "$options"
  [ $status -eq 1 ] || fail "filter with $options on a PPD without A3: status $status"
  grep -q "^ERROR: the queue's PPD has no page size ${options#*=} (it has Letter, " filter.err ||
    fail "filter with $options on a PPD without A3: $(cat filter.err)"
  [ ! -s filter.pcl ] || fail "filter with $options on a PPD without A3 wrote a stream"
done

# The pages go to the scheduler as PAGE: lines, one as each is finished,
# with its copies: as many as the preview counts in the stream.
pages=$("$TOLVERN" --batch --preview --landscape --paper a4 letter.txt 2>&1 >/dev/null |
  sed -n 's/^tolvern: \([0-9]*\) pages\{0,1\},.*/\1/p')
[ "${pages:-0}" -gt 1 ] || fail "the preview counts no pages of the letter"
set +e
PPD=$TOLVERN_PPD TOLVERN_SYSTEM_CONFIG=$WORK/none.conf \
  "$TOLVERN_CUPS" 7 user letter 2 "landscape media=A4" letter.txt >filter.pcl 2>filter.err
status=$?
set -e
[ $status -eq 0 ] || fail "filter of the letter: status $status: $(cat filter.err)"
cmp want.pcl filter.pcl || fail "the filter wrote other bytes than tolvern"
seq "$pages" | sed 's/.*/PAGE: & 2/' >want-pages.txt
grep '^PAGE:' filter.err | diff -u want-pages.txt - >&2 || fail "the filter's PAGE: lines differ"

# A page is counted only once its bytes went out: a job whose standard output
# is closed, full or not open for writing fails with an ERROR: line and counts
# no page, however short it is.
printf 'one short page\r\n' >short.txt
failing_job() {  # OUTPUT TEXT: the filter's messages in filter.err, its status in $status
  set +e
  case $1 in
    closed) PPD=$TOLVERN_PPD TOLVERN_SYSTEM_CONFIG=$WORK/none.conf \
      "$TOLVERN_CUPS" 7 user letter 1 "" "$2" 2>filter.err >&- ;;
    full) PPD=$TOLVERN_PPD TOLVERN_SYSTEM_CONFIG=$WORK/none.conf \
      "$TOLVERN_CUPS" 7 user letter 1 "" "$2" 2>filter.err >/dev/full ;;
    read-only) PPD=$TOLVERN_PPD TOLVERN_SYSTEM_CONFIG=$WORK/none.conf \
      "$TOLVERN_CUPS" 7 user letter 1 "" "$2" 2>filter.err 1</dev/null ;;
  esac
  status=$?
  set -e
}
while read -r output text; do
  failing_job "$output" "$text"
  [ $status -eq 1 ] || fail "filter of $text into $output output: status $status"
  grep -q '^ERROR: standard output: cannot write' filter.err ||
    fail "filter of $text into $output output: no write error: $(cat filter.err)"
  ! grep '^PAGE:' filter.err >&2 || fail "filter of $text into $output output counted pages"
done <<'OUTPUTS'
closed short.txt
closed letter.txt
full short.txt
full letter.txt
read-only short.txt
read-only letter.txt
OUTPUTS

start_dbus
start_ippeveprinter Device "$WORK/device" application/vnd.hp-PCL,application/octet-stream
CUPSD_SET_ENV="SetEnv TOLVERN_SYSTEM_CONFIG $config" CUPS_SERVER_BIN=$TOLVERN_SERVER_BIN \
  CUPS_DATA_DIR=$TOLVERN_DATA_DIR start_cupsd
server=127.0.0.1:$CUPS_PORT

lpinfo -h "$server" -m >models.txt 2>&1 || fail "lpinfo -m: $(cat models.txt)"
grep -q 'tolvern.ppd Generic PCL 5 printer, text through Tolvern' models.txt ||
  fail "lpinfo -m does not list the PPD: $(cat models.txt)"
# snmp=false: the ipp backend would first ask the printer's SNMP agent,
# which is not there, and wait four seconds a job for it.
lpadmin -h "$server" -p office -E -v "ipp://127.0.0.1:$IPP_PORT/ipp/print?snmp=false" -m tolvern.ppd \
  2>lpadmin.err || fail "lpadmin: $(cat lpadmin.err)"

# check_document N: the Nth document the printer kept is Tolvern's stream.
check_document() {
  local document
  document=$(wait_for_document "$WORK/device" "$(stat -c %s want.pcl)" "$1-*")
  cmp want.pcl "$document" || {
    grep -E 'tolvern|ERROR' "$WORK/cups/log/error_log" | tail -5 >&2 || true
    fail "job $1: the printer kept other bytes than tolvern writes"
  }
  grep -aq "$(printf '\033&l26a1o')" "$document" || fail "job $1: not A4 landscape"
  grep -aq '2X' "$document" || fail "job $1: not two copies"
}

lp -h "$server" -d office -o landscape -o media=A4 -n 2 letter.txt >lp.out 2>&1 ||
  fail "lp: $(cat lp.out)"
check_document 1
# The scheduler's page log counts the job's pages in both copies.
deadline=$((SECONDS + 30))
until grep -Eq "^office [^ ]+ 1 .* total $((pages * 2)) " "$WORK/cups/log/page_log" 2>/dev/null; do
  [ $SECONDS -lt $deadline ] ||
    fail "page_log has not the job's $((pages * 2)) pages: $(cat "$WORK/cups/log/page_log" 2>&1)"
  sleep 0.1
done

# A client machine's view: it knows the server only from CUPS_SERVER.
CUPS_SERVER=$server lp -d office -o landscape -o media=A4 -n 2 letter.txt >lp.out 2>&1 ||
  fail "lp with CUPS_SERVER: $(cat lp.out)"
check_document 2

# A note whose soft font is named without a PATH= line: only the font path
# of the configuration file finds it.
printf 'paper = a4\nlpi = 8\nfont-path = %s/fonts\n' "$WORK" >"$config"
chmod 644 "$config"
{
  printf '\\LOAD\\\r\nsmall.sfp\r\n\\END\\\r\n'
  awk 'BEGIN { for (i = 1; i <= 120; i++) printf "line %03d of the note\r\n", i }'
} >note.txt
chmod 644 note.txt

# Each row: the job's options for lp | tolvern's options that ask for the
# same settings outright. The printer must keep the stream tolvern writes
# with those options under the same file: the file's values where the job
# says nothing (over the queue's Letter at 6 lines per inch), the job's own
# where it does.
job=3
while IFS='|' read -r lp_options same_options; do
  # shellcheck disable=SC2086  # each list is words
  TOLVERN_SYSTEM_CONFIG=$config "$TOLVERN" --batch $same_options note.txt "want-$job.pcl" \
    2>err.txt || fail "tolvern $same_options: $(cat err.txt)"
  grep -aq "$(printf '\033)s64W')" "want-$job.pcl" || fail "tolvern $same_options: no soft font"
  # shellcheck disable=SC2086
  lp -h "$server" -d office $lp_options note.txt >lp.out 2>&1 || fail "lp $lp_options: $(cat lp.out)"
  document=$(wait_for_document "$WORK/device" "$(stat -c %s "want-$job.pcl")" "$job-*")
  cmp "want-$job.pcl" "$document" || {
    grep -E 'tolvern|ERROR' "$WORK/cups/log/error_log" | tail -5 >&2 || true
    fail "lp $lp_options: the printer kept other bytes than tolvern $same_options writes"
  }
  job=$((job + 1))
done <<'END'
|--paper a4 --lpi 8
-o lpi=6|--paper a4 --lpi 6
-o media=Letter -o lpi=6|--paper letter --lpi 6
-o PageSize=Legal -o landscape|--paper legal --lpi 8 --landscape
END

# A3 reaches the printer as A3, not as the queue's default letter; on a queue
# whose PPD has no A3 the job is refused with the filter's words.
lp -h "$server" -d office -o media=A3 letter.txt >lp.out 2>&1 || fail "lp A3: $(cat lp.out)"
TOLVERN_SYSTEM_CONFIG=$config "$TOLVERN" --batch --paper a3 letter.txt want-a3.pcl 2>err.txt ||
  fail "tolvern A3: $(cat err.txt)"
document=$(wait_for_document "$WORK/device" "$(stat -c %s want-a3.pcl)" "$job-*")
cmp want-a3.pcl "$document" ||
  fail "lp -o media=A3: the printer kept other bytes than tolvern writes"
install -m 644 narrow.ppd "$TOLVERN_DATA_DIR/model/narrow.ppd"
lpadmin -h "$server" -p narrow -E -v "ipp://127.0.0.1:$IPP_PORT/ipp/print" -m narrow.ppd \
  2>lpadmin.err || fail "lpadmin narrow: $(cat lpadmin.err)"
lp -h "$server" -d narrow -o media=A3 letter.txt >lp.out 2>&1 || fail "lp narrow: $(cat lp.out)"
refused=$((job + 1))
deadline=$((SECONDS + 30))
# The scheduler logs the filter's ERROR: lines as errors of the job (with
# its quotes escaped).
until grep -q "^E .*\[Job $refused\] the queue.*PPD has no page size A3 (it has Letter" \
  "$WORK/cups/log/error_log"; do
  [ $SECONDS -lt $deadline ] ||
    fail "the narrow queue's job was not refused: $(grep -v '^D' "$WORK/cups/log/error_log" | tail -8)"
  sleep 0.1
done
[ -z "$(find "$WORK/device" -type f -name "$refused-*")" ] ||
  fail "the narrow queue's job reached the printer"
echo PASS
