#include "job/progress_line.h"

#include <charconv>
#include <cstring>

namespace tolvern {
namespace {

constexpr std::string_view kLabel = "PRINTING LINE # ";

}  // namespace

std::string_view ProgressLine::text(std::int64_t line_count) {
  if (line_count == shown_ + 1 && shown_ >= 0) {
    count_up();
  } else {
    std::memcpy(buffer_.data(), kLabel.data(), kLabel.size());
    const auto result =
        std::to_chars(buffer_.data() + kLabel.size(), buffer_.data() + buffer_.size(), line_count);
    size_ = static_cast<std::size_t>(result.ptr - buffer_.data());
  }
  shown_ = line_count;
  return {buffer_.data(), size_};
}

// Adds one to the decimal digits after the label.
void ProgressLine::count_up() {
  std::size_t at = size_;
  while (at > kLabel.size() && buffer_[at - 1] == '9') buffer_[--at] = '0';
  if (at > kLabel.size()) {
    ++buffer_[at - 1];
    return;
  }
  // All nines: one digit more, a 1 in front of the zeros.
  std::memmove(buffer_.data() + kLabel.size() + 1, buffer_.data() + kLabel.size(),
               size_ - kLabel.size());
  buffer_[kLabel.size()] = '1';
  ++size_;
}

}  // namespace tolvern
