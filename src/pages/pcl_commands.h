#pragma once

#include <cstdint>
#include <string_view>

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

// Symbol sets the model and the preview tell apart; any other one is Other.
enum class SymbolSet : std::uint8_t { Roman8, Pc8, Latin1, Ascii, Other };

// By the value and terminator of ESC "(#X" (10U is PC-8, 8U Roman-8 ...).
SymbolSet symbol_set_for(int value, char final);
std::string_view symbol_set_name(int value, char final);

}  // namespace tolvern::pages
