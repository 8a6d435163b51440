// The text line value: what it answers for a line (a font block starts, the
// line is printed, the cancel check ended it) and what it carries to the
// next line. The codes themselves have their tests in tests/codes.
#include "job/text_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/line_scan.h"
#include "charsets/set_tables.h"
#include "support/case_names.h"

namespace tolvern {
namespace {

const std::string kEsc = "\x1b";

struct OutcomeRow {
  std::string line;
  int literal_mode;
  int cancel_at_ask;  // the cancel check says yes at this ask (from 1); 0: never
  LineOutcome outcome;
  std::string left;  // the line as the value leaves it
};

class TextLineOutcome : public testing::TestWithParam<OutcomeRow> {};

TEST_P(TextLineOutcome, AnswersForTheLine) {
  const OutcomeRow& row = GetParam();
  TextLine text_line;
  text_line.state().codes.literal_mode = row.literal_mode;
  text_line.state().shift_in_done = true;
  int asks = 0;
  std::string line = row.line;
  const LineOutcome outcome = text_line.take(line, [&] { return ++asks == row.cancel_at_ask; });
  EXPECT_EQ(outcome, row.outcome);
  EXPECT_EQ(line, row.left);

  // The same line lent as a view, as the print loop takes it.
  TextLine lent_line;
  lent_line.state().codes.literal_mode = row.literal_mode;
  lent_line.state().shift_in_done = true;
  asks = 0;
  LineMarks marks;
  mark_line(row.line, marks);
  std::string_view view = row.line;
  std::string room;
  EXPECT_EQ(lent_line.take(view, room, marks, [&] { return ++asks == row.cancel_at_ask; }),
            row.outcome);
  EXPECT_EQ(view, row.left);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TextLineOutcome,
    testing::Values(
        // The block's first line is left to the font download, unread: no
        // cancel check, no code.
        OutcomeRow{"\\LOAD\\", 0, 1, LineOutcome::FontBlock, "\\LOAD\\"},
        // In literal mode, with more on the line or in other letters it is text.
        OutcomeRow{"\\LOAD\\", 1, 0, LineOutcome::Printed, "\\LOAD\\"},
        OutcomeRow{"\\LOAD\\ ", 0, 0, LineOutcome::Printed, "\\LOAD\\ "},
        OutcomeRow{"\\load\\", 0, 0, LineOutcome::Printed, "\\load\\"},
        OutcomeRow{"x\\LOAD\\", 0, 0, LineOutcome::Printed, "x\\LOAD\\"},
        // A line given whole may hold a line feed: the codes after it count.
        OutcomeRow{"a\n\\Bx", 0, 0, LineOutcome::Printed, "a\n" + kEsc + "(s3Bx"},
        // The check comes before the codes, also on a line without any.
        OutcomeRow{"plain", 0, 1, LineOutcome::Cancelled, "plain"},
        OutcomeRow{"plain", 0, 2, LineOutcome::Printed, "plain"},
        // Then after each code, the last one too.
        OutcomeRow{"\\Bx\\b", 0, 3, LineOutcome::Cancelled, "\\Bx\\b"},
        OutcomeRow{"\\Bx\\b", 0, 4, LineOutcome::Printed, kEsc + "(s3Bx" + kEsc + "(s0B"},
        OutcomeRow{"\\H12x\\B", 0, 2, LineOutcome::Cancelled, kEsc + "(s12Vx\\B"},
        OutcomeRow{"\\H12x\\B", 0, 3, LineOutcome::Cancelled, kEsc + "(s12Vx" + kEsc + "(s3B"},
        OutcomeRow{"\\H12x\\B", 0, 4, LineOutcome::Printed, kEsc + "(s12Vx" + kEsc + "(s3B"}),
    [](const auto& case_info) {
      return test_names::case_name(case_info.index, case_info.param.line);
    });

const charsets::SetTables& tables() {
  static const charsets::SetTables built = charsets::SetTables::build();
  return built;
}

// The value carries the symbol sets from line to line: a character cut at
// the end of a full piece of a long line is finished by the next piece, one
// cut at the end of a whole line is a "?" on it (utf-8 mode), the set the
// converter chose stays in force, and what the text still holds at its end
// comes from finish() and counts as printed as "?".
TEST(TextLine, CarriesTheSymbolSetsFromLineToLine) {
  charsets::Converter converter(tables(), charsets::Encoding::Utf8, charsets::default_set_list());
  TextLine text_line(&converter);
  const std::string a(251, 'a');
  const std::string b(250, 'b');
  const std::vector<std::pair<std::string, std::string>> lines = {
      {a + "Caf\xC3", a + "Caf"},
      // The first character converted names its set, PC-8 too.
      {"\xA9 5 \xE2\x82\xAC", "\x0f" + kEsc + "(10U\x82 5 " + kEsc + "(19U\x80"},
      {"\xE2\x82\xAC \xC3", "\x80 ?"},
      {"\xE2\x82\xAC " + b + "\xC3", "\x80 " + b},
  };
  for (const auto& [given, printed] : lines) {
    std::string line = given;
    EXPECT_EQ(text_line.take(line), LineOutcome::Printed);
    EXPECT_EQ(line, printed);
  }
  EXPECT_EQ(text_line.state().charsets.in_force, charsets::SymbolSet::WindowsLatin1);
  EXPECT_EQ(text_line.state().stand_ins.total(), 1u);
  EXPECT_EQ(text_line.finish(), "?");
  EXPECT_EQ(text_line.state().stand_ins.invalid_bytes, 2u);
}

// A line lent as a view comes out as the same line given as a string,
// whichever steps it needs, with the same state carried to the next line:
// codes alone, codes with characters to convert, a character cut at a
// line's end, the text's own escapes, resets, literal mode, directives.
TEST(TextLine, LentLinesComeOutAsLinesGivenWhole) {
  const std::vector<std::string> lines = {
      "plain ascii",
      "\\Bbold\\b text",
      "Caf\xC3\xA9 \\Bcr\xC3\xA8me\\b",
      "\xD0\x9F\xD1\x80\xD0\xB8 \xD0\xBC\xD0\xB8\xD1\x80",
      "ascii after cyrillic \\U\\u",
      "\\Bcut \xC3",
      "\xA9 rest \\I\\i",
      "\xE2\x82",
      "\xAC",
      "\x1b(8Uroman \\B\x82\\b",
      "\\Z reset alone",
      "\\E(8U set alone \\B",
      "\\Z after a reset \xC3\xA9 \\B",
      "\\E(10U \xC3\xA9 \\P\\p",
      "\\q literal \\B",
      "\\B in literal mode \xC3\xA9",
      "\\Q\\W back \\w",
      "\x82\x1a box \\B\x1a\\b",
      "\\FF form \\B",
      "\\Hx \\B",
      "",
      "\\",
      "trailing \\B\\",
      "\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82 \\B\xE2\x94\x8C\\b",
  };
  for (const charsets::Encoding encoding :
       {charsets::Encoding::Auto, charsets::Encoding::Utf8, charsets::Encoding::Raw}) {
    charsets::Converter whole_converter(tables(), encoding, charsets::default_set_list());
    charsets::Converter lent_converter(encoding, charsets::default_set_list());
    TextLine whole(&whole_converter);
    TextLine lent(&lent_converter);
    std::string room;
    for (const std::string& given : lines) {
      SCOPED_TRACE(testing::PrintToString(given));
      std::string line = given;
      EXPECT_EQ(whole.take(line), LineOutcome::Printed);
      LineMarks marks;
      mark_line(given, marks);
      std::string_view view = given;
      EXPECT_EQ(lent.take(view, room, marks, {}), LineOutcome::Printed);
      EXPECT_EQ(view, line);
      EXPECT_EQ(lent.state().charsets.in_force, whole.state().charsets.in_force);
      EXPECT_EQ(lent.state().codes.literal_mode, whole.state().codes.literal_mode);
      EXPECT_EQ(lent.state().shift_in_done, whole.state().shift_in_done);
    }
    EXPECT_EQ(lent.finish(), whole.finish());
    EXPECT_EQ(lent.state().stand_ins.total(), whole.state().stand_ins.total());
  }
}

// A copy goes on from the state it was copied in, and changes nothing of
// the value it came from.
TEST(TextLine, CopyGoesOnOnItsOwn) {
  TextLine first;
  std::string line = "\\q";
  first.take(line);
  TextLine copy = first;
  line = "\\Q\\B";
  EXPECT_EQ(copy.take(line), LineOutcome::Printed);
  EXPECT_EQ(line, "\x0f" + kEsc + "(s3B");
  line = "\\B";
  EXPECT_EQ(first.take(line), LineOutcome::Printed);
  EXPECT_EQ(line, "\\B");
  EXPECT_EQ(first.state().codes.literal_mode, 1);
  EXPECT_FALSE(first.state().shift_in_done);
}

}  // namespace
}  // namespace tolvern
