#pragma once

namespace tolvern {

// Thrown once the end-of-job sequence has run: the last page is out and every
// window is closed. Caught once, in the main sequence.
struct JobEnded {
  int exit_status;  // 0 printed to the end, 3 cancelled
};

namespace exit_status {
inline constexpr int kPrinted = 0;
inline constexpr int kRunError = 1;
inline constexpr int kUsage = 2;
inline constexpr int kCancelled = 3;
}  // namespace exit_status

}  // namespace tolvern
