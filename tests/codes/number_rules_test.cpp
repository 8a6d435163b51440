/*
 * Checks the number rules that the formatting codes share: reading a number from text with
 * read_number, and writing one with decimal_form, whole_form and number_text. Most tests are
 * tables of input and exact result, and a trace names the failing row. The functions are called
 * directly, with no printer job or state between calls. Bad input takes one of two ways out:
 * reading and the decimal form fall back to 0, while the whole form throws a CodeError with number
 * 6.
 */
#include "codes/number_rules.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "codes/code_state.h"

namespace tolvern::codes {
namespace {

// The value is compared exactly, so it must be the very double the reader gives, not one close to
// it.
struct ReadRow {
  std::string_view text;
  double value;
};

// An exponent letter (E or D, either case) commits the reader: with no digits after it the whole
// number is 0, so "12Dear" gives 0 while "12pt" gives 12. A decimal number may have 18 digits; a
// 19th makes it 0, even when the others are leading zeros. After "&", H means hexadecimal, B
// binary, and O, Q or no letter octal: "&17" is 1*8+7 = 15. These forms are limited by value, not
// by length: leading zeros are free, but anything past 64 bits is 0.
TEST(ReadNumber, ReadsTheNumberAtTheStartOfTheText) {
  const std::vector<ReadRow> rows = {
      {"12", 12},
      {"  12", 12},
      {"\t\n 7", 7},
      {"\v7", 0},  // only blanks, tabs and line feeds are skipped
      {"+5", 5},
      {"-5", -5},
      {"10.5", 10.5},
      {".5", 0.5},
      {"-.5", -0.5},
      {"5.", 5},
      {"1.2.3", 1.2},
      {"12pt", 12},
      {"12 3", 12},
      {"- 5", 0},
      {"", 0},
      {"x", 0},
      {".", 0},
      {"-", 0},
      {"+.e5", 0},
      {"e5", 0},
      {"12E2", 1200},
      {"12e2", 1200},
      {"12D2", 1200},
      {"12d-1", 1.2},
      {"1e+3", 1000},
      {"1.5e1x", 15},
      {".5E1", 5},
      {"12Dear", 0},
      {"12e", 0},
      {"12e+", 0},
      {"12E-x", 0},
      {"123456789012345678", 123456789012345678.0},
      {"1.23456789012345678", 1.23456789012345678},
      {"1234567890123456789", 0},
      {"0000000000000000001", 0},
      {"1e308", 1e308},
      {"-1.5e308", -1.5e308},
      {"1e309", 0},
      {"-1e309", 0},
      {"1e99999999999999999999", 0},
      {"1e-99999999999999999999", 0},
      {"1e-400", 0},
      {"1e-310", 1e-310},
      {"2e-324", 0},
      {"0e99999", 0},
      {"&H1F", 31},
      {"&h1f", 31},
      {"&HfFz", 255},
      {"&O17", 15},
      {"&o17", 15},
      {"&Q17", 15},
      {"&q17", 15},
      {"&17", 15},
      {"&178", 15},
      {"&B101", 5},
      {"&b1012", 5},
      {"  &H10", 16},
      {"&", 0},
      {"&H", 0},
      {"&HG", 0},
      {"&8", 0},
      {"&B2", 0},
      {"& H10", 0},
      {"-&H10", 0},
      {"&HFFFFFFFFFFFFFFFF", 18446744073709551615.0},
      {"&H0000000000000000001", 1},
      {"&H10000000000000000", 0},
      {"&1777777777777777777777", 18446744073709551615.0},
      {"&2000000000000000000000", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.text));
    EXPECT_EQ(read_number(row.text), row.value);
  }
}

// -0.0 == 0.0 holds, so the table above can't tell the two apart; signbit can.
TEST(ReadNumber, KeepsTheSignOfZero) {
  EXPECT_TRUE(std::signbit(read_number("-0")));
  EXPECT_FALSE(std::signbit(read_number("0")));
}

// The characters past the view are still in memory. A reader that ran on to the terminating null
// would give 12345 for the first case and 100000 for the second; cut to "1e", the second has an
// exponent without digits and so is 0.
TEST(ReadNumber, StopsAtTheEndOfTheViewNotAtTheEndOfItsText) {
  const std::string_view text = "12345";
  EXPECT_EQ(read_number(text.substr(0, 2)), 12);
  EXPECT_EQ(read_number(std::string_view("1e5").substr(0, 2)), 0);
}

struct DecimalRow {
  double value;
  std::string text;
};

// The text has the fewest digits that still identify the double, padded with zeros in place of an
// exponent: 123456789012345678.0 needs only 17 digits, 12345678901234568, and one zero fills the
// last place. A zero before the point is dropped, also after a minus. Negative zero, infinity and
// NaN all give "0".
TEST(DecimalForm, WritesTheShortestPlainText) {
  const std::vector<DecimalRow> rows = {
      {0.0, "0"},
      {-0.0, "0"},
      {12, "12"},
      {100, "100"},
      {-12, "-12"},
      {10.5, "10.5"},
      {0.5, ".5"},
      {-0.5, "-.5"},
      {0.1, ".1"},
      {2.5, "2.5"},
      {123.456, "123.456"},
      {1.0 / 3.0, ".3333333333333333"},
      {-2.0 / 3.0, "-.6666666666666666"},
      {1e-7, ".0000001"},
      {1.5e-5, ".000015"},
      {1e20, "100000000000000000000"},
      {1e23, "100000000000000000000000"},
      {123456789012345678.0, "123456789012345680"},
      {4101, "4101"},
      {std::numeric_limits<double>::max(), "17976931348623157" + std::string(292, '0')},
      {std::numeric_limits<double>::denorm_min(), "." + std::string(323, '0') + "5"},
      {std::numeric_limits<double>::infinity(), "0"},
      {std::numeric_limits<double>::quiet_NaN(), "0"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(decimal_form(row.value), row.text);
  }
}

// The values sit where digits are easily lost: next to the smallest and largest doubles, and at
// sums such as 0.1 + 0.2 that need 17 digits.
TEST(DecimalForm, ReadsBackAsTheSameValue) {
  const std::vector<double> values = {0.1,
                                      0.2,
                                      0.3,
                                      1.0 / 3.0,
                                      2.0 / 3.0,
                                      1e-300,
                                      1e300,
                                      -1e-300,
                                      5e-324,
                                      2.2250738585072014e-308,
                                      9007199254740993.0,
                                      0.1 + 0.2,
                                      1.7976931348623157e308};
  for (const double value : values) {
    const std::string text = decimal_form(value);
    SCOPED_TRACE(text);
    EXPECT_EQ(text.find_first_of("eE+"), std::string::npos);
    double back = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), back);
    // The parse must use up the whole text; otherwise a stray character at the end would go
    // unnoticed.
    ASSERT_EQ(result.ptr, text.data() + text.size());
    EXPECT_EQ(back, value);
  }
}

struct WholeRow {
  double value;
  int whole;
};

// A half goes to the even neighbour: 2.5 to 2, 3.5 to 4. The doubles right beside a half must not
// be taken for one: 0.49999999999999994 is 0, though adding 0.5 and cutting would give 1.
TEST(WholeForm, RoundsToTheNearestHalvesToEven) {
  const std::vector<WholeRow> rows = {
      {2.5, 2},
      {3.5, 4},
      {-2.5, -2},
      {-3.5, -4},
      {0.5, 0},
      {1.5, 2},
      {-0.5, 0},
      {2.4, 2},
      {2.6, 3},
      {-2.6, -3},
      {2.5000000000000004, 3},
      {0.49999999999999994, 0},
      {32767, 32767},
      {32767.4, 32767},
      {-32768, -32768},
      {-32768.5, -32768},
      {4101, 4101},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value);
    EXPECT_EQ(whole_form(row.value), row.whole);
  }
}

// The range is checked on the rounded value: 32767.5 goes to the even 32768 and fails, while
// -32768.5 in the table above goes to -32768 and passes. Infinities and NaN fail the same way.
TEST(WholeForm, OutsideSixteenBitsIsErrorSix) {
  const std::vector<double> values = {32767.5,
                                      32768,
                                      -32768.51,
                                      -32769,
                                      40000,
                                      -40000,
                                      1e300,
                                      -1e300,
                                      std::numeric_limits<double>::infinity(),
                                      -std::numeric_limits<double>::infinity(),
                                      std::numeric_limits<double>::quiet_NaN()};
  for (const double value : values) {
    SCOPED_TRACE(value);
    try {
      whole_form(value);
      // Reached only when nothing was thrown; without it a missing error would pass silently.
      ADD_FAILURE() << "no error";
    } catch (const CodeError& error) {
      EXPECT_EQ(error.number, 6);
    }
  }
}

// The last two rows are the ends of the range that whole_form lets through.
TEST(NumberText, DigitsWithNoBlankAndTheMinusKept) {
  const std::vector<std::pair<std::int64_t, std::string>> rows = {
      {0, "0"}, {5, "5"}, {4101, "4101"}, {-3, "-3"}, {32767, "32767"}, {-32768, "-32768"},
  };
  for (const auto& [value, text] : rows) EXPECT_EQ(number_text(value), text);
}

}  // namespace
}  // namespace tolvern::codes
