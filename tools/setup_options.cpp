#include "setup_options.h"

#include <string_view>

namespace tolvern::setup {
namespace {

struct Option {
  std::string_view name;
  std::optional<std::string_view> attached;  // the text after "=", if any
};

Option split_option(std::string_view word) {
  const auto equals = word.find('=');
  if (equals == std::string_view::npos) return {word, std::nullopt};
  return {word.substr(0, equals), word.substr(equals + 1)};
}

bool is_option(std::string_view word) {
  return word.size() > 1 && word[0] == '-';
}

}  // namespace

SetupOptions parse_setup_options(std::span<const std::string> words) {
  SetupOptions options;
  bool options_ended = false;
  const auto fail = [&](std::string message) {
    options.usage_error = std::move(message);
    return options;
  };
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (!options_ended && word == "--") {
      options_ended = true;
      continue;
    }
    if (options_ended || !is_option(word)) {
      if (options.binary) return fail("only one BINARY can be named");
      options.binary = word;
      continue;
    }
    const Option option = split_option(word);
    if (option.name == "--font-path" || option.name == "--port") {
      std::string value;
      if (option.attached) {
        value = *option.attached;
      } else if (i + 1 < words.size()) {
        value = words[++i];
      } else {
        return fail("option '" + std::string(option.name) + "' needs a value");
      }
      (option.name == "--port" ? options.changes.port : options.changes.font_path) = value;
      continue;
    }
    bool* flag = option.name == "--show"                          ? &options.show
                 : option.name == "--help" || option.name == "-h" ? &options.help
                 : option.name == "--version"                     ? &options.version
                                                                  : nullptr;
    if (flag == nullptr) return fail("unknown option '" + word + "'");
    if (option.attached) return fail("option '" + std::string(option.name) + "' takes no value");
    *flag = true;
  }
  if (!options.changes.font_path && !options.changes.port) options.show = true;
  return options;
}

std::string setup_help_text() {
  return R"(Usage: tolvern-setup [--font-path DIR] [--port NAME] [--show] [BINARY]
Show or change the two settings built into the tolvern program: the soft-font
directory and the default printer port. BINARY is the tolvern program to
change; without it, the tolvern next to tolvern-setup, else the one on PATH.

Options:
  --font-path DIR  directory of the soft fonts ("" for the current directory);
                   a closing "/" is added; at most 63 characters, no blank
  --port NAME      default printer port, at most 5 characters (LPT1:, COM2:,
                   NUL, or a short file name)
  --show           show both settings (the default when nothing is changed)
  --help           show this help
  --version        show the version
  --               end of options

The binary is replaced as a whole (a new file renamed over it), keeping its
mode and owner, so it is never left half written.

Exit status: 0 done, 1 refused or failed, 2 bad command line.
)";
}

}  // namespace tolvern::setup
