#pragma once

#include <span>
#include <string>
#include <utility>

#include "core/configuration_files.h"
#include "safe_replace.h"

namespace tolvern::setup {

using ConfigValues = std::vector<std::pair<std::string, std::string>>;  // key, value

// Which configuration file tolvern-setup writes: the one --user or --system
// names, else the system's for root and the user's for anyone else.
enum class ConfigChoice { ByUser, User, System };

// The file tolvern-setup writes: the system's (/etc/tolvern.conf, or the
// file TOLVERN_SYSTEM_CONFIG names) or the user's, as `choice` says. Throws
// Refused when the user's file is asked for and the user has no home.
std::string config_file_to_write(const Environment& environment, bool as_root,
                                 ConfigChoice choice = ConfigChoice::ByUser);

// Sets the values (in order: a later one wins) in the configuration file,
// keeping its other lines, under the lock of its directory; creates the file
// (and the user's directories) when missing. A file that does not read as a
// configuration is refused and left as it is. Throws Refused.
void write_config_values(const std::string& path, const ConfigValues& values,
                         const BeforeRename& before_rename = {});

// What --show prints: the file's name and its lines.
std::string show_config_file(const std::string& path);

}  // namespace tolvern::setup
