// Feeds arbitrary text to the configuration reader, as the text of
// /etc/tolvern.conf or the user's file.
//
// Checked besides memory safety: a refused file changes nothing and its
// error names a line the file has ("NAME:LINE: what"); a line longer than
// the reader takes is refused, at its own line or one before it; and in a
// file that reads, setting a key as tolvern-setup does (the last line that
// sets it rewritten, the others dropped, or a line added) gives a file that
// still reads, with that key changed and every other value as it was.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/configuration.h"

namespace {

using namespace tolvern;

constexpr std::size_t kLongestLine = 198;  // the reader's buffer, less the line end

void require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "configuration_fuzz: %s\n", what);
    std::abort();
  }
}

struct Lines {
  int count = 0;
  int first_too_long = 0;  // 0: none
};

Lines lines_of(std::string_view text) {
  Lines lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lines.count;
    // The blanks the reader drops before a line.
    line.remove_prefix(std::min(line.find_first_not_of(" \t\v\f\r"), line.size()));
    if (line.size() > kLongestLine && lines.first_too_long == 0) {
      lines.first_too_long = lines.count;
    }
  }
  return lines;
}

// The line number of "NAME:LINE: what".
int error_line(const std::string& error, std::string_view name) {
  require(error.compare(0, name.size() + 1, std::string(name) + ":") == 0,
          "an error that does not name the file");
  const std::size_t digits = name.size() + 1;
  const std::size_t colon = error.find(':', digits);
  require(colon != std::string::npos && colon > digits && error.compare(colon, 2, ": ") == 0 &&
              error.size() > colon + 2,
          "an error without its line and what is wrong");
  const std::string number = error.substr(digits, colon - digits);
  require(number.find_first_not_of("0123456789") == std::string::npos && number.size() < 10,
          "a line number that is no number");
  return std::stoi(number);
}

struct Edit {
  std::string_view key;
  std::string_view value;
};
constexpr Edit kEdits[] = {
    {"port", "socket://printer:9100"},
    {"font-path", "/usr/share/tolvern/fonts"},
    {"lpi", "8"},
    {"paper", "a4"},
    {"copies", "12"},
    {"orientation", "landscape"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  constexpr std::string_view kName = "tolvern.conf";
  const Lines lines = lines_of(text);

  const Configuration defaults;
  Configuration read = defaults;
  const auto error = read_configuration_text(text, kName, read);
  if (error) {
    require(read == defaults, "a refused file changed the configuration");
    const int line = error_line(*error, kName);
    require(line >= 1 && line <= lines.count, "an error at a line the file does not have");
    require(lines.first_too_long == 0 || line <= lines.first_too_long,
            "a line too long not refused where it stands");
    return 0;
  }
  require(lines.first_too_long == 0, "a line too long read");

  for (const Edit& edit : kEdits) {
    const std::string edited = with_config_value(text, edit.key, edit.value);
    Configuration expected = read;
    require(!apply_config_value(expected, edit.key, edit.value), "an edit's value refused");
    Configuration again = defaults;
    const auto edited_error = read_configuration_text(edited, kName, again);
    require(!edited_error, "a file that read no longer reads once a key is set");
    require(again == expected, "setting a key changed more than that key");
  }
  return 0;
}
