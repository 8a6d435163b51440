#pragma once

#include <string_view>

#include "platform/system_failure.h"

namespace tolvern {

// The failure of a system call: `number` is the trap's error number, and the
// detail says what failed first: "NAME: cannot WHAT: system text", as in
// "/dev/usb/lp0: cannot open: No such device".
SystemFailure system_failure(int number, int sys_errno, std::string_view what,
                             std::string_view name);

}  // namespace tolvern
