/*
 * Collects small writes in one buffer and passes them to the sink in order. The age of the oldest
 * byte is checked only inside a write, so without further calls held bytes stay where they are.
 */
#include "platform/output_gatherer.h"

#include <algorithm>
#include <cstring>

namespace tolvern {

OutputGatherer::OutputGatherer(ByteSink& sink, std::size_t capacity, Now now)
    : sink_(sink), buffer_(std::max<std::size_t>(capacity, 1)), now_(std::move(now)) {
  // target() gives null unless now_ holds a plain function pointer, so another callable is called
  // through now_.
  const auto* const function = now_.target<Clock::time_point (*)()>();
  coarse_clock_ = function != nullptr && *function == &coarse_now;
}

void OutputGatherer::write(std::string_view bytes) {
  if (bytes.empty()) return;
  if (bytes.size() > buffer_.size() - size_) {
    flush();
    // With capacity 8 and 5 bytes held, a write of 4 flushes the 5 and is then gathered; a write
    // of 8 goes straight through.
    if (bytes.size() >= buffer_.size()) {
      sink_.write_all(bytes);
      return;
    }
  }
  const Clock::time_point now = coarse_clock_ ? coarse_now() : now_();
  if (size_ == 0) oldest_ = now;
  std::copy(bytes.begin(), bytes.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(size_));
  size_ += bytes.size();
  if (size_ == buffer_.size() || now - oldest_ >= kMaxHold) flush();
}

void OutputGatherer::write(std::string_view bytes, std::string_view more) {
  if (bytes.size() + more.size() > buffer_.size() - size_ || bytes.empty() || more.empty()) {
    write(bytes);
    write(more);
    return;
  }
  const Clock::time_point now = coarse_clock_ ? coarse_now() : now_();
  if (size_ == 0) oldest_ = now;
  char* const at = buffer_.data() + size_;
  std::memcpy(at, bytes.data(), bytes.size());
  std::memcpy(at + bytes.size(), more.data(), more.size());
  size_ += bytes.size() + more.size();
  if (size_ == buffer_.size() || now - oldest_ >= kMaxHold) flush();
}

void OutputGatherer::flush() {
  if (size_ == 0) return;
  // Bytes the system refused are not offered again: the port has failed, and
  // a second try could repeat the part that did go out.
  const std::string_view bytes = held();
  // Resetting the size leaves the bytes in place, so the view stays good.
  size_ = 0;
  sink_.write_all(bytes);
}

}  // namespace tolvern
