#include "job/printer_report.h"

#include <algorithm>
#include <string>

#include "base/ascii.h"
#include "base/clock.h"
#include "base/status_numbers.h"
#include "base/system_names.h"
#include "errors/display_text.h"
#include "errors/run_error.h"
#include "pjl/job_watch.h"
#include "pjl/reports.h"
#include "screen/fitted_text.h"
#include "screen/window_specs.h"

namespace tolvern {
namespace {

using std::chrono::milliseconds;

// How long one look at the port lasts: the screen and the clock are looked
// at between two.
constexpr milliseconds kLook{250};
// How long the printer's last words stand in the window.
constexpr milliseconds kLastWordsShown{2'000};
// How long the page counter after the job is waited for: the printer
// answers a question at once.
constexpr milliseconds kCounterWait{10'000};

// "3 pages", "1 page".
std::string pages_text(std::int64_t pages) {
  return std::to_string(pages) + (pages == 1 ? " page" : " pages");
}

// What the printer says, on the report window's line or in batch mode as
// one line of standard error ("tolvern: " and the words).
class ReportLine {
 public:
  explicit ReportLine(Run& run) : run_(run) {}

  // The window takes the printing window's place.
  void open() {
    if (run_.mode().batch) return;
    if (run_.window_count() > 1) run_.close_window();
    run_.open_window(kPrinterReportWindow);
    window_open_ = true;
  }

  // A line for the window (its words upper-cased, the name fitted in) and
  // the same for standard error in batch mode.
  void say(std::string_view before, std::string_view name, std::string_view after) {
    if (run_.mode().batch) {
      run_.console().note("tolvern: " + std::string(before) + display_text(name) +
                          std::string(after));
      return;
    }
    WindowKit& windows = run_.windows();
    windows.clear_window();
    windows.window_print_centered(
        1, fitted_message(ascii_upper(before), ascii_upper(screen_cells(name)), ascii_upper(after),
                          windows.interior_columns()));
    run_.show();
  }

  // The window alone; batch mode shows nothing for it.
  void show_in_window(std::string_view words) {
    if (run_.mode().batch) return;
    say(words, "", "");
  }

  // The last words stand in the window for a moment before it closes.
  void hold() {
    if (window_open_) run_.pause(kLastWordsShown);
  }

 private:
  Run& run_;
  bool window_open_ = false;
};

void tell(Run& run, const std::string& words) {
  if (run.mode().verbose) run.console().report("tolvern: " + words);
}

enum class Heard { Done, TimeOver, Closed };

// Takes what the printer says into the watch until `done` holds, `time` has
// passed or the printer has closed; `changed` hears of every change.
template <class Done, class Changed>
Heard hear(Run& run, pjl::ReportReader& reader, pjl::JobWatch& watch, milliseconds time, Done done,
           Changed changed) {
  const Clock::time_point deadline = Clock::now() + time;
  while (!done()) {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return Heard::TimeOver;
    const PrinterWords words =
        at(Location::PrinterReport, [&] { return run.printer->listen(std::min(left, kLook)); });
    for (const pjl::Report& report : reader.feed(words.bytes)) changed(watch.take(report));
    if (done()) break;
    if (words.closed) return Heard::Closed;
    run.show_if_due();
  }
  return Heard::Done;
}

// With -v, the printer's page counter once the job's last page is out: the
// question asked before the job was answered before its pages printed.
void report_page_counter(Run& run, pjl::ReportReader& reader, pjl::JobWatch& watch) {
  if (!watch.count_before()) return;
  at(Location::PrinterReport, [&] { run.printer->write(pjl::page_count_query()); });
  hear(
      run, reader, watch, std::min<milliseconds>(kCounterWait, run.settings.pjl_timeout),
      [&] { return watch.count_after().has_value(); }, [](pjl::JobWatch::Change) {});
  std::string words =
      "the printer's page counter: " + std::to_string(*watch.count_before()) + " before the job";
  if (watch.count_after()) words += ", " + std::to_string(*watch.count_after()) + " after it";
  tell(run, words);
}

}  // namespace

int await_printer_report(Run& run, const pjl::Wrapper& wrapper) {
  const std::string& file = job_label(run);
  ReportLine line(run);
  line.open();
  line.say("WAITING FOR THE PRINTER", "", "");
  pjl::ReportReader reader;
  pjl::JobWatch watch(wrapper.name);
  const Heard heard = hear(
      run, reader, watch, run.settings.pjl_timeout, [&] { return watch.ended(); },
      [&](pjl::JobWatch::Change change) {
        if (change == pjl::JobWatch::Change::Page) {
          run.console().printer_page(*watch.last_page());
          const std::string page = std::to_string(*watch.last_page());
          line.show_in_window("WAITING FOR THE PRINTER -- PAGE " + page);
          tell(run, "the printer has printed page " + page);
        } else if (change == pjl::JobWatch::Change::Started) {
          tell(run, "the printer has begun the job");
        }
      });
  if (heard != Heard::Done) {
    const std::string why =
        heard == Heard::Closed
            ? "before it closed the connection"
            : "within " + std::to_string(run.settings.pjl_timeout.count()) + " s";
    line.show_in_window("NO REPORT FROM THE PRINTER");
    run.console().report("tolvern: warning: the printer did not report the end of " +
                         display_text(file) + " " + why + " (is PJL on at the printer?)");
    line.hold();
    return run.mode().silent_printer_status;
  }
  if (run.mode().verbose) report_page_counter(run, reader, watch);
  if (watch.pages() && !watch.last_page()) run.console().printer_pages(*watch.pages());

  const std::string pages = watch.pages() ? pages_text(*watch.pages()) : "";
  if (watch.printed()) {
    line.say("the printer printed " + (pages.empty() ? "" : pages + " of "), file, "");
    line.hold();
    return exit_status::kPrinted;
  }
  if (watch.cancelled_at_printer()) {
    line.say("", file,
             " was " + pjl::result_words(watch.result()) +
                 (pages.empty() ? "" : " (" + pages + " printed)"));
    line.hold();
    return run.mode().printer_cancel_status;
  }
  std::string detail = "the printer ended " + file + " with RESULT=" + watch.result();
  if (const std::string words = pjl::result_words(watch.result()); !words.empty()) {
    detail += ": " + words;
  }
  if (!pages.empty()) detail += " (" + pages + " printed)";
  throw RunError{error_number::kDeviceFault, Location::PrinterReport, std::move(detail)};
}

const std::string& job_label(const Run& run) {
  return run.job_title ? *run.job_title : run.settings.file_to_print;
}

std::optional<pjl::Wrapper> pjl_wrapper(const Run& run) {
  if (!run.settings.pjl) return std::nullopt;
  // The job's own name where it has one (-t, a Printer Application's job,
  // the CUPS job's title), else the text file's.
  const std::string& file = job_label(run);
  return pjl::Wrapper{pjl::job_name(file), pjl::panel_text(file),
                      run.mode().verbose || run.mode().printer_pages, run.mode().verbose};
}

}  // namespace tolvern
