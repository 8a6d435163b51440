#!/usr/bin/env bash
# The Printer Application's web page in headless Chromium, on 127.0.0.1:
# the printer's "Printing Defaults" page opens and shows its settings (a
# screenshot is kept), defaults changed through its form are saved, and the
# next job prints with them: byte for byte what tolvern --batch writes with
# those settings.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/peers.bash"
cd "$WORK"
require_programs chromium node

start_printer_app
touch "$APP_OUTPUT/office.pcl"
add_app_printer office "file://$APP_OUTPUT/office.pcl" || fail "the printer was not added"

mkdir -p profile
node "$E2E_DIR/web/printer_page.js" "$(command -v chromium)" "$WORK/profile" \
  "http://127.0.0.1:$APP_PORT/office/printing" "$WORK/printing.png" \
  lpi=8 cpi=16.67 sides=two-sided-short-edge encoding=raw number-up=2 wrap=on >page.txt 2>page.err ||
  fail "the web page: $(cat page.err)"
# A PNG of the page: its signature, and more than a blank page's bytes.
[ "$(head -c 8 printing.png | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "the screenshot is no PNG"
[ "$(stat -c %s printing.png)" -gt 20000 ] || fail "the screenshot is nearly empty"
for want in lpi=8 cpi=16.67 sides=two-sided-short-edge encoding=raw number-up=2 wrap=on 'banner=Changes saved.'; do
  grep -qx -- "$want" page.txt || fail "after the save the page does not show $want: $(tr '\n' ' ' <page.txt)"
done
[ -n "${SCREENSHOT_DIR:-}" ] && cp printing.png "$SCREENSHOT_DIR/"

printf 'Printed with the defaults of the web page\r\nnaive caf\xc3\xa9\r\n' >letter.txt
app_print office text/plain letter.txt
[ "$JOB_STATE" = completed ] || fail "the job: $JOB_STATE: $JOB_MESSAGE"
run_tolvern --lpi 8 --cpi 16.67 --sides two-sided-short-edge --encoding raw --two-up --wrap \
  letter.txt want.pcl
cmp want.pcl "$APP_OUTPUT/office.pcl" || fail "the job did not print with the defaults set on the web page"
