#pragma once

#include <iostream>

#include "core/command_line.h"
#include "core/run_defaults.h"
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

// Start-up and the whole run: the defaults, the command line's settings over
// them, the title screen, then the main sequence. Returns the exit status.
int run_tolvern(const CommandLine& command_line, const RunDefaults& defaults, Services services,
                RunMode mode);

}  // namespace tolvern
