#pragma once

#include <string_view>

namespace tolvern::printer_app {

// What a job's failure says about the printer, for printer-state-reasons.
enum class PrinterTrouble {
  None,        // no failure of the printer's own (a bad file, a font)
  Offline,     // not reachable, not answering, off-line
  MediaEmpty,  // out of paper
  Other,       // the printer reports an error
};

// The trouble the run's error line names: "... (error 68, ... at 310)".
PrinterTrouble trouble_of(std::string_view report_line);

}  // namespace tolvern::printer_app
