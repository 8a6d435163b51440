/*
 * Copies a terminal capability string byte by byte and drops each complete "$<...>" mark, so
 * "a$<5>b" gives "ab"; an unclosed mark stays as text.
 */
#include "screen/terminal_capability.h"

namespace tolvern {

std::string without_padding(std::string_view capability) {
  std::string result;
  for (std::size_t i = 0; i < capability.size(); ++i) {
    if (capability[i] == '$' && i + 1 < capability.size() && capability[i + 1] == '<') {
      const std::size_t end = capability.find('>', i);
      if (end != std::string_view::npos) {
        i = end;
        continue;
      }
    }
    result.push_back(capability[i]);
  }
  return result;
}

}  // namespace tolvern
