#include "job/job_start.h"

#include "base/ascii.h"
#include "base/status_numbers.h"
#include "errors/run_error.h"
#include "job/port_name.h"
#include "screen/window_specs.h"

namespace tolvern {
namespace {

constexpr std::string_view kResetSequence =
    "\x1b*c0F\x1b"
    "E";

bool text_file_exists(Run& run) {
  const std::string& file = run.settings.file_to_print;
  return file == "-" || run.files().file_exists(file);
}

void show_file_and_port_lines(Run& run) {
  JobSettings& settings = run.settings;
  run.windows().window_print(14, 1, "      File To Print:" + ascii_upper(settings.file_to_print));
  complete_port_name(settings.printer_port);
  run.windows().window_print(15, 1, "       Printer Port:" + ascii_upper(settings.printer_port));
}

void refuse_port_that_is_the_text_file(Run& run) {
  const JobSettings& settings = run.settings;
  if (settings.file_to_print != "-" &&
      run.files().same_file(settings.printer_port, settings.file_to_print)) {
    throw RunError{error_number::kPortIsTextFile, Location::OpenPort,
                   "the printer port is the file being printed"};
  }
}

void open_printer_port(Run& run) {
  if (run.printer) {
    at(Location::ClosePort, [&] { run.printer->finish(); });
    run.printer.reset();
  }
  // Opening can wait too (a printer FIFO without a reader, a network printer).
  run.show();
  PortRequest request;
  request.name = run.settings.printer_port;
  request.job_name = run.settings.file_to_print;
  request.before_block = [&run] { run.show(); };
  run.printer = at(Location::OpenPort, [&] { return run.ports().open(request); });
  at(Location::WriteReset, [&] {
    run.printer->write(kResetSequence);
    run.printer->write(run.setup_sequence);
  });
}

void show_not_found(Run& run) {
  run.open_window(kNotFoundWindow);
  run.windows().window_print_centered(1,
                                      run.settings.file_to_print + " DOES NOT EXIST -- TRY AGAIN");
  run.settings.file_to_print.clear();
}

}  // namespace

JobStart start_job(Run& run) {
  if (run.settings.printer_port.empty()) run.settings.printer_port = run.default_port;
  show_file_and_port_lines(run);
  // With no menu to go back to, a missing file must not empty the output first.
  if (run.mode().batch && !text_file_exists(run)) return JobStart::FileMissing;
  refuse_port_that_is_the_text_file(run);
  open_printer_port(run);
  if (!text_file_exists(run)) {
    show_not_found(run);
    return JobStart::FileMissing;
  }
  run.text = at(Location::OpenTextFile, [&] {
    return std::make_unique<LineReader>(run.files().open_read(run.settings.file_to_print));
  });
  run.open_window(kPrintingWindow);
  return JobStart::Printing;
}

}  // namespace tolvern
