// Whole jobs with "\LOAD\" blocks through the program: the exact bytes the
// printer receives, the font window, the prompt at a missing font and the
// lines on standard error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "font_test_support.h"
#include "support/program_harness.h"
#include "support/screen_text.h"

namespace tolvern::testing {
namespace {

using namespace std::chrono_literals;

// Names each case of a table after its row.
struct ByName {
  // Any row type with a `name` member fits. GoogleTest accepts only letters, digits and
  // underscores in these names and needs them unique within a suite, which is why the row for
  // "*.sfp" is called "Star".
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& row) const {
    return row.param.name;
  }
};

// The PATH line takes no ID and prints nothing; it only goes in front of the names after it, so
// "sub/c.sfp" is looked up as "fonts\sub/c.sfp". The shift-in line comes once, after the last
// font, not after each.
TEST(SoftFonts, BlockSendsIdsAndExactFileBytesInPlaceOfItsLines) {
  ProgramHarness h;
  h.files.files["in.txt"] =
      "before\r\n" + load_block({"PATH=fonts", "a.sfp", "b.sfp", "sub/c.sfp"}) + "after\r\n";
  h.files.files["fonts\\a.sfp"] = font_bytes('a');
  h.files.files["fonts\\b.sfp"] = font_bytes('b');
  h.files.files["fonts\\sub/c.sfp"] = font_bytes('c');
  EXPECT_EQ(h.run({"in.txt", "out.pcl"}), 0);
  EXPECT_EQ(h.printed(), kDefaultJobStart + "before\r\n" + id_command('1') + font_bytes('a') +
                             id_command('2') + font_bytes('b') + id_command('3') + font_bytes('c') +
                             kShiftInLine + "after\r\n" + kEndOfJob);
  EXPECT_TRUE(h.console.reports.empty());
  EXPECT_EQ(h.windows.open_count(), 0);
}

// The font count and the PATH prefix both outlive "\END\". The second block has no PATH line, yet
// its "4" must be found as "f/4" and go out with ID 4, and each block ends with a shift-in line of
// its own.
TEST(SoftFonts, BlocksAreNumberedInOneSequenceAndKeepTheirPath) {
  ProgramHarness h;
  h.files.files["in.txt"] =
      load_block({"PATH=f/", "1", "2", "3"}) + "text\r\n" + load_block({"4", "5", "6"});
  for (const char n : std::string("123456"))
    h.files.files["f/" + std::string(1, n)] = font_bytes(n);
  EXPECT_EQ(h.run({"in.txt", "out.pcl"}), 0);
  std::string fonts;
  for (const char n : std::string("123")) fonts += id_command(n) + font_bytes(n);
  fonts += kShiftInLine + "text\r\n";
  for (const char n : std::string("456")) fonts += id_command(n) + font_bytes(n);
  EXPECT_EQ(h.printed(), kDefaultJobStart + fonts + kShiftInLine + kEndOfJob);
}

// Lowering the count with the delete code hands the freed ID out again; a
// count lowered below 1 still gives the last digit of its decimal text.
struct DeleteCase {
  const char* name;
  int fonts_before;
  int deletes;
  char next_id;
};

class DeleteCode : public ::testing::TestWithParam<DeleteCase> {};

// The expected digit is the last one of count + 1. Three fonts and one delete: 3 - 1 + 1 = 3. No
// font and one delete: -1 + 1 = 0. No font and two deletes: -2 + 1 = -1, whose text "-1" ends in
// '1'.
TEST_P(DeleteCode, LowersTheNextFontId) {
  const DeleteCase& c = GetParam();
  ProgramHarness h;
  std::string text;
  std::string want = kDefaultJobStart;
  // Without fonts the block is left out altogether, because even an empty block sends a shift-in
  // line, which `want` would then have to hold.
  if (c.fonts_before > 0) {
    text += "\\LOAD\\\r\n";
    for (int i = 0; i < c.fonts_before; ++i) {
      text += "a\r\n";
      want += id_command(static_cast<char>('1' + i)) + font_bytes('a');
    }
    text += "\\END\\\r\n";
    want += kShiftInLine;
  }
  // Each "\D3" lowers the count by one, whichever ID it names, and its command reaches the printer
  // even when no font has been loaded.
  for (int i = 0; i < c.deletes; ++i) {
    text += "\\D3\r\n";
    want += "\x1b*c3d2F\r\n";
  }
  text += load_block({"b"});
  want += id_command(c.next_id) + font_bytes('b') + kShiftInLine + kEndOfJob;
  h.files.files["in.txt"] = text;
  h.files.files["a"] = font_bytes('a');
  h.files.files["b"] = font_bytes('b');
  EXPECT_EQ(h.run({"in.txt", "out.pcl"}), 0);
  EXPECT_EQ(h.printed(), want);
}

INSTANTIATE_TEST_SUITE_P(Counts, DeleteCode,
                         ::testing::Values(DeleteCase{"AfterThreeFontsIdThreeAgain", 3, 1, '3'},
                                           DeleteCase{"CountZeroGivesIdZero", 0, 1, '0'},
                                           DeleteCase{"CountMinusOneGivesIdOne", 0, 2, '1'}),
                         ByName{});

// The tenth font stops the whole job: the block's shift-in line and "rest" are absent, but the end
// of job still follows the nine fonts and the port is finished, not cancelled. Status 3 tells this
// stop from the 1 of the error trap.
TEST(SoftFonts, NineFontsGetIdsOneToNineAndTheTenthEndsTheJob) {
  ProgramHarness h;
  h.files.files["in.txt"] =
      load_block({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}) + "rest\r\n";
  std::string want = kDefaultJobStart;
  // All eleven files exist, so it is the count and not a missing file that stops the job.
  for (int n = 1; n <= 11; ++n) h.files.files[std::to_string(n)] = font_bytes('x');
  for (int n = 1; n <= 9; ++n) want += id_command(static_cast<char>('0' + n)) + font_bytes('x');
  EXPECT_EQ(h.run({"in.txt", "out.pcl"}), 3);
  EXPECT_EQ(h.printed(), want + kEndOfJob);
  EXPECT_EQ(h.console.reports, std::vector<std::string>{"tolvern: TOO MANY FONTS, MAXIMUM=9"});
  EXPECT_EQ(h.console.sleeps, std::vector<std::chrono::milliseconds>{3s});
  EXPECT_EQ(h.windows.open_count(), 0);
  EXPECT_EQ(h.ports.log->finishes, 1);
}

// Missing fonts use up IDs, so m1 to m9 take all nine and last.sfp, the only one that could be
// sent, is already the tenth. The nine skip reports come before the final message.
TEST(SoftFonts, TenFontLinesOfWhichOnlyTheLastExistsAreTooMany) {
  ProgramHarness h;
  h.files.files["in.txt"] =
      load_block({"m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8", "m9", "last.sfp"}) + "rest\r\n";
  h.files.files["last.sfp"] = font_bytes('l');
  EXPECT_EQ(h.run({"in.txt", "out.pcl"}), 3);
  EXPECT_EQ(h.printed(), kDefaultJobStart + kEndOfJob);
  std::vector<std::string> want;
  for (int n = 1; n <= 9; ++n) want.push_back(missing_font_report("m" + std::to_string(n)));
  want.emplace_back("tolvern: TOO MANY FONTS, MAXIMUM=9");
  EXPECT_EQ(h.console.reports, want);
}

TEST(SoftFonts, TooManyFontsShowsItsNameFirstThenTheMessageForThreeSeconds) {
  // Needs FontHarness: its console keeps row 21 at each present and each sleep, so the name and
  // the message that replaces it can both be read after the run.
  FontHarness h;
  h.mode.batch = false;
  h.files.files["in.txt"] = load_block({"1", "2", "3", "4", "5", "6", "7", "8", "9", "tenth.sfp"});
  for (const char n : std::string("123456789")) h.files.files[std::string(1, n)] = "f";
  h.files.files["tenth.sfp"] = "f";
  EXPECT_EQ(h.run({"in.txt", "out.pcl"}), 3);
  ASSERT_EQ(h.console.sleeps, std::vector<std::chrono::milliseconds>{3s});
  // The pause shows the message alone; the screen shown just before it, the
  // tenth font's name.
  const auto pause = std::ranges::find_if(
      h.console.shown, [](const std::string& row) { return row.find("TOO MANY") != row.npos; });
  // Needed before `pause` is read, as the check against begin() is before std::prev: with no
  // match, or a match in first place, there would be no such row to look at.
  ASSERT_NE(pause, h.console.shown.end());
  // Index 5 is column 6, the first cell inside the frame, and the interior is 68 cells wide. The
  // message has 25 characters, which leaves 43 blanks: 22 before it and 21 after, the odd one on
  // the left.
  EXPECT_EQ(pause->substr(5, 68),
            std::string(22, ' ') + "TOO MANY FONTS, MAXIMUM=9" + std::string(21, ' '));
  ASSERT_NE(pause, h.console.shown.begin());
  EXPECT_EQ(std::prev(pause)->substr(5, 21), "DOWNLOADING:tenth.sfp");
  // In a terminal the window says it; nothing goes to standard error.
  EXPECT_TRUE(h.console.reports.empty());
  EXPECT_EQ(h.windows.open_count(), 0);
}

// Rows for two suites, NotAPlainPath and FontNameLines. Only the first also creates a file named
// after `font_line`.
struct NameCase {
  const char* name;
  std::string font_line;
  std::string shown;  // in the line on standard error
};

class NotAPlainPath : public ::testing::TestWithParam<NameCase> {};

// The file exists under exactly that name, so only the plain-path rule stops it.
TEST_P(NotAPlainPath, IsNeverOpenedAndUsesUpItsId) {
  ProgramHarness h;
  // The second font shows that the block goes on after the refused name, and its ID 2 shows that
  // the refused name spent ID 1.
  h.files.files["in.txt"] = load_block({GetParam().font_line, "ok.sfp"});
  h.files.files[GetParam().font_line] = font_bytes('!');
  h.files.files["a1.sfp"] = font_bytes('w');  // what a wildcard would match
  h.files.files["ok.sfp"] = font_bytes('o');
  EXPECT_EQ(h.run({"in.txt", "out.pcl"}), 0);
  EXPECT_EQ(h.printed(),
            kDefaultJobStart + id_command('2') + font_bytes('o') + kShiftInLine + kEndOfJob);
  EXPECT_EQ(h.console.reports, std::vector<std::string>{missing_font_report(GetParam().shown)});
}

// The last row holds an ESC byte. The report spells it out as the four characters "\x1B", so the
// raw byte does not reach standard error, whereas the other names are reported as they stand.
INSTANTIATE_TEST_SUITE_P(
    Names, NotAPlainPath,
    ::testing::Values(NameCase{"Star", "*.sfp", "*.sfp"}, NameCase{"Question", "a?.sfp", "a?.sfp"},
                      NameCase{"Quote", "\"a1.sfp\"", "\"a1.sfp\""},
                      NameCase{"Pipe", "a1.sfp|rm", "a1.sfp|rm"}, NameCase{"Less", "a<b", "a<b"},
                      NameCase{"Greater", "a>b", "a>b"}, NameCase{"Plus", "a+b", "a+b"},
                      NameCase{"Comma", "a,b", "a,b"}, NameCase{"Semicolon", "a;b", "a;b"},
                      NameCase{"Equals", "a=b", "a=b"}, NameCase{"Blank", "a1 .sfp", "a1 .sfp"},
                      NameCase{"ControlByteShownEscaped", "a\x1b[2J", "a\\x1B[2J"}),
    ByName{});

struct PathCase {
  const char* name;
  std::vector<std::string> path_lines;
  std::string joined;  // the font path followed by the font line "a.sfp"
  // False where the joined name holds a character that the plain-path rule refuses; in this table
  // that is "=".
  bool plain;
};

class PathLines : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathLines, SetTheDirectoryInFrontOfLaterNames) {
  const PathCase& c = GetParam();
  ProgramHarness h;
  std::string text = "\\LOAD\\\r\n";
  for (const auto& line : c.path_lines) text += line + "\r\n";
  h.files.files["in.txt"] = text + "a.sfp\r\n\\END\\\r\n";
  // The file is stored under the joined name in the refused cases too, so a missing font there is
  // due to its name and not to an absent file.
  h.files.files[c.joined] = font_bytes('a');
  EXPECT_EQ(h.run({"in.txt", "out.pcl"}), 0);
  if (c.plain) {
    EXPECT_EQ(h.printed(),
              kDefaultJobStart + id_command('1') + font_bytes('a') + kShiftInLine + kEndOfJob);
    EXPECT_TRUE(h.console.reports.empty());
  } else {
    EXPECT_EQ(h.printed(), kDefaultJobStart + kShiftInLine + kEndOfJob);
    EXPECT_EQ(h.console.reports, std::vector<std::string>{missing_font_report(c.joined)});
  }
}

// A backslash is added unless the path is empty or ends in "\", "/" or ":". The last two rows show
// that "PATH=" counts behind another character too, but that the cut is made after five characters
// from the start of the line: " PATH=C:\F" leaves "=C:\F", and that "=" makes the joined name
// unusable.
INSTANTIATE_TEST_SUITE_P(
    Lines, PathLines,
    ::testing::Values(PathCase{"BackslashAppended", {"PATH=fonts"}, "fonts\\a.sfp", true},
                      PathCase{"BackslashKept", {"PATH=fonts\\"}, "fonts\\a.sfp", true},
                      PathCase{"SlashKept", {"PATH=fonts/"}, "fonts/a.sfp", true},
                      PathCase{"DriveKept", {"PATH=A:"}, "A:a.sfp", true},
                      PathCase{
                          "EmptyIsTheCurrentDirectory", {"PATH=C:\\F", "PATH="}, "a.sfp", true},
                      PathCase{"LaterLineReplaces", {"PATH=x", "PATH=/f"}, "/f\\a.sfp", true},
                      PathCase{"BlankInFrontCountsToo", {" PATH=C:\\F"}, "=C:\\F\\a.sfp", false},
                      PathCase{"TextInFrontCountsToo", {"xPATH=dir"}, "=dir\\a.sfp", false}),
    ByName{});

// Unlike the path of a PATH line, the configured one gets no backslash: "C:\FONTS" and "TR10.SFP"
// become "C:\FONTSTR10.SFP". The blanks that fill the record up to kFontPathArea have to be
// dropped before the join, or the name would not match the file.
TEST(SoftFonts, ConfiguredFontPathIsJoinedUnchanged) {
  ProgramHarness h;
  std::string area = "C:\\FONTS";
  area.resize(kFontPathArea, ' ');
  h.records.font_path_record = std::string(kFontPathMarker) + area;
  h.files.files["in.txt"] = load_block({"TR10.SFP"});
  h.files.files["C:\\FONTSTR10.SFP"] = font_bytes('t');
  EXPECT_EQ(h.run({"in.txt", "out.pcl"}), 0);
  EXPECT_EQ(h.printed(),
            kDefaultJobStart + id_command('1') + font_bytes('t') + kShiftInLine + kEndOfJob);
}

class FontNameLines : public ::testing::TestWithParam<NameCase> {};

// Neither the end of the block nor a directory: a missing font, whose ID is
// used up, and the block goes on.
TEST_P(FontNameLines, AreMissingFontsInsideTheBlock) {
  ProgramHarness h;
  // Had the tested line been taken for "\END\", "ok.sfp" would come out as text; had it been taken
  // for a PATH line, ok.sfp would be looked up in another directory and not be found.
  h.files.files["in.txt"] = load_block({GetParam().font_line, "ok.sfp"});
  h.files.files["ok.sfp"] = font_bytes('o');
  EXPECT_EQ(h.run({"in.txt", "out.pcl"}), 0);
  EXPECT_EQ(h.printed(),
            kDefaultJobStart + id_command('2') + font_bytes('o') + kShiftInLine + kEndOfJob);
  EXPECT_EQ(h.console.reports, std::vector<std::string>{missing_font_report(GetParam().shown)});
}

// The match is exact: letter case counts, and a blank on either side spoils it. An empty line is a
// font name as well, so its report has nothing between "CAN'T FIND " and " (skipped)".
INSTANTIATE_TEST_SUITE_P(Lines, FontNameLines,
                         ::testing::Values(NameCase{"EndInLowerCase", "\\end\\", "\\end\\"},
                                           NameCase{"EndWithBlankAfter", "\\END\\ ", "\\END\\ "},
                                           NameCase{"EndWithBlankBefore", " \\END\\", " \\END\\"},
                                           NameCase{"PathInLowerCase", "path=C:\\FONTS",
                                                    "path=C:\\FONTS"},
                                           NameCase{"EmptyLine", "", ""}),
                         ByName{});

struct UnusableCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table must not capture anything.
  void (*arrange)(MemoryFileSystem&);
};

class UnusableFont : public ::testing::TestWithParam<UnusableCase> {};

// Whether a font is usable is settled before its ID command is written. Nothing with ID 1 reaches
// the printer, yet the number is spent and ok.sfp gets 2.
TEST_P(UnusableFont, CountsAsMissingBeforeItsIdIsWritten) {
  ProgramHarness h;
  h.files.files["in.txt"] = load_block({"bad.sfp", "ok.sfp"});
  h.files.files["ok.sfp"] = font_bytes('o');
  GetParam().arrange(h.files);
  EXPECT_EQ(h.run({"in.txt", "out.pcl"}), 0);
  EXPECT_EQ(h.printed(),
            kDefaultJobStart + id_command('2') + font_bytes('o') + kShiftInLine + kEndOfJob);
  EXPECT_EQ(h.console.reports, std::vector<std::string>{missing_font_report("bad.sfp")});
}

// In the last row the file exists and has content, so only its being the port makes it count as
// missing.
INSTANTIATE_TEST_SUITE_P(Files, UnusableFont,
                         ::testing::Values(UnusableCase{"Missing", [](MemoryFileSystem&) {}},
                                           UnusableCase{"Unreadable",
                                                        [](MemoryFileSystem& files) {
                                                          files.unreadable["bad.sfp"] = "x";
                                                        }},
                                           UnusableCase{"ThePortItself",
                                                        [](MemoryFileSystem& files) {
                                                          files.files["bad.sfp"] = "x";
                                                          files.same_as_port = "bad.sfp";
                                                        }}),
                         ByName{});

// A block without fonts still ends like any other, with a shift-in line and a beep, hence two
// beeps for two blocks. The first block leaves the count alone, so "a" gets ID 1.
TEST(SoftFonts, EmptyBlockSendsShiftInAndBeepsAndHandsOutNoId) {
  ProgramHarness h;
  h.mode.batch = false;
  h.files.files["in.txt"] = "\\LOAD\\\r\n\\END\\\r\n" + load_block({"a"});
  h.files.files["a"] = font_bytes('a');
  EXPECT_EQ(h.run({"in.txt", "out.pcl"}), 0);
  EXPECT_EQ(h.printed(), kDefaultJobStart + kShiftInLine + id_command('1') + font_bytes('a') +
                             kShiftInLine + kEndOfJob);
  EXPECT_EQ(h.console.sounds, (std::vector<Sound>{Sound::Beep, Sound::Beep}));
  EXPECT_EQ(h.console.waits, 0);
}

struct CutShortCase {
  const char* name;
  std::string text;
  // The bytes between the job start and the "\LOAD\" line: the fonts sent before the text ran out.
  std::string printed;
};

class BlockCutShort : public ::testing::TestWithParam<CutShortCase> {};

// Fonts go out as their lines are read, so one that precedes the cut has already been printed when
// "\LOAD\" follows as text. That line gets its CR LF even if the input ended right after it.
// Neither a shift-in line nor a beep comes.
TEST_P(BlockCutShort, PrintsTheLoadLineAsTextAndEndsNormally) {
  ProgramHarness h;
  h.mode.batch = false;
  h.files.files["in.txt"] = GetParam().text;
  h.files.files["a"] = font_bytes('a');
  EXPECT_EQ(h.run({"in.txt", "out.pcl"}), 0);
  EXPECT_EQ(h.printed(), kDefaultJobStart + GetParam().printed + "\\LOAD\\\r\n" + kEndOfJob);
  EXPECT_TRUE(h.console.sounds.empty());
  EXPECT_EQ(h.windows.open_count(), 0);
}

// Ctrl-Z ends the text, so in the last row the "\END\" behind it does not close the block and
// "lost" is not printed.
INSTANTIATE_TEST_SUITE_P(Texts, BlockCutShort,
                         ::testing::Values(CutShortCase{"RightAfterTheOpening", "\\LOAD\\", ""},
                                           CutShortCase{"AfterAFont", "\\LOAD\\\r\na\r\n",
                                                        id_command('1') + font_bytes('a')},
                                           CutShortCase{"AtCtrlZ",
                                                        "\\LOAD\\\r\na\r\n\x1a\\END\\\r\nlost\r\n",
                                                        id_command('1') + font_bytes('a')}),
                         ByName{});

TEST(SoftFonts, BlockCutShortClosesItsWindowBeforeTheJobEnds) {
  ProgramHarness h;
  h.files.files["in.txt"] = "\\LOAD\\\r\n";
  // The failing finish leaves the windows of that moment open, so they can be counted; the other
  // runs here end with none. A soft-font window that was still open would make it four.
  h.ports.log->fail_finish = 57;
  EXPECT_EQ(h.run({"in.txt", "out.pcl"}), 1);
  // Menu, printing window and the error window over them.
  EXPECT_EQ(h.windows.open_count(), 3);
}

struct KeyCase {
  const char* name;
  int key;
  bool aborts;
};

class MissingFontPrompt : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MissingFontPrompt, AbortsOnAOrGoesOnWithTheNextNumber) {
  ProgramHarness h;
  h.mode.batch = false;
  h.files.files["in.txt"] = load_block({"a.sfp", "gone.sfp", "c.sfp"}) + "after\r\n";
  h.files.files["a.sfp"] = font_bytes('a');
  h.files.files["c.sfp"] = font_bytes('c');
  // One key is queued and one wait is expected below: no key makes the prompt ask again, and each
  // one tried other than 'a' and 'A' means continue.
  h.console.keys = {GetParam().key};
  const int status = h.run({"in.txt", "out.pcl"});

  // The prompt is read from the copy kept at the wait, because its window is closed by the time
  // run() returns.
  ASSERT_TRUE(h.console.last_waited_screen);
  const CellScreen& asked = *h.console.last_waited_screen;
  // The message and the key hint adjoin with no blank after the font name.
  const std::string prompt = "CAN'T FIND gone.sfpPRESS <A>BORT OR <SPACEBAR> TO CONTINUE";
  EXPECT_NE(std::string(testing::row_text(asked, 21)).find(prompt), std::string::npos)
      << testing::row_text(asked, 21);
  // The soft-font window: row 20, columns 5 to 74, double vertical lines.
  EXPECT_EQ(asked.at(20, 5).ch, 0xD6);
  EXPECT_EQ(asked.at(20, 74).ch, 0xB7);
  EXPECT_EQ(asked.at(21, 5).ch, 0xBA);
  EXPECT_EQ(asked.at(22, 74).ch, 0xBD);
  EXPECT_EQ(asked.at(21, 6).attr, 7);
  EXPECT_EQ(asked.at(22, 75).attr, 112);  // the shadow on the right

  EXPECT_EQ(h.console.waits, 1);
  EXPECT_TRUE(h.console.reports.empty());
  EXPECT_EQ(h.windows.open_count(), 0);
  // Both answers share this start. An abort then goes straight to the end of job, without a
  // shift-in line or "after". Going on gives c.sfp ID 3, since gone.sfp has spent ID 2.
  const std::string first = kDefaultJobStart + id_command('1') + font_bytes('a');
  if (GetParam().aborts) {
    EXPECT_EQ(status, 3);
    EXPECT_EQ(h.printed(), first + kEndOfJob);
  } else {
    EXPECT_EQ(status, 0);
    EXPECT_EQ(h.printed(),
              first + id_command('3') + font_bytes('c') + kShiftInLine + "after\r\n" + kEndOfJob);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MissingFontPrompt,
    ::testing::Values(KeyCase{"LowerA", 'a', true}, KeyCase{"UpperA", 'A', true},
                      KeyCase{"Space", ' ', false}, KeyCase{"OtherLetter", 'b', false},
                      KeyCase{"Esc", key::kEsc, false}, KeyCase{"ExtendedKey", key::kDown, false}),
    ByName{});

TEST(SoftFonts, EmptyFontLinePromptsWithNoName) {
  ProgramHarness h;
  h.mode.batch = false;
  h.files.files["in.txt"] = load_block({""});
  h.console.keys = {' '};
  EXPECT_EQ(h.run({"in.txt", "out.pcl"}), 0);
  ASSERT_TRUE(h.console.last_waited_screen);
  // One blank stands between "FIND" and "PRESS": it belongs to the message, and the empty name
  // adds nothing.
  EXPECT_NE(std::string(testing::row_text(*h.console.last_waited_screen, 21))
                .find("CAN'T FIND PRESS <A>BORT OR <SPACEBAR> TO CONTINUE"),
            std::string::npos);
}

// Of the 68 interior cells "DOWNLOADING:" takes 12. "c.sfp" brings that to 17, so 51 blanks must
// wipe out the longer prompt shown before. The long name has 6 + 70 + 4 = 80 characters, of which
// the first 27 give way to "...".
TEST(SoftFonts, DownloadingLineCoversTheWholeRowAndShortensALongNameFromTheLeft) {
  FontHarness h;
  h.mode.batch = false;
  const std::string long_name = "fonts/" + std::string(70, 'L') + ".sfp";
  h.files.files["in.txt"] = load_block({"gone", "c.sfp", long_name});
  h.files.files["c.sfp"] = "c";
  h.files.files[long_name] = "l";
  h.console.keys = {' '};
  EXPECT_EQ(h.run({"in.txt", "out.pcl"}), 0);
  std::vector<std::string> downloading;
  for (const auto& row : h.console.shown) {
    if (row.find("DOWNLOADING:") != std::string::npos) downloading.push_back(row);
  }
  // The missing "gone" must not add a row of this kind. Below, the literal is split after "\xBA"
  // because the "D" that follows is a hex digit and would be read as part of the escape.
  ASSERT_EQ(downloading.size(), 2u);
  // The prompt before it is gone entirely; the frame stays.
  EXPECT_EQ(downloading[0].substr(4, 70),
            "\xBA"
            "DOWNLOADING:c.sfp" +
                std::string(51, ' ') + "\xBA");
  // 56 cells are left for the name: "..." and its last 53 characters.
  EXPECT_EQ(downloading[1].substr(4, 70),
            "\xBA" + ("DOWNLOADING:..." + long_name.substr(long_name.size() - 53)) + "\xBA");
}

struct TrapCase {
  const char* name;
  std::string text;
  std::size_t fail_after;  // printer bytes after the job start
  int number;
  std::vector<std::string> reports;
};

class ErrorTrapAfterFontLine : public ::testing::TestWithParam<TrapCase> {};

// A failing write goes to the port, so a message that names a file names the
// port, even while a font is being copied.
TEST_P(ErrorTrapAfterFontLine, NamesThePortForAFailingWrite) {
  ProgramHarness h;
  h.files.files["in.txt"] = GetParam().text;
  h.files.files["fonts\\a.sfp"] = font_bytes('a');
  // The job start passes whole; `fail_after` counts from the first byte behind it.
  h.ports.log->fail_after = kDefaultJobStart.size() + GetParam().fail_after;
  h.ports.log->failure_number = GetParam().number;
  EXPECT_EQ(h.run({"in.txt", "out.pcl"}), 1);
  EXPECT_EQ(h.console.reports, GetParam().reports);
  // No end of job: the font bytes hold a form feed of their own, so the drain tells.
  EXPECT_EQ(h.ports.log->finishes, 0);
  // The cancel takes the place of the finish and happens once.
  EXPECT_EQ(h.ports.log->cancels, 1);
}

// An ID command is 9 bytes long, so 9 + 100 fails 100 bytes into the font, at 630, while 4 falls
// inside the command itself, at 610. With 0 the first write after the job start fails, which is
// reported at 420 because neither of those blocks sends a font. Errors 53 and 76 name the port;
// error 27 names no file.
INSTANTIATE_TEST_SUITE_P(
    Failures, ErrorTrapAfterFontLine,
    ::testing::Values(
        TrapCase{"PathNotFoundDuringTheCopy",
                 load_block({"PATH=fonts", "a.sfp"}),
                 9 + 100,
                 76,
                 {"tolvern: out.pcl NOT FOUND (error 76, path not found, at 630)"}},
        TrapCase{"OutOfPaperAtTheIdCommand",
                 load_block({"PATH=fonts", "a.sfp"}),
                 4,
                 27,
                 {"tolvern: PRINTER ERROR -- PLEASE TRY AGAIN (error 27, out of paper, at 610)"}},
        TrapCase{"FileNotFoundAtALineAfterAMissingFont",
                 load_block({"PATH=fonts", "gone.sfp"}) + "after\r\n",
                 0,
                 53,
                 {missing_font_report("fonts\\gone.sfp"),
                  "tolvern: out.pcl NOT FOUND (error 53, file not found, at 420)"}},
        TrapCase{"TextFileWhileTheBlockHadOnlyAPathLine",
                 load_block({"PATH=fonts"}),
                 0,
                 76,
                 {"tolvern: out.pcl NOT FOUND (error 76, path not found, at 420)"}}),
    ByName{});

struct FileFailureCase {
  const char* name;
  // Takes the derived class because the rows set `fail_open` and `fail_read`, which is also why
  // the test runs on FontHarness.
  void (*arrange)(FailingFileSystem&);
  std::string report;
  std::string printed;  // after the job start
};

class FileFailureInBlock : public ::testing::TestWithParam<FileFailureCase> {};

TEST_P(FileFailureInBlock, ReachesTheErrorTrapAtItsLocation) {
  FontHarness h;
  h.files.files["in.txt"] = load_block({"a.sfp", "b.sfp"});
  h.files.files["a.sfp"] = font_bytes('a');
  h.files.files["b.sfp"] = font_bytes('b');
  GetParam().arrange(h.files);
  EXPECT_EQ(h.run({"in.txt", "out.pcl"}), 1);
  EXPECT_EQ(h.console.reports, std::vector<std::string>{GetParam().report});
  // What was sent before the failure stays, and nothing follows it: no shift-in line and no end of
  // job.
  EXPECT_EQ(h.printed(), kDefaultJobStart + GetParam().printed);
}

// In the first row b.sfp is present and so passes for a usable font; only its open throws. That
// makes it an error at 620 with status 1, not a missing font to be skipped.
INSTANTIATE_TEST_SUITE_P(
    Failures, FileFailureInBlock,
    ::testing::Values(
        // Opened before its ID command goes out: no ID is left without its font.
        FileFailureCase{"FontVanishedBeforeTheOpen",
                        [](FailingFileSystem& files) { files.fail_open["b.sfp"] = 53; },
                        "tolvern: b.sfp NOT FOUND (error 53, file not found, at 620)",
                        id_command('1') + font_bytes('a')},
        FileFailureCase{
            "FontReadFails",
            [](FailingFileSystem& files) {
              // The source hands out 100 bytes and throws at the next read. Those bytes are still
              // sent, so they follow the command for ID 2.
              files.fail_read["b.sfp"] = {100, 57};
            },
            "tolvern: PRINTER ERROR -- PLEASE TRY AGAIN (error 57, device I/O error, "
            "at 630)",
            id_command('1') + font_bytes('a') + id_command('2') + font_bytes('b').substr(0, 100)},
        FileFailureCase{"TextReadFailsInsideTheBlock",
                        [](FailingFileSystem& files) {
                          // The one-font block is 8 + 7 + 7 = 22 bytes, and 22 - 7 = 15 is the end
                          // of the "a.sfp" line. Font a is sent whole before the next line is
                          // asked for. The report names a.sfp, the font opened last, although the
                          // failing read is on in.txt.
                          files.fail_read["in.txt"] = {load_block({"a.sfp"}).size() - 7, 75};
                        },
                        "tolvern: a.sfp NOT FOUND (error 75, path/file access error, at 600)",
                        id_command('1') + font_bytes('a')}),
    ByName{});

}  // namespace
}  // namespace tolvern::testing
