#include "job/port_name.h"

namespace tolvern {

std::string upper_case(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

void complete_port_name(std::string& port) {
  // Searched as one text, so a piece of it such as "PT1L" or "C" counts too.
  static constexpr std::string_view kPortNames = "LPT1LPT2LPT3COM1COM2COM3COM4LPT4";
  if (kPortNames.find(upper_case(port)) != std::string_view::npos) port += ':';
}

}  // namespace tolvern
