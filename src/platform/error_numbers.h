#pragma once

#include <string>
#include <string_view>

#include "base/status_numbers.h"

namespace tolvern {

// What a failing system call was working on; the same errno means different
// things for a text file, a file port and a device or network port.
enum class Subject { TextFile, FilePort, DevicePort, NetworkPort };

// The error number for a system error on the given subject. ENOENT on a file
// is taken to name the file itself (53); open_error_number tells a missing
// directory apart.
int error_number_for(int sys_errno, Subject subject);

// The error number for a failed open of `path` (a system name). ENOENT on a
// file names the file itself when its directory exists (53) and the
// directory otherwise (76).
int open_error_number(int sys_errno, Subject subject, const std::string& path);

// A short English meaning for an error number, as the standard-error line shows it.
std::string_view error_meaning(int number);

// The system's short English text for an errno value ("No such file or directory").
std::string_view errno_text(int sys_errno);

}  // namespace tolvern
