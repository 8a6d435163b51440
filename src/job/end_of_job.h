#pragma once

#include "run/run.h"

namespace tolvern {

// Ejects the last page, drains the port while the windows are still open (so
// a failure there still reaches the error trap), closes every window and
// ends the run with JobEnded.
[[noreturn]] void end_of_job(Run& run, int exit_status);

}  // namespace tolvern
