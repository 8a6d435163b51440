#pragma once

#include <optional>
#include <string>
#include <utility>

#include "core/config_records.h"
#include "core/configuration.h"
#include "core/configuration_files.h"

namespace tolvern {

// What a run starts from besides its command line, later ones winning: the
// records in the binary, the configuration files as read, and the port
// variables of the environment.
struct RunDefaults {
  ConfigRecords records;
  Configuration configuration;
  Environment environment;

  // The records alone, as with no configuration file and no variable set.
  explicit RunDefaults(ConfigRecords built_in) : records(std::move(built_in)) {}
  RunDefaults(ConfigRecords built_in, Configuration files, Environment variables)
      : records(std::move(built_in)),
        configuration(std::move(files)),
        environment(std::move(variables)) {}
};

// The defaults, or why they could not be had.
struct LoadedDefaults {
  std::optional<RunDefaults> defaults;  // nothing when a configuration file is bad
  std::string error;  // then the whole message after "tolvern: ": "PATH:LINE: unknown key 'x'"
};

// The one way every program loads its defaults: `records`, then `under`
// (what a program puts under the files: a CUPS queue's defaults), then
// /etc/tolvern.conf (or the file TOLVERN_SYSTEM_CONFIG names) and the
// user's file as `environment` finds them, and its port variables. Read
// before anything is drawn or opened.
LoadedDefaults load_run_defaults(Environment environment, ConfigRecords records,
                                 Configuration under = {});

// The same for this process: its environment and this program's records.
LoadedDefaults load_run_defaults(Configuration under = {});

}  // namespace tolvern
