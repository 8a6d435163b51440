/*
 * Throws when asked for a key, and flushes after each reported line.
 */
#include "screen/batch_console.h"

#include <stdexcept>

namespace tolvern {

int BatchConsole::wait_key(const CellScreen&) {
  throw std::logic_error("a key was asked for in batch mode");
}

void BatchConsole::report(std::string_view line) {
  errors_ << line << '\n';
  errors_.flush();
}

}  // namespace tolvern
