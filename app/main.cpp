// tolvern: prints a plain text file on a PCL laser printer.
#include <unistd.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "base/program_frame.h"
#include "base/status_numbers.h"
#include "base/system_names.h"
#include "base/termination.h"
#include "core/command_line.h"
#include "core/run_defaults.h"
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

// Batch mode draws nothing and reads no key: asked for, or when there is no
// terminal to draw on (standard output as the port, text from standard
// input) and for --explain, which only writes lines; --preview pages in a
// terminal when it has one. Batch mode is always quiet.
RunMode run_mode(const CommandLine& line) {
  const bool prints_to_standard_output =
      is_standard_output(line.output.value_or(line.printer_port));
  const bool batch = line.batch || line.explain || !isatty(STDIN_FILENO) ||
                     !isatty(STDOUT_FILENO) || line.file_to_print == "-" ||
                     prints_to_standard_output;
  return RunMode{.batch = batch, .quiet = line.quiet || batch, .verbose = line.verbose};
}

constexpr std::string_view kProgram = "tolvern";

int run_program(int argc, char** argv) {
  const CommandLine line = parse_command_line(job_words(argc, argv));
  if (line.usage_error) return usage_failure(std::cerr, kProgram, *line.usage_error);
  // lp options taken for nothing are said once, whatever the mode.
  for (const std::string& notice : line.notices) {
    std::cerr << kProgram << ": " << display_bytes(notice) << "\n";
  }
  if (line.help) return show_text(std::cerr, kProgram, help_text());
  if (line.version) return show_text(std::cerr, kProgram, version_text());

  const RunMode mode = run_mode(line);
  if (mode.batch && line.file_to_print.empty()) {
    return usage_failure(std::cerr, kProgram, "batch mode needs a file to print");
  }

  // A bad configuration file is a usage error.
  const LoadedDefaults loaded = load_run_defaults();
  if (!loaded.defaults) {
    std::cerr << "tolvern: " << loaded.error << "\n";
    return exit_status::kUsage;
  }
  const RunDefaults& defaults = *loaded.defaults;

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
