/*
 * Answers three questions about a command from two fixed tables: how many data bytes follow a
 * group, which symbol set a designation selects, and what that set is called. Each lookup is a
 * linear search, and a miss gives a neutral answer (0, Other or an empty name), not an error.
 */
#include "pages/pcl_commands.h"

#include <array>

namespace tolvern::pages {
namespace {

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

struct SymbolSetName {
  int value;
  char final;
  SymbolSet set;
  std::string_view name;
};

// Value and final are matched together, since neither is unique: 0N is Latin 1 but 0U is ASCII.
constexpr std::array kSymbolSets = {
    SymbolSetName{8, 'U', SymbolSet::Roman8, "Roman-8"},
    SymbolSetName{10, 'U', SymbolSet::Pc8, "PC-8"},
    SymbolSetName{0, 'N', SymbolSet::Latin1, "ISO 8859-1 Latin 1"},
    SymbolSetName{0, 'U', SymbolSet::Ascii, "ASCII"},
    SymbolSetName{12, 'U', SymbolSet::Other, "PC-850"},
    SymbolSetName{2, 'N', SymbolSet::Other, "ISO 8859-2 Latin 2"},
    SymbolSetName{9, 'N', SymbolSet::Other, "ISO 8859-15 Latin 9"},
    SymbolSetName{19, 'U', SymbolSet::Other, "Windows 3.1 Latin 1"},
    SymbolSetName{9, 'E', SymbolSet::Other, "Windows 3.1 Latin 2"},
    SymbolSetName{18, 'N', SymbolSet::Other, "Unicode"},
    SymbolSetName{579, 'L', SymbolSet::Other, "Wingdings"},
};

}  // namespace

std::uint64_t data_length(const PclGroup& group) {
  for (const DataCommand& command : kDataCommands) {
    if (is(group, command.parameterized, command.group, command.final)) {
      // A double too large for the integer type has no defined conversion, so a count above 1e12
      // is taken as no data. A fraction is cut off: 80.9 gives 80.
      return group.value > 1e12 ? 0 : static_cast<std::uint64_t>(group.value);
    }
  }
  return 0;
}

SymbolSet symbol_set_for(int value, char final) {
  for (const auto& known : kSymbolSets) {
    if (known.value == value && known.final == final) return known.set;
  }
  // The same answer as for a listed set marked Other, such as 12U; symbol_set_name tells the two
  // apart.
  return SymbolSet::Other;
}

std::string_view symbol_set_name(int value, char final) {
  for (const auto& known : kSymbolSets) {
    if (known.value == value && known.final == final) return known.name;
  }
  return {};
}

}  // namespace tolvern::pages
