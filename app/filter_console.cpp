#include "filter_console.h"

#include <string>

#include "charsets/converter.h"

namespace tolvern {

std::string filter_message(std::string_view line) {
  constexpr std::string_view kProgram = "tolvern: ";
  if (line.starts_with(kProgram)) line.remove_prefix(kProgram.size());
  // A font skipped and characters printed as "?" leave the job going on.
  const bool warning = line.ends_with("(skipped)") ||
                       line.find(charsets::kPrintedAsStandIn) != std::string_view::npos;
  const std::string_view level = warning ? "WARNING: " : "ERROR: ";
  return std::string(level) + std::string(line);
}

void FilterConsole::report(std::string_view line) {
  errors_ << filter_message(line) << '\n';
  errors_.flush();
}

}  // namespace tolvern
