/*
 * Ties each symbol set to its name, its printer ID and its iconv code page in one constant table,
 * and searches that table by set, ID or typed name. Lists are parsed by cutting the text into
 * words and passing each through the name lookup, which yields either the sets in the order given
 * or the first error. That order matters later, as the converter switches to the first listed set
 * that holds a character.
 */
#include "charsets/symbol_set.h"

#include <algorithm>

#include "base/ascii.h"

namespace tolvern::charsets {
namespace {

// Rows stand in the order of the SymbolSet values, since lookups turn a row's index into a set and
// back. An ID may have at most six characters: the converter puts it after two others in a block
// of eight.
constexpr std::array<SymbolSetInfo, kSymbolSetCount> kSets = {{
    {"PC-8", "10U", "IBM437"},
    {"Roman-8", "8U", "HP-ROMAN8"},
    {"ISO-Latin-1", "0N", "ISO-8859-1"},
    {"Windows-Latin-1", "19U", "CP1252"},
    {"ISO-Latin-2", "2N", "ISO-8859-2"},
    {"Windows-Latin-2", "9E", "CP1250"},
    {"PC-852", "17U", "IBM852"},
    {"PC-850", "12U", "IBM850"},
    {"ISO-Cyrillic", "10N", "ISO-8859-5"},
    {"Windows-Cyrillic", "9R", "CP1251"},
    {"PC-Cyrillic", "3R", "CP866"},
    {"ISO-Greek", "12N", "ISO-8859-7"},
    {"Windows-Greek", "9G", "CP1253"},
    {"ISO-Latin-5", "5N", "ISO-8859-9"},
    {"Windows-Turkish", "5T", "CP1254"},
    {"PC-Turkish", "9T", "IBM437"},
}};

// Lower case without "-", "_" and blanks, so "Windows Latin 1" and
// "windows-latin-1" are one name.
std::string folded(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '-' || c == '_' || c == ' ' || c == '\t') continue;
    out += ascii_lower(c);
  }
  return out;
}

}  // namespace

const SymbolSetInfo& info(SymbolSet set) {
  return kSets[index_of(set)];
}

// The match is exact, so "10u" or "010U" finds nothing here.
std::optional<SymbolSet> set_with_id(std::string_view id) {
  for (std::size_t i = 0; i < kSets.size(); ++i) {
    if (kSets[i].id == id) return static_cast<SymbolSet>(i);
  }
  return std::nullopt;
}

std::optional<SymbolSet> set_named(std::string_view name) {
  const std::string wanted = folded(name);
  if (wanted.empty()) return std::nullopt;
  for (std::size_t i = 0; i < kSets.size(); ++i) {
    // Both sides are folded, so "pc8" and "10u" each find PC-8.
    if (folded(kSets[i].name) == wanted || folded(kSets[i].id) == wanted) {
      return static_cast<SymbolSet>(i);
    }
  }
  return std::nullopt;
}

SetList default_set_list() {
  return {SymbolSet::Pc8,           SymbolSet::WindowsLatin1,
          SymbolSet::WindowsLatin2, SymbolSet::WindowsCyrillic,
          SymbolSet::WindowsGreek,  SymbolSet::WindowsTurkish};
}

std::variant<SetList, ListError> parse_set_list(std::string_view text) {
  SetList list;
  // Names may hold blanks ("Windows Latin 1") where commas part them.
  const std::string_view separators =
      text.find(',') != std::string_view::npos ? std::string_view(",") : std::string_view(" \t");
  std::size_t at = 0;
  while (at < text.size()) {
    // After the last word the search gives npos, which min cuts to the text's size; `at` then
    // passes the end and the loop stops.
    const std::size_t end = std::min(text.find_first_of(separators, at), text.size());
    std::string_view word = text.substr(at, end - at);
    at = end + 1;
    const std::size_t first = word.find_first_not_of(" \t");
    // Doubled or trailing separators leave blank words, which are skipped.
    if (first == std::string_view::npos) continue;
    word = word.substr(first, word.find_last_not_of(" \t") - first + 1);
    const auto set = set_named(word);
    if (!set) return ListError{"unknown symbol set '" + std::string(word) + "'"};
    // Sets are compared, not spellings, so "PC-8,10U" is refused as a repeat.
    if (std::find(list.begin(), list.end(), *set) != list.end()) {
      return ListError{"symbol set '" + std::string(word) + "' is named twice"};
    }
    list.push_back(*set);
  }
  if (list.empty()) return ListError{"the list of symbol sets is empty"};
  return list;
}

std::optional<Encoding> parse_encoding(std::string_view text) {
  // Folding lets "UTF-8" match "utf8".
  const std::string word = folded(text);
  if (word == "auto") return Encoding::Auto;
  if (word == "utf8") return Encoding::Utf8;
  if (word == "raw") return Encoding::Raw;
  return std::nullopt;
}

}  // namespace tolvern::charsets
