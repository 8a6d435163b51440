#pragma once

#include <cstdint>
#include <string_view>

#include "charsets/symbol_set.h"
#include "pages/pcl_scanner.h"

namespace tolvern::pages {

// How many data bytes follow a group: font headers, character data, raster
// rows, transparent print data and the other blocks counted by their value.
std::uint64_t data_length(const PclGroup& group);

// Whether the group is the one named by its family, group and terminator
// characters: is(g, '&', 'l', 'A') for ESC "&l#A".
inline bool is(const PclGroup& g, char parameterized, char group, char final) {
  return g.parameterized == parameterized && g.group == group && g.final == final;
}

// The symbol set a character was printed in: one of the sets Tolvern
// converts into (its charsets::SymbolSet number), ASCII, or a set known by
// its name at most (a soft font, Wingdings), whose codes above ASCII are not
// known here.
using TextSet = std::uint8_t;
inline constexpr TextSet kAsciiSet = charsets::kSymbolSetCount;
inline constexpr TextSet kUnknownSet = charsets::kSymbolSetCount + 1;

constexpr TextSet text_set(charsets::SymbolSet set) {
  return static_cast<TextSet>(set);
}

// The set a printer takes after a reset, as the converter takes it: PC-8.
inline constexpr TextSet kSetAfterReset = text_set(charsets::SymbolSet::Pc8);

// By the value and terminator of ESC "(#X" (10U is PC-8, 8U Roman-8 ...).
TextSet text_set_for(int value, char final);
// The set's name, as the symbol-set list names it ("Windows-Cyrillic"), or
// empty for a set this table does not know.
std::string_view symbol_set_name(int value, char final);

}  // namespace tolvern::pages
