#include "core/preview.h"

#include <stdio_ext.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <sstream>
#include <thread>
#include <vector>

#include "base/status_numbers.h"
#include "base/termination.h"
#include "base/utf8_locale.h"
#include "errors/display_text.h"
#include "errors/error_trap.h"
#include "errors/run_error.h"
#include "job/job_ended.h"
#include "job/job_start.h"
#include "job/print_loop.h"
#include "menu/setup_sequence.h"
#include "pages/explainer.h"
#include "pages/page_text.h"
#include "pages/pager.h"
#include "pages/preview_document.h"
#include "screen/batch_console.h"
#include "screen/full_screen.h"

namespace tolvern {
namespace {

using ByteSink = std::function<void(std::string_view)>;

// The port of a previewed job: its bytes go to the page model.
class SinkPort final : public Port {
 public:
  explicit SinkPort(const ByteSink& sink) : sink_(sink) {}
  void write(std::string_view bytes) override { sink_(bytes); }
  void flush() override {}
  void finish() override {}
  void cancel() noexcept override {}

 private:
  // Refers to the opener's sink, so the opener must outlive the ports it opens.
  const ByteSink& sink_;
};

class SinkPortOpener final : public PortOpener {
 public:
  explicit SinkPortOpener(ByteSink sink) : sink_(std::move(sink)) {}
  std::unique_ptr<Port> open(const PortRequest&) override {
    return std::make_unique<SinkPort>(sink_);
  }

 private:
  ByteSink sink_;
};

// How a previewed job ended: empty when it ran to the end, else the line
// that says why it did not.
struct JobOutcome {
  std::string failure;
  bool missing_file = false;
  std::vector<std::string> notes;  // the job's lines for standard error (a font not found)
  std::optional<std::int64_t> lines_wrapped;  // when the job wraps lines
};

// Empty lines are dropped and a last line without a newline is kept: "a\n\nb" gives "a" and "b".
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    if (end > from) lines.push_back(text.substr(from, end - from));
    from = end + 1;
  }
  return lines;
}

// The job of `settings` as a print would run it, in batch mode, off screen,
// with its bytes handed to `sink`.
JobOutcome run_job_into(const JobSettings& settings, const std::string& font_path,
                        const std::optional<std::string>& title, FileSystem& files, ByteSink sink) {
  WindowKit windows;
  std::ostringstream reports;
  BatchConsole console(reports);
  SinkPortOpener ports(std::move(sink));
  Run job(windows, console, ports, files, RunMode{.batch = true, .quiet = true});
  job.settings = settings;
  // A name no file can clash with: the port is never opened as a path.
  job.settings.printer_port = "/dev/null";
  job.default_port = "/dev/null";
  job.font_path = font_path;
  job.job_title = title;
  record_orientation_code(job.settings);
  job.setup_sequence = build_setup_sequence(job.settings);
  JobOutcome outcome;
  try {
    if (start_job(job) == JobStart::Printing) print_file(job);
    outcome.missing_file = true;
    outcome.failure = absent_text_file_line(files, settings.file_to_print);
  } catch (const JobEnded&) {
  } catch (const RunError& error) {
    outcome.failure = error_report_line(error, job.file_named_in_errors());
    if (outcome.failure.rfind("tolvern: ", 0) == 0) outcome.failure.erase(0, 9);
  }
  outcome.notes = lines_of(reports.str());
  if (settings.wrap) outcome.lines_wrapped = job.lines_wrapped;
  return outcome;
}

// ---- without a terminal -------------------------------------------------

// Standard output took no more (a full disk, a closed descriptor, a reader
// that has gone): what is written there is the point of the run, so it ends.
struct OutputFailed {
  int error;
};

// Called after each write: the error is the one of the write that failed.
void throw_if_failed(const std::ostream& out) {
  if (!out) throw OutputFailed{errno};
}

// Says that standard output failed, once: what could not be written is
// dropped, so the program's last flush of standard output neither tries it
// again nor reports it a second time.
void report_output_failure(Run& run, std::ostream& out, const OutputFailed& failed) {
  std::string line = "tolvern: standard output: cannot write";
  if (failed.error != 0) line += std::string(": ") + std::strerror(failed.error);
  run.console().report(line);
  out.clear();
  if (&out == &std::cout) {
    __fpurge(stdout);
    std::clearerr(stdout);
  }
}

// What the terminal or file can hold: UTF-8 where the locale is, else ASCII.
pages::TextForm text_form() {
  return locale_is_utf8() ? pages::TextForm::Utf8 : pages::TextForm::Ascii;
}

class TextPages final : public pages::PageSink {
 public:
  TextPages(std::ostream& out, const charsets::SetTables& tables)
      : out_(out), tables_(tables), form_(text_form()) {}
  // A page's text goes out in one write, built in room kept from page to page.
  void page(pages::Page&& page) override {
    text_.clear();
    if (page.number > 1) text_ += '\f';
    pages::append_page_text(page, tables_, form_, room_, text_);
    out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
  }

 private:
  std::ostream& out_;
  const charsets::SetTables& tables_;
  pages::TextForm form_;
  pages::PageTextRoom room_;
  std::string text_;
};

int preview_as_text(Run& run, std::ostream& out) {
  const charsets::SetTables tables = charsets::SetTables::build();
  TextPages text(out, tables);
  pages::PageModel model(text, pages::ModelOptions{}, tables);
  JobOutcome outcome;
  try {
    outcome = run_job_into(run.settings, run.font_path, run.job_title, run.files(),
                           [&](std::string_view bytes) {
                             model.feed(bytes);
                             throw_if_failed(out);
                           });
    model.finish();
    out.flush();
    throw_if_failed(out);
  } catch (const OutputFailed& failed) {
    report_output_failure(run, out, failed);
    return exit_status::kRunError;
  }
  for (const std::string& note : outcome.notes) run.console().report(note);
  if (!outcome.failure.empty()) {
    run.console().report("tolvern: " + outcome.failure);
    return exit_status::kRunError;
  }
  pages::Summary summary = model.summary();
  summary.lines_wrapped = outcome.lines_wrapped;
  run.console().report("tolvern: " + pages::summary_text(summary));
  return exit_status::kPrinted;
}

// ---- in a terminal ------------------------------------------------------

std::optional<pages::PagerKey> pager_key(int key) {
  switch (key) {
    case 'q':
    case 'Q':
    case key::kEsc:
      return pages::PagerKey::Quit;
    case key::kPageDown:
    case ' ':
      return pages::PagerKey::NextPage;
    case key::kPageUp:
    case 'b':
      return pages::PagerKey::PreviousPage;
    case key::kHome:
      return pages::PagerKey::FirstPage;
    case key::kEnd:
      return pages::PagerKey::LastPage;
    case key::kUp:
      return pages::PagerKey::Up;
    case key::kDown:
      return pages::PagerKey::Down;
    case key::kLeft:
      return pages::PagerKey::Left;
    case key::kRight:
      return pages::PagerKey::Right;
    // Other keys give nothing, which page_through ignores; they do not leave the pager.
    default:
      return std::nullopt;
  }
}

std::uint8_t full_style_of(std::uint8_t view) {
  std::uint8_t style = 0;
  if (view & pages::view_style::kBold) style |= full_style::kBold;
  if (view & pages::view_style::kUnderline) style |= full_style::kUnderline;
  if (view & pages::view_style::kItalic) style |= full_style::kItalic;
  if (view & pages::view_style::kCut) style |= full_style::kAlternate;
  if (view & pages::view_style::kStatus) style |= full_style::kStatus;
  if (view & pages::view_style::kOverprinted) style |= full_style::kMarked;
  return style;
}

// Puts the 80x25 screen back however the pager is left.
struct LeaveFullScreen {
  FullScreen& screen;
  ~LeaveFullScreen() { screen.leave(); }
};

// A short job may have its first page ready within this time, so the first view need not be empty.
// A slower one is shown as it stands.
constexpr auto kFirstPageWait = std::chrono::milliseconds(100);
constexpr auto kIdle = std::chrono::milliseconds(15);
// The view is shown again this often even when it has not changed: a resize
// may have cleared the terminal under it.
constexpr auto kRepaint = std::chrono::milliseconds(250);

void page_through(Run& run, FullScreen& screen) {
  pages::PreviewDocument document;
  PreviewJob job(document, run);
  LeaveFullScreen leave{screen};
  pages::Pager pager(document, display_text(run.settings.file_to_print), text_form());
  document.wait_for_page(1, kFirstPageWait);
  std::vector<FullScreenCell> shown;
  FullScreen::Size shown_size{0, 0};
  auto shown_at = std::chrono::steady_clock::now();
  while (true) {
    const FullScreen::Size size = screen.size();
    const pages::PagerView view = pager.view(size.rows, size.columns);
    std::vector<FullScreenCell> cells(view.cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
      cells[i] = FullScreenCell{view.cells[i].glyph, full_style_of(view.cells[i].style)};
    }
    const bool same = size.rows == shown_size.rows && size.columns == shown_size.columns &&
                      std::equal(cells.begin(), cells.end(), shown.begin(), shown.end(),
                                 [](const FullScreenCell& a, const FullScreenCell& b) {
                                   return a.glyph == b.glyph && a.style == b.style;
                                 });
    const auto now = std::chrono::steady_clock::now();
    if (!same || now - shown_at >= kRepaint) {
      screen.show(view.rows, view.columns, cells);
      shown = std::move(cells);
      shown_size = size;
      shown_at = now;
    }
    const std::optional<int> key = run.console().poll_key();
    if (!key) {
      std::this_thread::sleep_for(kIdle);
      continue;
    }
    const auto action = pager_key(*key);
    if (action && !pager.press(*action)) return;
  }
}

}  // namespace

PreviewJob::PreviewJob(pages::PreviewDocument& document, Run& run)
    : document_(document),
      thread_([this, settings = run.settings, font_path = run.font_path, title = run.job_title,
               &files = run.files()] { write_document(settings, font_path, title, files); }) {}

PreviewJob::~PreviewJob() {
  // Cancel comes before the join; the other way round, leaving the pager would wait for the whole
  // job to run.
  document_.cancel();
  thread_.join();
}

void PreviewJob::write_document(const JobSettings& settings, const std::string& font_path,
                                const std::optional<std::string>& title, FileSystem& files) {
  try {
    const JobOutcome outcome =
        run_job_into(settings, font_path, title, files,
                     [this](std::string_view bytes) { document_.append(bytes); });
    for (const std::string& note : outcome.notes) {
      document_.note(note.rfind("tolvern: ", 0) == 0 ? note.substr(9) : note);
    }
    if (outcome.failure.empty()) {
      document_.finish(outcome.lines_wrapped);
    } else {
      document_.fail(outcome.failure);
    }
  } catch (const pages::PreviewDocument::Cancelled&) {
    document_.fail("left before the end");
  } catch (const Interrupted&) {
    document_.fail("interrupted");
  } catch (const std::exception& failure) {
    document_.fail(failure.what());
  }
}

void preview_in_terminal(Run& run) {
  FullScreen* screen = run.console().full_screen();
  // Without a full screen the call does nothing, so the menu can offer it on any console. A
  // signal's Interrupted passes through to run_main_sequence.
  if (screen == nullptr) return;
  page_through(run, *screen);
}

int preview_file(Run& run, std::ostream& pages_out) {
  try {
    FullScreen* screen = run.mode().batch ? nullptr : run.console().full_screen();
    if (screen == nullptr) return preview_as_text(run, pages_out);
    const std::string& name = run.settings.file_to_print;
    if (name != "-" && run.files().text_file_kind(name) != TextFileKind::Present) {
      run.console().report("tolvern: " + absent_text_file_line(run.files(), name));
      return exit_status::kRunError;
    }
    page_through(run, *screen);
    return exit_status::kPrinted;
  } catch (const Interrupted& interrupted) {
    return exit_status::kSignalBase + interrupted.signal;
  }
}

int explain_file(Run& run, std::ostream& out) {
  const std::string& name = run.settings.file_to_print;
  if (name != "-" && run.files().text_file_kind(name) != TextFileKind::Present) {
    run.console().report("tolvern: " + absent_text_file_line(run.files(), name));
    return exit_status::kRunError;
  }
  try {
    const auto source = run.files().open_read(name);
    pages::Explainer explainer(out, text_form());
    std::array<char, 1 << 16> buffer{};
    while (const std::size_t n = source->read(buffer)) {
      explainer.feed(std::string_view(buffer.data(), n));
      throw_if_failed(out);
    }
    explainer.finish();
    out.flush();
    throw_if_failed(out);
    return exit_status::kPrinted;
  } catch (const OutputFailed& failed) {
    report_output_failure(run, out, failed);
    return exit_status::kRunError;
  } catch (const SystemFailure& failure) {
    run.console().report("tolvern: " + display_system_text(failure.detail));
    return exit_status::kRunError;
  }
}

}  // namespace tolvern
