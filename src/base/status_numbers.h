#pragma once

namespace tolvern {

// The error numbers a failing operation carries into the error trap. The trap
// tells the first group apart; every other failure has a number of its own.
namespace error_number {
// A code whose argument cannot be used: code S with fewer than two
// characters after it.
inline constexpr int kIllegalFunctionCall = 5;
// A whole number outside -32768..32767.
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
// An existing file named as the port that holds something other than a print
// stream: it is left as it is.
inline constexpr int kNotAPrintFile = 90;
// Any other system error: this base plus errno, well clear of the numbers above.
inline constexpr int kSystemErrorBase = 1000;
}  // namespace error_number

// The exit statuses of every program: tolvern, tolvern-cups, tolvern-setup.
namespace exit_status {
// Done as asked: printed to the end, help or version shown, a file written.
inline constexpr int kSuccess = 0;
inline constexpr int kPrinted = kSuccess;
inline constexpr int kRunError = 1;  // failed or refused (a CUPS filter's only failure)
inline constexpr int kUsage = 2;     // a bad command line
inline constexpr int kCancelled = 3;
// Ended by a signal: this base plus the signal number, as a shell reports it.
inline constexpr int kSignalBase = 128;
}  // namespace exit_status

}  // namespace tolvern
