#include "job/print_loop.h"

#include <functional>
#include <string>

#include "base/termination.h"
#include "errors/run_error.h"
#include "fonts/soft_font_block.h"
#include "job/end_of_job.h"
#include "job/job_charsets.h"
#include "job/job_ended.h"
#include "job/progress_line.h"
#include "job/text_line.h"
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

// The steps of one text line. A line that is text counts as printed for
// the progress window, also when Esc or an error ends the job on it.
LineOutcome take_line(Run& run, TextLine& text_line, std::string& line, ProgressLine& progress,
                      const std::function<bool()>& cancelled) {
  try {
    const LineOutcome outcome = text_line.take(line, cancelled);
    if (outcome != LineOutcome::FontBlock) show_progress(run, progress);
    return outcome;
  } catch (const codes::CodeError& error) {
    show_progress(run, progress);
    throw RunError{error.number, Location::TranslateLine, {}};
  }
}

// The characters printed as "?" are told before the windows close.
[[noreturn]] void end_job(Run& run, const TextLine& text_line, int exit_status) {
  report_stand_ins(run, text_line.state().stand_ins);
  end_of_job(run, exit_status);
}

}  // namespace

void print_file(Run& run) {
  std::string line;
  line.reserve(2 * LineReader::kMaxLine);
  ProgressLine progress;
  // Batch mode reads no key, so nothing can cancel the job there.
  const std::function<bool()> cancelled =
      run.mode().batch ? std::function<bool()>{} : [&run] { return esc_pressed(run.console()); };
  const JobCharsets charsets(run);
  TextLine text_line(charsets.converter());

  while (at(Location::ReadLine, [&] { return run.text->next(line); })) {
    throw_if_terminated();
    switch (take_line(run, text_line, line, progress, cancelled)) {
      case LineOutcome::FontBlock:
        if (run_soft_font_block(run, text_line.state().codes.font_count, line) ==
            FontBlockEnd::EndJob) {
          end_job(run, text_line, exit_status::kCancelled);
        }
        break;
      case LineOutcome::Cancelled:
        end_job(run, text_line, exit_status::kCancelled);
      case LineOutcome::Printed:
        break;
    }
    line += "\r\n";
    at(Location::WriteLine, [&] { run.printer->write(line); });
  }
  if (const std::string rest = text_line.finish(); !rest.empty()) {
    at(Location::WriteLine, [&] { run.printer->write(rest); });
  }
  end_job(run, text_line, exit_status::kPrinted);
}

}  // namespace tolvern
