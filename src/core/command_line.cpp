#include "core/command_line.h"

namespace tolvern {
namespace {

bool set_option(CommandLine& line, std::string_view word) {
  if (word == "--help" || word == "-h") {
    line.help = true;
  } else if (word == "--version") {
    line.version = true;
  } else if (word == "--batch") {
    line.batch = true;
  } else if (word == "--quiet") {
    line.quiet = true;
  } else {
    return false;
  }
  return true;
}

}  // namespace

CommandLine parse_command_line(std::span<const std::string> words) {
  CommandLine line;
  std::size_t first = 0;
  for (; first < words.size(); ++first) {
    const std::string& word = words[first];
    if (word == "--") {
      ++first;
      break;
    }
    if (word.size() < 2 || word[0] != '-') break;  // "-" is standard input
    if (!set_option(line, word)) {
      line.usage_error = "unknown option '" + word + "'";
      return line;
    }
  }
  if (first >= words.size()) return line;

  const std::span<const std::string> names = words.subspan(first);
  // A lone one-character word is ignored, as it always was, so the menu is
  // edited; standard input is the one exception.
  if (names.size() == 1 && names[0].size() <= 1 && names[0] != "-") return line;
  line.file_to_print = names[0];
  for (std::size_t i = 1; i < names.size(); ++i) {
    if (i > 1) line.printer_port += ' ';
    line.printer_port += names[i];
  }
  return line;
}

}  // namespace tolvern
