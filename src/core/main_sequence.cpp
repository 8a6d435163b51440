#include "core/main_sequence.h"

#include <algorithm>
#include <string>

#include "base/ascii.h"
#include "base/system_names.h"
#include "base/termination.h"
#include "core/preview.h"
#include "core/verbose_report.h"
#include "errors/error_trap.h"
#include "errors/run_error.h"
#include "job/end_of_job.h"
#include "job/job_ended.h"
#include "job/job_start.h"
#include "job/print_loop.h"
#include "menu/field_sequence.h"
#include "menu/menu_screen.h"
#include "menu/setup_sequence.h"
#include "platform/error_numbers.h"
#include "screen/fitted_text.h"
#include "screen/window_specs.h"

namespace tolvern {
namespace {

// On the direct start the copies field is never left, so the sequence comes
// from the settings in force: the defaults the menu shows.
void prepare_setup_sequence(Run& run) {
  if (!run.setup_sequence.empty()) return;
  if (run.settings.orientation_code.empty()) record_orientation_code(run.settings);
  run.setup_sequence = build_setup_sequence(run.settings);
}

// The window keeps its width: a long port name loses its start.
std::string port_failure_text(const std::string& port, const RunError& error) {
  constexpr int kRoom = interior_columns(kNotFoundWindow);
  const std::string reason = ascii_upper(std::string(error_meaning(error.number)));
  // The window shows the name's cells, as every window does.
  return fitted_message("CAN'T OPEN ", ascii_upper(screen_cells(port)), " -- " + reason, kRoom);
}

// A port the user typed that cannot be opened is theirs to put right: the
// message stands where the not-found window stands, and every setting stays.
void show_port_failure(Run& run, const RunError& error) {
  run.open_window(kNotFoundWindow);
  run.windows().window_print_centered(1, port_failure_text(run.settings.printer_port, error));
  run.console().sound(Sound::ErrorSound);
}

int missing_file_in_batch_mode(Run& run) {
  run.console().report("tolvern: " +
                       absent_text_file_line(run.files(), run.settings.file_to_print));
  return exit_status::kRunError;
}

int interrupted_run(Run& run, const Interrupted& interrupted) {
  end_page_of_interrupted_job(run);
  run.release_streams();
  return exit_status::kSignalBase + interrupted.signal;
}

// Esc while the port waited, wherever the job was: at the opening, a line, a
// font, the flush before a key. The job's end can be interrupted in turn.
int end_at_stuck_port(Run& run) {
  try {
    end_job_at_stuck_port(run);
  } catch (const JobEnded& ended) {
    return ended.exit_status;
  } catch (const Interrupted& interrupted) {
    return interrupted_run(run, interrupted);
  }
}

}  // namespace

int run_main_sequence(Run& run, const CommandLine& command_line) {
  try {
    run.settings.file_to_print = command_line.file_to_print;
    // --output names the port as a plain file, replaced whatever it holds.
    run.settings.printer_port = command_line.output.value_or(command_line.printer_port);
    run.output_file = command_line.output;
    run.job_title = command_line.title;
    run.document_name = command_line.document_name;
    run.document_time = command_line.document_time;
    show_menu(run);
    // The direct start and batch mode end at an error as they always did;
    // once the fields were edited, a port that cannot be opened is edited again.
    bool edited = run.settings.file_to_print.empty();
    if (edited) edit_from_first_field(run, preview_in_terminal);
    while (true) {
      prepare_setup_sequence(run);
      tell_setup_sequence(run);
      JobStart started = JobStart::FileMissing;
      try {
        started = start_job(run);
      } catch (const RunError& error) {
        // A file that is no print stream is refused as on the direct start:
        // its words need the error window's width.
        if (!edited || error.location != Location::OpenPort ||
            error.number == error_number::kNotAPrintFile) {
          throw;
        }
        show_port_failure(run, error);
        edit_from_port_field(run, preview_in_terminal);
        continue;
      }
      if (started == JobStart::Printing) print_file(run);
      if (run.mode().batch) return missing_file_in_batch_mode(run);
      edit_from_file_field(run, preview_in_terminal);
      edited = true;
    }
  } catch (const JobEnded& ended) {
    return ended.exit_status;
  } catch (const WaitCancelled&) {
    return end_at_stuck_port(run);
  } catch (const RunError& error) {
    return error_trap(run, error);
  } catch (const Interrupted& interrupted) {
    return interrupted_run(run, interrupted);
  }
}

}  // namespace tolvern
