#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/job_settings.h"

namespace tolvern {

// The values the configuration files give, over the built-in defaults.
struct Configuration {
  JobSettings settings;
  std::optional<std::string> port;       // the default port
  std::optional<std::string> font_path;  // ends in "/" unless empty
  friend bool operator==(const Configuration&, const Configuration&) = default;
};

// One key of a configuration file. A new key is one row in the table of
// configuration.cpp (the job settings come from settings/setting_rules.h).
struct ConfigKey {
  std::string_view name;   // "port"
  std::string_view takes;  // the values it takes, for messages
  bool (*apply)(Configuration& configuration, std::string_view value);
  std::string_view argument;  // the value's name in a help text: "NAME"
  std::string_view meaning;   // what the key sets, for a help text
};

// A key of the configuration files as a help text lists it.
struct KeyHelp {
  std::string_view name;      // "paper"
  std::string_view argument;  // "NAME"
  std::string_view text;      // what it sets, or the values it takes
};

// Every key a file may hold, in the order a help text lists them: port,
// font-path, then the job settings (settings/setting_rules.h), each from its
// own table.
std::vector<KeyHelp> config_key_help();

// The key of that name, or nullptr.
const ConfigKey* find_config_key(std::string_view name);

// Every key a file may hold: port, font-path and the job settings.
std::vector<std::string_view> config_key_names();

// "key 'NAME'": the error text when `value` is refused, nothing when set.
std::optional<std::string> apply_config_value(Configuration& configuration, std::string_view name,
                                              std::string_view value);

// Reads the text of one configuration file (`key = value` lines, `#`
// comments) onto `configuration`. The error is "NAME:LINE: what", NAME being
// how the file is named in messages.
std::optional<std::string> read_configuration_text(std::string_view text, std::string_view name,
                                                   Configuration& configuration);

// A value as a `key = value` line gives it back: the blanks (white space)
// around it are no part of it. Whoever writes a value writes it so.
std::string_view value_as_read(std::string_view value);

// The text with `key` set to `value`: the last line setting the key is
// rewritten (earlier ones are dropped, so the file says it once), or a line
// is added at the end; comments and other lines stay as they are.
std::string with_config_value(std::string_view text, std::string_view key, std::string_view value);

}  // namespace tolvern
