// The rules of a "\LOAD\" block on their own: what a line stands for, the
// directory a "PATH=" line sets, which paths may be opened, and the ID command.
#include <gtest/gtest.h>

#include <string>

#include "fonts/block_line.h"
#include "fonts/font_id.h"
#include "fonts/plain_path.h"
#include "support/case_names.h"

namespace tolvern {
namespace {

struct LineCase {
  std::string line;
  BlockLine kind;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type. It prints the line quoted and escaped, which makes blanks and control bytes visible in a
// failure.
void PrintTo(const LineCase& row, std::ostream* out) {
  *out << ::testing::PrintToString(row.line);
}

class BlockLineKinds : public ::testing::TestWithParam<LineCase> {};

TEST_P(BlockLineKinds, AreToldApartInOrder) {
  EXPECT_EQ(classify_block_line(GetParam().line), GetParam().kind) << GetParam().line;
}

// The end marker must be the entire line, in capitals and without blanks around it. Otherwise
// PATH= in capitals anywhere makes a path line, even after the end marker's text. What remains
// counts as a font name, the empty line included.
INSTANTIATE_TEST_SUITE_P(
    Lines, BlockLineKinds,
    ::testing::Values(
        LineCase{"\\END\\", BlockLine::End}, LineCase{"\\end\\", BlockLine::FontName},
        LineCase{"\\END\\ ", BlockLine::FontName}, LineCase{" \\END\\", BlockLine::FontName},
        LineCase{"\\END", BlockLine::FontName}, LineCase{"PATH=C:\\FONTS", BlockLine::FontPath},
        LineCase{"xPATH=", BlockLine::FontPath}, LineCase{"\\END\\PATH=", BlockLine::FontPath},
        LineCase{"path=C:\\FONTS", BlockLine::FontName}, LineCase{"PATH", BlockLine::FontName},
        LineCase{"", BlockLine::FontName}, LineCase{"TR10.SFP", BlockLine::FontName}),
    [](const auto& param_info) {
      // The lines hold characters that a test name may not contain, so the helper builds the name
      // from the index and the line.
      return ::tolvern::test_names::case_name(param_info.index, param_info.param.line);
    });

struct PathCase {
  std::string line;
  std::string font_path;
};

void PrintTo(const PathCase& row, std::ostream* out) {
  *out << ::testing::PrintToString(row.line);
}

class FontPathFromLine : public ::testing::TestWithParam<PathCase> {};

// The cut is at a fixed position, wherever PATH= stands in the line.
TEST_P(FontPathFromLine, SetTheDirectoryFromTheSixthCharacter) {
  EXPECT_EQ(font_path_from_line(GetParam().line), GetParam().font_path) << GetParam().line;
}

// One leading blank shifts the text, so the sixth character is the equals sign and the result
// begins with it. A backslash is added unless the path is empty or already ends in a backslash,
// slash or colon, so a path written with slashes still gets a backslash.
INSTANTIATE_TEST_SUITE_P(Lines, FontPathFromLine,
                         ::testing::Values(PathCase{"PATH=C:\\FONTS", "C:\\FONTS\\"},
                                           PathCase{"PATH=C:\\FONTS\\", "C:\\FONTS\\"},
                                           PathCase{"PATH=fonts/", "fonts/"},
                                           PathCase{"PATH=/usr/share/fonts", "/usr/share/fonts\\"},
                                           PathCase{"PATH=A:", "A:"}, PathCase{"PATH=", ""},
                                           PathCase{" PATH=C:\\F", "=C:\\F\\"},
                                           PathCase{"fontsPATH=", "PATH=\\"},
                                           PathCase{"PATH=a b", "a b\\"}),
                         [](const auto& param_info) {
                           return ::tolvern::test_names::case_name(param_info.index,
                                                                   param_info.param.line);
                         });

struct PlainCase {
  std::string path;
  bool plain;
};

void PrintTo(const PlainCase& row, std::ostream* out) {
  *out << ::testing::PrintToString(row.path);
}

class PlainPaths : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainPaths, RefuseWhatACommandLineWouldTakeApart) {
  EXPECT_EQ(is_plain_path(GetParam().path), GetParam().plain) << GetParam().path;
}

// Refused are blanks, control bytes below 32, wildcards, quotes, redirection signs and the
// separators plus, comma, semicolon and equals; byte 127 and the empty path pass. Where char is
// signed, bytes above 127 are negative, so the check must not mistake them for control bytes. The
// NUL case gives its length of 3, since the string would otherwise end at the NUL. The last case
// is what a path line with a leading blank leads to.
INSTANTIATE_TEST_SUITE_P(
    Paths, PlainPaths,
    ::testing::Values(PlainCase{"C:\\FONTS\\TR10.SFP", true}, PlainCase{"fonts/tr10.sfp", true},
                      PlainCase{"", true}, PlainCase{"x!#$%&'()-.@[]^_`{}~\x7f", true},
                      // Bytes above 127 are letters of code page 437, not control bytes.
                      PlainCase{"\x82t\xE9\xFF.sfp", true}, PlainCase{"a b", false},
                      PlainCase{"a\tb", false}, PlainCase{std::string("a\0b", 3), false},
                      PlainCase{"a\x1f", false}, PlainCase{"*.SFP", false},
                      PlainCase{"TR1?.SFP", false}, PlainCase{"\"TR10.SFP\"", false},
                      PlainCase{"a<b", false}, PlainCase{"a>b", false}, PlainCase{"a|b", false},
                      PlainCase{"a+b", false}, PlainCase{"a,b", false}, PlainCase{"a;b", false},
                      PlainCase{"=C:\\F\\a", false}),
    [](const auto& param_info) {
      return ::tolvern::test_names::case_name(param_info.index, param_info.param.path);
    });

// The count is a signed 16-bit number and can be negative once it has wrapped, hence the rows
// below zero.
struct IdCase {
  std::int16_t font_count;
  char digit;
};

class FontIds : public ::testing::TestWithParam<IdCase> {};

// One digit means that IDs repeat after ten fonts: counts 3 and 13 both give 3.
TEST_P(FontIds, UseTheLastDecimalDigitOfTheCount) {
  EXPECT_EQ(font_id_command(GetParam().font_count),
            std::string("\x1b*c") + GetParam().digit + "d5F\r\n")
      << GetParam().font_count;
}

// The sign is dropped: in C++ the remainder of -32768 by 10 is -8, and the digit sent is 8.
INSTANTIATE_TEST_SUITE_P(Counts, FontIds,
                         ::testing::Values(IdCase{1, '1'}, IdCase{3, '3'}, IdCase{9, '9'},
                                           IdCase{0, '0'}, IdCase{-1, '1'}, IdCase{-10, '0'},
                                           IdCase{-32768, '8'}, IdCase{32767, '7'}),
                         [](const auto& param_info) {
                           return ::tolvern::test_names::case_name(param_info.index,
                                                                   param_info.param.font_count);
                         });

TEST(FontIdCommand, ThirdFontGetsTheNineBytesOfItsCommand) {
  // Spelled out as byte values, so the check does not rest on escapes in a literal: 51 is the
  // digit 3, and 13 and 10 are the line end.
  EXPECT_EQ(font_id_command(3), std::string({27, 42, 99, 51, 100, 53, 70, 13, 10}));
}

// After 32767 the count goes to -32768 and climbs back through -1 to 0, so the ID command must
// accept negative counts.
TEST(FontCount, WrapsAtTheSixteenBitBound) {
  EXPECT_EQ(next_font_count(0), 1);
  EXPECT_EQ(next_font_count(-1), 0);
  EXPECT_EQ(next_font_count(32767), -32768);
}

}  // namespace
}  // namespace tolvern
