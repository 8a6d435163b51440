#pragma once

#include <string>

namespace tolvern {

// Thrown by platform operations that fail. `number` is already the error
// number of the trap (see error_numbers.h); `sys_errno` is kept for the
// detail, 0 when the failure was no system error (a timeout, a printer status).
struct SystemFailure {
  int number;
  int sys_errno = 0;
  std::string detail;
};

}  // namespace tolvern
