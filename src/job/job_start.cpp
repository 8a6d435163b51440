#include "job/job_start.h"

#include "base/ascii.h"
#include "base/status_numbers.h"
#include "base/system_names.h"
#include "errors/display_text.h"
#include "errors/run_error.h"
#include "job/port_name.h"
#include "job/printer_report.h"
#include "screen/fitted_text.h"
#include "screen/menu_layout.h"
#include "screen/window_specs.h"

namespace tolvern {
namespace {

constexpr std::string_view kResetSequence =
    "\x1b*c0F\x1b"
    "E";

TextFileKind text_file_kind(Run& run) {
  const std::string& file = run.settings.file_to_print;
  return file == "-" ? TextFileKind::Present : run.files().text_file_kind(file);
}

// The screen shows a name by its cells, upper-cased; the job keeps its bytes.
std::string shown_name(std::string_view name) {
  return ascii_upper(screen_cells(name));
}

bool port_is_output_file(const Run& run) {
  return run.output_file && *run.output_file == run.settings.printer_port;
}

// A whole interior row: the name fitted into it, and blanks after it over
// whatever the row showed before (a longer default port's tail).
void show_name_line(WindowKit& windows, MenuField which, std::string_view name) {
  const MenuFieldLayout& field = menu_field(which);
  const int columns = windows.interior_columns();
  std::string line = fitted_message(field.label, shown_name(name), "", columns);
  line.resize(static_cast<std::size_t>(columns), ' ');
  windows.window_print(field.row, 1, line);
}

void show_file_and_port_lines(Run& run) {
  JobSettings& settings = run.settings;
  show_name_line(run.windows(), MenuField::File, settings.file_to_print);
  if (!port_is_output_file(run)) complete_port_name(settings.printer_port);
  show_name_line(run.windows(), MenuField::Port, settings.printer_port);
}

PortRequest port_request(const Run& run) {
  PortRequest request;
  request.name = run.settings.printer_port;
  request.job_name = run.settings.file_to_print;
  request.title = run.job_title;
  request.output_file = port_is_output_file(run);
  request.hear_printer = run.settings.pjl;
  return request;
}

// The file that was opened, whatever name led to it (a wildcard, "-" for
// standard input), must not be the port: opening the port would empty it.
void refuse_port_that_is_the_text_file(Run& run, const ByteSource& text) {
  if (run.files().is_port(port_request(run), text)) {
    const std::string& port = run.settings.printer_port;
    throw RunError{error_number::kPortIsTextFile, Location::OpenPort,
                   (is_standard_output(port) ? std::string("standard output") : port) +
                       ": cannot print into the text file being printed"};
  }
}

void open_text_file(Run& run) {
  auto source =
      at(Location::OpenTextFile, [&] { return run.files().open_read(run.settings.file_to_print); });
  refuse_port_that_is_the_text_file(run, *source);
  // Text from a pipe or a terminal may be slow in coming; the printer gets
  // what was gathered for it before the program waits for more.
  source->set_before_wait([&run] {
    if (run.printer) at(Location::WriteLine, [&] { run.printer->flush(); });
  });
  run.text = std::make_unique<LineReader>(std::move(source));
}

// Opens the port and sends the reset and the set-up, inside the PJL
// wrapper's opening lines when the printer speaks PJL. A port that must wait
// before the job can start (a busy printer) says so in the printing window,
// opened for it ahead of time, or on standard error in batch mode. Returns
// whether the printing window is open.
bool open_printer_port(Run& run) {
  // Opening can wait too (a printer FIFO without a reader, a network printer).
  run.show();
  PortRequest request = port_request(run);
  request.before_block = [&run] { run.show(); };
  bool window_open = false;
  request.notice = [&run, &window_open](std::string_view words) {
    if (run.mode().batch) {
      if (!words.empty()) run.console().report("tolvern: " + std::string(words));
      return;
    }
    if (!window_open) run.open_window(kPrintingWindow);
    window_open = true;
    run.windows().clear_window();
    run.windows().window_print_centered(1, words);
    run.show();
  };
  if (run.mode().verbose) {
    request.tell = [&run](std::string_view words) {
      run.console().report("tolvern: " + display_bytes(words));
    };
  }
  request.cancel_requested = [&run] { return run.port_wait_stop().requested(); };
  run.printer = at(Location::OpenPort, [&] { return run.ports().open(request); });
  at(Location::WriteReset, [&] {
    if (const auto wrapper = pjl_wrapper(run)) run.printer->write(pjl::job_header(*wrapper));
    run.printer->write(kResetSequence);
    run.printer->write(run.setup_sequence);
  });
  return window_open;
}

void show_not_found(Run& run, TextFileKind kind) {
  run.open_window(kNotFoundWindow);
  WindowKit& windows = run.windows();
  windows.window_print_centered(
      1, fitted_message("", screen_cells(run.settings.file_to_print),
                        std::string(absent_text_file_words(kind)) + " -- TRY AGAIN",
                        windows.interior_columns()));
  run.settings.file_to_print.clear();
}

}  // namespace

JobStart start_job(Run& run) {
  if (run.settings.printer_port.empty()) run.settings.printer_port = run.default_port;
  show_file_and_port_lines(run);
  // The text file is found and opened before the port: a missing or
  // unreadable file, or one that is the port, leaves the port untouched.
  if (const TextFileKind kind = text_file_kind(run); kind != TextFileKind::Present) {
    if (!run.mode().batch) show_not_found(run, kind);
    return JobStart::FileMissing;
  }
  open_text_file(run);
  if (!open_printer_port(run)) run.open_window(kPrintingWindow);
  return JobStart::Printing;
}

std::string job_start_bytes(const Run& run) {
  std::string bytes;
  if (const auto wrapper = pjl_wrapper(run)) bytes += pjl::job_header(*wrapper);
  bytes += kResetSequence;
  bytes += run.setup_sequence;
  return bytes;
}

std::string_view absent_text_file_words(TextFileKind kind) {
  return kind == TextFileKind::Directory ? " IS A DIRECTORY" : " DOES NOT EXIST";
}

std::string absent_text_file_line(const FileSystem& files, std::string_view name) {
  const TextFileKind kind = name == "-" ? TextFileKind::Present : files.text_file_kind(name);
  return display_text(name) + std::string(absent_text_file_words(kind));
}

}  // namespace tolvern
