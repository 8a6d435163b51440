// tolvern: prints a plain text file on a PCL laser printer.
#include <unistd.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "base/program_frame.h"
#include "base/status_numbers.h"
#include "base/termination.h"
#include "core/command_line.h"
#include "core/config_records.h"
#include "core/startup.h"
#include "options.h"
#include "platform/file_system_posix.h"
#include "platform/port.h"
#include "platform/port_opener_posix.h"
#include "screen/batch_console.h"
#include "screen/ncurses_console.h"
#include "screen/window_kit.h"

namespace {

using namespace tolvern;

// A name's bytes go to the system exactly as they were given.
std::vector<std::string> job_words(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

int run_on(Console& console, WindowKit& windows, const CommandLine& line,
           const RunDefaults& defaults, RunMode mode) {
  SystemPortOpener ports;
  SystemFileSystem files;
  return run_tolvern(line, defaults, Services{windows, console, ports, files}, mode);
}

int run_in_terminal(const CommandLine& line, const RunDefaults& defaults, RunMode mode) {
  NcursesConsole console;
  WindowKit windows(console.animation_step());
  return run_on(console, windows, line, defaults, mode);
}

int run_in_batch(const CommandLine& line, const RunDefaults& defaults, RunMode mode) {
  BatchConsole console(std::cerr);
  WindowKit windows;
  return run_on(console, windows, line, defaults, mode);
}

constexpr std::string_view kProgram = "tolvern";

int run_program(int argc, char** argv) {
  const CommandLine line = parse_command_line(job_words(argc, argv));
  if (line.usage_error) return usage_failure(std::cerr, kProgram, *line.usage_error);
  if (line.help) return show_text(std::cerr, kProgram, help_text());
  if (line.version) return show_text(std::cerr, kProgram, version_text());

  RunMode mode;
  // Standard output as the port leaves no terminal to draw on; --explain
  // only writes lines; --preview pages in a terminal when it has one.
  const bool prints_to_standard_output =
      is_standard_output(line.output.value_or(line.printer_port));
  mode.batch = line.batch || line.explain || !isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO) ||
               line.file_to_print == "-" || prints_to_standard_output;
  mode.quiet = line.quiet || mode.batch;
  mode.verbose = line.verbose;
  if (mode.batch && line.file_to_print.empty()) {
    return usage_failure(std::cerr, kProgram, "batch mode needs a file to print");
  }

  // Read before anything is drawn or opened: a bad file is a usage error.
  Environment environment = process_environment();
  Configuration configuration;
  if (auto error = read_config_files(config_paths(environment), configuration)) {
    std::cerr << "tolvern: " << *error << "\n";
    return exit_status::kUsage;
  }
  const RunDefaults defaults(read_config_records(), std::move(configuration),
                             std::move(environment));

  install_termination_handlers();
  try {
    return mode.batch ? run_in_batch(line, defaults, mode) : run_in_terminal(line, defaults, mode);
  } catch (const Interrupted& interrupted) {
    return exit_status::kSignalBase + interrupted.signal;
  } catch (const std::exception& failure) {
    std::cerr << "tolvern: " << failure.what() << "\n";
    return exit_status::kRunError;
  }
}

}  // namespace

int main(int argc, char** argv) {
  return tolvern::program_main(kProgram, argc, argv, run_program);
}
