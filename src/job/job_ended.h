#pragma once

#include "base/status_numbers.h"

namespace tolvern {

// Thrown once the end-of-job sequence has run: the last page is out and every
// window is closed. Caught once, in the main sequence.
struct JobEnded {
  int exit_status;  // 0 printed to the end, 3 cancelled
};

}  // namespace tolvern
