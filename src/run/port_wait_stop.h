#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "base/clock.h"
#include "screen/console.h"

namespace tolvern {

// What the printer port asks while it waits for a printer that takes
// nothing: whether to stop waiting. Esc stops it (any other key is dropped,
// as while printing); once a job is being ended, so does the end of the time
// granted to its last bytes. A run that reads no keys is stopped by the time
// alone.
class PortWaitStop {
 public:
  using Now = std::function<Clock::time_point()>;

  PortWaitStop(Console& console, bool reads_keys, Now now = Clock::now);

  bool requested();

  // From now on the waits also stop once `time` has passed.
  void grant(std::chrono::milliseconds time);

 private:
  bool esc_pressed();

  Console& console_;
  bool reads_keys_;
  Now now_;
  std::optional<Clock::time_point> deadline_;
};

}  // namespace tolvern
