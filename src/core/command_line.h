#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tolvern {

// What the command line asks for: `tolvern [OPTIONS] [FILE [PORT...]]`.
// Options are read only before FILE; PORT is the remaining words joined by
// one blank; a command line of a single one-character word names no file.
struct CommandLine {
  bool help = false;
  bool version = false;
  bool batch = false;
  bool quiet = false;
  std::string file_to_print;  // empty: none named
  std::string printer_port;   // empty: the default port
  std::optional<std::string> usage_error;
};

// `words` are the arguments after the program name, already turned into the
// job's byte strings.
CommandLine parse_command_line(std::span<const std::string> words);

}  // namespace tolvern
