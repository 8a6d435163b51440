#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tolvern::codes {

// Reads a number from the start of the text: leading blanks, tabs and line
// feeds skipped, an optional sign, digits with at most one point, an optional
// exponent (E or D, either case, optional sign). Reading stops at the first
// character that does not fit. The text reads as 0 when it holds no digit,
// more than 18 digits before the exponent (leading zeros count), an exponent
// letter without exponent digits ("12e", "12Dear"), or a value that is not a
// finite double (an exponent too large for the reader); a value too small for
// a double is 0 as well.
// "&H" (base 16), "&O", "&Q" or a bare "&" (base 8) and "&B" (base 2), the
// letter in either case, read the digits of their base as far as they go as
// a whole number of at most 64 bits; no digit, or a value that does not fit in
// 64 bits, reads as 0. Blanks may stand before the ampersand, not after it.
double read_number(std::string_view text);

// The decimal form: the shortest text that reads back as the same value, in
// plain notation (never an exponent, however large or small the value), no
// trailing zeros, no point after a whole number, no zero before the point
// (".5", "-.5"), a negative value keeping its sign; 0 and -0 give "0". A value
// that is not finite (never read by read_number) gives "0" as well.
std::string decimal_form(double value);

// The whole form: nearest whole number, halves to even; throws CodeError{6}
// outside -32768..32767.
std::int16_t whole_form(double value);

// Decimal digits with no blank in front; a negative number keeps its minus.
std::string number_text(std::int64_t value);

}  // namespace tolvern::codes
