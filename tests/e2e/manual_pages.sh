#!/usr/bin/env bash
# The manual pages as a user gets them: installed (cmake --install) each in
# its section, compressed, and rendered by groff -ww -man without a warning
# and without a preprocessor; every option a program's --help lists stands
# in its page spelled as --help spells it (a font escape gone wrong glues
# letters to a value name: "--paper NAMER"), the page's synopsis is the
# usage line of --help, and the pages its SEE ALSO names of ours exist.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/peers.bash"
require_programs groff gzip cmake
cd "$WORK"
: "${TOLVERN_BUILD_DIR:?set TOLVERN_BUILD_DIR to the build folder}"
docs=$TOLVERN_SOURCE_DIR/docs

DESTDIR=$WORK/installed cmake --install "$TOLVERN_BUILD_DIR" --prefix /usr >install.log 2>&1 ||
  fail "cmake --install: $(tail -5 install.log)"
man_dir=$WORK/installed/usr/share/man

# render FILE: the page as text, one paragraph a line (no hyphenation, long
# lines), with no bold or underline; groff's warnings in warnings.txt.
render() {
  groff -ww -man -Tutf8 -rHY=0 -rLL=1000n -P-cbou "$1" 2>warnings.txt
}

# Stands TEXT in FILE, as a whole (nothing glued to either end)? Case is not
# minded: --help says a value ON|OFF where the page shows on|off.
has_words() {
  local pattern
  pattern=$(printf '%s' "$1" | sed 's/[][\.|$^*+?(){}/]/\\&/g')
  grep -qiE -- "(^|[^[:alnum:]-])$pattern([^[:alnum:]]|\$)" "$2"
}

# The options --help lists: each "--name VALUE" or "-x VALUE" at the head
# of the lines that begin with an option (two or six blanks in), a line a
# word. A VALUE is a name in capitals (N, LIST, ON|OFF) or a list of words
# (6|8, auto|utf-8|raw); the text after it is the option's description.
help_options() {
  local option='-{1,2}[[:alnum:]][[:alnum:]-]*( ([A-Z0-9][A-Z0-9|._-]*|[[:alnum:].-]+(\|[[:alnum:].-]+)+))?'
  sed -n -E 's/^(  |      )(-.*)/\2/p' "$1" | grep -oE "^$option(, $option)*" |
    sed 's/, /\n/g' || true
}

# The usage lines of --help: the first line without "Usage: ", and the lines
# under it that begin with the program's name, blanks made one.
usage_lines() {
  local program=$2
  sed -n -E "1s/^Usage: //p; 2,/^[^ ]/s/^ +($program .*)/\1/p" "$1" | tr -s ' '
}

for page in tolvern.1 tolvern-setup.1 tolvern-cups.8; do
  [ -f "$docs/$page" ] || fail "there is no manual page $page in $docs"
done
for source in "$docs"/*.[1-8]; do
  page=$(basename "$source")
  name=${page%.*}
  section=${page##*.}
  case $name in
    tolvern) program=$TOLVERN ;;
    tolvern-setup) program=$TOLVERN_SETUP ;;
    tolvern-cups) program=$TOLVERN_CUPS ;;
    tolvern-printer-app)
      # Built and installed only with PAPPL; its --help is PAPPL's own.
      [ -n "${TOLVERN_PRINTER_APP:-}" ] || continue
      program=
      ;;
    *) fail "$page: a page of no program of ours" ;;
  esac
  installed=$man_dir/man$section/$page.gz
  [ -f "$installed" ] || fail "$page is not installed as man$section/$page.gz"
  gzip -dc "$installed" >"$page" || fail "$installed does not decompress"
  cmp -s "$source" "$page" || fail "the installed $page is not docs/$page"

  # man(1) runs a preprocessor a page asks for on its first line; groff -man
  # does not, and would print a table's layout lines as text.
  first=$(head -n 1 "$page")
  case $first in
    "'\\\" "*) fail "$page asks for a preprocessor: $first" ;;
  esac
  groff -ww -man -Tutf8 "$page" >/dev/null 2>warnings.txt
  [ ! -s warnings.txt ] || fail "groff warns of $page: $(cat warnings.txt)"
  render "$page" >"$name.txt"
  [ ! -s warnings.txt ] || fail "groff warns of $page on long lines: $(cat warnings.txt)"
  grep -qx "NAME" "$name.txt" && grep -qE "^ +$name - " "$name.txt" ||
    fail "$page has no NAME line for $name"

  # Its SEE ALSO: the pages of ours it names exist.
  while read -r reference; do
    [ -f "$docs/${reference%(*}.$(tr -dc 1-8 <<<"$reference")" ] ||
      fail "$page: SEE ALSO names $reference, which is no page of ours"
  done < <(sed -n '/^SEE ALSO$/,/^[A-Z]/p' "$name.txt" | grep -oE 'tolvern[a-z-]*\([1-8]\)')

  [ -n "$program" ] || continue
  "$program" --help >help.txt 2>&1 || fail "$name --help: status $?"
  sed -n '/^SYNOPSIS$/,/^[A-Z]/p' "$name.txt" | sed -E 's/^ +//' | tr -s ' ' >synopsis.txt
  while read -r usage; do
    grep -qxF -- "$usage" synopsis.txt ||
      fail "$page: the synopsis has not --help's usage '$usage': $(cat synopsis.txt)"
  done < <(usage_lines help.txt "$name")
  options=$(help_options help.txt)
  [ -n "$options" ] || fail "$name --help lists no options: $(cat help.txt)"
  while read -r option; do
    has_words "$option" "$name.txt" || fail "$page lacks '$option' as --help spells it"
  done <<<"$options"
done
echo PASS
