#include "charsets/converter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvern::charsets {
namespace {

// Built on the first call and shared by the tests after it, so the tables are not built again for
// each case.
const SetTables& tables() {
  static const SetTables built = SetTables::build();
  return built;
}

// Kept apart from the text after it because a hex escape takes in every hex digit that follows:
// "\x1bE" would be read as one number, not as ESC and E. The split literals further down, such as
// "a\xFF" "b", have the same reason.
const std::string kEsc = "\x1b";

struct ConvertRow {
  std::string name;
  std::string line;      // as the codes left it: the text's \S is ESC "(" here
  std::string expected;  // the bytes the printer gets
  // Decides what becomes of bytes that are not valid UTF-8: Auto passes them on, Utf8 puts a
  // question mark for each, and Raw changes nothing in the line, valid characters included.
  Encoding encoding = Encoding::Auto;
  SetList list = default_set_list();
  CharsetState before{};
  // What the text itself does to the set shows here as well. ESC E brings back PC-8 as not chosen
  // here. A font selected by ID leaves the set unknown, so the next accented letter is preceded by
  // a PC-8 selection even though the line began in PC-8.
  CharsetState after{};
  // Counted per byte for invalid input: FF, C3, E2 and 82 in the UTF-8 mode row make 4, although
  // E2 82 is the start of a single character. A valid character that no set holds counts once,
  // whatever its length.
  std::uint64_t stand_ins = 0;
};

class ConvertLine : public testing::TestWithParam<ConvertRow> {};

// Once with the tables built already, once with a converter that builds
// them when a character first needs them.
TEST_P(ConvertLine, BytesAndSetInForce) {
  const ConvertRow& row = GetParam();
  Converter borrowing(tables(), row.encoding, row.list);
  Converter building(row.encoding, row.list);
  for (Converter* converter : {&borrowing, &building}) {
    SCOPED_TRACE(converter == &borrowing ? "tables built before" : "tables built when needed");
    CharsetState state = row.before;
    StandIns stand_ins;
    std::string line = row.line;
    std::string scratch;
    converter->convert(line, scratch, state, stand_ins, Converter::Piece::WholeLine);
    EXPECT_EQ(line, row.expected);
    EXPECT_EQ(state.in_force, row.after.in_force);
    EXPECT_EQ(state.chosen_here, row.after.chosen_here);
    EXPECT_EQ(state.named, row.after.named);
    EXPECT_EQ(stand_ins.total(), row.stand_ins);
  }
}

// After a reset: PC-8 is taken to be in force, but the stream has not named it.
constexpr CharsetState kPc8{SymbolSet::Pc8, false, false};
constexpr CharsetState kPc8ByText{SymbolSet::Pc8, false, true};
constexpr CharsetState kPc8Here{SymbolSet::Pc8, true, true};
constexpr CharsetState kLatin1Here{SymbolSet::WindowsLatin1, true, true};
constexpr CharsetState kRoman8ByText{SymbolSet::Roman8, false, true};

INSTANTIATE_TEST_SUITE_P(
    Lines, ConvertLine,
    testing::Values(
        ConvertRow{"ascii_untouched", "Plain text, 100% ASCII.", "Plain text, 100% ASCII."},
        // The first character converted after a reset selects its set, PC-8
        // as much as any other: the printer's panel may hold another set.
        ConvertRow{"latin_letter_in_pc8", "Caf\xC3\xA9", "Caf" + kEsc + "(10U\x82", Encoding::Auto,
                   default_set_list(), kPc8, kPc8Here},
        ConvertRow{"latin_letter_in_pc8_the_text_named", "Caf\xC3\xA9", "Caf\x82", Encoding::Auto,
                   default_set_list(), kPc8ByText, kPc8ByText},
        ConvertRow{"latin_letter_in_pc8_named_before", "Caf\xC3\xA9", "Caf\x82", Encoding::Auto,
                   default_set_list(), kPc8Here, kPc8Here},
        ConvertRow{"euro_switches_to_windows_latin1", "5 \xE2\x82\xAC", "5 " + kEsc + "(19U\x80",
                   Encoding::Auto, default_set_list(), kPc8, kLatin1Here},
        ConvertRow{"cyrillic_in_windows_cyrillic",
                   "\xD0\x9F\xD1\x80\xD0\xB8",
                   kEsc + "(9R\xCF\xF0\xE8",
                   Encoding::Auto,
                   default_set_list(),
                   kPc8,
                   {SymbolSet::WindowsCyrillic, true, true}},
        // Omega is in PC-8 already (named first); mu is not, and the Greek
        // set then holds alpha too.
        ConvertRow{"greek_in_windows_greek",
                   "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1",
                   kEsc + "(10U\xEA" + kEsc + "(9G\xEC\xDD\xE3\xE1",
                   Encoding::Auto,
                   default_set_list(),
                   kPc8,
                   {SymbolSet::WindowsGreek, true, true}},
        ConvertRow{"box_drawing_back_in_pc8", "\xE2\x94\x80\xE2\x94\x82", kEsc + "(10U\xC4\xB3",
                   Encoding::Auto, default_set_list(), kLatin1Here, kPc8Here},
        ConvertRow{"a_mix_in_one_line",
                   "\xC3\xA9 \xE2\x82\xAC \xC3\xA9 \xD0\xAF \xE2\x94\x80 \xC5\x91",
                   kEsc + "(10U\x82 " + kEsc + "(19U\x80 \xE9 " + kEsc + "(9R\xDF " + kEsc +
                       "(10U\xC4 " + kEsc + "(9E\xF5",
                   Encoding::Auto,
                   default_set_list(),
                   kPc8,
                   {SymbolSet::WindowsLatin2, true, true}},
        // The codes' escapes that select no set pass, the letters after them too.
        ConvertRow{"escapes_of_the_codes_pass", kEsc + "(s3Bbold" + kEsc + "(s0B " + kEsc + "&d3D",
                   kEsc + "(s3Bbold" + kEsc + "(s0B " + kEsc + "&d3D"},
        ConvertRow{"letters_after_a_bold_escape", kEsc + "(s3B\xC3\xA9\xC3\xA8" + kEsc + "(s0B",
                   kEsc + "(s3B" + kEsc + "(10U\x82\x8A" + kEsc + "(s0B", Encoding::Auto,
                   default_set_list(), kPc8, kPc8Here},
        // A word of Cyrillic, then Polish letters in the same word: the set
        // changes in the middle of the run.
        ConvertRow{"set_change_inside_a_word",
                   "\xD0\x96\xD0\xB0\xC5\x82\xC3\xB3",
                   kEsc + "(9R\xC6\xE0" + kEsc + "(9E\xB3\xF3",
                   Encoding::Auto,
                   default_set_list(),
                   kPc8,
                   {SymbolSet::WindowsLatin2, true, true}},
        // Words of a script with one blank or sign between them, or two, or
        // one before a letter of another set, or before a byte that is no
        // UTF-8 (a lead byte that ends the line is one).
        ConvertRow{"cyrillic_words_with_blanks_and_signs",
                   "\xD0\x9F\xD1\x80\xD0\xB8 \xD0\xBC\xD0\xB8\xD1\x80, \xD0\xB4\xD0\xB0!",
                   kEsc + "(9R\xCF\xF0\xE8 \xEC\xE8\xF0, \xE4\xE0!",
                   Encoding::Auto,
                   default_set_list(),
                   kPc8,
                   {SymbolSet::WindowsCyrillic, true, true}},
        ConvertRow{"a_blank_then_a_letter_of_another_set",
                   "\xD0\x96 \xC5\x82",
                   kEsc + "(9R\xC6 " + kEsc + "(9E\xB3",
                   Encoding::Auto,
                   default_set_list(),
                   kPc8,
                   {SymbolSet::WindowsLatin2, true, true}},
        ConvertRow{"a_blank_then_a_lead_byte_ending_the_line", "\xD0\x96 \xD0",
                   kEsc + "(9R\xC6 " + kEsc + "(10U\xD0", Encoding::Auto, default_set_list(), kPc8,
                   kPc8Here},
        ConvertRow{"a_blank_then_a_byte_that_is_no_utf8",
                   "\xD0\x96 \xD0"
                   "A",
                   kEsc + "(9R\xC6 " + kEsc +
                       "(10U\xD0"
                       "A",
                   Encoding::Auto, default_set_list(), kPc8, kPc8Here},
        ConvertRow{"text_selects_roman8", kEsc + "(8UCaf\xC3\xA9", kEsc + "(8UCaf\xC5",
                   Encoding::Auto, default_set_list(), kPc8, kRoman8ByText},
        // After a reset in the text, PC-8 again, named again.
        ConvertRow{"reset_brings_back_pc8", kEsc + "E\xC3\xA9", kEsc + "E" + kEsc + "(10U\x82",
                   Encoding::Auto, default_set_list(), kLatin1Here, kPc8Here},
        ConvertRow{"each_reset_names_the_set_again", "\xC3\xA9" + kEsc + "E\xC3\xA9",
                   "\x82" + kEsc + "E" + kEsc + "(10U\x82", Encoding::Auto, default_set_list(),
                   kPc8Here, kPc8Here},
        ConvertRow{"a_reset_then_nothing_converted_names_nothing", kEsc + "Eabc", kEsc + "Eabc",
                   Encoding::Auto, default_set_list(), kLatin1Here, kPc8},
        ConvertRow{"font_by_id_leaves_the_set_unknown", kEsc + "(3X\xC3\xA9",
                   kEsc + "(3X" + kEsc + "(10U\x82", Encoding::Auto, default_set_list(), kPc8,
                   kPc8Here},
        ConvertRow{"text_set_without_table", kEsc + "(0U\xC3\xA9", kEsc + "(0U" + kEsc + "(10U\x82",
                   Encoding::Auto, default_set_list(), kPc8, kPc8Here},
        ConvertRow{"invalid_bytes_kept_in_auto",
                   "a\xFF"
                   "b\xC3(\x82",
                   "a\xFF"
                   "b\xC3(\x82"},
        ConvertRow{"raw_byte_after_a_switch_goes_out_in_pc8", "\x82\x82", kEsc + "(10U\x82\x82",
                   Encoding::Auto, default_set_list(), kLatin1Here, kPc8Here},
        ConvertRow{"raw_sign_byte_after_a_switch_goes_out_in_pc8", "\x03 x", kEsc + "(10U\x03 x",
                   Encoding::Auto, default_set_list(), kLatin1Here, kPc8Here},
        ConvertRow{"raw_byte_after_the_texts_set_is_the_texts", "\x82", "\x82", Encoding::Auto,
                   default_set_list(), kRoman8ByText, kRoman8ByText},
        ConvertRow{"invalid_bytes_in_utf8_mode",
                   "a\xFF"
                   "b\xC3(\xE2\x82x",
                   "a?b?(??x", Encoding::Utf8, default_set_list(), kPc8, kPc8, 4},
        ConvertRow{"surrogate_and_overlong_are_invalid", "\xED\xA0\x80\xC0\xAF", "?????",
                   Encoding::Utf8, default_set_list(), kPc8, kPc8, 5},
        ConvertRow{"raw_mode_unchanged", "Caf\xC3\xA9 \xE2\x82\xAC\xFF",
                   "Caf\xC3\xA9 \xE2\x82\xAC\xFF", Encoding::Raw},
        ConvertRow{"a_character_no_set_holds", "\xE4\xB8\xAD-\xF0\x9F\x98\x80", "?-?",
                   Encoding::Auto, default_set_list(), kPc8, kPc8, 2},
        ConvertRow{"pc8_alone_plain_forms",
                   "\xE2\x82\xAC \xE2\x80\x94 \xE2\x80\x9Cx\xE2\x80\x9D \xE2\x80\x98y\xE2\x80\x99 "
                   "\xE2\x80\xA6 \xC5\x91 \xC5\x9E \xC3\x9F",
                   "? - \"x\" 'y' ... o S " + kEsc + "(10U\xE1", Encoding::Auto,
                   SetList{SymbolSet::Pc8}, kPc8, kPc8Here, 1},
        ConvertRow{"bullet_in_pc8_as_transparent_data", "\xE2\x80\xA2 x",
                   kEsc + "(10U" + kEsc + "&p1X\x07 x", Encoding::Auto, default_set_list(), kPc8,
                   kPc8Here},
        // ♠ • ◘ ○ ◙ ♂ ♀ ♪ ♫ ☼ ►: PC-8 has them at 6 to 16; 7 to 15 are the
        // printer's control codes, so those go as transparent data.
        ConvertRow{"pc8_signs_at_control_codes_as_transparent_data",
                   "\xE2\x99\xA0\xE2\x80\xA2\xE2\x97\x98\xE2\x97\x8B\xE2\x97\x99\xE2\x99\x82"
                   "\xE2\x99\x80\xE2\x99\xAA\xE2\x99\xAB\xE2\x98\xBC\xE2\x96\xBA",
                   kEsc + "(10U\x06" + kEsc + "&p1X\x07" + kEsc + "&p1X\x08" + kEsc + "&p1X\x09" +
                       kEsc + "&p1X\x0A" + kEsc + "&p1X\x0B" + kEsc + "&p1X\x0C" + kEsc +
                       "&p1X\x0D" + kEsc + "&p1X\x0E" + kEsc + "&p1X\x0F\x10",
                   Encoding::Auto, default_set_list(), kPc8, kPc8Here},
        // No set of the list holds the sharp s: its plain form is two letters.
        ConvertRow{"sharp_s_without_a_set_holding_it",
                   "Stra\xC3\x9F"
                   "e",
                   "Strasse",
                   Encoding::Auto,
                   SetList{SymbolSet::WindowsCyrillic},
                   {SymbolSet::WindowsCyrillic, true},
                   {SymbolSet::WindowsCyrillic, true}},
        ConvertRow{"byte_order_mark_prints_nothing",
                   "\xEF\xBB\xBF"
                   "abc",
                   "abc"}),
    [](const auto& row) { return row.param.name; });

TEST(ConvertLine, TheSetInForceCarriesToTheNextLine) {
  Converter converter(tables(), Encoding::Auto, default_set_list());
  CharsetState state;
  StandIns stand_ins;
  std::string scratch;
  std::string first = "\xE2\x82\xAC";
  std::string second = "\xC3\xA9\xE2\x82\xAC";
  converter.convert(first, scratch, state, stand_ins, Converter::Piece::WholeLine);
  converter.convert(second, scratch, state, stand_ins, Converter::Piece::WholeLine);
  EXPECT_EQ(first, kEsc + "(19U\x80");
  EXPECT_EQ(second, "\xE9\x80");  // no second change: Windows Latin 1 holds both
}

// The text file comes in pieces of at most 255 bytes, cut anywhere; a
// character cut at the end of a whole line is never made whole.
struct CutRow {
  std::string name;
  Encoding encoding;
  std::vector<std::string> lines;
  std::vector<std::string> expected;                   // the last one: what finish() gives
  std::uint64_t stand_ins = 0;                         // "?" the report counts
  Converter::Piece piece = Converter::Piece::MayGoOn;  // of every line
};

class CutCharacter : public testing::TestWithParam<CutRow> {};

TEST_P(CutCharacter, ComesOutWholeWithTheNextLine) {
  const CutRow& row = GetParam();
  Converter converter(tables(), row.encoding, default_set_list());
  CharsetState state;
  StandIns stand_ins;
  std::string scratch;
  std::vector<std::string> out;
  for (std::string line : row.lines) {
    converter.convert(line, scratch, state, stand_ins, row.piece);
    out.push_back(line);
  }
  out.push_back(converter.finish(state, stand_ins));
  EXPECT_EQ(out, row.expected);
  EXPECT_EQ(state.held_size, 0);
  EXPECT_EQ(stand_ins.total(), row.stand_ins);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, CutCharacter,
    testing::Values(
        CutRow{"two_byte_character",
               Encoding::Auto,
               {"ab\xD0",
                "\x9F"
                "cd"},
               {"ab",
                kEsc + "(9R\xCF"
                       "cd",
                ""}},
        CutRow{"three_bytes_over_three_lines",
               Encoding::Auto,
               {"\xE2", "\x82", "\xAC!"},
               {"", "", kEsc + "(19U\x80!", ""}},
        CutRow{"no_end_comes_auto", Encoding::Auto, {"x\xC3", "y"}, {"x", "\xC3y", ""}},
        CutRow{"no_end_comes_utf8", Encoding::Utf8, {"x\xC3", "y"}, {"x", "?y", ""}, 1},
        CutRow{"cut_at_the_end_of_the_text_auto",
               Encoding::Auto,
               {"\xE2\x82\xAC", "\xE2\x82"},
               {kEsc + "(19U\x80", "", kEsc + "(10U\xE2\x82"}},
        // The file ends inside a character: one "?" for each byte left.
        CutRow{"cut_at_the_end_of_the_text_utf8", Encoding::Utf8, {"\xF0\x9F\x98"}, {"", "???"}, 3},
        CutRow{"two_bytes_left_at_the_end_utf8", Encoding::Utf8, {"ok \xE2\x82"}, {"ok ", "??"}, 2},
        CutRow{"a_lead_byte_that_starts_nothing_is_not_held",
               Encoding::Auto,
               {"a\xC0", "\x80"},
               {"a\xC0", "\x80", ""}},
        // A whole line that ends inside a character: its bytes stand on
        // that line, as any bytes that are no UTF-8.
        CutRow{"line_ends_inside_a_character_auto",
               Encoding::Auto,
               {"x\xC3", "y"},
               {"x\xC3", "y", ""},
               0,
               Converter::Piece::WholeLine},
        CutRow{"line_ends_inside_a_character_utf8",
               Encoding::Utf8,
               {"ok \xE2\x82", "y"},
               {"ok ??", "y", ""},
               2,
               Converter::Piece::WholeLine},
        CutRow{"line_ends_inside_a_character_after_a_switch_auto",
               Encoding::Auto,
               {"\xE2\x82\xAC \xE2\x82"},
               {kEsc + "(19U\x80 " + kEsc + "(10U\xE2\x82", ""},
               0,
               Converter::Piece::WholeLine}),
    [](const auto& row) { return row.param.name; });

TEST(StandInReport, CountsAndTheFirstCharactersNoSetHolds) {
  Converter converter(tables(), Encoding::Utf8, default_set_list());
  CharsetState state;
  StandIns stand_ins;
  std::string scratch;
  // 中 文 中 字 〇 and a stray byte: four distinct characters, three shown.
  std::string line = "\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE5\xAD\x97\xE3\x80\x87\xFF";
  converter.convert(line, scratch, state, stand_ins, Converter::Piece::WholeLine);
  EXPECT_EQ(line, "??????");
  EXPECT_EQ(stand_in_summary(stand_ins), "6 characters printed as ?");
  EXPECT_EQ(stand_in_report(stand_ins),
            "6 characters printed as ? (no symbol set holds U+4E2D U+6587 U+5B57 ...; 1 byte not "
            "valid UTF-8)");
}

// Filled by hand, without a converter. Nothing counted gives an empty report; one character gives
// the singular, and the parts about further characters and invalid bytes are left out.
TEST(StandInReport, OneCharacterAndNone) {
  StandIns stand_ins;
  EXPECT_EQ(stand_in_report(stand_ins), "");
  stand_ins.characters = 1;
  stand_ins.examples = {U'\u4E2D'};
  EXPECT_EQ(stand_in_report(stand_ins), "1 character printed as ? (no symbol set holds U+4E2D)");
}

}  // namespace
}  // namespace tolvern::charsets
