#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tolvern::charsets {

// The printer symbol sets text can be converted into. The order is the
// order of the tables, not a preference.
enum class SymbolSet : std::uint8_t {
  Pc8,              // 10U, code page 437
  Roman8,           // 8U
  IsoLatin1,        // 0N, ISO 8859-1
  WindowsLatin1,    // 19U, code page 1252
  IsoLatin2,        // 2N, ISO 8859-2
  WindowsLatin2,    // 9E, code page 1250
  Pc852,            // 17U
  Pc850,            // 12U
  IsoCyrillic,      // 10N, ISO 8859-5
  WindowsCyrillic,  // 9R, code page 1251
  PcCyrillic,       // 3R, code page 866
  IsoGreek,         // 12N, ISO 8859-7
  WindowsGreek,     // 9G, code page 1253
  IsoLatin5,        // 5N, ISO 8859-9
  WindowsTurkish,   // 5T, Windows 3.1 Latin 5, code page 1254
  PcTurkish,        // 9T, PC-8 with the Turkish letters
};

inline constexpr std::size_t kSymbolSetCount = 16;

struct SymbolSetInfo {
  std::string_view name;       // as the user writes it in a list
  std::string_view id;         // what follows ESC "(" to select it
  std::string_view code_page;  // the iconv name its table is built from
};

const SymbolSetInfo& info(SymbolSet set);
inline std::size_t index_of(SymbolSet set) {
  return static_cast<std::size_t>(set);
}

// The set an ID selects ("10U", "8U"): what the text's own ESC "(" means.
std::optional<SymbolSet> set_with_id(std::string_view id);

// A name or an ID, letters in either case, "-", "_" and blanks ignored:
// "PC-8", "pc8", "10U", "Windows-Latin-1", "19u".
std::optional<SymbolSet> set_named(std::string_view name);

// The sets tried, in order, for a character the set in force lacks.
using SetList = std::vector<SymbolSet>;

// PC-8 first (the set DOS text was written for), then the Windows sets.
SetList default_set_list();

// A list of names or IDs separated by commas (or, where there is no comma,
// by blanks): "PC-8, Windows Latin 1", "10U 19U". An unknown or
// repeated name, or an empty list, is refused with a message naming it.
struct ListError {
  std::string message;
};
std::variant<SetList, ListError> parse_set_list(std::string_view text);

// How the bytes of the text are read.
enum class Encoding {
  Auto,  // valid UTF-8 that is not ASCII is converted, every other byte kept
  Utf8,  // the same, and a byte that is not valid UTF-8 prints as "?"
  Raw,   // byte for byte
};

std::optional<Encoding> parse_encoding(std::string_view text);

}  // namespace tolvern::charsets
