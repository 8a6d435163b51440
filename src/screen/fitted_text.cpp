/*
 * Builds one string of at most `columns` bytes, giving the name what the fixed parts leave over.
 */
#include "screen/fitted_text.h"

#include <algorithm>
#include <cstddef>

namespace tolvern {
namespace {

constexpr std::string_view kEllipsis = "...";

std::string shortened_from_left(std::string_view name, std::size_t room) {
  if (name.size() <= room) return std::string(name);
  if (room <= kEllipsis.size()) return std::string(kEllipsis.substr(0, room));
  std::string result(kEllipsis);
  // With room 8, C:\DOCS\A.TXT keeps its last 5 bytes and becomes ...A.TXT.
  result += name.substr(name.size() - (room - kEllipsis.size()));
  return result;
}

}  // namespace

std::string fitted_message(std::string_view before, std::string_view name, std::string_view after,
                           int columns) {
  // Negative columns count as 0, since the cast alone would make them a huge width.
  const std::size_t width = static_cast<std::size_t>(std::max(columns, 0));
  const std::size_t fixed = before.size() + after.size();
  std::string message(before);
  if (fixed <= width) {
    message += shortened_from_left(name, width - fixed);
    message += after;
    return message;
  }
  message += after;
  // This can only cut, as fixed exceeds width here.
  message.resize(width);
  return message;
}

}  // namespace tolvern
