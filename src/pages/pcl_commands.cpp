/*
 * Answers questions about PCL commands from fixed tables: how many data bytes follow a group, and
 * which symbol set a value and final character select. A length of 0 means that no data follows,
 * which matters to the scanner, since it reads on as commands or text after a group whose handler
 * returns 0. Both symbol set functions ask the charsets library first and turn to the table here
 * only when it has no such set, so that they agree on which source wins.
 */
#include "pages/pcl_commands.h"

#include <array>
#include <optional>
#include <string>

namespace tolvern::pages {
namespace {

// The three characters that identify a command, compared with a scanned group by is(). `final` is
// in upper case because the scanner raises the lower-case letter of a continued sequence, so "w"
// matches 'W' too.
struct DataCommand {
  char parameterized;
  char group;
  char final;
};

constexpr std::array kDataCommands = {
    DataCommand{')', 's', 'W'},  // font header
    DataCommand{'(', 's', 'W'},  // character descriptor and data
    DataCommand{'(', 'f', 'W'},  // symbol set definition
    DataCommand{'*', 'b', 'W'},  // raster row
    DataCommand{'*', 'b', 'V'},  // raster plane
    DataCommand{'&', 'p', 'X'},  // transparent print data
    DataCommand{'*', 'v', 'W'},  // colour configuration
    DataCommand{'*', 'l', 'W'},  // colour lookup tables
    DataCommand{'*', 'm', 'W'},  // dither matrix
    DataCommand{'*', 'i', 'W'},  // viewing illuminant
    DataCommand{'*', 'g', 'W'},  // raster configuration
    DataCommand{'*', 'o', 'W'},  // driver configuration
    DataCommand{'&', 'n', 'W'},  // alphanumeric ID
    DataCommand{'&', 'b', 'W'},  // AppleTalk configuration
};

// Sets a printer knows that Tolvern converts into none of, by HP's IDs.
struct OtherSetName {
  // Value and final character form the key only together: 9N is ISO-Latin-9, 9U is
  // Windows-3.0-Latin-1.
  int value;
  char final;
  TextSet set;
  std::string_view name;
};

// Only 0U has a text set of its own here. The others are listed for their names; their text set is
// the same as that of a set found nowhere.
constexpr std::array kOtherSets = {
    OtherSetName{0, 'U', kAsciiSet, "ASCII"},
    OtherSetName{1, 'U', kUnknownSet, "Legal"},
    OtherSetName{2, 'U', kUnknownSet, "ISO-2-IRV"},
    OtherSetName{0, 'E', kUnknownSet, "Roman-Extension"},
    OtherSetName{1, 'E', kUnknownSet, "ISO-4-United-Kingdom"},
    OtherSetName{0, 'F', kUnknownSet, "ISO-25-French"},
    OtherSetName{1, 'F', kUnknownSet, "ISO-69-French"},
    OtherSetName{0, 'G', kUnknownSet, "HP-German"},
    OtherSetName{1, 'G', kUnknownSet, "ISO-21-German"},
    OtherSetName{0, 'I', kUnknownSet, "ISO-15-Italian"},
    OtherSetName{0, 'K', kUnknownSet, "ISO-14-JIS-ASCII"},
    OtherSetName{0, 'M', kUnknownSet, "Math-7"},
    OtherSetName{8, 'M', kUnknownSet, "Math-8"},
    OtherSetName{9, 'N', kUnknownSet, "ISO-Latin-9"},
    OtherSetName{18, 'N', kUnknownSet, "Unicode"},
    OtherSetName{0, 'O', kUnknownSet, "OCR-A"},
    OtherSetName{1, 'O', kUnknownSet, "OCR-B"},
    OtherSetName{0, 'S', kUnknownSet, "ISO-11-Swedish"},
    OtherSetName{2, 'S', kUnknownSet, "ISO-17-Spanish"},
    OtherSetName{9, 'U', kUnknownSet, "Windows-3.0-Latin-1"},
    OtherSetName{11, 'U', kUnknownSet, "PC-8-Danish-Norwegian"},
    OtherSetName{15, 'U', kUnknownSet, "Pi-Font"},
    OtherSetName{26, 'U', kUnknownSet, "PC-775"},
    OtherSetName{14, 'L', kUnknownSet, "Dingbats"},
    OtherSetName{579, 'L', kUnknownSet, "Wingdings"},
    OtherSetName{19, 'M', kUnknownSet, "Symbol"},
};

std::optional<charsets::SymbolSet> converted_set(int value, char final) {
  // A negative value cannot form an ID. Otherwise the number and the letter are joined as the ID
  // is written, 10 and 'U' to "10U".
  if (value < 0) return std::nullopt;
  return charsets::set_with_id(std::to_string(value) + final);
}

}  // namespace

std::uint64_t data_length(const PclGroup& group) {
  for (const DataCommand& command : kDataCommands) {
    if (is(group, command.parameterized, command.group, command.final)) {
      // A value above 1e12 counts as no data instead of being cast; in the cast a fraction is
      // dropped, so 12.7 gives 12.
      return group.value > 1e12 ? 0 : static_cast<std::uint64_t>(group.value);
    }
  }
  return 0;
}

TextSet text_set_for(int value, char final) {
  if (const auto set = converted_set(value, final)) return text_set(*set);
  for (const auto& known : kOtherSets) {
    if (known.value == value && known.final == final) return known.set;
  }
  // Also the answer for listed sets with unknown codes; symbol_set_name tells the two cases apart
  // by returning a name or nothing.
  return kUnknownSet;
}

std::string_view symbol_set_name(int value, char final) {
  if (const auto set = converted_set(value, final)) return charsets::info(*set).name;
  for (const auto& known : kOtherSets) {
    if (known.value == value && known.final == final) return known.name;
  }
  return {};
}

}  // namespace tolvern::pages
