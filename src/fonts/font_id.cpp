/*
 * Steps the font count and builds the command that carries its last digit.
 */
#include "fonts/font_id.h"

namespace tolvern {

std::int16_t next_font_count(std::int16_t font_count) {
  // 32767 goes up to 32768, which the cast back turns into -32768.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(font_count) + 1u);
}

std::string font_id_command(std::int16_t font_count) {
  const std::string digits = std::to_string(font_count);
  std::string command = "\x1b*c";
  command.push_back(digits.back());
  command += "d5F\r\n";
  return command;
}

}  // namespace tolvern
