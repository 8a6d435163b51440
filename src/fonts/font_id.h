#pragma once

#include <cstdint>
#include <string>

namespace tolvern {

// The most fonts a job may download: the IDs are single digits.
inline constexpr std::int16_t kMaxFonts = 9;

// The font count one higher, wrapping at the 16-bit bound as the formatting
// code that lowers it does at the other end.
std::int16_t next_font_count(std::int16_t font_count);

// The printer command that gives the next font its ID and makes it
// permanent, as a line of its own: ESC "*c" digit "d5F" CR LF. The digit is
// the last one of the count in decimal, so a count lowered to 0 gives 0 and
// one lowered to -1 gives 1.
std::string font_id_command(std::int16_t font_count);

}  // namespace tolvern
