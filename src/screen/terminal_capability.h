#pragma once

#include <string>
#include <string_view>

namespace tolvern {

// A terminal capability string without its padding ("$<5>"), which only
// the library's output routine understands: the bytes as they may be
// written straight to the terminal (by the terminal rescue, say).
std::string without_padding(std::string_view capability);

}  // namespace tolvern
