#pragma once

#include <string>
#include <string_view>

namespace tolvern {

// Letters a-z upper-cased; every other byte unchanged.
std::string upper_case(std::string_view text);

// The colon rule: a port name that occurs anywhere in the text of the port
// names (upper-cased) gets a ":" appended. "lpt2" becomes "lpt2:"; "LPT1:"
// stays as it is.
void complete_port_name(std::string& port);

}  // namespace tolvern
