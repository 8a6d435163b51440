/*
 * Supplies the two fixed texts of the command line, the help page and the version line, as strings
 * returned by value. Neither function takes an argument, reads the settings or writes anything, so
 * they can be called in any order and as often as wanted, and where the text goes is up to the
 * caller. Both texts already end in a line feed, so a caller that adds its own gets a blank line
 * after them.
 */
#include "options.h"

namespace tolvern {

// The whole page is one raw string literal: quotes need no escaping, a backslash would come out as
// typed, and every line break and blank is output. The text starts directly after the opening
// parenthesis, so no empty line comes first. The literal ends at the first closing parenthesis
// followed by a double quote, so that pair can't stand in the text unless the literal gets a
// delimiter. Defaults and ranges, such as 300 seconds, port 9100 or copies 1 to 999, are typed in
// here, not computed: a change to one elsewhere doesn't reach this page. Option descriptions start
// after 25 columns; a longer option puts its description on the next line.
std::string help_text() {
  return R"(Usage: tolvern [OPTIONS] [FILE [PORT...]]
Print a plain text file on a PCL laser printer. Without FILE the settings
menu is edited first; FILE - reads standard input. Options may stand before
or after FILE; -- ends them.

Options:
  -n, --copies N         copies, 1 to 999 (-o copies=N)
      --landscape, --portrait
                         orientation (-o landscape, -o portrait,
                         -o orientation-requested=4 or 3)
      --paper NAME       letter, legal, executive, ledger (11x17 in), a4, a3,
                         a5, b5 (ISO), jis-b5, monarch, com10, dl, c5 (either
                         case), an IPP name such as iso_a4_210x297mm, or a
                         PCL code 2, 3, 1, 6, 26, 27, 25, 100, 45, 80, 81, 90,
                         91 (-o media=NAME)
      --lpi 6|8          lines per inch (-o lpi=6|8)
      --tray SOURCE      the paper source: current, upper (the main tray),
                         manual, envelope (manual envelope feed), lower,
                         large-capacity, envelope-feeder, auto, or its number
                         0 to 7 (-o InputSlot=SOURCE, -o media-source=SOURCE,
                         -o media=SIZE,SOURCE)
      --sides SIDES      one-sided, two-sided-long-edge, two-sided-short-edge
                         (-o sides=SIDES); sent only when given
      --cpi N            characters per inch, 1 to 99.99 (10, 12, 16.67 ...;
                         12 when not given) (-o cpi=N)
      --page-left N, --page-right N, --page-top N, --page-bottom N
                         margins in points (1/72 inch) from the sheet's
                         edges (-o page-left=N ...); the printer's own where
                         not given
      --encoding auto|utf-8|raw
                         how the text is read: auto (the default) prints
                         UTF-8 characters in the printer's symbol sets and
                         every other byte as it is; utf-8 prints a byte that
                         is not UTF-8 as "?"; raw sends the text byte for byte
      --symbol-sets LIST the printer's symbol sets to use, in order, by name
                         or ID separated by commas (default: PC-8,
                         Windows-Latin-1, Windows-Latin-2, Windows-Cyrillic,
                         Windows-Greek, Windows-Turkish; also Roman-8,
                         ISO-Latin-1, ISO-Latin-2, PC-852, PC-850,
                         ISO-Cyrillic, PC-Cyrillic, ISO-Greek, ISO-Latin-5,
                         PC-Turkish)
      --pjl, --no-pjl    wrap the job in PJL, for a printer that speaks it (off
                         by default): its name on the printer's panel, and on
                         a network, USB or serial printer the printer's own
                         report of the pages printed at the end
      --pjl-timeout SECONDS
                         how long that report is waited for (300)
Listings (each off unless given, in the printer's own fonts):
      --header           a bold line at the top of every page: the file's name
                         (standard input: the -t title), its date and
                         "Page N of M" (-o prettyprint)
      --line-numbers     each line of the file starts with its number
      --pages LIST       only those pages, such as 1-3,7,10- (-P LIST,
                         -o page-ranges=LIST); the codes and soft fonts of
                         the others still take effect
      --two-up           two pages side by side on a landscape sheet
                         (-o number-up=2)
      --wrap             a line too long for the page goes on on the next
                         line, broken at a blank (-o wrap=true)
  -o OPTIONS             lp's job options, several separated by blanks or in
                         several -o: landscape, portrait,
                         orientation-requested=3|4, media=SIZE[,SOURCE],
                         InputSlot=SOURCE, copies=N, sides=SIDES, cpi=N,
                         lpi=6|8, page-left=POINTS, page-right=POINTS,
                         page-top=POINTS, page-bottom=POINTS, prettyprint,
                         page-ranges=LIST, number-up=1|2, wrap=true|false,
                         and a PPD's PageSize=, Duplex=; options for images
                         and documents
                         (fit-to-page, scaling, mirror ...) are ignored,
                         saying so; any other word is an error
  -d DEST                the CUPS queue DEST, as lp takes it (cups:DEST)
  -t TITLE               the job's name on a CUPS queue or IPP printer
                         (the text file's name when not given)
      --output FILE      write to FILE, created or replaced whatever it holds
                         (never the text file); - is standard output
      --preview          show the pages FILE gives, in a pager (PgUp, PgDn,
                         Home, End, arrows; q leaves), nothing printed; without
                         a terminal, the pages as text and a summary line
      --explain          FILE is a PCL stream: one line per command
      --batch            draw nothing and read no key (also when not on a
                         terminal)
      --quiet            no sounds
  -v, --verbose          tell on standard error what was decided: the port,
                         the set-up sequence in words, a print job's id
  -h, --help             show this help
      --version          show the version
      --                 end of options

Ports (PORT, or the menu's Printer Port field):
  LPT1..LPT4, PRN     /dev/usb/lp0..3, else /dev/lp0..3
  COM1..COM4[:BAUD,PARITY,DATA,STOP]  /dev/ttyS0..3 (9600,N,8,1)
  NUL                 /dev/null
  socket://HOST[:PORT][?OPTIONS]  raw TCP printer (port 9100); CUPS's
                      contimeout=SECONDS and waiteof=false are honoured
  cups:[QUEUE]        a CUPS queue (the default destination without QUEUE)
  ipp://... ipps://...  an IPP printer
  -                   standard output
  anything else       a file or device path; an existing file is written
                      only when it is empty or holds a print stream

Configuration, later ones winning: the built-in defaults, /etc/tolvern.conf,
$XDG_CONFIG_HOME/tolvern/tolvern.conf (~/.config/tolvern/tolvern.conf), then
the options. Lines of "key = value" and "# comments"; keys: port, font-path,
copies, orientation, paper, lpi, tray, sides, encoding, symbol-sets, cpi,
page-left, page-right, page-top, page-bottom, pjl (on or off), pjl-timeout,
header, line-numbers, two-up, wrap (on or off), pages, with the options'
values.

Environment:
  TOLVERN_PORT      the port when none is named (over the configuration)
  LPDEST, PRINTER   a CUPS queue as the port, under the configuration's
  CUPS_SERVER       the CUPS server for cups: ports and its default
                    destination, the port when none of the above names one
                    (what lpstat -d shows: lpoptions' default, else the
                    server's); else the built-in LPT1:
  XDG_CONFIG_HOME   where the user's configuration file is
  LANG, LC_ALL      UTF-8 names and screen
  TERM              the terminal type

Exit status: 0 printed, 1 error, 2 bad command line, 3 cancelled (also at
the printer's panel, as its PJL report says).
)";
}

// The compiler joins the three adjacent literals into one, which works only while TOLVERN_VERSION
// expands to a string literal; a bare number or a variable there would not compile. The blank
// inside the first literal separates name and version in the output, so a version of "1.2" gives
// "tolvern 1.2" and a line feed. The blank between that literal's closing quote and the macro is
// needed too: without it the macro's name would be read as a literal suffix and not be expanded.
// The printer application hands the same macro to papplMainloop, so it has to stay usable as a
// plain C string as well.
std::string version_text() {
  return "tolvern " TOLVERN_VERSION "\n";
}

}  // namespace tolvern
