#include "core/main_sequence.h"

#include "base/termination.h"
#include "errors/display_text.h"
#include "errors/error_trap.h"
#include "errors/run_error.h"
#include "job/job_ended.h"
#include "job/job_start.h"
#include "job/print_loop.h"
#include "menu/field_sequence.h"
#include "menu/menu_screen.h"
#include "menu/setup_sequence.h"

namespace tolvern {
namespace {

// On the direct start the copies field is never left, so the sequence comes
// from the settings in force: the defaults the menu shows.
void prepare_setup_sequence(Run& run) {
  if (!run.setup_sequence.empty()) return;
  if (run.settings.orientation_code.empty()) record_orientation_code(run.settings);
  run.setup_sequence = build_setup_sequence(run.settings);
}

int missing_file_in_batch_mode(Run& run) {
  run.console().report("tolvern: " + display_text(run.settings.file_to_print) + " DOES NOT EXIST");
  return exit_status::kRunError;
}

}  // namespace

int run_main_sequence(Run& run, const CommandLine& command_line) {
  try {
    run.settings.file_to_print = command_line.file_to_print;
    run.settings.printer_port = command_line.printer_port;
    show_menu(run);
    if (run.settings.file_to_print.empty()) edit_from_first_field(run);
    while (true) {
      prepare_setup_sequence(run);
      if (start_job(run) == JobStart::Printing) print_file(run);
      if (run.mode().batch) return missing_file_in_batch_mode(run);
      edit_from_file_field(run);
    }
  } catch (const JobEnded& ended) {
    return ended.exit_status;
  } catch (const RunError& error) {
    return error_trap(run, error);
  } catch (const Interrupted& interrupted) {
    run.release_streams();
    return exit_status::kSignalBase + interrupted.signal;
  }
}

}  // namespace tolvern
