#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/status_numbers.h"
#include "platform/file_system.h"
#include "platform/line_reader.h"
#include "platform/port.h"
#include "run/port_wait_stop.h"
#include "run/run_console.h"
#include "screen/input_field.h"
#include "screen/window_kit.h"
#include "settings/job_settings.h"

namespace tolvern {

// How the run was started.
struct RunMode {
  bool batch = false;    // nothing drawn, no key read
  bool quiet = false;    // no sounds
  bool verbose = false;  // what was decided is told on standard error
  // The printer is asked to report every page it prints (the CUPS filter
  // tells the scheduler the pages from it); -v asks for them too.
  bool printer_pages = false;
  // A job a signal ends still ends its page (the CUPS filter, whose printer
  // would hold a half page for the next job).
  bool ends_page_when_interrupted = false;
  // The exit status of a job the printer reports cancelled at its panel. The
  // CUPS filter ends such a job as done: the scheduler would stop the queue
  // for a filter that failed.
  int printer_cancel_status = exit_status::kCancelled;
  // The exit status of a job whose printer never reported its end (a
  // warning says so). A terminal and the CUPS filter call it printed: the
  // bytes went out. The Printer Application ends it aborted, as the job's
  // state must not claim pages nobody saw printed.
  int silent_printer_status = exit_status::kPrinted;
};

// The values one run shares, passed by reference to every step. The
// platform services are borrowed: whoever builds the Run owns them.
class Run {
 public:
  Run(WindowKit& windows, Console& console, PortOpener& ports, FileSystem& files, RunMode mode);

  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  JobSettings settings;
  std::string font_path;
  std::string default_port;
  std::string setup_sequence;
  // The file named with --output: while it is the port, it is a plain path
  // (no device name, no colon added), created or replaced whatever it holds.
  std::optional<std::string> output_file;
  // -t: the job's name on print queues and IPP printers, in place of the
  // text file's.
  std::optional<std::string> job_title;
  // What a listing's header says of the text in place of its file's name
  // and time, where the file is no name a reader knows (a Printer
  // Application's spool file): the document's name, when it was received.
  std::optional<std::string> document_name;
  std::optional<std::chrono::system_clock::time_point> document_time;
  std::int64_t line_count = 0;     // keeps counting past 32767
  std::int64_t lines_wrapped = 0;  // by the listing's word wrap, once the job has ended
  // The job's last bytes (its form feed, the PJL job's end) are written: a
  // signal while the printer's report is awaited sends them no second time.
  bool last_bytes_written = false;
  // Once a soft-font block has named a font file, the error trap's file
  // message names that file instead of the text file.
  std::optional<std::string> font_file_in_use;
  EditorState editor;  // insert or overwrite mode, kept from field to field

  std::unique_ptr<Port> printer;     // the port of the job, once opened
  std::unique_ptr<LineReader> text;  // the text file, once opened

  void open_window(const WindowSpec& spec) { windows_.open_window(spec); }
  void close_window() { windows_.close_window(); }
  int window_count() const { return windows_.open_count(); }

  // The file an error about a missing or unreadable file names.
  const std::string& file_named_in_errors() const {
    return font_file_in_use ? *font_file_in_use : settings.file_to_print;
  }

  // The console with the run's screen: draw it now, draw it when the
  // console's rate allows, wait for a key, pause.
  void show() { console_.present(windows_.screen()); }
  void show_if_due() {
    if (console_.present_due()) show();
  }
  int wait_key() { return console_.wait_key(windows_.screen()); }
  void pause(std::chrono::milliseconds duration) { console_.sleep(duration, windows_.screen()); }

  // Lets go of the printer port and the text file when the run ends early.
  // What the printer already has stays there; nothing more is sent, and a
  // print-queue job is cancelled rather than printed half.
  void release_streams();

  WindowKit& windows() { return windows_; }
  // The console: every wait for a key or a pause flushes the printer port first.
  Console& console() { return console_; }
  // What is drawn only when the screen is shown (see RunConsole).
  void draw_when_shown(std::function<void()> draw) { console_.draw_when_shown(std::move(draw)); }
  PortOpener& ports() { return ports_; }
  // Asked by the printer port while it waits for a printer that takes nothing.
  PortWaitStop& port_wait_stop() { return port_wait_stop_; }
  FileSystem& files() { return files_; }
  const RunMode& mode() const { return mode_; }

 private:
  WindowKit& windows_;
  RunConsole console_;
  PortWaitStop port_wait_stop_;
  PortOpener& ports_;
  FileSystem& files_;
  RunMode mode_;
};

}  // namespace tolvern
