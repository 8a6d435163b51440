// tolvern-cups: the CUPS filter of a Tolvern queue. It takes a text job
// (text/plain) and writes the PCL stream that tolvern would send, on
// standard output, for the scheduler to hand to the queue's backend.
//
//   tolvern-cups job-id user title copies options [file]
//
// It is another way into the same run as tolvern's batch mode: the job's
// options become the settings through the command line's -o reader, the
// text is read from FILE or standard input, and the port is standard output.
#include <cstdlib>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "back_channel_port.h"
#include "base/program_frame.h"
#include "base/status_numbers.h"
#include "base/termination.h"
#include "core/command_line.h"
#include "core/lp_options.h"
#include "core/run_defaults.h"
#include "core/startup.h"
#include "filter_console.h"
#include "filter_options.h"
#include "page_lines.h"
#include "platform/file_system_posix.h"
#include "platform/port_opener_posix.h"
#include "screen/window_kit.h"
#include "settings/setting_rules.h"

namespace {

using namespace tolvern;

constexpr std::string_view kProgram = "tolvern-cups";

std::string help_text() {
  return R"(Usage: tolvern-cups job-id user title copies options [file]
The CUPS filter of a Tolvern queue: turns a text job (text/plain) into the PCL
stream that tolvern would send, on standard output. FILE, or standard input
without it, is the text; OPTIONS are the job's options as CUPS gives them
("media=A4 landscape"), over the configuration files of tolvern, which lie
over the defaults of the queue's PPD (the PPD variable). Messages go to
standard error as the scheduler reads them (INFO:, WARNING:, ERROR:, DEBUG:,
and a PAGE: line for each page of the stream as it is finished, with its
copies, for the page log). With the PPD's TolvernPJL option the job goes out
in a PJL wrapper, and where the backend passes the printer's words back, the
pages the printer reports printed are the job's PAGE: lines instead.

  --help       show this help
  --version    show the version

Exit status: 0 printed, 1 failed or cancelled, 2 bad command line.
)";
}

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

std::string ppd_path() {
  const char* ppd = std::getenv("PPD");
  return ppd != nullptr ? ppd : "";
}

// "DEBUG: tolvern-cups: job options as lp words: media=A4 landscape", for the
// scheduler's log.
void debug_words(std::string_view what, const std::vector<std::string>& words) {
  std::cerr << "DEBUG: tolvern-cups: " << what << " as lp words:";
  for (const std::string& word : words) std::cerr << ' ' << word;
  std::cerr << "\n";
}

// The command line tolvern would be given for this job, or the error line.
std::optional<std::string> job_command_line(const FilterArguments& arguments, CommandLine& line) {
  std::vector<std::string> words;
  try {
    if (auto lacking = size_the_queue_lacks(arguments, ppd_path())) return lacking;
    words = job_option_words(arguments, ppd_path());
  } catch (const PpdError& error) {
    return error.message;
  }
  debug_words("job options", words);
  if (auto error = read_lp_option_words(words, line.settings)) return error;
  if (auto error = read_copies(arguments.copies, line.settings)) return error;
  if (auto pjl = job_pjl_word(arguments)) line.settings.push_back({"pjl", *pjl});
  line.file_to_print = arguments.file.value_or("-");
  // The job's name where the printer shows one (the PJL wrapper).
  line.title = arguments.title;
  line.printer_port = "-";
  return std::nullopt;
}

// The queue's defaults as settings, to lie under the configuration files;
// the error line when the PPD holds a choice no setting takes.
std::optional<std::string> read_queue_defaults(Configuration& under) {
  std::vector<std::string> words;
  try {
    words = queue_default_words(ppd_path());
  } catch (const PpdError& error) {
    return error.message;
  }
  debug_words("queue defaults", words);
  std::vector<SettingWord> settings;
  if (auto error = read_lp_option_words(words, settings)) return "the queue's defaults: " + *error;
  // Checked as they were read.
  for (const SettingWord& word : settings) {
    find_job_setting(word.name)->apply(under.settings, word.value);
  }
  try {
    if (const auto pjl = queue_pjl_word(ppd_path())) {
      find_job_setting("pjl")->apply(under.settings, *pjl);
    }
  } catch (const PpdError& error) {
    return error.message;
  }
  return std::nullopt;
}

// The scheduler counts every status but 0 as a failed job, so every failure
// of a job is the one run error status.
int run_filter(int argc, char** argv) {
  const std::span<char* const> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (words.size() == 1 && std::string_view(words[0]) == "--help") {
    return show_text(std::cerr, kProgram, help_text());
  }
  if (words.size() == 1 && std::string_view(words[0]) == "--version") {
    return show_text(std::cerr, kProgram, "tolvern-cups " TOLVERN_VERSION "\n");
  }
  const auto arguments = read_filter_arguments(words);
  if (!arguments) {
    return usage_failure(std::cerr, kProgram,
                         "expects the arguments job-id user title copies options [file]");
  }
  CommandLine line;
  if (auto error = job_command_line(*arguments, line)) {
    std::cerr << "ERROR: " << *error << "\n";
    return exit_status::kRunError;
  }
  // The font path and the other defaults come from the configuration files,
  // as for tolvern, over the queue's defaults; the job's options are laid
  // over them.
  Configuration queue_defaults;
  if (auto error = read_queue_defaults(queue_defaults)) {
    std::cerr << "ERROR: " << *error << "\n";
    return exit_status::kRunError;
  }
  const LoadedDefaults loaded = load_run_defaults(std::move(queue_defaults));
  if (!loaded.defaults) {
    std::cerr << "ERROR: " << loaded.error << "\n";
    return exit_status::kRunError;
  }
  std::cerr << "INFO: Printing " << arguments->title << " with Tolvern\n";

  install_termination_handlers();
  FilterConsole console(std::cerr);
  WindowKit windows;
  SystemPortOpener system_ports;
  // With the PJL wrapper the printer's page reports, where the backend
  // passes them back, are the job's pages for the scheduler.
  BackChannelPortOpener back_channel(system_ports);
  // The scheduler counts the pages from the stream as it goes out.
  PageLines page_lines(std::cerr);
  PageLinePortOpener ports(back_channel, page_lines);
  SystemFileSystem files;
  int status = exit_status::kRunError;
  try {
    status = run_tolvern(line, *loaded.defaults, Services{windows, console, ports, files},
                         RunMode{.batch = true,
                                 .quiet = true,
                                 .printer_pages = true,
                                 .ends_page_when_interrupted = true,
                                 .printer_cancel_status = exit_status::kSuccess});
    if (status > 128) std::cerr << "INFO: Job cancelled\n";
  } catch (const Interrupted&) {
    // The scheduler cancelled the job: what was written stays written.
    std::cerr << "INFO: Job cancelled\n";
  } catch (const std::exception& failure) {
    std::cerr << "ERROR: " << failure.what() << "\n";
  }
  // The pages that went out are counted however the job ended.
  page_lines.end(console.printer_reported_pages());
  return status == exit_status::kSuccess ? exit_status::kSuccess : exit_status::kRunError;
}

}  // namespace

int main(int argc, char** argv) {
  // The stream goes out on standard output: a write error there that its
  // port did not see (a file system that reports it on the close) still
  // fails the job, with a line the scheduler logs as an error.
  return tolvern::program_main("ERROR", argc, argv, run_filter);
}
