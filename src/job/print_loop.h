#pragma once

#include "run/run.h"

namespace tolvern {

// Prints the text file line by line and ends the run through the end-of-job
// sequence: at the end of the file, on Esc, or when a soft-font block ends
// the job. Throws RunError, JobEnded, Interrupted.
[[noreturn]] void print_file(Run& run);

}  // namespace tolvern
