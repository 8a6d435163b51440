#pragma once

#include <string>
#include <string_view>

#include "platform/device_setup.h"

namespace tolvern {

// The line settings written after a serial port's colon, as DOS wrote them:
// SPEED,PARITY,DATA,STOP, as in "COM2:19200,N,8,1".
//
// - SPEED: a baud rate the system knows (50 to 4000000), or the two-digit
//   form of the DOS MODE command (11, 15, 30, 60, 12, 24, 48, 96, 19 for
//   110 to 19200);
// - PARITY: N (none), E (even), O (odd), M (mark) or S (space), either case;
// - DATA: 5 to 8 bits;
// - STOP: 1 or 2 bits.
//
// Fields may be left off at the end or left empty ("COM1:,E" is 9600 baud,
// even parity, 8 data bits, 1 stop bit); blanks around a field are ignored.
// An empty text is the default, 9600 baud 8N1.
struct LineSettingsText {
  LineSettings settings;
  std::string problem;  // what is wrong with the text; empty when it was understood

  bool understood() const { return problem.empty(); }
};

LineSettingsText parse_line_settings(std::string_view text);

// The settings a text asks for on the serial line `name`. Text that is not
// understood is a port that cannot be opened as asked: SystemFailure 68, its
// detail naming the line, the text and what is wrong with it.
LineSettings require_line_settings(std::string_view text, std::string_view name);

}  // namespace tolvern
