#!/usr/bin/env bash
# Output never waits on input: the first line of a pipe that then stalls
# reaches the printer at once, not with the next line.
source "$(dirname "$0")/lib.sh"
cd "$WORK"

mkfifo printer
cat printer >got.pcl &
reader=$!
# The second line comes 4 s after the first.
(printf 'first\n'; sleep 4; printf 'second\n') | "$TOLVERN" --batch - printer &
job=$!
begun=$(date +%s%N)
# A loaded machine may take a while; the next line would take 4 s.
deadline=$((begun + 2500000000))
while ! grep -q first got.pcl 2>/dev/null; do
  [ "$(date +%s%N)" -lt $deadline ] || fail "the first line waited for the next one"
  sleep 0.01
done
echo "first line after $(( ($(date +%s%N) - begun) / 1000000 )) ms"
grep -q second got.pcl && fail "the second line came early: the test proves nothing"
wait $job || fail "the job failed"
wait $reader
printf '\033*c0F\033E\033&l2a0o8c66p0h1X\033(s12H\033&k10Hfirst\r\nsecond\r\n\f\r\n' >want.pcl
cmp want.pcl got.pcl || fail "printer bytes differ"

# A line that ends in a lone CR goes out too, before the byte after it comes.
cat printer >got.pcl &
reader=$!
(printf 'cr line\r'; sleep 4; printf '\nnext\r\n') | "$TOLVERN" --batch - printer &
job=$!
begun=$(date +%s%N)
deadline=$((begun + 2500000000))
while ! grep -q 'cr line' got.pcl 2>/dev/null; do
  [ "$(date +%s%N)" -lt $deadline ] || fail "a line ended by CR waited for the next byte"
  sleep 0.01
done
wait $job || fail "the CR job failed"
wait $reader
printf '\033*c0F\033E\033&l2a0o8c66p0h1X\033(s12H\033&k10Hcr line\r\nnext\r\n\f\r\n' >want.pcl
cmp want.pcl got.pcl || fail "CR job: printer bytes differ"
echo PASS
