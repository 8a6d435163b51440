/*
 * Checks the conversions between the bytes a job uses for a name and the form the system uses, in
 * both directions. Two tables of cases feed parameterized tests, one for system_name and one for
 * job_name_from_argument, and each row carries the flag that says whether the system side is
 * UTF-8. The last test chains the two functions, so a change to the character mapping in one must
 * be matched in the other.
 */
#include "platform/system_names.h"

#include <gtest/gtest.h>

#include "support/bytes.h"

#include <string>

namespace tolvern {
namespace {

struct NameCase {
  std::string input;
  bool utf8;
  std::string expected;
};

using testing::escaped;

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// NameCase; without it a failing case would be shown as a dump of the object's raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) {
  *os << "\"" << escaped(c.input) << "\"" << (c.utf8 ? " (UTF-8)" : "");
}

class SystemNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(SystemNames, TurnsTheJobsBytesIntoTheSystemsName) {
  EXPECT_EQ(system_name(GetParam().input, GetParam().utf8), GetParam().expected);
}

// The flag governs only the bytes from 128 up: 0x82 becomes the two bytes of é with it and stays
// 0x82 without it, while backslashes turn into slashes and trailing blanks go either way. Leading
// blanks stay, and a name of blanks alone ends up empty. The literal with 0x01 is split because a
// hex escape takes every hex digit after it, so an unsplit b would make it 0x1b.
INSTANTIATE_TEST_SUITE_P(
    Table, SystemNames,
    ::testing::Values(NameCase{"report.txt", true, "report.txt"},
                      NameCase{"dir\\sub\\file.txt", false, "dir/sub/file.txt"},
                      NameCase{"\\\\server\\share", true, "//server/share"},
                      NameCase{"LPT2 ", true, "LPT2"},
                      NameCase{"out file.prn   ", false, "out file.prn"}, NameCase{"   ", true, ""},
                      NameCase{" lead", true, " lead"},
                      NameCase{"caf\x82.txt", true, "caf\xc3\xa9.txt"},  // é
                      NameCase{"caf\x82.txt", false, "caf\x82.txt"},
                      NameCase{"\xe1\xff", true, "\xc3\x9f\xc2\xa0"},  // ß, no-break space
                      NameCase{"\xc9\xcd\xbb", true, "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97"},
                      NameCase{"\xff", true, "\xc2\xa0"},  // a trailing 255 is no blank
                      NameCase{"a\x01"
                               "b",
                               true,
                               "a\x01"
                               "b"}));

// Unlike system_name, system_text leaves the backslash alone, yet it still drops the two trailing
// blanks and converts 0x82.
TEST(SystemText, KeepsBackslashes) {
  EXPECT_EQ(system_text("cups:Office\\2  ", true), "cups:Office\\2");
  EXPECT_EQ(system_text("\x82", true), "\xc3\xa9");
}

struct ArgumentCase {
  std::string word;
  bool utf8;
  std::string expected;
};

void PrintTo(const ArgumentCase& c, std::ostream* os) {
  *os << "\"" << escaped(c.word) << "\"" << (c.utf8 ? " (UTF-8)" : "");
}

class ArgumentNames : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(ArgumentNames, TurnsACommandLineWordIntoTheJobsBytes) {
  EXPECT_EQ(job_name_from_argument(GetParam().word, GetParam().utf8), GetParam().expected);
}

// A word that is not valid UTF-8, or that holds a character without a usable code page 437 byte,
// comes back unchanged instead of failing. Backslashes and trailing blanks also stay here, as "x\y
// " shows.
INSTANTIATE_TEST_SUITE_P(
    Table, ArgumentNames,
    ::testing::Values(ArgumentCase{"report.txt", true, "report.txt"},
                      ArgumentCase{"caf\xc3\xa9.txt", true, "caf\x82.txt"},
                      ArgumentCase{"caf\xc3\xa9.txt", false, "caf\xc3\xa9.txt"},
                      ArgumentCase{"\xe2\x95\x94", true, "\xc9"},
                      // ♪ is 13 in code page 437: kept as it is, never a CR.
                      ArgumentCase{"\xe2\x99\xaa", true, "\xe2\x99\xaa"},
                      // No code page 437 form.
                      ArgumentCase{"\xe6\x97\xa5.txt", true, "\xe6\x97\xa5.txt"},
                      ArgumentCase{"\xf0\x9f\x98\x80", true, "\xf0\x9f\x98\x80"},
                      // Not UTF-8: a lone byte, a cut sequence, an overlong form, a surrogate.
                      ArgumentCase{"a\xff"
                                   "b",
                                   true,
                                   "a\xff"
                                   "b"},
                      ArgumentCase{"a\xc3", true, "a\xc3"}, ArgumentCase{"\xc3(", true, "\xc3("},
                      ArgumentCase{"\xc0\xaf", true, "\xc0\xaf"},
                      ArgumentCase{"\xed\xa0\x80", true, "\xed\xa0\x80"},
                      ArgumentCase{"\xe2\x95", true, "\xe2\x95"},
                      ArgumentCase{"x\\y ", true, "x\\y "}));

// The counter is an int because an unsigned char could never reach 256 and the loop would not end.
// Two bytes sharing one character would fail here, as would a trimmed 255, which must travel as c2
// a0 and return as ff.
TEST(ArgumentNames, EveryHighByteComesBackThroughTheSystemName) {
  for (int b = 128; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(job_name_from_argument(system_name(byte, true), true), byte) << b;
  }
}

}  // namespace
}  // namespace tolvern
