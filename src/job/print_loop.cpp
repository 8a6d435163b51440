#include "job/print_loop.h"

#include <functional>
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
  const ProgressLine::Shown shown = progress.text(run.line_count);
  WindowKit& windows = run.windows();
  if (shown.first_changed == 0) {
    windows.window_print_centered(1, shown.text);
  } else {
    // Usually only the last digit changes: the rest already stands there.
    windows.window_print(
        1, windows.centered_column(shown.text) + static_cast<int>(shown.first_changed),
        shown.text.substr(shown.first_changed));
  }
  run.console().present_if_due(run.windows().screen());
}

// The formatting codes of one line; false when Esc ended the job.
bool translate(Run& run, std::string& line, std::string& scratch,
               std::vector<std::size_t>& literal_backslashes,
               const std::function<bool()>& cancelled) {
  const codes::CodeState state{run.literal_mode, run.font_count, literal_backslashes};
  try {
    const bool finished = translate_line(line, scratch, state, cancelled);
    if (finished) restore_literal_backslashes(line, literal_backslashes);
    return finished;
  } catch (const codes::CodeError& error) {
    throw RunError{error.number, Location::TranslateLine, {}};
  }
}

}  // namespace

void print_file(Run& run) {
  std::string line;
  line.reserve(2 * LineReader::kMaxLine);
  std::string scratch;
  scratch.reserve(line.capacity());
  std::vector<std::size_t> literal_backslashes;
  ProgressLine progress;
  // Batch mode reads no key, so nothing can cancel the job there.
  const std::function<bool()> cancelled =
      run.mode().batch ? std::function<bool()>{} : [&run] { return esc_pressed(run.console()); };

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
      const bool go_on = plain ? !(cancelled && cancelled())
                               : translate(run, line, scratch, literal_backslashes, cancelled);
      if (!go_on) end_of_job(run, exit_status::kCancelled);
      insert_shift_in(line, run.shift_in_done);
    }
    line += "\r\n";
    at(Location::WriteLine, [&] { run.printer->write(line); });
  }
  end_of_job(run, exit_status::kPrinted);
}

}  // namespace tolvern
