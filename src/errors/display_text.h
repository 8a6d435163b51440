#pragma once

#include <string>
#include <string_view>

namespace tolvern {

// A job's byte string as a line of standard error shows it: code page 437
// letters as the locale writes them, control bytes as \xHH, so a file name
// can never move the user's cursor or change the terminal.
std::string display_text(std::string_view bytes);

// A text the system gave (an error's detail, already in the locale's own
// characters): only the control bytes are shown as \xHH.
std::string display_system_text(std::string_view text);

}  // namespace tolvern
