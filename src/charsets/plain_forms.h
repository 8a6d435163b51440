#pragma once

#include <optional>
#include <string_view>

namespace tolvern::charsets {

// The nearest plain (ASCII) form of a character where one is clear: dashes
// as "-", quotation marks as '"' and "'", "..." for the ellipsis, "<-" for the left arrow, a Latin
// letter without its accent, "ss" for the sharp s; an empty form for a
// character that prints nothing (the byte order mark, zero-width spaces).
// None for any other character.
std::optional<std::string_view> plain_form(char32_t c);

}  // namespace tolvern::charsets
