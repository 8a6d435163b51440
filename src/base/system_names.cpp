/*
 * Turns names into the bytes the system gets, the cells the screen shows and the escaped text for
 * error lines, and typed cells back into bytes. screen_cells and display_bytes walk their input
 * alike: ASCII goes byte by byte, and anything else goes through decode_utf8 when the locale is
 * UTF-8. A byte that does not decode is passed alone, so the walk picks up again at the next one.
 * The overloads without a flag ask locale_is_utf8() on each call.
 */
#include "base/system_names.h"

#include <cstdint>
#include <cstring>
#include <optional>

#include "base/cp437.h"

namespace tolvern {
namespace {

// Only the space counts as a blank. An empty or all-blank name gives an empty view; otherwise the
// result points into the caller's bytes.
std::string_view without_trailing_blanks(std::string_view name) {
  const auto last = name.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : name.substr(0, last + 1);
}

struct Decoded {
  char32_t code_point;
  std::size_t length;
};

// One well-formed UTF-8 sequence of two to four bytes at the start of `text`:
// no overlong forms, no surrogates, nothing past U+10FFFF.
std::optional<Decoded> decode_utf8(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  // Read without a size check: `text` must not be empty, which both callers ensure by their loop
  // condition.
  const std::uint8_t lead = byte(0);
  std::size_t length = 0;
  char32_t code_point = 0;
  char32_t minimum = 0;
  // C0 and C1 could start only overlong forms, so they are refused here with the stray
  // continuation bytes.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code_point = lead & 0x1Fu;
    minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code_point = lead & 0x0Fu;
    minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code_point = lead & 0x07u;
    minimum = 0x10000;
  } else {
    return std::nullopt;
  }
  if (text.size() < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0u) != 0x80u) return std::nullopt;
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    code_point = (code_point << 6) | (byte(i) & 0x3Fu);
  }
  // The lead byte alone does not rule these out: E0 80 AF gives 0x2F, below the minimum of 0x800,
  // and F4 90 80 80 gives 0x110000.
  if (code_point < minimum || code_point > 0x10FFFF ||
      (code_point >= 0xD800 && code_point <= 0xDFFF)) {
    return std::nullopt;
  }
  return Decoded{code_point, length};
}

bool is_ascii(char c) {
  return static_cast<std::uint8_t>(c) < 0x80;
}

void append_escaped(std::string& out, char c) {
  static constexpr std::string_view kHex = "0123456789ABCDEF";
  const auto byte = static_cast<std::uint8_t>(c);
  out += "\\x";
  out.push_back(kHex[byte >> 4]);
  out.push_back(kHex[byte & 0x0F]);
}

}  // namespace

std::string system_name(std::string_view name) {
  std::string out(without_trailing_blanks(name));
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

std::string system_text(std::string_view name) {
  return std::string(without_trailing_blanks(name));
}

std::string screen_cells(std::string_view bytes) {
  return screen_cells(bytes, locale_is_utf8());
}

std::string screen_cells(std::string_view bytes, bool utf8) {
  std::string cells;
  cells.reserve(bytes.size());
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (is_ascii(bytes[at])) {
      cells.push_back(bytes[at++]);
      continue;
    }
    const std::optional<Decoded> decoded = utf8 ? decode_utf8(bytes.substr(at)) : std::nullopt;
    if (!decoded) {
      cells.push_back(kStandInCell);
      ++at;
      continue;
    }
    const std::optional<std::uint8_t> cell = unicode_to_cp437(decoded->code_point);
    cells.push_back(cell ? static_cast<char>(*cell) : kStandInCell);
    at += decoded->length;
  }
  return cells;
}

std::string name_from_cells(std::string_view cells) {
  return name_from_cells(cells, locale_is_utf8());
}

std::string name_from_cells(std::string_view cells, bool utf8) {
  if (!utf8) return std::string(cells);
  std::string out;
  out.reserve(cells.size());
  for (const char c : cells) {
    const auto cell = static_cast<std::uint8_t>(c);
    // A typed cell outside printable ASCII is a character that had a code
    // page 437 form: it goes out as that character.
    if (cell >= 0x20 && cell < 0x7F) {
      out.push_back(c);
    } else {
      append_utf8(out, cp437_to_unicode(cell));
    }
  }
  return out;
}

std::string display_bytes(std::string_view bytes) {
  return display_bytes(bytes, locale_is_utf8());
}

std::string display_bytes(std::string_view bytes, bool utf8) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t at = 0;
  while (at < bytes.size()) {
    const char c = bytes[at];
    if (is_ascii(c)) {
      if (static_cast<std::uint8_t>(c) < 0x20 || c == 0x7F) {
        append_escaped(out, c);
      } else {
        out.push_back(c);
      }
      ++at;
      continue;
    }
    const std::optional<Decoded> decoded = utf8 ? decode_utf8(bytes.substr(at)) : std::nullopt;
    // Decoded values start at 0x80, so this catches U+0080 to U+009F. C2 9B, for one, is shown as
    // \xC2\x9B.
    const bool c1_control = decoded && decoded->code_point < 0xA0;
    if (!decoded || c1_control) {
      const std::size_t length = decoded ? decoded->length : 1;
      for (std::size_t i = 0; i < length; ++i) append_escaped(out, bytes[at + i]);
      at += length;
      continue;
    }
    out.append(bytes.substr(at, decoded->length));
    at += decoded->length;
  }
  return out;
}

}  // namespace tolvern
