#!/usr/bin/env bash
# A print server in front of tolvern-printer-app, on 127.0.0.1: a private
# cupsd with a queue made by `lpadmin -m everywhere` against the application.
# An IPP Everywhere queue renders what it prints (CUPS's own text filter,
# then raster), so `lp -o landscape letter.txt` arrives as raster and prints
# as PCL raster: a PCL interpreter puts it on one page, its lines running
# down the sheet, where a portrait job's run across.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/peers.bash"
cd "$WORK"
require_programs lp lpstat

start_printer_app
touch "$APP_OUTPUT/office.pcl"
add_app_printer office "file://$APP_OUTPUT/office.pcl" || fail "the printer was not added"
start_cupsd
lpadmin -h "127.0.0.1:$CUPS_PORT" -p office -E -v "ipp://127.0.0.1:$APP_PORT/ipp/print/office" \
  -m everywhere 2>lpadmin.err || fail "lpadmin -m everywhere: $(cat lpadmin.err)"
# The queue converts once its PPD is in place; a job sent before then may
# go out unconverted.
deadline=$((SECONDS + 30))
until lpoptions -h "127.0.0.1:$CUPS_PORT" -p office -l 2>/dev/null | grep -q PageSize; do
  [ $SECONDS -lt $deadline ] || fail "the queue has no PPD"
  sleep 0.1
done
# CUPS's filters run as its own user and keep their files in its TempDir.
chmod 1777 "$WORK/cups/tmp"

# lp_job FILE OPTIONS...: prints FILE on the queue and waits until the
# application has ended its job; the job must have completed.
jobs_ended=0
lp_job() {
  local file=$1 deadline=$((SECONDS + 60)) ended
  shift
  lp -h "127.0.0.1:$CUPS_PORT" -d office "$@" "$file" >lp.out 2>&1 || fail "lp $*: $(cat lp.out)"
  jobs_ended=$((jobs_ended + 1))
  until [ "$(grep -Ec '\[Job [0-9]+\] (Completed|Aborted|Canceled),' app.log)" -ge "$jobs_ended" ]; do
    [ $SECONDS -lt $deadline ] ||
      fail "lp $*: the application did not end the job: $(grep -E '^E' "$WORK/cups/log/error_log" | tail -3)"
    sleep 0.1
  done
  ended=$(grep -E '\[Job [0-9]+\] (Completed|Aborted|Canceled),' app.log | tail -n 1)
  case $ended in
    *Completed,*) ;;
    *) fail "lp $*: $ended $(grep -E '^E' app.log | tail -2) $(grep -E '^E' "$WORK/cups/log/error_log" | tail -2)" ;;
  esac
  grep -Eq 'Send-Document request: +document-format mimeMediaType image/(urf|pwg-raster)' app.log ||
    fail "lp $*: the document did not arrive as raster"
}

# ink_shape: "tall" or "wide", the box of the black pixels of the page the
# interpreter prints from the device file (one page, not blank).
ink_shape() {
  rm -f page-*.pbm
  "$gpcl6" -q -dNOPAUSE -sDEVICE=pbmraw -r50 -o page-%d.pbm "$APP_OUTPUT/office.pcl" >gpcl6.out 2>&1 ||
    fail "the interpreter refused the raster: $(cat gpcl6.out)"
  [ -s page-1.pbm ] && [ ! -e page-2.pbm ] || fail "the raster is not one page"
  python3 - page-1.pbm <<'END'
import sys
data = open(sys.argv[1], 'rb').read()
fields, at = [], 0
while len(fields) < 3:
    while data[at:at + 1].isspace(): at += 1
    if data[at:at + 1] == b'#':
        at = data.index(b'\n', at)
        continue
    start = at
    while not data[at:at + 1].isspace(): at += 1
    fields.append(data[start:at])
width, height = int(fields[1]), int(fields[2])
rows = data[at + 1:]
stride = (width + 7) // 8
xs, ys = [], []
for y in range(height):
    row = rows[y * stride:(y + 1) * stride]
    for i, byte in enumerate(row):
        if byte:
            for bit in range(8):
                if byte & (0x80 >> bit):
                    xs.append(i * 8 + bit)
                    ys.append(y)
if not xs:
    print('blank')
else:
    print('tall' if max(ys) - min(ys) > max(xs) - min(xs) else 'wide')
END
}

gpcl6=$(pcl_interpreter)
printf 'A letter through a print server, one line long enough
and a second one
' >letter.txt
lp_job letter.txt -o landscape
head -c 12 "$APP_OUTPUT/office.pcl" | grep -q "$(printf '\033E\033&l2a0o0E')" || fail "no PCL raster page"
grep -q "$(printf '\033\\*rC\f')" "$APP_OUTPUT/office.pcl" || fail "the raster page has no end"
if [ -x "$gpcl6" ]; then
  [ "$(ink_shape)" = tall ] || fail "lp -o landscape: the lines do not run down the sheet ($(ink_shape))"
  lp_job letter.txt
  [ "$(ink_shape)" = wide ] || fail "lp: the lines of a portrait page do not run across the sheet ($(ink_shape))"
else
  echo "skipped: the page check through the PCL interpreter (no ../shared/tools/gpcl6)"
fi

