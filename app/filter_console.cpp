/*
 * Rewrites the lines a run reports as the scheduler's message lines, flushing each one so that it
 * shows at once. Page reports also set a flag, which the filter hands to its page counter after
 * the run.
 */
#include "filter_console.h"

#include <string>

#include "charsets/converter.h"

namespace tolvern {

namespace {

constexpr std::string_view kProgram = "tolvern: ";

std::string_view without_program(std::string_view line) {
  if (line.starts_with(kProgram)) line.remove_prefix(kProgram.size());
  return line;
}

}  // namespace

std::string filter_message(std::string_view line) {
  constexpr std::string_view kWarning = "warning: ";
  // The program name has to go first: "tolvern: warning: x" then starts with "warning: " and
  // becomes "WARNING: x", where otherwise it would fall through to ERROR.
  line = without_program(line);
  if (line.starts_with(kWarning)) return "WARNING: " + std::string(line.substr(kWarning.size()));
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

void FilterConsole::note(std::string_view line) {
  errors_ << "INFO: " << without_program(line) << '\n';
  errors_.flush();
}

void FilterConsole::printer_page(std::int64_t page) {
  printer_reported_ = true;
  // Page number, then copies: page 3 gives "PAGE: 3 1".
  errors_ << "PAGE: " << page << " 1\n";
  errors_.flush();
}

void FilterConsole::printer_pages(std::int64_t total) {
  printer_reported_ = true;
  errors_ << "PAGE: total " << total << '\n';
  errors_.flush();
}

}  // namespace tolvern
