#pragma once

#include <string>
#include <string_view>

namespace tolvern {

// The colon rule: a port name that occurs anywhere in the text of the port
// names (upper-cased) gets a ":" appended. "lpt2" becomes "lpt2:"; "LPT1:"
// stays as it is.
void complete_port_name(std::string& port);

}  // namespace tolvern
