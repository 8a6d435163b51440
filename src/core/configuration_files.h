#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/configuration.h"

namespace tolvern {

// The environment variables the start-up reads, taken once so that tests
// can give their own and nothing reads the real /etc or home directory.
struct Environment {
  std::optional<std::string> tolvern_port;     // TOLVERN_PORT
  std::optional<std::string> lpdest;           // LPDEST
  std::optional<std::string> printer;          // PRINTER
  std::optional<std::string> xdg_config_home;  // XDG_CONFIG_HOME
  std::optional<std::string> home;             // HOME
  std::optional<std::string> system_config;    // TOLVERN_SYSTEM_CONFIG: in place of /etc's file
};

// The process's environment; empty variables count as unset.
Environment process_environment();

inline constexpr std::string_view kSystemConfigPath = "/etc/tolvern.conf";

// /etc/tolvern.conf (or TOLVERN_SYSTEM_CONFIG).
std::string system_config_path(const Environment& environment);

// $XDG_CONFIG_HOME/tolvern/tolvern.conf, else ~/.config/tolvern/tolvern.conf;
// nothing without a home. A relative XDG_CONFIG_HOME is ignored, as the XDG
// rules say.
std::optional<std::string> user_config_path(const Environment& environment);

// The files in the order they are read: a later one wins.
std::vector<std::string> config_paths(const Environment& environment);

// Reads each file that exists onto `configuration`. The error is the whole
// message after "tolvern: ": "PATH:LINE: unknown key 'colour'", or
// "PATH: cannot be read: REASON".
std::optional<std::string> read_config_files(std::span<const std::string> paths,
                                             Configuration& configuration);

// The port when none is named: TOLVERN_PORT, else the configuration's port,
// else LPDEST or PRINTER (lp's variables) as a CUPS queue, else the print
// system's default destination as a CUPS queue (`print_system_default`,
// asked only then, may be empty), else the record.
using DefaultDestination = std::function<std::optional<std::string>()>;
std::string default_port(const Environment& environment, const Configuration& configuration,
                         std::string record_port,
                         const DefaultDestination& print_system_default = {});

// The contents of a file that may be missing: nothing when it does not
// exist; throws ConfigFileError when it exists but cannot be read.
struct ConfigFileError {
  std::string message;
};
std::optional<std::string> read_config_file_text(const std::string& path);

}  // namespace tolvern
