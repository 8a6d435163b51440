#include "job/progress_line.h"

#include <charconv>
#include <cstring>

namespace tolvern {
namespace {

constexpr std::string_view kLabel = "PRINTING LINE # ";

}  // namespace

ProgressLine::Shown ProgressLine::text(std::int64_t line_count) {
  std::size_t first_changed = 0;
  if (line_count == shown_ + 1 && shown_ >= 0) {
    first_changed = count_up();
  } else {
    std::memcpy(buffer_.data(), kLabel.data(), kLabel.size());
    const auto result =
        std::to_chars(buffer_.data() + kLabel.size(), buffer_.data() + buffer_.size(), line_count);
    size_ = static_cast<std::size_t>(result.ptr - buffer_.data());
  }
  shown_ = line_count;
  return {{buffer_.data(), size_}, first_changed};
}

// Adds one to the decimal digits after the label; gives the first digit that
// changed, or 0 when the text grew by a digit.
std::size_t ProgressLine::count_up() {
  std::size_t at = size_;
  while (at > kLabel.size() && buffer_[at - 1] == '9') buffer_[--at] = '0';
  if (at > kLabel.size()) {
    ++buffer_[at - 1];
    return at - 1;
  }
  // All nines: one digit more, a 1 in front of the zeros.
  std::memmove(buffer_.data() + kLabel.size() + 1, buffer_.data() + kLabel.size(),
               size_ - kLabel.size());
  buffer_[kLabel.size()] = '1';
  ++size_;
  return 0;
}

}  // namespace tolvern
