#include "job/progress_line.h"

#include <charconv>
#include <cstring>

namespace tolvern {

std::string_view ProgressLine::text(std::int64_t line_count) {
  static constexpr std::string_view kLabel = "PRINTING LINE # ";
  std::memcpy(buffer_.data(), kLabel.data(), kLabel.size());
  char* const digits = buffer_.data() + kLabel.size();
  const auto result = std::to_chars(digits, buffer_.data() + buffer_.size(), line_count);
  return {buffer_.data(), static_cast<std::size_t>(result.ptr - buffer_.data())};
}

}  // namespace tolvern
