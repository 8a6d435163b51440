#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tolvern::codes {

// Reads a number from the start of the text: leading blanks, tabs and line
// feeds skipped, an optional sign, digits with at most one point, an optional
// exponent (E or D); the &H, &O, &Q, &B and bare & forms. A text without a
// number reads as 0.
double read_number(std::string_view text);

// The decimal form: the shortest text that reads back as the same value, in
// plain notation, no trailing zeros, no zero before the point (".5"), a
// negative value keeping its sign.
std::string decimal_form(double value);

// The whole form: nearest whole number, halves to even; throws CodeError{6}
// outside -32768..32767.
std::int16_t whole_form(double value);

// Decimal digits with no blank in front; a negative number keeps its minus.
std::string number_text(std::int64_t value);

}  // namespace tolvern::codes
