#include "job/print_loop.h"

#include <functional>
#include <string>

#include "base/termination.h"
#include "codes/code_state.h"
#include "errors/run_error.h"
#include "fonts/soft_font_block.h"
#include "job/end_of_job.h"
#include "job/job_charsets.h"
#include "job/job_ended.h"
#include "job/line_pipeline.h"
#include "job/progress_line.h"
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
  run.show_if_due();
}

// The steps of one text line; false when Esc ended the job.
bool prepare(Run& run, std::string& line, LineScratch& scratch,
             const std::function<bool()>& cancelled, LineCharsets& charsets) {
  try {
    return prepare_text_line(line, run.codes, run.shift_in_done, scratch, cancelled, &charsets);
  } catch (const codes::CodeError& error) {
    throw RunError{error.number, Location::TranslateLine, {}};
  }
}

// The characters printed as "?" are told before the windows close.
[[noreturn]] void end_job(Run& run, const JobCharsets& charsets, int exit_status) {
  charsets.report(run);
  end_of_job(run, exit_status);
}

}  // namespace

void print_file(Run& run) {
  std::string line;
  line.reserve(2 * LineReader::kMaxLine);
  LineScratch scratch;
  scratch.text.reserve(line.capacity());
  ProgressLine progress;
  // Batch mode reads no key, so nothing can cancel the job there.
  const std::function<bool()> cancelled =
      run.mode().batch ? std::function<bool()>{} : [&run] { return esc_pressed(run.console()); };
  JobCharsets charsets(run);

  while (at(Location::ReadLine, [&] { return run.text->next(line); })) {
    throw_if_terminated();
    if (opens_soft_font_block(line, run.codes.literal_mode)) {
      if (run_soft_font_block(run, line) == FontBlockEnd::EndJob) {
        end_job(run, charsets, exit_status::kCancelled);
      }
    } else {
      show_progress(run, progress);
      if (!prepare(run, line, scratch, cancelled, charsets.line())) {
        end_job(run, charsets, exit_status::kCancelled);
      }
    }
    line += "\r\n";
    at(Location::WriteLine, [&] { run.printer->write(line); });
  }
  if (const std::string rest = charsets.finish(); !rest.empty()) {
    at(Location::WriteLine, [&] { run.printer->write(rest); });
  }
  end_job(run, charsets, exit_status::kPrinted);
}

}  // namespace tolvern
