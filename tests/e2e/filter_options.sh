#!/usr/bin/env bash
# tolvern-cups as the scheduler runs it: job-id user title copies options
# file, the queue's PPD named by PPD, the stream on standard output. A job's
# options give the very stream tolvern writes with the options they stand
# for; a value no setting takes fails the job with an ERROR: line for the
# scheduler's log, and no option's value can bring in another option.
source "$(dirname "$0")/lib.sh"
: "${TOLVERN_CUPS:?set TOLVERN_CUPS to the CUPS filter under test}"
: "${TOLVERN_PPD:?set TOLVERN_PPD to the compiled PPD}"
[ -f "$TOLVERN_PPD" ] || fail "no PPD at $TOLVERN_PPD (ppdc, from cups-ppdc, compiles it)"
cd "$WORK"
printf 'Dear reader,\r\nthis letter went through a Tolvern queue.\r\n' >letter.txt

# filter OPTIONS: runs the filter on the letter; its status in $status.
filter() {
  status=0
  PPD=$TOLVERN_PPD "$TOLVERN_CUPS" 7 ann letter 1 "$1" letter.txt >got.pcl 2>err.txt || status=$?
}

# same_stream OPTIONS [TOLVERN_OPTION...]: the job prints as tolvern does.
same_stream() {
  local options=$1
  shift
  "$TOLVERN" --batch "$@" letter.txt want.pcl 2>want.err || fail "tolvern $*: $(cat want.err)"
  filter "$options"
  [ "$status" -eq 0 ] || fail "'$options': status $status: $(grep -v '^DEBUG' err.txt)"
  cmp -s want.pcl got.pcl || fail "'$options' does not print as tolvern $*: $(head -c 60 got.pcl | od -c | head -4)"
}

# refused OPTIONS MESSAGE: the job fails, saying why.
refused() {
  filter "$1"
  [ "$status" -eq 1 ] || fail "'$1': status $status, expected 1"
  grep -qxF -- "ERROR: $2" err.txt || fail "'$1': no 'ERROR: $2' in: $(cat err.txt)"
}

same_stream ""
same_stream "orientation-requested=3" --portrait
same_stream "orientation-requested=4" --landscape
# The reverse orientations print as their plain forms.
same_stream "orientation-requested=5" --landscape
same_stream "orientation-requested=6" --portrait
# 7 is IPP's "none": no orientation asked, so the configuration's holds.
mkdir -p "$(dirname "$TOLVERN_SYSTEM_CONFIG")"
printf 'orientation = landscape\n' >"$TOLVERN_SYSTEM_CONFIG"
same_stream "orientation-requested=7" --landscape
same_stream "orientation-requested=7 portrait" --portrait
rm "$TOLVERN_SYSTEM_CONFIG"
same_stream "landscape media=A4 sides=two-sided-long-edge" --landscape --paper a4 \
  --sides two-sided-long-edge
same_stream "PageSize=Env10 InputSlot=Manual lpi=8" --paper com10 --tray manual --lpi 8

refused "orientation-requested=8" \
  "invalid value '8' for -o orientation-requested (it takes 3 for portrait, 4 for landscape)"
# A quoted value with a blank is one value: it sets no lpi of its own.
refused "orientation-requested='4 lpi=8'" \
  "invalid value '4 lpi=8' for -o orientation-requested (it takes 3 for portrait, 4 for landscape)"
echo PASS
