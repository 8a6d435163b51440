/*
 * Checks how the user's words for symbol sets and for the input encoding are read.
 * parse_set_list() gives either the sets in the order named or an error with its message, while
 * the single lookups and parse_encoding() give no value for an unknown word. The lookups are also
 * run over every set, so that names and IDs lead back to the set they came from.
 */
#include "charsets/symbol_set.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace tolvern::charsets {
namespace {

struct ListRow {
  std::string text;
  // Empty can stand for refused because a list without any set is itself an error.
  SetList sets;  // empty: refused
  std::string message;
};

// A single comma makes commas the only separators, so blanks may stand inside a name: "PC-8,
// Windows Latin 1" is two sets. Without one, "Windows Latin 1" is cut at the blanks and fails at
// "Windows". Repeats are found by set, not spelling: 8U and roman-8 clash.
TEST(SymbolSetList, NamesAndIdsInEitherCaseSeparatedByCommasElseBlanks) {
  const std::vector<ListRow> rows = {
      {"PC-8", {SymbolSet::Pc8}, ""},
      {"pc8,19u", {SymbolSet::Pc8, SymbolSet::WindowsLatin1}, ""},
      {"Windows-Cyrillic 10U", {SymbolSet::WindowsCyrillic, SymbolSet::Pc8}, ""},
      {" roman_8 , , 9G ", {SymbolSet::Roman8, SymbolSet::WindowsGreek}, ""},
      {"PC-8, Windows Latin 1", {SymbolSet::Pc8, SymbolSet::WindowsLatin1}, ""},
      {"Windows Latin 1", {}, "unknown symbol set 'Windows'"},
      {"windows-turkish,pc-turkish", {SymbolSet::WindowsTurkish, SymbolSet::PcTurkish}, ""},
      {"PC-8,Klingon", {}, "unknown symbol set 'Klingon'"},
      {"PC-8 , Klingon Empire ", {}, "unknown symbol set 'Klingon Empire'"},
      {"8U,roman-8", {}, "symbol set 'roman-8' is named twice"},
      {" , ", {}, "the list of symbol sets is empty"},
      {"", {}, "the list of symbol sets is empty"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    const auto parsed = parse_set_list(row.text);
    if (row.sets.empty()) {
      // ASSERT rather than EXPECT, since std::get on the other alternative would throw.
      ASSERT_TRUE(std::holds_alternative<ListError>(parsed));
      EXPECT_EQ(std::get<ListError>(parsed).message, row.message);
    } else {
      ASSERT_TRUE(std::holds_alternative<SetList>(parsed));
      EXPECT_EQ(std::get<SetList>(parsed), row.sets);
    }
  }
}

TEST(SymbolSetList, EveryNameAndIdFindsItsOwnSet) {
  for (std::size_t i = 0; i < kSymbolSetCount; ++i) {
    const auto set = static_cast<SymbolSet>(i);
    SCOPED_TRACE(std::string(info(set).name));
    EXPECT_EQ(set_named(info(set).name), set);
    EXPECT_EQ(set_named(info(set).id), set);
    EXPECT_EQ(set_with_id(info(set).id), set);
  }
}

TEST(SymbolSetList, TheDefaultListStartsWithPc8ThenTheWindowsSets) {
  EXPECT_EQ(default_set_list(), (SetList{SymbolSet::Pc8, SymbolSet::WindowsLatin1,
                                         SymbolSet::WindowsLatin2, SymbolSet::WindowsCyrillic,
                                         SymbolSet::WindowsGreek, SymbolSet::WindowsTurkish}));
}

// Stricter than the list, which takes "19u" for Windows Latin 1.
TEST(SymbolSetList, TheTextsIdsAreExact) {
  EXPECT_EQ(set_with_id("19u"), std::nullopt);  // a PCL ID ends in a capital
  EXPECT_EQ(set_with_id("0U"), std::nullopt);   // ASCII: no table here
}

TEST(Encoding, TheThreeWords) {
  EXPECT_EQ(parse_encoding("auto"), Encoding::Auto);
  EXPECT_EQ(parse_encoding("UTF-8"), Encoding::Utf8);
  EXPECT_EQ(parse_encoding("utf8"), Encoding::Utf8);
  EXPECT_EQ(parse_encoding("raw"), Encoding::Raw);
  EXPECT_EQ(parse_encoding("latin1"), std::nullopt);
  EXPECT_EQ(parse_encoding(""), std::nullopt);
}

}  // namespace
}  // namespace tolvern::charsets
