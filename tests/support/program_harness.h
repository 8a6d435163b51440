#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "core/command_line.h"
#include "core/config_records.h"
#include "core/startup.h"
#include "support/fake_console.h"
#include "support/memory_file_system.h"
#include "support/memory_port.h"
#include "support/screen_text.h"

namespace tolvern::testing {

// The whole program with in-memory platform services: files by name, a
// printer that records its bytes, scripted keys, and the cell screen. A test
// may put in a console or file system of its own that does more.
template <class TestConsole = FakeConsole, class TestFileSystem = MemoryFileSystem>
struct BasicProgramHarness {
  WindowKit windows;
  TestConsole console;
  MemoryPortOpener ports;
  TestFileSystem files;
  ConfigRecords records = read_config_records();
  Configuration configuration;  // as if read from the configuration files
  Environment environment;      // no variable set
  RunMode mode{.batch = true, .quiet = false};
  std::ostringstream output;  // standard output: the preview's pages, the explainer's lines

  // Runs `tolvern WORDS...` and gives the exit status.
  int run(std::vector<std::string> words) {
    const CommandLine line = parse_command_line(words);
    return run_tolvern(line, RunDefaults(records, configuration, environment),
                       Services{windows, console, ports, files, &output}, mode);
  }

  const std::string& printed() const { return ports.log->bytes; }
  std::string row(int r) const { return std::string(testing::row_text(windows.screen(), r)); }
};

using ProgramHarness = BasicProgramHarness<>;

// The bytes every job starts with: font clearing, reset, and the set-up
// sequence for the menu's defaults.
inline const std::string kDefaultJobStart =
    "\x1b*c0F\x1b"
    "E\x1b&l2a0o8c66p0h1X\x1b(s12H\x1b&k10H";
inline const std::string kEndOfJob = "\f\r\n";

}  // namespace tolvern::testing
