/*
 * Checks translate_code one call at a time, on the line it edits in place and on the CodeState it
 * changes. A backslash that starts no code becomes "/" and its index goes into
 * literal_backslashes, so that it can later be told from a slash that was typed.
 */
#include "codes/translate_code.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tolvern::codes {
namespace {

const std::string kEsc = "\x1b";

// The state the calls change, each test with its own.
struct Codes : CodeState {
  // The line is taken by value, so a row's own text stays unchanged and the edited copy is
  // returned.
  std::string once(std::string line) {
    translate_code(line, *this, 0);
    return line;
  }
};

struct OneCallRow {
  int literal_mode;
  std::string line;
  std::string after;
  std::vector<std::size_t> literal_backslashes;
  int literal_mode_after;
};

// One call deals with the first backslash only and leaves the rest of the
// line for the next call.
TEST(TranslateCode, OneCallDealsWithTheFirstBackslashOnly) {
  // In "a/b\" only index 3 is recorded, which keeps the typed slash at 1 apart. With literal_mode
  // 1 every code but Q is literal, so "\S8" raises no error there. Q itself turns 1 into 0 and any
  // other value into 1.
  const std::vector<OneCallRow> rows = {
      {0, "\\B\\b", kEsc + "(s3B\\b", {}, 0},
      {0, "ab\\X\\B", "ab/X\\B", {2}, 0},
      {0, "a/b\\", "a/b/", {3}, 0},
      {0, "\\MX5", "/MX5", {0}, 0},
      {0, "\\M", "/M", {0}, 0},
      {0, "\\\\B", "/\\B", {0}, 0},
      {0, "x\\Q\\B", "x\\B", {}, 1},
      {1, "\\B\\Q", "/B\\Q", {0}, 1},
      {1, "\\FF", "/FF", {0}, 1},
      {1, "\\S8", "/S8", {0}, 1},
      {1, "\\", "/", {0}, 1},
      {1, "\\q\\B", "\\B", {}, 0},
      {1, "\\Q", "", {}, 0},
      {-1, "\\Q", "", {}, 1},  // any mode other than 1 becomes 1
      {2, "\\B", kEsc + "(s3B", {}, 2},
      {0, "\\F\\B", kEsc + "(\\X" + "B", {}, 0},
      {0, "\\S\\B", kEsc + "(\\B", {}, 0},
      {0, "abc\\Rdef\\B", "abc", {}, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    Codes codes;
    codes.literal_mode = row.literal_mode;
    EXPECT_EQ(codes.once(row.line), row.after);
    EXPECT_EQ(codes.literal_backslashes, row.literal_backslashes);
    EXPECT_EQ(codes.literal_mode, row.literal_mode_after);
  }
}

// Index 1 stands for an earlier call's find; a call must add to the list, not start it afresh.
TEST(TranslateCode, PositionsAreAppendedInTheOrderMet) {
  Codes codes;
  codes.literal_backslashes = {1};
  EXPECT_EQ(codes.once("a/b\\Xc"), "a/b/Xc");
  EXPECT_EQ(codes.literal_backslashes, (std::vector<std::size_t>{1, 3}));
}

struct FontCountRow {
  std::int16_t before;
  std::string line;
  std::int16_t after;
};

// The count is 16 bits wide, so one below -32768 is 32767. The last row stays at 3 because its
// first code is B.
TEST(TranslateCode, CodeDLowersTheFontCountAndWrapsBelowSixteenBits) {
  const std::vector<FontCountRow> rows = {
      {5, "\\D5", 4},          {0, "\\d1", -1},         {-32767, "\\D1", -32768},
      {-32768, "\\D1", 32767}, {3, "\\B\\T2\\Q\\R", 3},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    Codes codes;
    codes.font_count = row.before;
    codes.once(row.line);
    EXPECT_EQ(codes.font_count, row.after);
  }
}

TEST(TranslateCode, LineWithoutBackslashIsLeftAlone) {
  Codes codes;
  EXPECT_EQ(codes.once("a/b"), "a/b");
  EXPECT_TRUE(codes.literal_backslashes.empty());
}

}  // namespace
}  // namespace tolvern::codes
