#include "errors/display_text.h"

#include <array>
#include <cstdint>

#include "platform/cp437.h"
#include "platform/system_names.h"

namespace tolvern {

std::string display_text(std::string_view bytes) {
  static constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
  const bool utf8 = locale_is_utf8();
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte < 0x20 || byte == 0x7F || (byte >= 0x80 && !utf8)) {
      out += "\\x";
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0x0F]);
    } else if (byte >= 0x80) {
      append_utf8(out, cp437_to_unicode(byte));
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace tolvern
