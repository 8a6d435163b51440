#!/usr/bin/env bash
# Prints random texts with two builds of tolvern and reports every text whose
# print streams differ: formatting codes (every code, the directives, literal
# mode, cut and unknown codes), UTF-8 of several scripts with invalid and cut
# characters, raw bytes and escapes, soft-font blocks naming fonts that exist
# and fonts that do not, long lines and all three line ends, under the
# encodings and several symbol-set lists. Also the preview's text and the
# explainer's lines of each stream. Some texts are printed with a
# configuration file (paper, lines per inch, copies, encoding, symbol sets)
# in place of /etc/tolvern.conf; no other configuration is read. When both
# builds have a tolvern-cups beside tolvern, the texts printed without a
# configuration file also go through both filters (with the PPD that the
# PPD variable names, as the scheduler gives it), their DEBUG: lines aside.
# For checking that a change leaves the output as it was.
#   scripts/compare_output.sh OLD_TOLVERN NEW_TOLVERN [COUNT] [SEED]
set -euo pipefail
old=$(realpath "$1")
new=$(realpath "$2")
# The texts are printed in a folder of their own, so a PPD named from here
# must still be found there.
if [ -n "${PPD:-}" ]; then
  [ -f "$PPD" ] || { echo "compare_output: no PPD at $PPD" >&2; exit 2; }
  PPD=$(realpath "$PPD")
  export PPD
fi
count=${3:-300}
seed=${4:-1}
work=$(mktemp -d "${TMPDIR:-/tmp}/tolvern-compare.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
export HOME=$work XDG_CONFIG_HOME=$work/.config TOLVERN_SYSTEM_CONFIG=$work/none.conf
old_filter=$(dirname "$old")/tolvern-cups
new_filter=$(dirname "$new")/tolvern-cups

python3 - "$count" "$seed" <<'PY'
import os, random, sys
count, seed = int(sys.argv[1]), int(sys.argv[2])
rng = random.Random(seed)
os.makedirs("fonts", exist_ok=True)
for i in range(4):
    with open(f"fonts/f{i}.sfp", "wb") as f:
        f.write(bytes(rng.randrange(256) for _ in range(rng.randrange(1, 3000))))

words = ["the", "quick", "brown", "fox", "Dear", "Sir", "12", "3.5", "-7", "x", "PATH=", "END"]
fixed = "BbUuIiWwEePpZz"
utf8 = ["é", "ü", "ß", "€", "Я", "ж", "Ω", "λ", "ł", "ő", "ş", "ğ", "“", "”", "…", "—", "┌", "─",
        "░", "中", "文", "😀", "ÿ", "Ž", "č", "ё", "ά", "\u00a0", "½", "°", "±"]
def number():
    return rng.choice(["12", "10.5", "-3", "0", ".5", "1e2", "32767", "40000", "&H10", "", "x",
                       "-32768.5", "012", str(rng.randrange(-100, 5000))])
def code():
    kind = rng.randrange(14)
    if kind < 5: return "\\" + rng.choice(fixed)
    if kind == 5: return "\\" + rng.choice("Ff") + rng.choice("0123X ab\\")
    if kind == 6: return "\\" + rng.choice("Hh") + number()
    if kind == 7: return "\\" + rng.choice("Mm") + rng.choice("LlTtRrX") + number()
    if kind == 8: return "\\" + rng.choice("Ss") + rng.choice(["8U", "10U", "0N", "19U", "9R", "8u", "1"])
    if kind == 9: return "\\" + rng.choice("Tt") + number()
    if kind == 10: return "\\" + rng.choice("Dd") + rng.choice(["1", "2", "-1", "3"])
    if kind == 11: return "\\" + rng.choice(["FF", "ff", "LF", "SP", "sp", "lf"])
    if kind == 12: return "\\" + rng.choice("QqRrXG1\\ ")
    return "\\"
def escape():
    return "\x1b" + rng.choice(["(8U", "(s3B", "(s0B", "E", "(10U", "(3X", "(@", "(19U", "(9R",
                                "&p1X", "(", "&l1O", "(12", "(0N"])
def piece(style):
    r = rng.random()
    if style == "plain": return rng.choice(words)
    if style == "coded":
        if r < 0.3: return code()
        return rng.choice(words)
    if style == "utf8":
        if r < 0.4: return "".join(rng.choice(utf8) for _ in range(rng.randrange(1, 6)))
        if r < 0.45: return code()
        return rng.choice(words)
    # mixed: anything
    if r < 0.2: return code()
    if r < 0.4: return "".join(rng.choice(utf8) for _ in range(rng.randrange(1, 4)))
    if r < 0.5: return escape()
    if r < 0.6: return bytes([rng.randrange(1, 32) if rng.random() < 0.5 else rng.randrange(128, 256)]).decode("latin-1")
    return rng.choice(words)
def line(style):
    if rng.random() < 0.02: return "x" * rng.randrange(200, 700)
    n = rng.randrange(0, 14)
    return " ".join(piece(style) for _ in range(n))
def block():
    lines = ["\\LOAD\\"]
    if rng.random() < 0.7: lines.append("PATH=fonts/")
    for _ in range(rng.randrange(0, 4)):
        lines.append(rng.choice(["f0.sfp", "f1.sfp", "f2.sfp", "f3.sfp", "missing.sfp", ""]))
    if rng.random() < 0.9: lines.append("\\END\\")
    return lines
styles = ["plain", "coded", "utf8", "mixed"]
with open("cases", "w") as list_file:
    for i in range(count):
        style = styles[i % 4]
        lines = []
        for _ in range(rng.randrange(1, 120)):
            if rng.random() < 0.03: lines.extend(block())
            else: lines.append(line(style))
        data = b""
        for text in lines:
            raw = text.encode("utf-8") if style != "mixed" else text.encode("utf-8", "surrogateescape")
            if style == "mixed" and rng.random() < 0.05 and len(raw) > 2:
                cut = rng.randrange(1, len(raw)); raw = raw[:cut]
            data += raw + rng.choice([b"\n", b"\r\n", b"\r", b"\n"])
        if rng.random() < 0.02: data += b"\x1a tail"
        with open(f"in{i}.txt", "wb") as f: f.write(data)
        options = rng.choice([[], [], ["--encoding", "utf-8"], ["--encoding", "raw"],
                              ["--symbol-sets", "Roman-8,PC-8"], ["--symbol-sets", "ISO-Latin-1"],
                              ["--symbol-sets", "Windows-Cyrillic,Windows-Greek"],
                              ["--landscape", "--paper", "a4"]])
        config = "none.conf"
        if rng.random() < 0.3:
            config = f"conf{i}.conf"
            with open(config, "w") as f:
                for key, values in [("paper", ["a4", "legal", "letter"]), ("lpi", ["6", "8"]),
                                    ("orientation", ["portrait", "landscape"]),
                                    ("copies", ["1", "3"]), ("encoding", ["auto", "utf-8", "raw"]),
                                    ("symbol-sets", ["PC-8", "Roman-8, Windows Latin 1", "19U"]),
                                    ("font-path", ["fonts/"])]:
                    if rng.random() < 0.4: f.write(f"{key} = {rng.choice(values)}\n")
        list_file.write(f"in{i}.txt {config} {' '.join(options)}\n")
PY

differ=0
# The filter's job options for tolvern's: the lp words of the ones it takes.
lp_words() {
  local words=()
  while [ $# -gt 0 ]; do
    case $1 in
      --landscape) words+=(landscape) ;;
      --paper) words+=("media=$2"); shift ;;
      --*) shift ;;
    esac
    shift
  done
  echo "${words[*]}"
}

filtered() {
  "$1" 1 user title 1 "$2" "$3" >"$4.pcl" 2>"$4.all" </dev/null && status=0 || status=$?
  grep -v '^DEBUG:' "$4.all" >"$4.err" || true
  echo "$status" >>"$4.err"
}

while read -r file config options; do
  export TOLVERN_SYSTEM_CONFIG=$work/$config
  # shellcheck disable=SC2086
  "$old" --batch $options "$file" old.pcl >old.err 2>&1 </dev/null && old_status=0 || old_status=$?
  # shellcheck disable=SC2086
  "$new" --batch $options "$file" new.pcl >new.err 2>&1 </dev/null && new_status=0 || new_status=$?
  if [ "$old_status" != "$new_status" ] || ! cmp -s old.pcl new.pcl || ! cmp -s old.err new.err; then
    echo "DIFFERS: $file $options (status $old_status / $new_status)"
    differ=$((differ + 1))
    continue
  fi
  # shellcheck disable=SC2086
  "$old" --batch --preview $options "$file" >old.txt 2>&1 </dev/null || true
  # shellcheck disable=SC2086
  "$new" --batch --preview $options "$file" >new.txt 2>&1 </dev/null || true
  cmp -s old.txt new.txt || { echo "PREVIEW DIFFERS: $file $options"; differ=$((differ + 1)); }
  "$old" --explain old.pcl >old.txt 2>&1 </dev/null || true
  "$new" --explain old.pcl >new.txt 2>&1 </dev/null || true
  cmp -s old.txt new.txt || { echo "EXPLAINER DIFFERS: $file $options"; differ=$((differ + 1)); }
  rm -f old.pcl new.pcl
  if [ "$config" = none.conf ] && [ -x "$old_filter" ] && [ -x "$new_filter" ]; then
    # shellcheck disable=SC2086
    words=$(lp_words $options)
    filtered "$old_filter" "$words" "$file" old
    filtered "$new_filter" "$words" "$file" new
    if ! cmp -s old.pcl new.pcl || ! cmp -s old.err new.err; then
      echo "FILTER DIFFERS: $file '$words'"
      differ=$((differ + 1))
    fi
  fi
done <cases
echo "$count texts, $differ differ"
[ "$differ" -eq 0 ]
