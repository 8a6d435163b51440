/*
 * Checks the tables that say which code, if any, a character has in each symbol set. A lookup
 * takes two steps: row_number() turns a character into a row, with 0 for none, and the row then
 * tells which sets hold it and at what code. Single places are checked from two lists of cases,
 * one for the code pages and one for the printer's differences from them. The tests after these
 * look at properties of the tables as a whole.
 */
#include "charsets/set_tables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tolvern::charsets {
namespace {

// Built once, on the first call; the tests only read it.
const SetTables& tables() {
  static const SetTables built = SetTables::build();
  return built;
}

// 0: the set does not hold the character.
int code_in(char32_t c, SymbolSet set) {
  const std::uint16_t number = tables().row_number(c);
  // The number is tested first, so row() is not asked for row 0. A character may have a row and
  // still be missing from this set, which needs the second test.
  if (number == 0 || !tables().row(number).in(set)) return 0;
  return tables().row(number).code[index_of(set)];
}

struct PlaceRow {
  std::string what;
  char32_t character;
  SymbolSet set;
  // 0 expects that the set does not hold the character, as for the euro in PC-8.
  int code;
};

class TablePlaces : public testing::TestWithParam<PlaceRow> {};

TEST_P(TablePlaces, CharacterStandsAtItsCode) {
  EXPECT_EQ(code_in(GetParam().character, GetParam().set), GetParam().code);
}

// The code pages as iconv reads them, and where the printer's set differs.
INSTANTIATE_TEST_SUITE_P(
    CodePages, TablePlaces,
    testing::Values(PlaceRow{"e_acute_in_pc8", U'\u00E9', SymbolSet::Pc8, 130},
                    PlaceRow{"box_line_in_pc8", U'\u2500', SymbolSet::Pc8, 0xC4},
                    PlaceRow{"euro_in_windows_latin1", U'\u20AC', SymbolSet::WindowsLatin1, 128},
                    PlaceRow{"no_euro_in_pc8", U'\u20AC', SymbolSet::Pc8, 0},
                    PlaceRow{"e_acute_in_roman8", U'\u00E9', SymbolSet::Roman8, 197},
                    PlaceRow{"ya_in_windows_cyrillic", U'\u042F', SymbolSet::WindowsCyrillic, 0xDF},
                    PlaceRow{"ya_in_pc_cyrillic", U'\u042F', SymbolSet::PcCyrillic, 0x9F},
                    PlaceRow{"ya_in_iso_cyrillic", U'\u042F', SymbolSet::IsoCyrillic, 0xCF},
                    PlaceRow{"omega_in_windows_greek", U'\u03A9', SymbolSet::WindowsGreek, 0xD9},
                    PlaceRow{"o_double_acute_in_latin2", U'\u0151', SymbolSet::WindowsLatin2, 0xF5},
                    PlaceRow{"o_double_acute_in_pc852", U'\u0151', SymbolSet::Pc852, 0x8B},
                    PlaceRow{"g_breve_in_windows_turkish", U'\u011F', SymbolSet::WindowsTurkish,
                             0xF0},
                    PlaceRow{"no_control_c1_in_iso_latin1", U'\u0085', SymbolSet::IsoLatin1, 0}),
    [](const auto& row) { return row.param.what; });

// Some of these characters are added beside the one already at a code: 254 in PC-8 stands for both
// U+25A0 and U+25AA, and F6 in Roman-8 for both the minus and the em dash. Low codes are only used
// where there is no high one: the pilcrow is at 20 in PC-8 but stays at F4 in PC-850. The left
// arrow has no place in PC-8 because code 27 is ESC, which begins a printer command.
INSTANTIATE_TEST_SUITE_P(
    PrinterDifferences, TablePlaces,
    testing::Values(
        PlaceRow{"smiley_at_1_in_pc8", U'\u263A', SymbolSet::Pc8, 1},
        PlaceRow{"pilcrow_at_20_in_pc8", U'\u00B6', SymbolSet::Pc8, 20},
        PlaceRow{"house_at_127_in_pc8", U'\u2302', SymbolSet::Pc8, 127},
        PlaceRow{"bullet_at_7_in_pc8", U'\u2022', SymbolSet::Pc8, 7},
        PlaceRow{"no_left_arrow_at_esc_in_pc8", U'\u2190', SymbolSet::Pc8, 0},
        PlaceRow{"small_square_at_254_in_pc8", U'\u25AA', SymbolSet::Pc8, 254},
        PlaceRow{"black_square_kept_in_pc8", U'\u25A0', SymbolSet::Pc8, 254},
        PlaceRow{"pilcrow_keeps_its_high_code_in_pc850", U'\u00B6', SymbolSet::Pc850, 0xF4},
        PlaceRow{"smiley_in_pc_cyrillic", U'\u263A', SymbolSet::PcCyrillic, 1},
        PlaceRow{"no_smiley_in_windows_latin1", U'\u263A', SymbolSet::WindowsLatin1, 0},
        PlaceRow{"dotless_i_in_pc_turkish", U'\u0131', SymbolSet::PcTurkish, 0x8D},
        PlaceRow{"s_cedilla_in_pc_turkish", U'\u015E', SymbolSet::PcTurkish, 0x9E},
        PlaceRow{"no_i_grave_in_pc_turkish", U'\u00EC', SymbolSet::PcTurkish, 0},
        PlaceRow{"box_corner_in_pc_turkish", U'\u2554', SymbolSet::PcTurkish, 0xC9},
        PlaceRow{"minus_in_roman8", U'\u2212', SymbolSet::Roman8, 0xF6},
        PlaceRow{"em_dash_still_in_roman8", U'\u2014', SymbolSet::Roman8, 0xF6},
        PlaceRow{"no_left_quote_in_iso_greek", U'\u2018', SymbolSet::IsoGreek, 0},
        PlaceRow{"dasia_in_iso_greek", U'\u1FFE', SymbolSet::IsoGreek, 0xA1},
        PlaceRow{"em_dash_in_iso_greek", U'\u2014', SymbolSet::IsoGreek, 0xAF},
        PlaceRow{"bullet_operator_in_iso_latin1", U'\u2219', SymbolSet::IsoLatin1, 0xB7}),
    [](const auto& row) { return row.param.what; });

// Codes 7 to 15 include line feed and carriage return, which a printer would obey instead of
// printing. The need depends on the set, not the character: the bullet is 7 in PC-8 but 149 in
// Windows Latin 1. The smiley at 1 lies below the range.
TEST(SetTables, CodesSevenToFifteenGoOutAsTransparentData) {
  const CharacterRow& bullet = tables().row(tables().row_number(U'\u2022'));
  EXPECT_TRUE(bullet.needs_transparent(SymbolSet::Pc8));
  EXPECT_FALSE(bullet.needs_transparent(SymbolSet::WindowsLatin1));  // 149 there
  EXPECT_EQ(bullet.code[index_of(SymbolSet::WindowsLatin1)], 149);
  const CharacterRow& smiley = tables().row(tables().row_number(U'\u263A'));
  EXPECT_FALSE(smiley.needs_transparent(SymbolSet::Pc8));
}

// If this fails, look here first: an iconv without one of the code pages can make the place checks
// fail as well.
TEST(SetTables, EveryCodePageIsKnownToIconvHere) {
  EXPECT_TRUE(tables().missing().empty());
}

// 0 has two meanings for a caller: ASCII needs no row, while the other two characters are in none
// of the sets. The last one is in the first plane, so its size alone does not rule it out.
TEST(SetTables, NoCharacterOfAsciiOrBeyondTheFirstPlaneHasARow) {
  EXPECT_EQ(tables().row_number(U'A'), 0);
  EXPECT_EQ(tables().row_number(U'\U0001F600'), 0);
  EXPECT_EQ(tables().row_number(U'\u4E2D'), 0);
}

// Each set holds one character per code at most, so the codes of a set are
// all different, and no table is empty.
TEST(SetTables, NoTwoCharactersOfASetShareACodeUnlessTheDifferencesSaySo) {
  for (std::size_t i = 0; i < kSymbolSetCount; ++i) {
    // The loop index serves both as the enum value and as the index into code, so the sets must be
    // numbered from 0 without gaps.
    const auto set = static_cast<SymbolSet>(i);
    SCOPED_TRACE(std::string(info(set).name));
    std::vector<int> uses(256, 0);
    int held = 0;
    // Rows count from 1 up to and including row_count(), since 0 means no row.
    for (std::size_t n = 1; n <= tables().row_count(); ++n) {
      const CharacterRow& row = tables().row(static_cast<std::uint16_t>(n));
      if (!row.in(set)) continue;
      ++held;
      ++uses[row.code[i]];
    }
    EXPECT_GT(held, 90);
    int shared = 0;
    // Counts the characters beyond the first at each code: two at 254 add 1, three would add 2.
    for (const int count : uses) shared += count > 1 ? count - 1 : 0;
    EXPECT_LE(shared, 2);  // the drawn-alike characters the differences add
  }
}

}  // namespace
}  // namespace tolvern::charsets
