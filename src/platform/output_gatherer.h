#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "base/clock.h"

namespace tolvern {

// Where gathered bytes go: the system write of a port. Takes all the bytes or
// throws SystemFailure.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void write_all(std::string_view bytes) = 0;
};

// Gathers a port's small writes into few system writes. Bytes are handed on
// in order when the buffer is full, when the oldest of them has waited
// kMaxHold, and on flush(); a write too large for the buffer goes straight
// through after what is held.
class OutputGatherer {
 public:
  static constexpr std::size_t kDefaultCapacity = 64 * 1024;
  static constexpr std::chrono::milliseconds kMaxHold{50};
  using Now = std::function<Clock::time_point()>;

  explicit OutputGatherer(ByteSink& sink, std::size_t capacity = kDefaultCapacity,
                          Now now = coarse_now);

  void write(std::string_view bytes);
  // The two one after the other, with one look at the clock where both fit.
  void write(std::string_view bytes, std::string_view more);
  void flush();

  // What is held and not yet handed on.
  std::string_view held() const { return {buffer_.data(), size_}; }
  // Forgets what is held (the port is being released).
  void drop() { size_ = 0; }

 private:
  ByteSink& sink_;
  std::vector<char> buffer_;
  std::size_t size_ = 0;
  Now now_;
  // The clock is read for every write: the real ports' one is called
  // directly, not through the function.
  bool coarse_clock_ = false;
  Clock::time_point oldest_{};
};

}  // namespace tolvern
