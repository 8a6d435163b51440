// tolvern-cups: the CUPS filter of a Tolvern queue. It takes a text job
// (text/plain) and writes the PCL stream that tolvern would send, on
// standard output, for the scheduler to hand to the queue's backend.
//
//   tolvern-cups job-id user title copies options [file]
//
// It is another way into the same run as tolvern's batch mode: the job's
// options become the settings through the command line's -o reader, the
// text is read from FILE or standard input, and the port is standard output.
#include <clocale>
#include <cstdlib>
#include <iostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/termination.h"
#include "core/command_line.h"
#include "core/config_records.h"
#include "core/configuration_files.h"
#include "core/startup.h"
#include "filter_console.h"
#include "filter_options.h"
#include "settings/setting_rules.h"
#include "platform/file_system_posix.h"
#include "platform/port_opener_posix.h"
#include "screen/window_kit.h"

namespace {

using namespace tolvern;

constexpr int kFilterFailed = 1;

// The copies CUPS asks for, held to the same rule as the command line's -n.
std::optional<std::string> read_copies(const std::string& copies,
                                       std::vector<SettingWord>& settings) {
  const SettingRule& rule = *find_job_setting("copies");
  JobSettings scratch;
  if (!rule.apply(scratch, copies)) {
    return "invalid copies '" + copies + "' (it takes " + std::string(rule.takes) + ")";
  }
  settings.push_back({"copies", copies});
  return std::nullopt;
}

// The command line tolvern would be given for this job, or the error line.
std::optional<std::string> job_command_line(const FilterArguments& arguments, CommandLine& line) {
  const char* ppd = std::getenv("PPD");
  const std::string words = job_option_words(arguments, ppd != nullptr ? ppd : "");
  std::cerr << "DEBUG: tolvern-cups: job options as lp words: " << words << "\n";
  if (auto error = read_lp_options(words, line.settings)) return error;
  if (auto error = read_copies(arguments.copies, line.settings)) return error;
  line.batch = true;
  line.quiet = true;
  line.file_to_print = arguments.file.value_or("-");
  line.printer_port = "-";
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  const auto arguments = read_filter_arguments(std::span<char* const>(argv + 1, argc - 1));
  if (!arguments) {
    std::cerr << "Usage: tolvern-cups job-id user title copies options [file]\n";
    return kFilterFailed;
  }
  CommandLine line;
  if (auto error = job_command_line(*arguments, line)) {
    std::cerr << "ERROR: " << *error << "\n";
    return kFilterFailed;
  }
  // The font path and the other defaults come from the configuration files,
  // as for tolvern; the job's options are laid over them.
  Environment environment = process_environment();
  Configuration configuration;
  if (auto error = read_config_files(config_paths(environment), configuration)) {
    std::cerr << "ERROR: " << *error << "\n";
    return kFilterFailed;
  }
  const RunDefaults defaults(read_config_records(), std::move(configuration),
                             std::move(environment));
  std::cerr << "INFO: Printing " << arguments->title << " with Tolvern\n";

  install_termination_handlers();
  FilterConsole console(std::cerr);
  WindowKit windows;
  SystemPortOpener ports;
  SystemFileSystem files;
  RunMode mode;
  mode.batch = true;
  mode.quiet = true;
  try {
    const int status =
        run_tolvern(line, read_config_records(), Services{windows, console, ports, files}, mode);
    if (status > 128) std::cerr << "INFO: Job cancelled\n";
    return status == 0 ? 0 : kFilterFailed;
  } catch (const Interrupted&) {
    // The scheduler cancelled the job: what was written stays written.
    std::cerr << "INFO: Job cancelled\n";
    return kFilterFailed;
  } catch (const std::exception& failure) {
    std::cerr << "ERROR: " << failure.what() << "\n";
    return kFilterFailed;
  }
}
