#include "job/print_loop.h"

#include <string>
#include <vector>

#include "codes/code_state.h"
#include "errors/run_error.h"
#include "fonts/soft_font_block.h"
#include "job/end_of_job.h"
#include "job/job_ended.h"
#include "job/line_pipeline.h"
#include "job/progress_line.h"
#include "platform/termination.h"
#include "screen/console.h"

namespace tolvern {
namespace {

// Esc ends the job; any other key pressed while printing is dropped.
bool esc_pressed(Console& console) {
  const auto key = console.poll_key();
  return key && *key == key::kEsc;
}

void show_progress(Run& run, ProgressLine& progress) {
  ++run.line_count;
  run.windows().window_print_centered(1, progress.text(run.line_count));
  run.console().present_if_due(run.windows().screen());
}

// The formatting codes of one line; false when Esc ended the job.
bool translate(Run& run, std::string& line, std::vector<std::size_t>& literal_backslashes) {
  const codes::CodeState state{run.literal_mode, run.font_count, literal_backslashes};
  try {
    const bool finished =
        translate_line(line, state, [&run] { return esc_pressed(run.console()); });
    if (finished) restore_literal_backslashes(line, literal_backslashes);
    return finished;
  } catch (const codes::CodeError& error) {
    throw RunError{error.number, Location::TranslateLine, "formatting code"};
  }
}

}  // namespace

void print_file(Run& run) {
  std::string line;
  line.reserve(2 * LineReader::kMaxLine);
  std::vector<std::size_t> literal_backslashes;
  ProgressLine progress;

  while (at(Location::ReadLine, [&] { return run.text->next(line); })) {
    throw_if_terminated();
    // Most lines hold no backslash, so no directive and no code: they cost
    // the Esc check and little more than the copy.
    const bool plain = line.find('\\') == std::string::npos;
    if (!plain && apply_line_directives(line, run.literal_mode) == LineKind::SoftFontBlock) {
      if (run_soft_font_block(run, line) == FontBlockEnd::EndJob) {
        end_of_job(run, exit_status::kCancelled);
      }
    } else {
      show_progress(run, progress);
      const bool go_on = plain ? !esc_pressed(run.console())
                               : translate(run, line, literal_backslashes);
      if (!go_on) end_of_job(run, exit_status::kCancelled);
      insert_shift_in(line, run.shift_in_done);
    }
    line += "\r\n";
    at(Location::WriteLine, [&] { run.printer->write(line); });
  }
  end_of_job(run, exit_status::kPrinted);
}

}  // namespace tolvern
