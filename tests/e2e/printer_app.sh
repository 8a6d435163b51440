#!/usr/bin/env bash
# tolvern-printer-app as an IPP client meets it, on 127.0.0.1: the printer's
# attributes; text jobs whose device file holds byte for byte what
# `tolvern --batch` writes with the same settings (soft fonts from the
# configuration's font path, UTF-8 in the printer's symbol sets, pitches,
# listings with headers, line numbers, page ranges, two-up, wrap); PCL passed
# through; a device that refuses connections aborts the job with the reason
# and the printer shows it, and the next job prints once the device is back;
# with pjl on, a PJL printer's own report sets the job's impressions
# completed and its end (completed, canceled at its panel, aborted when it
# never reports);
# a file device outside the application's folder is refused; the printers
# and their defaults set over IPP outlive a restart; a new printer starts
# from the configuration file.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/peers.bash"
cd "$WORK"

# The configuration both programs read: the font path of the soft fonts.
mkdir -p etc fonts
printf 'font-path = %s/fonts/\n' "$WORK" >etc/tolvern.conf
# A printer that never reports a PJL job's end is given up on soon.
printf 'pjl-timeout = 3\n' >>etc/tolvern.conf
for i in $(seq 0 255); do printf "\\$(printf %03o "$i")"; done >fonts/bytes.sfp
{
  printf 'Tolvern on a Printer Application\r\n\\Bbold\\b and plain\r\n'
  printf 'na\xc3\xafve caf\xc3\xa9 \xe2\x82\xac\r\n\\LOAD\\\r\nbytes.sfp\r\n\\END\\\r\n'
  awk 'BEGIN { for (i = 1; i <= 3000; i++) printf "line %04d of the text\n", i }'
} >letter.txt

start_printer_app
touch "$APP_OUTPUT/office.pcl"
add_app_printer office "file://$APP_OUTPUT/office.pcl" || fail "the file printer was not added"

# The printer's attributes.
app_ipp office printer-attributes.test >attributes.txt || fail "attributes: $(grep -E 'FAIL|EXPECTED' attributes.txt)"
for want in \
  'media-supported (1setOf keyword) = na_letter_8.5x11in,na_legal_8.5x14in,na_executive_7.25x10.5in,na_ledger_11x17in,iso_a4_210x297mm,iso_a3_297x420mm,iso_a5_148x210mm,iso_b5_176x250mm,jis_b5_182x257mm,na_monarch_3.875x7.5in,na_number-10_4.125x9.5in,iso_dl_110x220mm,iso_c5_162x229mm' \
  'media-source-supported (1setOf keyword) = current,upper,manual,envelope,lower,large-capacity,envelope-feeder,auto' \
  'sides-supported (1setOf keyword) = one-sided,two-sided-long-edge,two-sided-short-edge' \
  'lpi-supported (1setOf integer) = 6,8' \
  'cpi-supported (1setOf keyword) = 10,12,15,16.67,20' \
  'cpi-default (keyword) = 12' \
  'encoding-supported (1setOf keyword) = auto,utf-8,raw' \
  'pjl-supported (1setOf keyword) = off,on' \
  'header-supported (1setOf keyword) = off,on' \
  'line-numbers-supported (1setOf keyword) = off,on' \
  'wrap-supported (1setOf keyword) = off,on' \
  'number-up-supported (1setOf integer) = 1,2' \
  'number-up-default (integer) = 1' \
  'page-ranges-supported (boolean) = true'; do
  grep -qF -- "$want" attributes.txt || fail "the printer does not report $want: $(grep -F "${want%% *}" attributes.txt)"
done

# Text jobs: the device file against tolvern --batch with the same settings.
check_text_job() {
  local name=$1 options=$2
  shift 2
  app_print office text/plain letter.txt "$@"
  [ "$JOB_STATE" = completed ] || fail "$name: job $JOB_STATE: $JOB_MESSAGE"
  # shellcheck disable=SC2086 # the options are words
  run_tolvern $options letter.txt "want-$name.pcl"
  [ $status -eq 0 ] || fail "$name: tolvern --batch: $(cat err.txt)"
  cmp "want-$name.pcl" "$APP_OUTPUT/office.pcl" ||
    fail "$name: the device holds other bytes than tolvern --batch $options writes"
}
check_text_job defaults ""
check_text_job a4-landscape-copies-duplex "--paper a4 --landscape -n 2 --sides two-sided-long-edge" \
  "keyword media iso_a4_210x297mm" "enum orientation-requested 4" "integer copies 2" \
  "keyword sides two-sided-long-edge"
check_text_job a4-landscape "--paper a4 --landscape" \
  "keyword media iso_a4_210x297mm" "enum orientation-requested 4"
check_text_job legal-portrait-one-sided "--paper legal --portrait --sides one-sided" \
  "keyword media na_legal_8.5x14in" "enum orientation-requested 3" "keyword sides one-sided"
check_text_job envelope-tray-vendor "--paper com10 --tray envelope --lpi 8 --encoding raw" \
  "collection media-col {MEMBER keyword media-size-name na_number-10_4.125x9.5in MEMBER keyword media-source envelope}" \
  "integer lpi 8" "keyword encoding raw"
check_text_job compressed-pitch "--cpi 16.67" "keyword cpi 16.67"
grep -q "$(printf '\033')(s16.67H" "$APP_OUTPUT/office.pcl" || fail "cpi 16.67: the text is not set at 16.67 characters per inch"
check_text_job unlisted-pitch "--cpi 13.5 --lpi 8" "keyword cpi 13.5" "integer lpi 8"
grep -q "$(printf '\033')(s13.5H" "$APP_OUTPUT/office.pcl" || fail "cpi 13.5: the text is not set at 13.5 characters per inch"
check_text_job pjl-wrapper "--pjl -t letter" "keyword pjl on" "name job-name letter"
grep -q '@PJL' "$APP_OUTPUT/office.pcl" || fail "pjl on: no PJL job around the text"
check_text_job jis-b5-large-capacity "--paper jis-b5 --tray large-capacity" \
  "collection media-col {MEMBER keyword media-size-name jis_b5_182x257mm MEMBER keyword media-source large-capacity}"
grep -q "$(printf '\033\\*c1d5F')" "$APP_OUTPUT/office.pcl" || fail "the soft font was not sent"

# Listings as tolvern --batch prints them. The header names the job's
# document (its job-name) and dates it when the job came: tolvern --batch
# reads a file of that name and time.
awk 'BEGIN { for (i = 1; i <= 150; i++) { printf "listing line %03d", i
  if (i % 9 == 0) for (j = 0; j < 24; j++) printf " and more words"
  printf "\r\n" } }' >notes.txt
check_listing_job() {
  local name=$1 options=$2
  shift 2
  app_print office text/plain notes.txt "name job-name notes.txt" "$@"
  [ "$JOB_STATE" = completed ] || fail "$name: job $JOB_STATE: $JOB_MESSAGE"
  touch -d "$JOB_CREATED" notes.txt
  # shellcheck disable=SC2086 # the options are words
  run_tolvern $options notes.txt "want-$name.pcl"
  [ $status -eq 0 ] || fail "$name: tolvern --batch: $(cat err.txt)"
  cmp "want-$name.pcl" "$APP_OUTPUT/office.pcl" ||
    fail "$name: the device holds other bytes than tolvern --batch $options writes"
}
check_listing_job header-line-numbers "--header --line-numbers" "keyword header on" \
  "keyword line-numbers on"
header=$(date -d "$JOB_CREATED" '+%Y-%m-%d %H:%M')
grep -qaE "notes\.txt +$header +Page 1 of 3" "$APP_OUTPUT/office.pcl" ||
  fail "the header does not name the job, its time and Page 1 of 3"
check_listing_job page-range "--pages 2-3" "rangeOfInteger page-ranges 2-3"
check_listing_job to-the-end "--header --pages 3-" "rangeOfInteger page-ranges 3-2147483647" \
  "keyword header on"
check_listing_job two-up-wrap "--two-up --wrap" "integer number-up 2" "keyword wrap on"
check_listing_job one-up-no-wrap "--paper a4" "integer number-up 1" "keyword wrap off" \
  "keyword media iso_a4_210x297mm"

# The application's own command line sends a document without its format:
# text and PCL are told by their first bytes.
"$APP_PROGRAM" submit -u "ipp://127.0.0.1:$APP_PORT/ipp/print/office" -o media=iso_a4_210x297mm \
  -o orientation-requested=4 letter.txt >submit.out 2>&1 || fail "submit: $(cat submit.out)"
deadline=$((SECONDS + 30))
until cmp -s want-a4-landscape.pcl "$APP_OUTPUT/office.pcl"; do
  [ $SECONDS -lt $deadline ] || fail "submit: the device did not get what tolvern --batch --paper a4 --landscape writes"
  sleep 0.1
done

# A value no setting takes: the job ends aborted, saying which.
for refused in "keyword encoding ebcdic|encoding 'ebcdic'" "keyword cpi 100|cpi '100'" \
  "integer number-up 4|number-up '4'" "keyword wrap maybe|wrap 'maybe'"; do
  app_print office text/plain letter.txt "${refused%%|*}"
  [ "$JOB_STATE" = aborted ] || fail "${refused%%|*}: job $JOB_STATE"
  case $JOB_MESSAGE in *"${refused#*|}"*) ;; *) fail "${refused%%|*}: '$JOB_MESSAGE'" ;; esac
done

# PCL passes through, every byte value.
{
  printf '\033E\033&l1O'
  for i in $(seq 0 255); do printf "\\$(printf %03o "$i")"; done
  printf '\f\033E'
} >job.pcl
app_print office application/vnd.hp-pcl job.pcl
[ "$JOB_STATE" = completed ] || fail "PCL job $JOB_STATE: $JOB_MESSAGE"
cmp job.pcl "$APP_OUTPUT/office.pcl" || fail "the PCL job did not pass through unchanged"
app_print office application/octet-stream letter.txt
[ "$JOB_STATE" = completed ] || fail "text without its format: job $JOB_STATE: $JOB_MESSAGE"
cmp want-defaults.pcl "$APP_OUTPUT/office.pcl" || fail "text without its format did not print as text"
app_print office application/octet-stream job.pcl
[ "$JOB_STATE" = completed ] || fail "PCL without its format: job $JOB_STATE: $JOB_MESSAGE"
cmp job.pcl "$APP_OUTPUT/office.pcl" || fail "PCL without its format did not pass through"

# A network printer that refuses the connection: the job ends aborted with
# the reason, the printer is offline; once it listens, the next job prints.
gone=$(free_port)
add_app_printer network "socket://127.0.0.1:$gone" || fail "the network printer was not added"
app_print network text/plain letter.txt
[ "$JOB_STATE" = aborted ] || fail "refused connection: job $JOB_STATE"
case $JOB_MESSAGE in *"Connection refused"*) ;; *) fail "refused connection: message '$JOB_MESSAGE'" ;; esac
case $PRINTER_REASONS in *offline*) ;; *) fail "refused connection: printer reasons '$PRINTER_REASONS'" ;; esac
start_receiver back --port "$gone"
app_print network text/plain letter.txt
[ "$JOB_STATE" = completed ] || fail "the printer back: job $JOB_STATE: $JOB_MESSAGE"
wait "$RECEIVER_PID" || fail "the receiver failed"
cmp want-defaults.pcl back.received || fail "the printer back got other bytes than tolvern --batch writes"
case $PRINTER_REASONS in *offline*) fail "the printer back is still offline" ;; esac

# With pjl on, a network printer's own PJL report ends the job: the pages it
# reports printed are the job's impressions completed; a job cancelled at its
# panel ends canceled; a printer that never reports ends the job aborted.
reported_pages() { tr -d '\r' <"$1.said" | sed -n 's/^PAGES=//p' | tail -n 1; }
for case in normal:completed cancel:canceled; do
  mode=${case%%:*} state=${case#*:}
  start_pjl_printer "report-$mode" --mode "$mode"
  add_app_printer "report-$mode" "socket://127.0.0.1:$PJL_PORT" ||
    fail "$mode: the PJL printer was not added"
  app_print "report-$mode" text/plain notes.txt "keyword pjl on"
  wait "$PJL_PID" || fail "$mode: the PJL printer did not get a whole connection"
  [ "$JOB_STATE" = "$state" ] || fail "$mode: job $JOB_STATE ($JOB_REASONS): $JOB_MESSAGE"
  pages=$(reported_pages "report-$mode")
  [ "${pages:-0}" -gt 0 ] || fail "$mode: the PJL printer reported no pages: $(cat "report-$mode.said")"
  [ "$JOB_IMPRESSIONS" = "$pages" ] ||
    fail "$mode: job-impressions-completed is '$JOB_IMPRESSIONS', the printer reported $pages"
done
case $JOB_REASONS in *job-canceled-at-device*) ;; *) fail "panel cancel: job reasons '$JOB_REASONS'" ;; esac
start_pjl_printer report-silent --mode silent
add_app_printer report-silent "socket://127.0.0.1:$PJL_PORT" || fail "the silent printer was not added"
app_print report-silent text/plain notes.txt "keyword pjl on"
[ "$JOB_STATE" = aborted ] || fail "silent printer: job $JOB_STATE: $JOB_MESSAGE"
case $JOB_MESSAGE in *"did not report the end"*) ;; *) fail "silent printer: message '$JOB_MESSAGE'" ;; esac

# A job cancelled while the printer takes nothing ends then, not when the
# port gives up on the printer after a minute; the application serves the
# next job.
kill "$RECEIVER_PID" 2>/dev/null || true
start_receiver stalled --stall-after 1000 --timeout 120
add_app_printer stalled "socket://127.0.0.1:$RECEIVER_PORT" || fail "the stalled printer was not added"
awk 'BEGIN { for (i = 1; i <= 400000; i++) printf "line %06d of a job the printer stops taking\n", i }' >big.txt
ipptool -tv -T 30 -f big.txt "ipp://127.0.0.1:$APP_PORT/ipp/print/stalled" "$E2E_DIR/ipp/start-job.test" \
  >start.out 2>&1 || fail "the big job was not taken: $(grep -E 'FAIL|status-message' start.out)"
job=$(sed -n 's/^ *job-id (integer) = //p' start.out)
# Wait until the printer has stopped taking bytes: the job is printing.
deadline=$((SECONDS + 30))
until grep -q "\[Job $job\] Starting print job" app.log; do
  [ $SECONDS -lt $deadline ] || fail "the big job did not start"
  sleep 0.1
done
ipptool -tv -T 30 -d job="$job" "ipp://127.0.0.1:$APP_PORT/ipp/print/stalled" "$E2E_DIR/ipp/cancel-job.test" \
  >cancel.out 2>&1 || fail "Cancel-Job: $(grep -E 'FAIL|EXPECTED|status-message' cancel.out)"
grep -q 'job-state (enum) = canceled' cancel.out || fail "the cancelled job: $(grep job-state cancel.out | tail -1)"
# Ended by the cancel, not by the port giving up on the printer (error 24).
! grep -E "\[Job $job\].*error 24" app.log || fail "the cancelled job waited for the port's minute"
app_print office text/plain letter.txt
[ "$JOB_STATE" = completed ] || fail "after a cancelled job: job $JOB_STATE: $JOB_MESSAGE"

# A file device names a file in the application's output folder, no other.
touch elsewhere.pcl
if add_app_printer stray "file://$WORK/elsewhere.pcl" 2>add.err; then
  fail "a file device outside the output folder was added"
fi
[ ! -s elsewhere.pcl ] || fail "the file outside the output folder was written"

# Defaults set with Set-Printer-Attributes are kept in the state file.
ipptool -tv "ipp://127.0.0.1:$APP_PORT/ipp/print/office" /dev/stdin >set.out 2>&1 <<'END' || fail "Set-Printer-Attributes: $(grep -E 'FAIL|status-message' set.out)"
{
  OPERATION Set-Printer-Attributes
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  GROUP printer-attributes-tag
  ATTR collection media-col-default {MEMBER keyword media-size-name iso_a4_210x297mm MEMBER keyword media-source manual}
  ATTR integer lpi-default 8
  ATTR keyword encoding-default raw
  ATTR keyword cpi-default 10
  ATTR integer number-up-default 2
  STATUS successful-ok
}
END
stop_printer_app
start_printer_app
app_print office text/plain letter.txt
[ "$JOB_STATE" = completed ] || fail "after the restart: job $JOB_STATE: $JOB_MESSAGE"
run_tolvern --paper a4 --tray manual --lpi 8 --encoding raw --cpi 10 --two-up letter.txt want-kept.pcl
cmp want-kept.pcl "$APP_OUTPUT/office.pcl" || fail "the defaults set over IPP did not outlive the restart"

# A new printer starts from the configuration's settings.
stop_printer_app
printf 'paper = a4\norientation = landscape\ntray = manual\nsides = two-sided-long-edge\nlpi = 8\ncpi = 13.5\nline-numbers = on\nwrap = on\n' >>etc/tolvern.conf
start_printer_app "$WORK/app2"
touch "$APP_OUTPUT/fresh.pcl"
add_app_printer fresh "file://$APP_OUTPUT/fresh.pcl" || fail "the printer of the new configuration was not added"
# A pitch the menu has no choice for is the default, and one of the choices.
app_ipp fresh printer-attributes.test >attributes.txt || fail "attributes of the new printer: $(grep -E 'FAIL|EXPECTED' attributes.txt)"
for want in 'cpi-supported (1setOf keyword) = 10,12,15,16.67,20,13.5' 'cpi-default (keyword) = 13.5' \
  'line-numbers-default (keyword) = on' 'wrap-default (keyword) = on' 'header-default (keyword) = off'; do
  grep -qF -- "$want" attributes.txt || fail "the new printer does not report $want: $(grep -F "${want%% *}" attributes.txt)"
done
app_print fresh text/plain letter.txt
[ "$JOB_STATE" = completed ] || fail "the configuration's defaults: job $JOB_STATE: $JOB_MESSAGE"
run_tolvern letter.txt want-configured.pcl
cmp want-configured.pcl "$APP_OUTPUT/fresh.pcl" ||
  fail "a new printer does not start from the configuration's settings"

# The server ran clean (under the sanitize preset: no error, no leak of ours).
stop_printer_app
! grep -E 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error' app.out ||
  fail "the server reported memory errors: $(grep -A6 -E 'ERROR: |runtime error' app.out | head -20)"
