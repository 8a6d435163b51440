#pragma once

#include "run/run.h"

namespace tolvern {

enum class JobStart { Printing, FileMissing };

// Completes and opens the printer port, sends the font clearing, the reset
// and the set-up sequence, and opens the text file and the printing window.
// A missing file opens the not-found window and empties the file name (in
// batch mode the file is tested before the port is opened, and nothing is
// drawn or opened). Throws RunError.
JobStart start_job(Run& run);

}  // namespace tolvern
