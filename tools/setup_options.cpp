#include "setup_options.h"

#include <algorithm>
#include <string_view>

#include "core/configuration.h"
#include "record_editor.h"

namespace tolvern::setup {
namespace {

// Both views point into the word that was split, so an Option must not outlive it.
struct Option {
  std::string_view name;
  std::optional<std::string_view> attached;  // the text after "=", if any
};

Option split_option(std::string_view word) {
  // Only the first "=" splits: "--font-path=a=b" gives the name "--font-path" and the text "a=b".
  // "--port=" gives an empty text, which still counts as attached, unlike no "=" at all.
  const auto equals = word.find('=');
  if (equals == std::string_view::npos) return {word, std::nullopt};
  return {word.substr(0, equals), word.substr(equals + 1)};
}

// "--paper" names the key "paper".
std::optional<std::string> key_of(std::string_view option) {
  if (!option.starts_with("--")) return std::nullopt;
  const std::string_view key = option.substr(2);
  const std::vector<std::string_view> keys = config_key_names();
  if (std::ranges::find(keys, key) == keys.end()) return std::nullopt;
  return std::string(key);
}

// The value as tolvern will read it from the file; the binary's records have
// rules of their own (record_editor.h). A control character would be
// written into the file and sent to the terminal of whoever shows it.
std::optional<std::string> check_value(const std::string& key, const std::string& value) {
  if (holds_control(value)) return "--" + key + ": the value must not hold control characters";
  Configuration scratch;
  if (auto error = apply_config_value(scratch, key, value)) return "--" + key + ": " + *error;
  return std::nullopt;
}

// record_changes relies on this pair: it takes each key other than "port" for the font path, so a
// third record needs a change there too.
bool is_record(const std::string& key) {
  return key == "port" || key == "font-path";
}

}  // namespace

SetupOptions parse_setup_options(std::span<const std::string> words) {
  SetupOptions options;
  const auto fail = [&](std::string message) {
    options.usage_error = std::move(message);
    return options;
  };
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    const Option option = split_option(word);
    const auto value = [&]() -> std::optional<std::string> {
      if (option.attached) return std::string(*option.attached);
      if (i + 1 < words.size()) return words[++i];
      return std::nullopt;
    };
    const std::optional<std::string> key = key_of(option.name);
    if (key || option.name == "--binary") {
      const std::optional<std::string> given = value();
      if (!given) return fail("option '" + std::string(option.name) + "' needs a value");
      if (!key) {
        options.binary = *given;
      } else {
        options.values.emplace_back(*key, *given);
      }
      continue;
    }
    if (option.name == "--user" || option.name == "--system") {
      if (option.attached) return fail("option '" + std::string(option.name) + "' takes no value");
      const ConfigChoice choice =
          option.name == "--user" ? ConfigChoice::User : ConfigChoice::System;
      if (options.file != ConfigChoice::ByUser && options.file != choice) {
        return fail("--user and --system name two files; give one of them");
      }
      options.file = choice;
      continue;
    }
    bool* flag = option.name == "--show"                          ? &options.show
                 : option.name == "--help" || option.name == "-h" ? &options.help
                 : option.name == "--version"                     ? &options.version
                                                                  : nullptr;
    if (flag == nullptr) {
      if (!word.starts_with("-")) {
        return fail("'" + word + "' is no option (name a binary with --binary FILE)");
      }
      return fail("unknown option '" + word + "'");
    }
    if (option.attached) return fail("option '" + std::string(option.name) + "' takes no value");
    *flag = true;
  }
  if (options.binary && options.file != ConfigChoice::ByUser) {
    return fail(std::string(options.file == ConfigChoice::User ? "--user" : "--system") +
                " chooses a configuration file; --binary rewrites a binary instead");
  }
  for (auto& [key, given] : options.values) {
    if (options.binary && !is_record(key)) {
      return fail("--" + key +
                  " is no record of the binary: with --binary only --port and "
                  "--font-path");
    }
    // The records take their own checks (their widths); the file's values
    // these, blanks around them dropped as the file's reader drops them.
    if (!options.binary) {
      given = std::string(value_as_read(given));
      if (auto error = check_value(key, given)) return fail(*error);
    }
  }
  if (options.values.empty()) options.show = true;
  return options;
}

RecordChanges record_changes(const SetupOptions& options) {
  RecordChanges changes;
  // The values run in command-line order, so the last of a repeated key wins: "--port A --port B"
  // leaves B. A key not given stays unset, and its record keeps its value.
  for (const auto& [key, value] : options.values) {
    (key == "port" ? changes.port : changes.font_path) = value;
  }
  return changes;
}

namespace {

constexpr std::size_t kHelpWidth = 79;
constexpr std::size_t kHelpIndent = 21;  // where the words of an entry begin

// One entry of the help: "  --KEY ARG" and its words, wrapped at the width
// of a terminal and set in below the entry's name; they start on the next
// line when the name leaves no room.
std::string help_entry(std::string_view head, std::string_view words) {
  std::string text = "  " + std::string(head);
  std::size_t column = text.size();
  if (column + 1 > kHelpIndent) {
    text += '\n';
    column = 0;
  }
  bool line_empty = true;  // no word on this line yet
  while (!words.empty()) {
    const std::size_t blank = words.find(' ');
    const std::string_view word = words.substr(0, blank);
    words.remove_prefix(blank == std::string_view::npos ? words.size() : blank + 1);
    std::size_t at = line_empty ? kHelpIndent : column + 1;
    if (!line_empty && at + word.size() > kHelpWidth) {
      text += '\n';
      column = 0;
      at = kHelpIndent;
    }
    text.append(at - column, ' ');
    text += word;
    column = at + word.size();
    line_empty = false;
  }
  return text + '\n';
}

}  // namespace

std::string setup_help_text() {
  std::string keys;
  for (const KeyHelp& key : config_key_help()) {
    keys += help_entry("--" + std::string(key.name) + " " + std::string(key.argument), key.text);
  }
  return R"(Usage: tolvern-setup [--user | --system] [--KEY VALUE]... [--show]
       tolvern-setup --binary FILE [--font-path DIR] [--port NAME] [--show]
Set the defaults of tolvern. Without --binary, the values are written to a
configuration file, its other lines kept as they are: the system's
/etc/tolvern.conf (--system; the default when run as root), or the user's
$XDG_CONFIG_HOME/tolvern/tolvern.conf, ~/.config/tolvern/tolvern.conf
(--user; the default for everyone else). It says which file it wrote.

Keys (the same values as tolvern's options):
)" + keys +
         R"(
Options:
  --user             write the user's file, also when run as root
  --system           write the system's file
  --binary FILE      rewrite the two records built into the tolvern program
                     FILE instead: --font-path (at most 63 characters, no
                     blank; a closing "/" is added) and --port (at most 5
                     characters, such as LPT1:, COM2:, NUL)
  --show             show the file's lines, or the binary's records (the
                     default when nothing is changed)
  --help             show this help
  --version          show the version

A file is replaced as a whole (a new file, checked to be the one written,
renamed over it), under a lock, so two runs never lose a change and a run
that is stopped leaves neither a half-written file nor a temporary one.

Environment:
  XDG_CONFIG_HOME    where the user's configuration file is
  HOME               ~/.config when XDG_CONFIG_HOME is not set
  TOLVERN_SYSTEM_CONFIG  a file in place of /etc/tolvern.conf
  LANG, LC_ALL       UTF-8 command-line words
  tolvern itself also reads TOLVERN_PORT, LPDEST, PRINTER, CUPS_SERVER and
  TERM (see tolvern --help).

Exit status: 0 done, 1 refused or failed, 2 bad command line.
)";
}

}  // namespace tolvern::setup
