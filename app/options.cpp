#include "options.h"

namespace tolvern {

std::string help_text() {
  return R"(Usage: tolvern [OPTIONS] [FILE [PORT]]
Print a plain text file on a PCL laser printer. Without FILE the settings
menu is edited first; FILE - reads standard input.

Options:
  --batch     draw nothing and read no key (also when not on a terminal)
  --quiet     no sounds
  --help      show this help
  --version   show the version
  --          end of options

Ports (PORT, or the menu's Printer Port field):
  LPT1..LPT4, PRN     /dev/usb/lp0..3, else /dev/lp0..3
  COM1..COM4[:BAUD,PARITY,DATA,STOP]  /dev/ttyS0..3 (9600,N,8,1)
  NUL                 /dev/null
  socket://HOST[:PORT]  raw TCP printer (port 9100)
  cups:[QUEUE]        a CUPS queue (the default destination without QUEUE)
  ipp://... ipps://...  an IPP printer
  anything else       a file or device path

Exit status: 0 printed, 1 error, 2 bad command line, 3 cancelled.
)";
}

std::string version_text() { return "tolvern " TOLVERN_VERSION "\n"; }

}  // namespace tolvern
