#include "codes/number_rules.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <system_error>

#include "base/ascii.h"
#include "codes/code_state.h"

namespace tolvern::codes {
namespace {

constexpr std::size_t kMaxMantissaDigits = 18;
// Exponents beyond this overflow or underflow a double whatever the mantissa
// holds (18 digits move it by at most 18 places), so the reader clamps there
// instead of counting on without bound.
constexpr int kExponentClamp = 100000;

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

std::size_t skip_leading_space(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n')) ++at;
  return at;
}

// Value of a digit in the given base, or -1 when it is none.
int digit_value(char c, unsigned base) {
  int value = -1;
  if (is_digit(c)) {
    value = c - '0';
  } else if (ascii_upper(c) >= 'A' && ascii_upper(c) <= 'F') {
    value = ascii_upper(c) - 'A' + 10;
  }
  return (value >= 0 && static_cast<unsigned>(value) < base) ? value : -1;
}

// "&H1F", "&O17", "&Q17", "&17", "&B101": the digits of the base as far as
// they go. The value must fit in 64 bits; a longer digit string, like a
// decimal one with too many digits, reads as 0, and so does one with no digit.
double read_based_number(std::string_view text) {
  unsigned base = 8;
  std::size_t at = 1;
  if (at < text.size()) {
    switch (ascii_upper(text[at])) {
      case 'H':
        base = 16;
        ++at;
        break;
      case 'O':
      case 'Q':
        ++at;
        break;
      case 'B':
        base = 2;
        ++at;
        break;
      default:
        break;
    }
  }
  std::uint64_t value = 0;
  bool any_digit = false;
  for (; at < text.size(); ++at) {
    const int digit = digit_value(text[at], base);
    if (digit < 0) break;
    if (value > (std::numeric_limits<std::uint64_t>::max() - static_cast<unsigned>(digit)) / base) {
      return 0.0;
    }
    value = value * base + static_cast<unsigned>(digit);
    any_digit = true;
  }
  return any_digit ? static_cast<double>(value) : 0.0;
}

// Sign, digits with at most one point, and an optional exponent. The digits
// are copied into a fixed buffer in the form from_chars reads, so no text is
// allocated and the value is correctly rounded.
double read_decimal_number(std::string_view text) {
  // sign, 18 digits, point, "e", exponent sign and up to 6 digits
  std::array<char, 1 + kMaxMantissaDigits + 1 + 1 + 1 + 6> buffer{};
  std::size_t length = 0;
  std::size_t at = 0;

  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    if (text[at] == '-') buffer[length++] = '-';
    ++at;
  }
  std::size_t digits = 0;
  bool seen_point = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (is_digit(c)) {
      if (++digits > kMaxMantissaDigits) return 0.0;
      buffer[length++] = c;
    } else if (c == '.' && !seen_point) {
      seen_point = true;
      buffer[length++] = '.';
    } else {
      break;
    }
  }
  if (digits == 0) return 0.0;

  if (at < text.size() && (ascii_upper(text[at]) == 'E' || ascii_upper(text[at]) == 'D')) {
    ++at;
    bool negative_exponent = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
      negative_exponent = text[at] == '-';
      ++at;
    }
    if (at >= text.size() || !is_digit(text[at])) return 0.0;
    int exponent = 0;
    for (; at < text.size() && is_digit(text[at]); ++at) {
      exponent = std::min(exponent * 10 + (text[at] - '0'), kExponentClamp);
    }
    buffer[length++] = 'e';
    if (negative_exponent) buffer[length++] = '-';
    const auto written =
        std::to_chars(buffer.data() + length, buffer.data() + buffer.size(), exponent);
    length = static_cast<std::size_t>(written.ptr - buffer.data());
  }

  double value = 0.0;
  const auto result = std::from_chars(buffer.data(), buffer.data() + length, value);
  // Out of range in either direction: too large for the reader (an overflow,
  // which reads as 0) or too small to hold (which is 0 anyway).
  if (result.ec != std::errc{} || !std::isfinite(value)) return 0.0;
  return value;
}

}  // namespace

double read_number(std::string_view text) {
  text.remove_prefix(skip_leading_space(text));
  if (!text.empty() && text.front() == '&') return read_based_number(text);
  return read_decimal_number(text);
}

std::string decimal_form(double value) {
  if (!std::isfinite(value) || value == 0.0) return "0";

  // Shortest round-trip digits in scientific form, "d.ddde+XX", rewritten
  // into plain notation around the point.
  std::array<char, 64> buffer{};
  const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                     std::chars_format::scientific);
  const std::string_view scientific(buffer.data(),
                                    static_cast<std::size_t>(written.ptr - buffer.data()));

  const bool negative = scientific.front() == '-';
  const auto exponent_at = scientific.find('e');
  const std::string_view mantissa =
      scientific.substr(negative ? 1 : 0, exponent_at - (negative ? 1 : 0));
  int exponent = 0;
  std::string_view exponent_text = scientific.substr(exponent_at + 1);
  if (exponent_text.front() == '+') exponent_text.remove_prefix(1);
  std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);

  std::array<char, 20> digits_buffer{};
  std::size_t digit_count = 0;
  for (const char c : mantissa) {
    if (c != '.') digits_buffer[digit_count++] = c;
  }
  while (digit_count > 1 && digits_buffer[digit_count - 1] == '0') --digit_count;
  const std::string_view digits(digits_buffer.data(), digit_count);

  // The point stands after `whole_digits` digits; a negative count means
  // zeros between the point and the first digit.
  const int whole_digits = exponent + 1;
  const auto count = static_cast<int>(digits.size());
  std::string text;
  text.reserve(
      static_cast<std::size_t>(std::max(whole_digits, count) + 3 + std::max(0, -whole_digits)));
  if (negative) text += '-';
  if (whole_digits <= 0) {
    text += '.';
    text.append(static_cast<std::size_t>(-whole_digits), '0');
    text += digits;
  } else if (whole_digits >= count) {
    text += digits;
    text.append(static_cast<std::size_t>(whole_digits - count), '0');
  } else {
    text += digits.substr(0, static_cast<std::size_t>(whole_digits));
    text += '.';
    text += digits.substr(static_cast<std::size_t>(whole_digits));
  }
  return text;
}

std::int16_t whole_form(double value) {
  if (!std::isfinite(value)) throw CodeError{error_number::kOverflow};
  // Nearest whole number, a half going to the even neighbour, worked out
  // here rather than taken from the floating-point rounding mode in force.
  const double below = std::floor(value);
  const double fraction = value - below;
  double whole = below;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) whole = below + 1.0;
  if (whole < -32768.0 || whole > 32767.0) throw CodeError{error_number::kOverflow};
  return static_cast<std::int16_t>(whole);
}

std::string number_text(std::int64_t value) {
  std::array<char, 24> buffer{};
  const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), written.ptr);
}

}  // namespace tolvern::codes
