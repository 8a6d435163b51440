#include "job/port_name.h"

#include "base/ascii.h"

namespace tolvern {

void complete_port_name(std::string& port) {
  // Searched as one text, so a piece of it such as "PT1L" or "C" counts too.
  static constexpr std::string_view kPortNames = "LPT1LPT2LPT3COM1COM2COM3COM4LPT4";
  if (kPortNames.find(ascii_upper(port)) != std::string_view::npos) port += ':';
}

}  // namespace tolvern
