/*
 * Reads the error number back out of a report line and sorts it by what it says about the printer,
 * with None for a line without a readable number.
 */
#include "printer_app/printer_trouble.h"

#include <charconv>

#include "base/status_numbers.h"

namespace tolvern::printer_app {

PrinterTrouble trouble_of(std::string_view report_line) {
  constexpr std::string_view kError = "(error ";
  // The last match counts, so the same words earlier in the line, as in a file name, are passed
  // over.
  const std::size_t at = report_line.rfind(kError);
  if (at == std::string_view::npos) return PrinterTrouble::None;
  const std::string_view digits = report_line.substr(at + kError.size());
  int number = 0;
  // Parsing stops at the first character that is no digit: "68, ... at 310)" gives 68.
  if (std::from_chars(digits.data(), digits.data() + digits.size(), number).ec != std::errc{}) {
    return PrinterTrouble::None;
  }
  switch (number) {
    case error_number::kDeviceUnavailable:
    case error_number::kDeviceTimeout:
    case error_number::kDeviceIoError:
      return PrinterTrouble::Offline;
    case error_number::kOutOfPaper:
      return PrinterTrouble::MediaEmpty;
    case error_number::kDeviceFault:
      return PrinterTrouble::Other;
    default:
      return PrinterTrouble::None;
  }
}

}  // namespace tolvern::printer_app
