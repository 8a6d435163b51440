#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/file_system.h"
#include "platform/line_reader.h"
#include "platform/port.h"
#include "run/job_settings.h"
#include "run/run_console.h"
#include "screen/input_field.h"
#include "screen/window_kit.h"

namespace tolvern {

// How the run was started.
struct RunMode {
  bool batch = false;  // nothing drawn, no key read
  bool quiet = false;  // no sounds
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
  int literal_mode = 0;
  std::int16_t font_count = 0;
  std::int64_t line_count = 0;  // keeps counting past 32767
  bool shift_in_done = false;
  EditorState editor;  // insert or overwrite mode, kept from field to field

  std::unique_ptr<Port> printer;     // the port of the job, once opened
  std::unique_ptr<LineReader> text;  // the text file, once opened

  void open_window(const WindowSpec& spec) { windows_.open_window(spec); }
  void close_window() { windows_.close_window(); }
  int window_count() const { return windows_.open_count(); }

  // Lets go of the printer port and the text file when the run ends early.
  // What the printer already has stays there; nothing more is sent, and a
  // print-queue job is cancelled rather than printed half.
  void release_streams();

  WindowKit& windows() { return windows_; }
  // The console: every wait for a key or a pause flushes the printer port first.
  Console& console() { return console_; }
  PortOpener& ports() { return ports_; }
  FileSystem& files() { return files_; }
  const RunMode& mode() const { return mode_; }

 private:
  WindowKit& windows_;
  RunConsole console_;
  PortOpener& ports_;
  FileSystem& files_;
  RunMode mode_;
};

}  // namespace tolvern
