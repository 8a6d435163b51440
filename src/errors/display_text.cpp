#include "errors/display_text.h"

#include <array>
#include <cstdint>

#include "base/cp437.h"
#include "base/utf8_locale.h"
#include "platform/system_names.h"

namespace tolvern {

namespace {

void append_escaped(std::string& out, std::uint8_t byte) {
  static constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
  out += "\\x";
  out.push_back(kHex[byte >> 4]);
  out.push_back(kHex[byte & 0x0F]);
}

bool is_control(std::uint8_t byte) {
  return byte < 0x20 || byte == 0x7F;
}

}  // namespace

std::string display_text(std::string_view bytes) {
  const bool utf8 = locale_is_utf8();
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (is_control(byte) || (byte >= 0x80 && !utf8)) {
      append_escaped(out, byte);
    } else if (byte >= 0x80) {
      append_utf8(out, cp437_to_unicode(byte));
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string display_system_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (is_control(byte)) {
      append_escaped(out, byte);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace tolvern
