#pragma once

#include <iostream>

#include "core/command_line.h"
#include "core/config_records.h"
#include "core/configuration_files.h"
#include "platform/file_system.h"
#include "platform/port.h"
#include "run/run.h"
#include "screen/console.h"
#include "screen/window_kit.h"

namespace tolvern {

// The platform services a run is given; the caller owns them.
struct Services {
  WindowKit& windows;
  Console& console;
  PortOpener& ports;
  FileSystem& files;
  // Where --preview without a terminal and --explain write.
  std::ostream* output = &std::cout;
};

// What a run starts from besides its command line, later ones winning: the
// records in the binary, the configuration files as read, and the port
// variables of the environment.
struct RunDefaults {
  ConfigRecords records;
  Configuration configuration;
  Environment environment;

  // The records alone, as with no configuration file and no variable set.
  RunDefaults(ConfigRecords built_in)  // NOLINT(google-explicit-constructor)
      : records(std::move(built_in)) {}
  RunDefaults(ConfigRecords built_in, Configuration files, Environment variables)
      : records(std::move(built_in)),
        configuration(std::move(files)),
        environment(std::move(variables)) {}
};

// Start-up and the whole run: the defaults, the command line's settings over
// them, the title screen, then the main sequence. Returns the exit status.
int run_tolvern(const CommandLine& command_line, const RunDefaults& defaults, Services services,
                RunMode mode);

}  // namespace tolvern
