/*
 * Relabels a reported line by its ending and flushes it at once for the scheduler.
 */
#include "filter_console.h"

#include <string>

namespace tolvern {

std::string filter_message(std::string_view line) {
  constexpr std::string_view kProgram = "tolvern: ";
  if (line.starts_with(kProgram)) line.remove_prefix(kProgram.size());
  // "tolvern: x (skipped)" comes out as "WARNING: x (skipped)".
  const std::string_view level = line.ends_with("(skipped)") ? "WARNING: " : "ERROR: ";
  return std::string(level) + std::string(line);
}

void FilterConsole::report(std::string_view line) {
  errors_ << filter_message(line) << '\n';
  errors_.flush();
}

}  // namespace tolvern
