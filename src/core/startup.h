#pragma once

#include "core/command_line.h"
#include "core/config_records.h"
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
};

// Start-up and the whole run: the configuration records, the title screen,
// then the main sequence. Returns the exit status.
int run_tolvern(const CommandLine& command_line, const ConfigRecords& records, Services services,
                RunMode mode);

}  // namespace tolvern
