/*
 * Checks how names pass between the system's bytes, the cells of the screen and lines of standard
 * error. Most checks are rows of input and expected bytes, run through one parameterized test for
 * each conversion. The rows share one struct, whose flag tells the conversions that take it
 * whether the locale is UTF-8. One further test runs two of the conversions back to back over the
 * byte values 1 to 255.
 */
#include "base/system_names.h"

#include <gtest/gtest.h>

#include <string>

#include "support/bytes.h"

namespace tolvern {
namespace {

// The strings are built from C literals, which end at the first zero byte, so a row that needs one
// has to give its length.
struct NameCase {
  const char* label;
  std::string input;
  bool utf8;
  std::string expected;
};

// GoogleTest wants names that are unique within a suite and made of letters, digits and
// underscores. The suffix keeps rows apart that share a label but differ in the flag.
std::string case_name(const ::testing::TestParamInfo<NameCase>& info) {
  return std::string(info.param.label) + (info.param.utf8 ? "_Utf8" : "_C");
}

using testing::escaped;

// Each conversion has a fixture of its own, though empty, because a table runs against all the
// TEST_P bodies of its fixture.
class SystemNames : public ::testing::TestWithParam<NameCase> {};

// The bytes of a name are the system's in every locale; only the separator
// and trailing blanks change.
TEST_P(SystemNames, KeepEveryByteButSeparatorsAndTrailingBlanks) {
  // system_name takes no locale flag, so in this table the flag changes only the test's name.
  EXPECT_EQ(escaped(system_name(GetParam().input)), escaped(GetParam().expected));
}

// Only blanks at the end go: "out file.prn   " keeps its inner one, and a name of blanks alone
// becomes empty. The control byte's literal is split because a hex escape takes in all the hex
// digits that follow, and "\x01b" would swallow the b.
INSTANTIATE_TEST_SUITE_P(
    Table, SystemNames,
    ::testing::Values(NameCase{"Plain", "report.txt", true, "report.txt"},
                      NameCase{"Backslashes", "dir\\sub\\file.txt", false, "dir/sub/file.txt"},
                      NameCase{"UncPath", "\\\\server\\share", true, "//server/share"},
                      NameCase{"TrailingBlank", "LPT2 ", true, "LPT2"},
                      NameCase{"InnerBlankKept", "out file.prn   ", false, "out file.prn"},
                      NameCase{"OnlyBlanks", "   ", true, ""},
                      NameCase{"LeadingBlank", " lead", true, " lead"},
                      NameCase{"Euro", "\xe2\x82\xac.txt", true, "\xe2\x82\xac.txt"},
                      NameCase{"Cyrillic", "\xd0\xbe\xd1\x82.pcl", true, "\xd0\xbe\xd1\x82.pcl"},
                      NameCase{"NotUtf8", "lat\xe9.txt", true, "lat\xe9.txt"},
                      NameCase{"HighByteIsNoBlank", "a\xff", true, "a\xff"},
                      NameCase{"ControlByte",
                               "a\x01"
                               "b",
                               true,
                               "a\x01"
                               "b"}),
    case_name);

TEST(SystemText, KeepsBackslashesAndBytes) {
  // system_name would turn this backslash into a slash; system_text keeps it, and cuts the
  // trailing blanks just the same.
  EXPECT_EQ(system_text("cups:Office\\2  "), "cups:Office\\2");
  EXPECT_EQ(system_text("\xe2\x82\xac"), "\xe2\x82\xac");
}

class ScreenCells : public ::testing::TestWithParam<NameCase> {};

// A string rather than a char, so that the rows can join it to literals with +.
const std::string kStandIn(1, kStandInCell);

TEST_P(ScreenCells, ShowEachCharacterAsOneCell) {
  EXPECT_EQ(escaped(screen_cells(GetParam().input, GetParam().utf8)), escaped(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScreenCells,
    ::testing::Values(NameCase{"Ascii", "report.txt", true, "report.txt"},
                      NameCase{"AsciiInC", "report.txt", false, "report.txt"},
                      NameCase{"LetterWithCp437Form", "caf\xc3\xa9.txt", true, "caf\x82.txt"},
                      NameCase{"BoxDrawing", "\xe2\x95\x94", true, "\xc9"},
                      // ♪ has the form 13: a cell shows it as the note, never as a CR.
                      NameCase{"NoteKeepsItsGlyph", "\xe2\x99\xaa", true, "\x0d"},
                      NameCase{"EuroHasNoForm", "\xe2\x82\xac.txt", true, kStandIn + ".txt"},
                      NameCase{"CjkOneCellEach", "\xe6\x97\xa5\xe6\x9c\xac.txt", true,
                               kStandIn + kStandIn + ".txt"},
                      NameCase{"Cyrillic", "\xd0\xbe\xd1\x82", true, kStandIn + kStandIn},
                      NameCase{"Emoji", "\xf0\x9f\x98\x80", true, kStandIn},
                      NameCase{"LoneHighByte", "lat\xe9.txt", true, "lat" + kStandIn + ".txt"},
                      NameCase{"CutSequence", "a\xc3", true, "a" + kStandIn},
                      NameCase{"Overlong", "\xc0\xaf", true, kStandIn + kStandIn},
                      NameCase{"Surrogate", "\xed\xa0\x80", true, kStandIn + kStandIn + kStandIn},
                      NameCase{"Utf8InCLocale", "caf\xc3\xa9", false, "caf" + kStandIn + kStandIn},
                      NameCase{"ControlByteStaysACell",
                               "a\x1b"
                               "b",
                               true,
                               "a\x1b"
                               "b"}),
    case_name);

class TypedNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(TypedNames, GoOutAsWhatWasTyped) {
  EXPECT_EQ(escaped(name_from_cells(GetParam().input, GetParam().utf8)),
            escaped(GetParam().expected));
}

// The flag decides the outcome for the same cell: 0x82 goes out as the two bytes C3 A9 in UTF-8
// and as itself in C.
INSTANTIATE_TEST_SUITE_P(
    Table, TypedNames,
    ::testing::Values(NameCase{"Ascii", "notes.txt", true, "notes.txt"},
                      NameCase{"LetterAsUtf8", "caf\x82.txt", true, "caf\xc3\xa9.txt"},
                      NameCase{"LetterInC", "caf\x82.txt", false, "caf\x82.txt"},
                      NameCase{"NoteAsUtf8", "\x0d", true, "\xe2\x99\xaa"},
                      NameCase{"BackslashStays", "a\\b", true, "a\\b"}),
    case_name);

TEST(TypedNames, EveryCellComesBackAsItself) {
  // Since each cell survives the way out and back, no two cells can share one name in UTF-8. Zero
  // is left out of the loop, and the value of c is added to a failure's message.
  for (int c = 1; c < 256; ++c) {
    const std::string cell(1, static_cast<char>(c));
    EXPECT_EQ(escaped(screen_cells(name_from_cells(cell, true), true)), escaped(cell)) << c;
  }
}

class DisplayedBytes : public ::testing::TestWithParam<NameCase> {};

// A line of standard error never carries a byte that could move the cursor
// or change the terminal.
TEST_P(DisplayedBytes, ShowControlsAndStrangersAsHex) {
  EXPECT_EQ(display_bytes(GetParam().input, GetParam().utf8), GetParam().expected);
}

// The doubled backslashes stand for visible text: the escape byte is expected as the four
// characters \x1B, with capital hex digits. The euro passes in UTF-8 but becomes three such groups
// in C. The C1 control is valid UTF-8 and is still shown as hex, byte by byte.
INSTANTIATE_TEST_SUITE_P(
    Table, DisplayedBytes,
    ::testing::Values(NameCase{"Ascii", "in.txt", true, "in.txt"},
                      NameCase{"EscapeSequence", "--x\x1b]0;PWN\x07", true, "--x\\x1B]0;PWN\\x07"},
                      NameCase{"Delete", "a\x7f", true, "a\\x7F"},
                      NameCase{"EuroInUtf8", "\xe2\x82\xac", true, "\xe2\x82\xac"},
                      NameCase{"EuroInC", "\xe2\x82\xac", false, "\\xE2\\x82\\xAC"},
                      NameCase{"NotUtf8", "lat\xe9", true, "lat\\xE9"},
                      // U+009B is a terminal's one-byte CSI.
                      NameCase{"C1Control",
                               "\xc2\x9b"
                               "2J",
                               true,
                               "\\xC2\\x9B"
                               "2J"}),
    case_name);

}  // namespace
}  // namespace tolvern
