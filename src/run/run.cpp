#include "run/run.h"

namespace tolvern {

Run::Run(WindowKit& windows, Console& console, PortOpener& ports, FileSystem& files, RunMode mode)
    : windows_(windows),
      console_(console, printer, mode.quiet),
      ports_(ports),
      files_(files),
      mode_(mode) {}

void Run::open_window(const WindowSpec& spec) {
  windows_.open_window(spec);
  ++window_count_;
}

void Run::close_window() {
  windows_.close_window();
  --window_count_;
}

}  // namespace tolvern
