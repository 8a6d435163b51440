#include "core/configuration.h"

#include <ini.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "platform/port_names.h"
#include "settings/setting_rules.h"

namespace tolvern {
namespace {

bool apply_port(Configuration& configuration, std::string_view value) {
  if (value.empty() || port_name_error(value)) return false;
  configuration.port = std::string(value);
  return true;
}

// The font file names are put straight after the path, so a directory gets
// its closing "/"; an empty path is the current directory.
bool apply_font_path(Configuration& configuration, std::string_view value) {
  std::string path(value);
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  configuration.font_path = std::move(path);
  return true;
}

// The keys beside the job settings (copies, orientation, paper, lpi, tray,
// sides), which are keys under their rules' names.
constexpr auto kOwnKeys = std::to_array<ConfigKey>({
    {"port", "a port name", apply_port, "NAME", "the printer port when none is named"},
    {"font-path", "a directory", apply_font_path, "DIR",
     "the directory of the soft fonts (\"\" for the current one)"},
});

struct Reading {
  Configuration& configuration;
  std::string_view rest;  // the text not yet given to the parser
  int line = 0;           // of the line the parser has now
  int error_line = 0;
  std::string error;
};

void note_error(Reading& reading, std::string message) {
  if (reading.error_line != 0) return;
  reading.error_line = reading.line;
  reading.error = std::move(message);
}

// What the parser takes for blanks around a line, its key and its value.
constexpr std::string_view kBlanks = " \t\v\f\r";

// Gives the parser one line at a time, so the handler knows its number.
// Leading blanks go (an indented line is no continuation of the one above);
// a line longer than the parser takes is an error, and it gets an empty line.
char* next_line(char* buffer, int size, void* stream) {
  Reading& reading = *static_cast<Reading*>(stream);
  if (reading.rest.empty()) return nullptr;
  const std::size_t end = reading.rest.find('\n');
  std::string_view line = reading.rest.substr(0, end);
  reading.rest.remove_prefix(end == std::string_view::npos ? reading.rest.size() : end + 1);
  ++reading.line;
  line.remove_prefix(std::min(line.find_first_not_of(kBlanks), line.size()));
  // The parser reads a line as a C string: a NUL byte would end the value
  // there ("paper=a4\0junk" taken as a4) without a word.
  if (line.find('\0') != std::string_view::npos) {
    note_error(reading, "the line holds a NUL byte");
    line = {};
  } else if (line.size() + 2 > static_cast<std::size_t>(size)) {
    note_error(reading, "line too long (at most " + std::to_string(size - 2) + " characters)");
    line = {};
  } else if (line.starts_with('[')) {
    // Refused where it stands, even with no key after it, so that a file
    // that reads never turns bad when a key is added at its end.
    line.remove_suffix(line.size() - (line.find_last_not_of(kBlanks) + 1));
    note_error(reading, "sections are not used ('" + std::string(line) + "')");
    line = {};
  }
  std::copy(line.begin(), line.end(), buffer);
  buffer[line.size()] = '\n';
  buffer[line.size() + 1] = '\0';
  return buffer;
}

int take_value(void* user, const char* section, const char* name, const char* value) {
  Reading& reading = *static_cast<Reading*>(user);
  if (section != nullptr && *section != '\0') {
    note_error(reading, "sections are not used ('[" + std::string(section) + "]')");
  } else if (auto error = apply_config_value(reading.configuration, name, value)) {
    note_error(reading, std::move(*error));
  }
  return 1;
}

}  // namespace

const ConfigKey* find_config_key(std::string_view name) {
  const auto own = std::ranges::find(kOwnKeys, name, &ConfigKey::name);
  return own == kOwnKeys.end() ? nullptr : &*own;
}

std::vector<KeyHelp> config_key_help() {
  std::vector<KeyHelp> keys;
  for (const ConfigKey& key : kOwnKeys) keys.push_back({key.name, key.argument, key.meaning});
  for (const SettingRule& rule : job_setting_rules()) {
    keys.push_back({rule.name, rule.argument, rule.takes});
  }
  return keys;
}

std::vector<std::string_view> config_key_names() {
  std::vector<std::string_view> names;
  names.reserve(kOwnKeys.size() + job_setting_rules().size());
  for (const ConfigKey& key : kOwnKeys) names.push_back(key.name);
  for (const SettingRule& rule : job_setting_rules()) names.push_back(rule.name);
  return names;
}

std::optional<std::string> apply_config_value(Configuration& configuration, std::string_view name,
                                              std::string_view value) {
  const auto refused = [&](std::string_view takes) {
    return "invalid value '" + std::string(value) + "' for '" + std::string(name) + "' (it takes " +
           std::string(takes) + ")";
  };
  if (const ConfigKey* key = find_config_key(name)) {
    if (!key->apply(configuration, value)) return refused(key->takes);
    return std::nullopt;
  }
  if (const SettingRule* rule = find_job_setting(name)) {
    if (!rule->apply(configuration.settings, value)) return refused(rule->takes);
    return std::nullopt;
  }
  return "unknown key '" + std::string(name) + "'";
}

std::optional<std::string> read_configuration_text(std::string_view text, std::string_view name,
                                                   Configuration& configuration) {
  Configuration changed = configuration;
  Reading reading{changed, text, 0, 0, {}};
  const int syntax_line = ini_parse_stream(next_line, &reading, take_value, &reading);
  // The parser goes on after an error and reports the first line it could
  // not read; the handler's first error may come before or after it.
  if (syntax_line > 0 && (reading.error_line == 0 || syntax_line < reading.error_line)) {
    reading.error_line = syntax_line;
    reading.error = "expected 'key = value'";
  }
  if (reading.error_line != 0) {
    return std::string(name) + ":" + std::to_string(reading.error_line) + ": " + reading.error;
  }
  configuration = std::move(changed);
  return std::nullopt;
}

std::string_view value_as_read(std::string_view value) {
  // The parser's own rule: isspace() on both ends.
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!value.empty() && blank(value.front())) value.remove_prefix(1);
  while (!value.empty() && blank(value.back())) value.remove_suffix(1);
  return value;
}

std::string with_config_value(std::string_view text, std::string_view key, std::string_view value) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  // The parser takes "key: value" as well as "key = value".
  const auto sets_key = [&](std::string_view line) {
    line.remove_prefix(std::min(line.find_first_not_of(kBlanks), line.size()));
    const std::size_t separator = line.find_first_of("=:");
    if (separator == std::string_view::npos) return false;
    std::string_view name = line.substr(0, separator);
    name.remove_suffix(name.size() - std::min(name.find_last_not_of(kBlanks) + 1, name.size()));
    return name == key;
  };
  const std::string setting = std::string(key) + " = " + std::string(value);
  std::string out;
  const auto last = std::find_if(lines.rbegin(), lines.rend(), sets_key);
  for (auto line = lines.begin(); line != lines.end(); ++line) {
    if (last != lines.rend() && line == last.base() - 1) {
      out += setting + "\n";
    } else if (!sets_key(*line)) {
      out += std::string(*line) + "\n";
    }
  }
  if (last == lines.rend()) out += setting + "\n";
  return out;
}

}  // namespace tolvern
