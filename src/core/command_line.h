#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tolvern {

// One job setting the command line gives, already checked against the words
// its rule takes (settings/setting_rules.h); applied after the configuration.
struct SettingWord {
  std::string name;   // the rule's name: "paper"
  std::string value;  // a word the rule takes: "a4"
};

// What the command line asks for: `tolvern [OPTIONS] [FILE [PORT...]]`.
// Options stand anywhere, as GNU programs take them, and "--" ends them;
// FILE is the first word that is no option, PORT the remaining ones joined by
// one blank; a command line of a single one-character word names no file.
// A new option is a field here and a row in the option table of
// command_line.cpp; a new lp option (-o) a row in lp_options.cpp.
struct CommandLine {
  bool help = false;
  bool version = false;
  bool batch = false;
  bool quiet = false;
  bool preview = false;                    // --preview: show the pages instead of printing them
  bool explain = false;                    // --explain: FILE is a PCL stream, one line per command
  bool verbose = false;                    // tell on standard error what was decided
  std::vector<SettingWord> settings;       // in the order given: a later one wins
  std::optional<std::string> output;       // --output FILE
  std::optional<std::string> destination;  // -d DEST: the CUPS queue DEST, as lp takes it
  std::optional<std::string> title;        // -t TITLE: the job's name on queues and IPP printers
  std::string file_to_print;               // empty: none named
  std::string printer_port;                // empty: the default port; "cups:DEST" with -d
  // No options: a Printer Application's job gives them, for a listing's
  // header in place of the spool file's name and time.
  std::optional<std::string> document_name;
  std::optional<std::chrono::system_clock::time_point> document_time;
  // What the options mean for the job besides their settings: one line each
  // for lp options that mean nothing for text on a PCL printer.
  std::vector<std::string> notices;
  std::optional<std::string> usage_error;
};

// `words` are the arguments after the program name, already turned into the
// job's byte strings.
CommandLine parse_command_line(std::span<const std::string> words);

}  // namespace tolvern
