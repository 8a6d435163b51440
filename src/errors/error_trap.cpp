#include "errors/error_trap.h"

#include "base/status_numbers.h"
#include "base/system_names.h"
#include "errors/display_text.h"
#include "platform/error_numbers.h"
#include "screen/fitted_text.h"
#include "screen/window_specs.h"

namespace tolvern {
namespace {

bool names_the_file(int number) {
  return number == error_number::kFileNotFound || number == error_number::kPathNotFound ||
         number == error_number::kPathFileAccess;
}

bool is_printer_error(int number) {
  switch (number) {
    case error_number::kDeviceIoError:
    case error_number::kDeviceUnavailable:
    case error_number::kBufferOverflow:
    case error_number::kOutOfPaper:
    case error_number::kDeviceFault:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string error_message(int number, int location, const std::string& name) {
  if (number == error_number::kNotAPrintFile) {
    return name + " is not a print file; it is left as it is (use --output to replace it)";
  }
  if (names_the_file(number)) return name + " NOT FOUND";
  if (number == error_number::kDeviceTimeout) return {};
  if (is_printer_error(number)) return "PRINTER ERROR -- PLEASE TRY AGAIN";
  return "ERROR # " + std::to_string(number) + " AT " + std::to_string(location);
}

namespace {

// The message as the window shows it: a file name shortened so the whole
// message fits the window (the report line keeps the name whole).
std::string window_message(int number, int location, const std::string& file_to_print,
                           int columns) {
  if (names_the_file(number)) {
    return fitted_message("", screen_cells(file_to_print), " NOT FOUND", columns);
  }
  return screen_cells(error_message(number, location, file_to_print));
}

}  // namespace

std::string error_report_line(const RunError& error, const std::string& name) {
  const int location = location_number(error.location);
  const std::string message = error_message(error.number, location, name);
  std::string line = "tolvern: ";
  // The refusal is no failure of the system: its words say all there is.
  if (error.number == error_number::kNotAPrintFile) return line + display_text(message);
  // What failed and why, as the failing operation tells it, then where.
  if (!error.detail.empty()) {
    return line + display_system_text(error.detail) + " (error " + std::to_string(error.number) +
           " at " + std::to_string(location) + ")";
  }
  // A failure with no words of its own (a code's bad argument): the window's.
  if (!message.empty()) line += display_text(message) + " ";
  line += "(error " + std::to_string(error.number) + ", " +
          std::string(error_meaning(error.number)) + ", at " + std::to_string(location) + ")";
  return line;
}

int error_trap(Run& run, const RunError& error) {
  // A message that names a file names the port when the failing operation
  // was on the port, else the file being read.
  const std::string& name =
      is_port_operation(error.location) ? run.settings.printer_port : run.file_named_in_errors();
  run.open_window(kErrorWindow);
  run.windows().window_print_centered(
      1, window_message(error.number, location_number(error.location), name,
                        run.windows().interior_columns()));
  run.show();
  run.console().report(error_report_line(error, name));
  run.release_streams();
  return exit_status::kRunError;
}

}  // namespace tolvern
