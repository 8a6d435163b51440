#pragma once

#include <string>
#include <string_view>

namespace tolvern {

// A name's bytes, or a text that holds them, as a line of standard error
// shows it: the characters of the locale as they are, control bytes and
// bytes that are no character of the locale as \xHH, so a file name can
// never move the user's cursor or change the terminal.
std::string display_text(std::string_view bytes);

// A text the system gave (an error's detail, which holds names): shown by
// the same rule.
std::string display_system_text(std::string_view text);

}  // namespace tolvern
