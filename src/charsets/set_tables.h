#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "charsets/symbol_set.h"

namespace tolvern::charsets {

// Where one character stands in each symbol set that holds it.
struct CharacterRow {
  std::uint32_t held = 0;         // one bit per set (index_of)
  std::uint32_t transparent = 0;  // sets where its code is a control code (ESC "&p1X" first)
  std::array<std::uint8_t, kSymbolSetCount> code{};

  bool in(SymbolSet set) const { return (held >> index_of(set)) & 1u; }
  bool needs_transparent(SymbolSet set) const { return (transparent >> index_of(set)) & 1u; }
};

// The characters of every symbol set above ASCII, Unicode to code. Built
// once at start-up (iconv reads the code pages then); looking a character
// up afterwards is two array reads.
class SetTables {
 public:
  // Each set's code page read through iconv, then the places where the
  // printer's set differs from its code page. A code page iconv does not
  // know leaves that set empty (see missing()).
  static SetTables build();

  // 1-based row of a character, 0 when no set holds it.
  std::uint16_t row_number(char32_t c) const {
    if (c > 0xFFFF) return 0;
    const std::uint16_t page = page_of_[c >> 8];
    return page == 0 ? 0 : pages_[page - 1][c & 0xFF];
  }
  const CharacterRow& row(std::uint16_t number) const { return rows_[number - 1]; }
  std::size_t row_count() const { return rows_.size(); }

  // The same lookups through plain pointers, for a loop that writes bytes
  // through a char pointer (which may alias anything, so members would be
  // read again after every byte written).
  class View {
   public:
    std::uint16_t row_number(char32_t c) const {
      if (c > 0xFFFF) return 0;
      const std::uint16_t page = page_of_[c >> 8];
      return page == 0 ? 0 : pages_[page - 1][c & 0xFF];
    }
    const CharacterRow& row(std::uint16_t number) const { return rows_[number - 1]; }

   private:
    friend class SetTables;
    const std::uint16_t* page_of_ = nullptr;
    const std::array<std::uint16_t, 256>* pages_ = nullptr;
    const CharacterRow* rows_ = nullptr;
  };
  View view() const {
    View v;
    v.page_of_ = page_of_.data();
    v.pages_ = pages_.data();
    v.rows_ = rows_.data();
    return v;
  }

  // The sets whose code page iconv could not open.
  const std::vector<SymbolSet>& missing() const { return missing_; }

  // What a code prints in a set, as text: its character, or 0 where the set
  // prints nothing there (a control code the printer acts on, BEL and VT in
  // the PC sets, a code the set leaves empty). This is the one table of which
  // bytes print in which set: the converter, the page model and the
  // explainer all read it.
  char32_t printed(SymbolSet set, std::uint8_t code) const { return printed_[index_of(set)][code]; }
  // The same for a code sent as transparent print data (ESC "&p#X"), where
  // the PC sets print a sign at every code below 32.
  char32_t printed_transparent(SymbolSet set, std::uint8_t code) const;

 private:
  std::array<std::uint16_t, 256> page_of_{};  // by the high byte of the character
  std::vector<std::array<std::uint16_t, 256>> pages_;
  std::vector<CharacterRow> rows_;
  std::vector<SymbolSet> missing_;
  std::array<std::array<char32_t, 256>, kSymbolSetCount> printed_{};
  std::array<std::array<char32_t, 32>, kSymbolSetCount> transparent_{};
};

}  // namespace tolvern::charsets
