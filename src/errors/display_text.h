#pragma once

#include <string>
#include <string_view>

namespace tolvern {

// A job's byte string as a line of standard error shows it: code page 437
// letters as the locale writes them, control bytes as \xHH, so a file name
// can never move the user's cursor or change the terminal.
std::string display_text(std::string_view bytes);

}  // namespace tolvern
