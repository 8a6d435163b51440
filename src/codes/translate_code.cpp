#include "codes/translate_code.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "base/ascii.h"
#include "codes/number_rules.h"

namespace tolvern::codes {
namespace {

constexpr char kEsc = '\x1b';

// Stands for "no code letter": matches no row of the table, just like the
// end of the line or, in literal mode, every letter but Q.
constexpr char kNoLetter = ' ';

// The tail of the line moves once, by hand: std::string::replace spends more
// on its checks than on the few bytes of a code.
void replace_in_place(std::string& line, std::size_t at, std::size_t used, std::string_view text) {
  const std::size_t old_size = line.size();
  const std::size_t tail = old_size - at - used;
  if (text.size() > used) line.resize(old_size + text.size() - used);
  char* const data = line.data();
  std::memmove(data + at + text.size(), data + at + used, tail);
  std::memcpy(data + at, text.data(), text.size());
  if (text.size() < used) line.resize(old_size - (used - text.size()));
}

// Replaces the `used` characters from `at` (fewer when the line ends first)
// by ESC and the parts, in place: the escape is put together on the stack and
// the tail of the line moves once.
void send(std::string& line, std::size_t at, std::size_t used,
          std::initializer_list<std::string_view> parts) {
  std::size_t length = 1;
  for (const auto part : parts) length += part.size();
  std::array<char, 64> small;  // NOLINT: filled right below
  std::string large;           // a number of hundreds of digits
  char* const escape = length <= small.size() ? small.data() : (large.resize(length), large.data());
  escape[0] = kEsc;
  char* out = escape + 1;
  for (const auto part : parts) out = std::copy(part.begin(), part.end(), out);
  replace_in_place(line, at, std::min(used, line.size() - at), std::string_view(escape, length));
}

// The argument of a number code: from `from` to the end of the line.
std::string_view argument(const std::string& line, std::size_t from) {
  return std::string_view(line).substr(std::min(from, line.size()));
}

void hold_as_literal(std::string& line, std::size_t at, CodeState& state) {
  line[at] = '/';
  state.literal_backslashes.push_back(at);
}

// Code F: exactly one character after the letter is the font ID.
void select_font(std::string& line, std::size_t at) {
  if (at + 2 >= line.size()) {
    send(line, at, 2, {"(X"});
  } else if (line[at + 2] == '0') {
    send(line, at, 3, {"(3@"});
  } else {
    const char id = line[at + 2];  // copied: `send` moves the line under it
    send(line, at, 3, {"(", std::string_view(&id, 1), "X"});
  }
}

// Code S: two characters when the second one after the letter lies in codes
// 64..94 (an upper-case letter ends the set name there), else three.
void select_symbol_set(std::string& line, std::size_t at) {
  if (at + 3 >= line.size()) throw CodeError{error_number::kIllegalFunctionCall};
  const auto c = static_cast<unsigned char>(line[at + 3]);
  const std::size_t count = (c > 63 && c < 95) ? 2 : std::min<std::size_t>(3, line.size() - at - 2);
  std::array<char, 3> name{};  // copied: `send` moves the line under it
  std::copy_n(line.begin() + static_cast<std::ptrdiff_t>(at + 2), count, name.begin());
  send(line, at, 2 + count, {"(", std::string_view(name.data(), count)});
}

// Codes with a number: the characters taken after the letter are counted by
// the number's text, not by what the reader went over.
void send_decimal(std::string& line, std::size_t at, std::size_t letters, std::string_view head,
                  std::string_view tail) {
  const std::string n = decimal_form(read_number(argument(line, at + letters)));
  send(line, at, letters + n.size(), {head, n, tail});
}

void send_whole(std::string& line, std::size_t at, std::string_view head, std::string_view tail) {
  const std::string n = number_text(whole_form(read_number(argument(line, at + 2))));
  send(line, at, 2 + n.size(), {head, n, tail});
}

// Code M: the second letter picks the margin; any other makes the whole code
// unrecognised.
void set_margin(std::string& line, std::size_t at, CodeState& state) {
  const char second = at + 2 < line.size() ? ascii_upper(line[at + 2]) : kNoLetter;
  switch (second) {
    case 'L':
      return send_decimal(line, at, 3, "&a", "L");
    case 'R':
      return send_decimal(line, at, 3, "&a", "R");
    case 'T':
      return send_decimal(line, at, 3, "&l", "E");
    default:
      return hold_as_literal(line, at, state);
  }
}

void delete_font(std::string& line, std::size_t at, CodeState& state) {
  send_whole(line, at, "*c", "d2F");
  // 16 bits with no lower bound: below -32768 it wraps, as the count did.
  state.font_count = static_cast<std::int16_t>(static_cast<std::uint16_t>(state.font_count) - 1u);
}

void toggle_literal_mode(std::string& line, std::size_t at, CodeState& state) {
  line.erase(at, 2);
  state.literal_mode = state.literal_mode == 1 ? 0 : 1;
}

char code_letter(const std::string& line, std::size_t at, int literal_mode) {
  const char letter = at + 1 < line.size() ? line[at + 1] : kNoLetter;
  if (literal_mode == 1 && ascii_upper(letter) != 'Q') return kNoLetter;
  return letter;
}

void translate_code_at(std::string& line, std::size_t at, CodeState& state);

}  // namespace

std::size_t translate_code(std::string& line, CodeState& state, std::size_t from) {
  const auto at = line.find('\\', from);
  if (at == std::string::npos) return at;
  translate_code_at(line, at, state);
  return at;
}

namespace {

void translate_code_at(std::string& line, std::size_t at, CodeState& state) {
  const char letter = code_letter(line, at, state.literal_mode);
  if (const FixedCode& code = fixed_code(letter); code.size != 0) {
    return replace_in_place(line, at, std::min<std::size_t>(2, line.size() - at), code.escape());
  }
  switch (letter) {
    case 'F':
    case 'f':
      return select_font(line, at);
    case 'H':
    case 'h':
      return send_decimal(line, at, 2, "(s", "V");
    case 'M':
    case 'm':
      return set_margin(line, at, state);
    case 'S':
    case 's':
      return select_symbol_set(line, at);
    case 'T':
    case 't':
      return send_whole(line, at, "(s", "T");
    case 'D':
    case 'd':
      return delete_font(line, at, state);
    case 'Q':
    case 'q':
      return toggle_literal_mode(line, at, state);
    case 'R':
    case 'r':
      return line.resize(at);
    default:
      return hold_as_literal(line, at, state);
  }
}

}  // namespace

}  // namespace tolvern::codes
