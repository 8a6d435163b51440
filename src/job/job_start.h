#pragma once

#include "run/run.h"

namespace tolvern {

enum class JobStart { Printing, FileMissing };

// Completes the port name, finds and opens the text file, then opens the
// printer port, sends the font clearing, the reset and the set-up sequence,
// and opens the printing window. A missing file opens nothing: in a terminal
// the not-found window opens and the file name is emptied (in batch mode
// nothing is drawn). Throws RunError.
JobStart start_job(Run& run);

}  // namespace tolvern
