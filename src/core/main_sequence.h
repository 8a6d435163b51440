#pragma once

#include "core/command_line.h"
#include "run/run.h"

namespace tolvern {

// The run from the menu screen to its end: the menu, the job start (looping
// back into the file field while the file is missing), the print loop and
// the end of job. Every way the run ends is caught here, once; the result is
// the exit status.
int run_main_sequence(Run& run, const CommandLine& command_line);

}  // namespace tolvern
