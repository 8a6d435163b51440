/*
 * Runs printer streams through the explainer and compares the complete listing it writes, where a
 * line gives a byte offset, the bytes as a readable command and their meaning. The helper
 * explain() does the driving: it builds an explainer on a string stream, feeds it the input whole
 * or in pieces, finishes it and returns the text. One table of streams serves two tests, first fed
 * whole and then cut into small pieces, so a new row is checked both ways. The C locale test calls
 * the helper directly because it needs the other text form. Spaces in the expected text count.
 */
#include "pages/explainer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/set_tables.h"

namespace tolvern::testing {
namespace {

// As --explain reads a stream in a UTF-8 terminal, or with `form` ASCII in
// the C locale.
std::string explain(const std::string& stream, std::size_t piece = 0,
                    pages::TextForm form = pages::TextForm::Utf8) {
  // Declared before the explainer that writes to it, so that it is destroyed after it.
  std::ostringstream out;
  // A new explainer for each call: the symbol set, the soft font ID and the byte offset are state
  // carried along a stream, and a shared one would let one case change the next.
  pages::Explainer explainer(out, set_tables(), form);
  // Zero stands for "all at once". One more than the length makes the loop run a single time and
  // keeps the step above zero even for an empty stream; a step of zero would never move `at`
  // forward. An empty stream is not fed at all, only finished.
  if (piece == 0) piece = stream.size() + 1;
  // substr shortens the last piece by itself: 7 bytes in pieces of 5 go in as 5 and 2. Each piece
  // is a temporary that is gone once feed returns, so the explainer has to keep for itself
  // whatever part of a command is still open.
  for (std::size_t at = 0; at < stream.size(); at += piece)
    explainer.feed(stream.substr(at, piece));
  // Has to come before the text is read. A run of text or control codes at the end of the stream
  // has no following command to close it, and its line starts with a count or a list that is known
  // only when the run is over.
  explainer.finish();
  return out.str();
}

// `meaning` said `count` times, as a line of control codes lists them.
std::string repeated(const std::string& meaning, int count) {
  // Starts with one copy, so the loop adds count - 1 more and no comma is left at the end: a count
  // of 2 gives "x, x". A count below 1 still gives one copy.
  std::string out = meaning;
  for (int i = 1; i < count; ++i) out += ", " + meaning;
  return out;
}

// One stream and its whole listing. The name becomes part of the test's name, so it must be unique
// in the table and hold only letters, digits and underscores.
struct ExplainCase {
  const char* name;
  // A std::string because streams may hold zero bytes and binary data. Such data is built with an
  // explicit length, since a plain literal would end at its first zero byte.
  std::string stream;
  // The offset is right-aligned in ten columns, then come two spaces and the command, padded so
  // that the meanings line up; a command too long for its column is followed by a single space.
  // Later groups of a combined sequence are indented by two, and their offset is that of their own
  // first digit: in "&l2a0o" starting at byte 7, ESC, "&l" and "2a" take five bytes, so "0o"
  // stands at 12.
  std::string lines;
};

// Holds no state of its own. Both parameterized tests below hang on this name, so the single
// instantiation runs every row through each of them.
class Explains : public ::testing::TestWithParam<ExplainCase> {};

TEST_P(Explains, OneLinePerCommand) {
  // With the default piece of 0 the stream arrives in one call, which gives the plain reading that
  // the split test must match.
  EXPECT_EQ(explain(GetParam().stream), GetParam().lines);
}

// In the C locale the characters beyond ASCII show as their codes; the set
// is named all the same.
TEST(Explainer, TextBeyondAsciiInTheCLocale) {
  // The command takes bytes 0 to 3, so the text starts at 4. The count is of characters in the
  // stream: \x82 fills four places in the listing but is one of the six. The doubled backslashes
  // in the expected text stand for the single ones that are printed.
  EXPECT_EQ(explain("\x1b(9RCaf\x82 \xC7", 0, pages::TextForm::Ascii),
            "         0  ESC (9R               primary symbol set: 9R (Windows-Cyrillic)\n"
            "         4                        text, 6 characters in Windows-Cyrillic: "
            "Caf\\x82 \\xC7\n");
  // The same bytes in the other form, so the two listings may differ only in how the last
  // characters are shown. The offset and the count stay the same, though the two signs take more
  // than one byte each in UTF-8.
  EXPECT_EQ(explain("\x1b(9RCaf\x82 \xC7"),
            "         0  ESC (9R               primary symbol set: 9R (Windows-Cyrillic)\n"
            "         4                        text, 6 characters in Windows-Cyrillic: Caf‚ З\n");
}

// Split into pieces of any size, the stream reads the same.
TEST_P(Explains, WhateverThePieces) {
  // Pieces of 1 cut at every possible place; 2 and 5 also leave a piece holding the end of one
  // command and the start of the next. In GroupAfterDataInOneSequence the first 5 bytes end right
  // before the raster data, and the next 5 hold that data, the group "0M" and the ESC of the
  // following command. Offsets must still count from the start of the stream and not of the piece.
  for (std::size_t piece : {1u, 2u, 5u}) {
    // The piece size is added to the message, as a failure would not otherwise show which cut
    // broke it, and the remaining sizes are still tried.
    EXPECT_EQ(explain(GetParam().stream, piece), GetParam().lines) << piece;
  }
}

// Kept apart from the letters that follow because a hex escape takes in every hex digit after it:
// "\x1bE" would be read as one number too large for a character. Being a std::string, it also lets
// the literals be joined with +.
const std::string E = "\x1b";

// Rows also pin what the explainer remembers and where it cuts. The font header is said to be for
// soft font 3 because "*c3D" came before it, and its 8 data bytes put the next command at 5 + 5 +
// 8 = 18. Text is shown up to 40 characters and then "...", while the count gives all 62. Its set
// is named when the text goes beyond plain ASCII. Control codes in a row share a line up to eight,
// so ten zeros make lines of 8 and 2, the second at offset 8.
INSTANTIATE_TEST_SUITE_P(
    Streams, Explains,
    ::testing::Values(
        ExplainCase{
            "SetUpOfTheDefaults",
            E + "*c0F" + E + "E" + E + "&l2a0o8c66p0h1X" + E + "(s12H" + E + "&k10H",
            "         0  ESC *c0F              font control: delete all soft fonts\n"
            "         5  ESC E                 reset: every setting back to the printer's own\n"
            "         7  ESC &l2a              page size: letter\n"
            "        12    0o                  orientation: portrait\n"
            "        14    8c                  line spacing: 6 lines per inch (VMI 8/48 inch)\n"
            "        16    66p                 page length: 66 lines\n"
            "        19    0h                  paper source: current (the source in use)\n"
            "        21    1X                  copies: 1\n"
            "        23  ESC (s12H             primary pitch: 12 characters per inch\n"
            "        29  ESC &k10H             horizontal motion index: 10/120 inch (12 characters "
            "per inch)\n"},
        ExplainCase{
            "CombinedSequenceSplitIntoGroups", E + "&l26a1o6c66p0h3X",
            "         0  ESC &l26a             page size: A4\n"
            "         6    1o                  orientation: landscape\n"
            "         8    6c                  line spacing: 8 lines per inch (VMI 6/48 inch)\n"
            "        10    66p                 page length: 66 lines\n"
            "        13    0h                  paper source: current (the source in use)\n"
            "        15    3X                  copies: 3\n"},
        // Every paper source by its one word, and the sizes past the menu's.
        ExplainCase{"PaperSourcesAndSizes",
                    E + "&l1h2h3h4h5h6h7H" + E + "&l8H" + E + "&l6a25a27a45a100A",
                    "         0  ESC &l1h              paper source: upper (the main tray)\n"
                    "         5    2h                  paper source: manual (manual feed)\n"
                    "         7    3h                  paper source: envelope (manual envelope "
                    "feed)\n"
                    "         9    4h                  paper source: lower (the lower tray)\n"
                    "        11    5h                  paper source: large-capacity (the "
                    "large-capacity tray)\n"
                    "        13    6h                  paper source: envelope-feeder (the "
                    "envelope feeder)\n"
                    "        15    7H                  paper source: auto (automatic selection)\n"
                    "        17  ESC &l8H              paper source: 8 (not a known source)\n"
                    "        22  ESC &l6a              page size: ledger\n"
                    "        27    25a                 page size: A5\n"
                    "        30    27a                 page size: A3\n"
                    "        33    45a                 page size: JIS B5\n"
                    "        36    100A                page size: ISO B5\n"},
        // Commands named by what they do, every symbol set by its name.
        ExplainCase{"NamedCommands",
                    E + "*v2T" + E + "*v1O" + E + "*o2Q" + E + "*r3F" + E + "&n5Wabcde" + E +
                        "(s4099T" + E + "*c100B" + E + "&d0D" + E + "&d4D" + E + "(1U" + E + "(8M" +
                        E + "(9R" + E + "(9E" + E + "(99Q",
                    "         0  ESC *v2T              current pattern: shading\n"
                    "         5  ESC *v1O              pattern transparency: opaque\n"
                    "        10  ESC *o2Q              raster shingling: 2\n"
                    "        15  ESC *r3F              raster presentation: along the physical "
                    "page's width\n"
                    "        20  ESC &n5W              alphanumeric ID: 5 bytes\n"
                    "        30  ESC (s4099T           primary typeface: 4099 (Courier)\n"
                    "        38  ESC *c100B            rectangle height: 100 units\n"
                    "        45  ESC &d0D              underline on (fixed)\n"
                    "        50  ESC &d4D              underline: kind 4 (not one the printer "
                    "draws: no underline)\n"
                    "        55  ESC (1U               primary symbol set: 1U (Legal)\n"
                    "        59  ESC (8M               primary symbol set: 8M (Math-8)\n"
                    "        63  ESC (9R               primary symbol set: 9R (Windows-Cyrillic)\n"
                    "        67  ESC (9E               primary symbol set: 9E (Windows-Latin-2)\n"
                    "        71  ESC (99Q              primary symbol set: 99Q (not a known "
                    "set)\n"},
        // PC-8's arrows print, after a reset as the printer is taken to be
        // then; in Roman-8 the same code is a control code that prints nothing.
        ExplainCase{"ArrowsInPcEightNotInRomanEight",
                    E + "E\x1A\x18\x19\x1D" + E + "(10U\x1A" + E + "(8U\x1A",
                    "         0  ESC E                 reset: every setting back to the printer's "
                    "own\n"
                    "         2                        text, 4 characters in the printer's own set "
                    "(taken as PC-8): →↑↓↔\n"
                    "         6  ESC (10U              primary symbol set: 10U (PC-8)\n"
                    "        11                        text, 1 character in PC-8: →\n"
                    "        12  ESC (8U               primary symbol set: 8U (Roman-8)\n"
                    "        16  SUB                   control code, nothing printed\n"},
        ExplainCase{"TextSummarized",
                    "Dear reader, this letter is long enough to be cut short, here.\r\n",
                    "         0                        text, 62 characters: Dear reader, this "
                    "letter is long enough ...\n"
                    "        62  CR LF                 carriage return, line feed\n"},
        ExplainCase{"FontsAndAttributes",
                    E + "(s3B" + E + "(s0B" + E + "&d3D" + E + "&d@" + E + "(s1S" + E + "(10U" + E +
                        "(3@" + E + "(s1p4101T",
                    "         0  ESC (s3B              bold on\n"
                    "         5  ESC (s0B              bold off (medium)\n"
                    "        10  ESC &d3D              underline on (floating)\n"
                    "        15  ESC &d@               underline off\n"
                    "        19  ESC (s1S              italic on\n"
                    "        24  ESC (10U              primary symbol set: 10U (PC-8)\n"
                    "        29  ESC (3@               primary font: the printer's default\n"
                    "        33  ESC (s1p              primary spacing: proportional\n"
                    "        38    4101T               primary typeface: 4101 (CG Times)\n"},
        // The header's bytes hold an ESC and a form feed: they are data, not commands.
        ExplainCase{"SoftFontDataSteppedOver",
                    E + "*c3D" + E + ")s8W" +
                        std::string("\x1b"
                                    "E\f\r\nabc",
                                    8) +
                        E + "(3X",
                    "         0  ESC *c3D              font ID: 3\n"
                    "         5  ESC )s8W              font header for soft font 3: 8 bytes\n"
                    "        18  ESC (3X               primary font: soft font 3\n"},
        // A group after data goes on the sequence: its offset is after the data.
        ExplainCase{"GroupAfterDataInOneSequence",
                    E + "*b2w" + std::string("\x1b\f", 2) + "0M" + E + "*r0A",
                    "         0  ESC *b2w              raster row: 2 bytes\n"
                    "         7    0M                  raster compression: 0\n"
                    "         9  ESC *r0A              start raster graphics\n"},
        ExplainCase{"MarginsAndMoves",
                    E + "&a10L" + E + "&a40R" + E + "&l3E" + E + "&s0C" + E + "&a+5C" + E + "9",
                    "         0  ESC &a10L             left margin: column 10\n"
                    "         6  ESC &a40R             vertical position: row 40\n"
                    "        12  ESC &l3E              top margin: 3 lines\n"
                    "        17  ESC &s0C              end-of-line wrap: on\n"
                    "        22  ESC &a+5C             horizontal move: +5 columns\n"
                    "        28  ESC 9                 clear horizontal margins\n"},
        ExplainCase{
            "UnknownAndMalformed", E + "&z5Q" + E + "&l" + "\x01" + "x" + E + "#",
            "         0  ESC &z5Q              unknown command\n"
            "         5  ESC &l                not a command: the printer ignores these bytes\n"
            "         8                        text, 2 characters in the printer's own set "
            "(taken as PC-8): ☺x\n"
            "        10  ESC #                 not a command: the printer ignores these bytes\n"},
        ExplainCase{
            "PjlJobWrapper",
            E +
                "%-12345X@PJL\n@PJL JOB NAME=\"a b.txt\" DISPLAY=\"a b\"\n"
                "@PJL USTATUS JOB=ON\n@PJL USTATUS PAGE=ON\n@PJL INFO PAGECOUNT\n"
                "@PJL ENTER LANGUAGE=PCL\n" +
                E + "Ex\f" + E + "%-12345X@PJL EOJ NAME=\"a b.txt\"\n" + E + "%-12345X",
            "         0  ESC %-12345X          universal exit language\n"
            "         9  @PJL                  PJL: the lines that follow are PJL commands\n"
            "        14  @PJL JOB NAME=\"a b.txt\" DISPLAY=\"a b\" PJL: job begins, named "
            "\"a b.txt\", the panel shows \"a b\"\n"
            "        52  @PJL USTATUS JOB=ON   PJL: report the start and end of each job back to "
            "the computer\n"
            "        72  @PJL USTATUS PAGE=ON  PJL: report each page printed back to the "
            "computer\n"
            "        93  @PJL INFO PAGECOUNT   PJL: asks for the printer's page counter\n"
            "       113  @PJL ENTER LANGUAGE=PCL PJL: what follows is PCL\n"
            "       137  ESC E                 reset: every setting back to the printer's own\n"
            "       139                        text, 1 character: x\n"
            "       140  FF                    form feed\n"
            "       141  ESC %-12345X          universal exit language\n"
            "       150  @PJL EOJ NAME=\"a b.txt\" PJL: job ends, named \"a b.txt\"\n"
            "       174  ESC %-12345X          universal exit language\n"},
        // The words of other PJL lines, in any case and spacing; CR LF line ends.
        ExplainCase{
            "PjlCommandsInWords",
            E + "%-12345X@PJL set copies = 2\r\n@PJL DEFAULT DUPLEX=ON\r\n"
                "@PJL COMMENT made by hand\r\n@PJL ECHO 12:07\r\n@PJL USTATUS JOB = OFF\r\n"
                "@PJL INFO ID\r\n@PJL FROB X=1\r\n@PJL ENTER LANGUAGE = POSTSCRIPT\r\n",
            "         0  ESC %-12345X          universal exit language\n"
            "         9  @PJL set copies = 2   PJL: for this job, COPIES = 2\n"
            "        30  @PJL DEFAULT DUPLEX=ON PJL: from now on, DUPLEX = ON\n"
            "        54  @PJL COMMENT made by hand PJL comment: made by hand\n"
            "        81  @PJL ECHO 12:07       PJL: the printer sends back \"12:07\"\n"
            "        98  @PJL USTATUS JOB = OFF PJL: stop reporting the start and end of each "
            "job\n"
            "       122  @PJL INFO ID          PJL: asks for the printer's ID\n"
            "       136  @PJL FROB X=1         PJL command FROB: unknown to this explainer\n"
            "       151  @PJL ENTER LANGUAGE = POSTSCRIPT PJL: what follows is POSTSCRIPT\n"},
        // A file of nothing but control codes (a device of zeros) makes lines
        // of a bounded length.
        ExplainCase{"ALongRunOfControlsTakesSeveralLines", std::string(10, '\0'),
                    "         0  NUL NUL NUL NUL NUL NUL NUL NUL " +
                        repeated("control code, nothing printed", 8) +
                        "\n"
                        "         8  NUL NUL               " +
                        repeated("control code, nothing printed", 2) + "\n"},
        ExplainCase{"FormFeedAndBytesOutsideAscii", "\xC9\xCD\f\r\n",
                    "         0                        text, 2 characters in the printer's own "
                    "set (taken as PC-8): ╔═\n"
                    "         2  FF CR LF              form feed, carriage return, line feed\n"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

}  // namespace
}  // namespace tolvern::testing
