/*
 * Converts names between the job's code page 437 bytes and the form the system takes. On the way
 * out, system_name and system_text share one loop, converted, and differ only in whether a
 * backslash becomes a slash. On the way in, job_name_from_argument decodes UTF-8 and puts single
 * bytes in its place. The overloads without a flag ask for the locale on each call and pass the
 * answer on.
 */
#include "platform/system_names.h"

#include <cstdint>
#include <cstring>
#include <optional>

#include "base/cp437.h"

namespace tolvern {
namespace {

std::string_view without_trailing_blanks(std::string_view name) {
  const auto last = name.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : name.substr(0, last + 1);
}

std::string converted(std::string_view name, bool utf8, bool backslash_is_separator) {
  std::string out;
  out.reserve(name.size());
  // Blanks go before the conversion, and only at the end: "A B  " gives "A B", and a name of
  // nothing but blanks gives an empty string.
  for (const char c : without_trailing_blanks(name)) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (c == '\\' && backslash_is_separator) {
      out.push_back('/');
    } else if (byte > 127 && utf8) {
      append_utf8(out, cp437_to_unicode(byte));
    } else {
      out.push_back(c);
    }
  }
  return out;
}

struct Decoded {
  char32_t code_point;
  std::size_t length;
};

// One well-formed UTF-8 sequence of two to four bytes at the start of `text`:
// no overlong forms, no surrogates, nothing past U+10FFFF.
std::optional<Decoded> decode_utf8(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(0);
  std::size_t length = 0;
  char32_t code_point = 0;
  char32_t minimum = 0;
  // C0 and C1 could only begin overlong forms, and leads above F4 only values past U+10FFFF, so no
  // range takes them.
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
    // Each further byte adds six bits: E2 99 AA starts as 2, becomes 0x99 and ends as 0x266A.
    code_point = (code_point << 6) | (byte(i) & 0x3Fu);
  }
  if (code_point < minimum || code_point > 0x10FFFF ||
      (code_point >= 0xD800 && code_point <= 0xDFFF)) {
    return std::nullopt;
  }
  return Decoded{code_point, length};
}

}  // namespace

std::string system_name(std::string_view name) {
  return system_name(name, locale_is_utf8());
}

std::string system_name(std::string_view name, bool utf8) {
  return converted(name, utf8, true);
}

std::string system_text(std::string_view name, bool utf8) {
  return converted(name, utf8, false);
}

std::string job_name_from_argument(std::string_view word) {
  return job_name_from_argument(word, locale_is_utf8());
}

std::string job_name_from_argument(std::string_view word, bool utf8) {
  if (!utf8) return std::string(word);
  std::string out;
  out.reserve(word.size());
  std::size_t at = 0;
  while (at < word.size()) {
    const std::optional<Decoded> decoded =
        static_cast<std::uint8_t>(word[at]) < 0x80 ? std::nullopt : decode_utf8(word.substr(at));
    // ASCII and malformed bytes are copied one at a time, so decoding picks up again at the very
    // next byte.
    if (!decoded) {
      out.push_back(word[at]);
      ++at;
      continue;
    }
    // Only a byte above 127 comes back unchanged through system_name.
    const std::optional<std::uint8_t> byte = unicode_to_cp437(decoded->code_point);
    if (byte && *byte > 127) {
      // For example, "é" arrives as C3 A9, decodes to U+00E9 and leaves as the single byte 0x82.
      out.push_back(static_cast<char>(*byte));
    } else {
      out.append(word.substr(at, decoded->length));
    }
    at += decoded->length;
  }
  return out;
}

}  // namespace tolvern
