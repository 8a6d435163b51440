#pragma once

#include "run/run.h"

namespace tolvern {

// With --verbose, the set-up sequence of the job in words, one command a
// line, on standard error (after the screen is restored in a terminal).
void tell_setup_sequence(Run& run);

}  // namespace tolvern
