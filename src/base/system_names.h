#pragma once

#include <string>
#include <string_view>

#include "base/utf8_locale.h"

namespace tolvern {

// A name keeps two forms. Its bytes are what the system gets, exactly as
// they came from the command line, a configuration or a PATH= line, in every
// locale. Its cells are what the 80x25 screen shows: code page 437 where a
// character has a code page 437 form, one stand-in glyph where it has none.

// The name handed to the system for a job's byte string: backslashes become
// "/" and trailing blanks are dropped; every other byte stays as it is.
std::string system_name(std::string_view name);

// As system_name, but backslashes stay: for names that are no paths
// (a print queue, a host).
std::string system_text(std::string_view name);

// The cell shown for a character that has no code page 437 form, and for a
// byte that is no character of the locale: the small square (254).
inline constexpr char kStandInCell = static_cast<char>(254);

// The screen cells of a name's bytes. In a UTF-8 locale each character
// becomes its code page 437 cell or the stand-in; elsewhere ASCII stays and
// every other byte is the stand-in.
std::string screen_cells(std::string_view bytes);
std::string screen_cells(std::string_view bytes, bool utf8);

// The bytes of a name typed into a field of the screen: the typed code page
// 437 cells, sent as UTF-8 when the locale is UTF-8 (ASCII stays as it is).
std::string name_from_cells(std::string_view cells);
std::string name_from_cells(std::string_view cells, bool utf8);

// Bytes as a line of standard error shows them, so that no name can move
// the user's cursor or change the terminal: control bytes (C1 controls
// too) and bytes that are no character of the locale as \xHH; characters
// of the locale as they are.
std::string display_bytes(std::string_view bytes);
std::string display_bytes(std::string_view bytes, bool utf8);

}  // namespace tolvern
