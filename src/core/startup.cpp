#include "core/startup.h"

#include "core/main_sequence.h"
#include "core/preview.h"
#include "core/title_screen.h"
#include "job/job_ended.h"
#include "settings/setting_rules.h"

namespace tolvern {

namespace {

// The configuration's font path, else the record's.
std::optional<std::string> font_path_of(const RunDefaults& defaults) {
  if (defaults.configuration.font_path) return defaults.configuration.font_path;
  return font_path_from(defaults.records.font_path_record);
}

}  // namespace

int run_tolvern(const CommandLine& command_line, const RunDefaults& defaults, Services services,
                RunMode mode) {
  const auto font_path = font_path_of(defaults);
  if (!font_path) {
    services.console.report(
        "tolvern: the font path record of this program holds no blank and cannot be read "
        "(error 5); rewrite it with tolvern-setup");
    return exit_status::kRunError;
  }
  Run run(services.windows, services.console, services.ports, services.files, mode);
  run.font_path = *font_path;
  // The print system is asked only when the job goes to the default port:
  // a command line that names the port, or a run that prints nothing, does
  // not wait on a server.
  const bool port_named = !command_line.printer_port.empty() || command_line.output ||
                          command_line.explain || command_line.preview;
  PortOpener& ports = services.ports;
  run.default_port = default_port(
      defaults.environment, defaults.configuration, default_port_from(defaults.records.port_record),
      port_named ? DefaultDestination{} : [&ports] { return ports.default_destination(); });
  run.settings = defaults.configuration.settings;
  // Checked when the command line was read.
  for (const SettingWord& word : command_line.settings) {
    find_job_setting(word.name)->apply(run.settings, word.value);
  }
  if (command_line.explain || command_line.preview) {
    run.settings.file_to_print = command_line.file_to_print;
    run.job_title = command_line.title;
    if (command_line.explain) return explain_file(run, *services.output);
    return preview_file(run, *services.output);
  }
  draw_title_screen(run.windows());
  return run_main_sequence(run, command_line);
}

}  // namespace tolvern
