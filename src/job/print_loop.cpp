#include "job/print_loop.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/termination.h"
#include "errors/run_error.h"
#include "fonts/soft_font_block.h"
#include "job/end_of_job.h"
#include "job/job_charsets.h"
#include "job/job_ended.h"
#include "job/job_start.h"
#include "job/listing_job.h"
#include "job/listing_port.h"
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

// The printing window's line count. Every text line is counted, but the
// number is drawn only when the screen is shown (at the console's rate, in a
// wait on the printer, in a pause) and before anything covers or replaces
// it: a font block's window, the end of the job, an error. Batch mode shows
// no screen, so it never draws the number.
class LineCount {
 public:
  explicit LineCount(Run& run) : run_(run), window_depth_(run.window_count()) {
    run_.draw_when_shown([this] { draw(); });
  }
  ~LineCount() {
    try {
      settle();
    } catch (...) {
      // Unwinding already: the number shown stays one line behind.
    }
  }
  LineCount(const LineCount&) = delete;
  LineCount& operator=(const LineCount&) = delete;

  void count(std::int64_t lines = 1) {
    run_.line_count += lines;
    run_.show_if_due();
  }

  // The number as it stands, where the printing window is the one on top.
  void draw() {
    if (run_.line_count == drawn_ || run_.window_count() != window_depth_) return;
    drawn_ = run_.line_count;
    const ProgressLine::Shown shown = progress_.text(drawn_);
    WindowKit& windows = run_.windows();
    if (shown.first_changed == 0) {
      windows.window_print_centered(1, shown.text);
    } else {
      // Only the last digits changed: the rest already stands there.
      windows.window_print(
          1, windows.centered_column(shown.text) + static_cast<int>(shown.first_changed),
          shown.text.substr(shown.first_changed));
    }
  }

  // The last number drawn; from here on the screen is the job's end's.
  void settle() {
    if (settled_) return;
    settled_ = true;
    run_.draw_when_shown({});
    draw();
  }

 private:
  Run& run_;
  int window_depth_;
  ProgressLine progress_;
  std::int64_t drawn_ = 0;
  bool settled_ = false;
};

// The steps of one text line. A line that is text counts as printed for
// the progress window, also when Esc or an error ends the job on it.
LineOutcome take_line(TextLine& text_line, std::string_view& line, std::string& room,
                      LineMarks& marks, LineCount& count, const std::function<bool()>& cancelled) {
  try {
    const LineOutcome outcome = text_line.take(line, room, marks, cancelled);
    if (outcome != LineOutcome::FontBlock) count.count();
    return outcome;
  } catch (const codes::CodeError& error) {
    count.count();
    throw RunError{error.number, Location::TranslateLine, {}};
  }
}

// A listing that printed no page says so: the pages asked for lie beyond
// the text's end.
void report_listing(Run& run, const ListingPort& listing) {
  run.lines_wrapped = listing.lines_wrapped();
  if (run.settings.pages.every_page() || listing.pages_printed() > 0) return;
  const int pages = listing.pages();
  run.console().report("tolvern: no page in " + run.settings.pages.text() + ": the text has " +
                       std::to_string(pages) + (pages == 1 ? " page" : " pages") +
                       "; nothing printed");
}

// The characters printed as "?" are told before the windows close.
[[noreturn]] void end_job(Run& run, LineCount& count, const JobCharsets& charsets,
                          const TextLine& text_line, ListingPort* listing, int exit_status) {
  count.settle();
  charsets.report(run, text_line.state().stand_ins);
  if (listing != nullptr) {
    at(Location::WriteLine, [&] { listing->end_of_text(); });
    report_listing(run, *listing);
  }
  end_of_job(run, exit_status);
}

// The port of a job with a listing wraps the printer's. With a header the
// pages are counted first, so each can say "of M".
ListingPort* start_listing(Run& run, JobCharsets& charsets, const std::function<bool()>& cancelled,
                           bool& counting_cancelled) {
  if (!wants_listing(run.settings)) return nullptr;
  ListingPlan plan = listing_plan(run);
  if (plan.header) {
    const PageCount count = at(Location::ReadLine, [&] {
      return count_pages(run, plan, charsets.converter(), cancelled);
    });
    counting_cancelled = count.cancelled;
    plan.total_pages = count.pages;
  }
  auto port =
      std::make_unique<ListingPort>(std::move(run.printer), std::move(plan), job_start_bytes(run));
  ListingPort* listing = port.get();
  run.printer = std::move(port);
  return listing;
}

}  // namespace

void print_file(Run& run) {
  // Most lines go to the printer as the reader holds them; the others are
  // rebuilt in `room`.
  std::string_view line;
  std::string storage;
  storage.reserve(LineReader::kMaxLine);
  std::string room;
  room.reserve(2 * LineReader::kMaxLine);
  LineMarks marks;
  // Batch mode reads no key, so nothing can cancel the job there.
  const std::function<bool()> cancelled =
      run.mode().batch ? std::function<bool()>{} : [&run] { return esc_pressed(run.console()); };
  JobCharsets charsets(run);
  TextLine text_line(charsets.converter());
  LineCount count(run);
  bool counting_cancelled = false;
  ListingPort* const listing = start_listing(run, charsets, cancelled, counting_cancelled);
  if (counting_cancelled) {
    end_job(run, count, charsets, text_line, listing, exit_status::kCancelled);
  }

  // Most lines of most texts are plain: where the listing adds nothing to
  // them, the run of them that the reader holds goes out as it is, up to the
  // end of the page, with no look at each one.
  std::vector<std::string_view> plain_lines;
  const auto print_plain_lines = [&] {
    const charsets::Converter* converter = charsets.converter();
    if (converter != nullptr && converter->looks_at_every_line(text_line.state().charsets)) return;
    const std::int64_t rows = listing->plain_room();
    if (rows == 0) return;
    plain_lines.clear();
    run.text->pass_plain_lines(rows, &plain_lines);
    if (plain_lines.empty()) return;
    throw_if_terminated();
    if (cancelled && cancelled()) {
      count.count();
      end_job(run, count, charsets, text_line, listing, exit_status::kCancelled);
    }
    at(Location::WriteLine, [&] { listing->print_plain_lines(plain_lines); });
    count.count(static_cast<std::int64_t>(plain_lines.size()));
  };

  while (true) {
    if (listing != nullptr) print_plain_lines();
    if (!at(Location::ReadLine, [&] { return run.text->next(line, storage, marks); })) break;
    throw_if_terminated();
    const LinePlace place = listing != nullptr ? place_of(*run.text, line) : LinePlace{};
    switch (take_line(text_line, line, room, marks, count, cancelled)) {
      case LineOutcome::FontBlock:
        // The block's lines are read into the reader's bytes: the line is the room's.
        count.draw();
        if (run_soft_font_block(run, text_line.state().codes.font_count, room) ==
            FontBlockEnd::EndJob) {
          end_job(run, count, charsets, text_line, listing, exit_status::kCancelled);
        }
        line = room;
        break;
      case LineOutcome::Cancelled:
        end_job(run, count, charsets, text_line, listing, exit_status::kCancelled);
      case LineOutcome::Printed:
        break;
    }
    if (listing != nullptr) {
      at(Location::WriteLine, [&] { listing->write_line(line, place); });
      continue;
    }
    at(Location::WriteLine, [&] { run.printer->write(line, "\r\n"); });
  }
  if (const std::string rest = text_line.finish(); !rest.empty()) {
    at(Location::WriteLine, [&] { run.printer->write(rest); });
  }
  end_job(run, count, charsets, text_line, listing, exit_status::kPrinted);
}

}  // namespace tolvern
