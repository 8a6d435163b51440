/*
 * Finds ASCII text to print for a character when the converter has no set for it. Accented Latin
 * letters are read from a table by position, other signs from a sorted table by binary search. The
 * views returned point at string literals, so a caller may keep them. An empty view tells the
 * converter to print nothing, while no value makes it print "?".
 */
#include "charsets/plain_forms.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tolvern::charsets {
namespace {

// U+00C0 to U+017F, the Latin letters with accents of Latin-1 and
// Latin Extended-A, without them; "" where the character is no letter.
// clang-format off
constexpr std::array<std::string_view, 0x180 - 0xC0> kLatinLetters = {
    // U+00C0
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O", "O", "O", "O", "O", "x", "O", "U", "U", "U", "U", "Y", "TH", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    "d", "n", "o", "o", "o", "o", "o", "", "o", "u", "u", "u", "u", "y", "th", "y",
    // U+0100
    "A", "a", "A", "a", "A", "a", "C", "c", "C", "c", "C", "c", "C", "c", "D", "d",
    "D", "d", "E", "e", "E", "e", "E", "e", "E", "e", "E", "e", "G", "g", "G", "g",
    "G", "g", "G", "g", "H", "h", "H", "h", "I", "i", "I", "i", "I", "i", "I", "i",
    "I", "i", "IJ", "ij", "J", "j", "K", "k", "k", "L", "l", "L", "l", "L", "l", "L",
    // U+0140
    "l", "L", "l", "N", "n", "N", "n", "N", "n", "'n", "N", "n", "O", "o", "O", "o",
    "O", "o", "OE", "oe", "R", "r", "R", "r", "R", "r", "S", "s", "S", "s", "S", "s",
    "S", "s", "T", "t", "T", "t", "T", "t", "U", "u", "U", "u", "U", "u", "U", "u",
    "U", "u", "U", "u", "W", "w", "Y", "y", "Y", "Z", "z", "Z", "z", "Z", "z", "s",
};
// clang-format on

// Punctuation and spaces, sorted by character.
constexpr std::array<std::pair<char32_t, std::string_view>, 39> kMarks = {{
    {U'\u00A0', " "},   {U'\u00AB', "\""}, {U'\u00AD', "-"},  {U'\u00BB', "\""}, {U'\u2000', " "},
    {U'\u2001', " "},   {U'\u2002', " "},  {U'\u2003', " "},  {U'\u2004', " "},  {U'\u2005', " "},
    {U'\u2006', " "},   {U'\u2007', " "},  {U'\u2008', " "},  {U'\u2009', " "},  {U'\u200A', " "},
    {U'\u200B', ""},    {U'\u2010', "-"},  {U'\u2011', "-"},  {U'\u2012', "-"},  {U'\u2013', "-"},
    {U'\u2014', "-"},   {U'\u2015', "-"},  {U'\u2018', "'"},  {U'\u2019', "'"},  {U'\u201A', "'"},
    {U'\u201B', "'"},   {U'\u201C', "\""}, {U'\u201D', "\""}, {U'\u201E', "\""}, {U'\u201F', "\""},
    {U'\u2026', "..."}, {U'\u202F', " "},  {U'\u2032', "'"},  {U'\u2033', "\""}, {U'\u2039', "<"},
    {U'\u203A', ">"},   {U'\u2190', "<-"}, {U'\u2212', "-"},  {U'\uFEFF', ""},
}};

}  // namespace

std::optional<std::string_view> plain_form(char32_t c) {
  // These bounds match the table's 192 entries, so the index stays inside it: U+00E9 gives 0x29
  // and reads "e".
  if (c >= 0xC0 && c < 0x180) {
    const std::string_view letter = kLatinLetters[c - 0xC0];
    // An empty entry here means no form at all, as for U+00F7, unlike an empty one in kMarks.
    if (!letter.empty()) return letter;
    return std::nullopt;
  }
  // The search halves the table, so a mark added out of order could be missed.
  const auto* found = std::lower_bound(kMarks.begin(), kMarks.end(), c,
                                       [](const auto& mark, char32_t k) { return mark.first < k; });
  // The search stops at the first entry not below the character: U+2016 lands on U+2018, so
  // equality must be tested.
  if (found != kMarks.end() && found->first == c) return found->second;
  return std::nullopt;
}

}  // namespace tolvern::charsets
