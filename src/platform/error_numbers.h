#pragma once

#include <string>
#include <string_view>

namespace tolvern {

// The error numbers a failing operation carries into the error trap. The trap
// tells the first group apart; every other failure has a number of its own.
namespace error_number {
inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kDeviceTimeout = 24;
inline constexpr int kDeviceFault = 25;
inline constexpr int kOutOfPaper = 27;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kDiskFull = 61;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kBufferOverflow = 69;
inline constexpr int kPortIsTextFile = 70;
inline constexpr int kPathFileAccess = 75;
inline constexpr int kPathNotFound = 76;
// Any other system error: this base plus errno, well clear of the numbers above.
inline constexpr int kSystemErrorBase = 1000;
}  // namespace error_number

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
