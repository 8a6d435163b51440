#pragma once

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
// Options are read only before FILE; PORT is the remaining words joined by
// one blank; a command line of a single one-character word names no file.
// A new option is a field here and a row in the option table of
// command_line.cpp.
struct CommandLine {
  bool help = false;
  bool version = false;
  bool batch = false;
  bool quiet = false;
  bool preview = false;               // --preview: show the pages instead of printing them
  bool explain = false;               // --explain: FILE is a PCL stream, one line per command
  bool verbose = false;               // tell on standard error what was decided
  std::vector<SettingWord> settings;  // in the order given: a later one wins
  std::optional<std::string> output;  // --output FILE, -o FILE
  std::string file_to_print;          // empty: none named
  std::string printer_port;           // empty: the default port
  std::optional<std::string> usage_error;
};

// `words` are the arguments after the program name, already turned into the
// job's byte strings.
CommandLine parse_command_line(std::span<const std::string> words);

// What an -o word is. lp spells job options `-o name=value` (and bare
// `-o landscape`, `-o portrait`), several in one word separated by blanks;
// Tolvern's own `-o FILE` names the output file. A word holding "=", or being
// exactly "landscape" or "portrait", is lp's; any other word is a file name
// (a file whose name holds "=" is given with --output).
enum class DashOWord { LpOptions, OutputFile };
DashOWord classify_dash_o(std::string_view word);

// Reads lp job options ("landscape media=a4 sides=one-sided") into setting
// words; the error text when an option is unknown or its value is not taken.
std::optional<std::string> read_lp_options(std::string_view text,
                                           std::vector<SettingWord>& settings);

// The same with the options one a word, as the CUPS filter has them from the
// job: a value holding a blank stays one value (and no setting takes it).
std::optional<std::string> read_lp_option_words(std::span<const std::string> options,
                                                std::vector<SettingWord>& settings);

}  // namespace tolvern
