#include "charsets/set_tables.h"

#include <iconv.h>

#include <map>
#include <optional>

namespace tolvern::charsets {
namespace {

// How a printer's set differs from the code page its table is read from at
// one code (from the HP PCL symbol set charts).
enum class Change {
  Replace,      // the code prints this character, not the code page's
  Also,         // the code prints this character as well as the code page's
  Transparent,  // the code prints this character, but it is a control code
                // and goes out as transparent print data
};

struct Difference {
  std::uint8_t code;
  char32_t character;
  Change change;
};

// The PC sets print signs at codes 1 to 31 and 127 where the code page has
// control codes; of those, 7 to 15 are control codes to the printer in
// every set, so they print only as transparent data. Code 27, ESC, is left
// out: in transparent data it would still look like the start of an escape
// to whatever reads the stream after. Code 254 is drawn as a small square.
constexpr std::array<Difference, 32> kPcSigns = {{
    {1, U'\u263A', Change::Replace},      {2, U'\u263B', Change::Replace},
    {3, U'\u2665', Change::Replace},      {4, U'\u2666', Change::Replace},
    {5, U'\u2663', Change::Replace},      {6, U'\u2660', Change::Replace},
    {7, U'\u2022', Change::Transparent},  {8, U'\u25D8', Change::Transparent},
    {9, U'\u25CB', Change::Transparent},  {10, U'\u25D9', Change::Transparent},
    {11, U'\u2642', Change::Transparent}, {12, U'\u2640', Change::Transparent},
    {13, U'\u266A', Change::Transparent}, {14, U'\u266B', Change::Transparent},
    {15, U'\u263C', Change::Transparent}, {16, U'\u25BA', Change::Replace},
    {17, U'\u25C4', Change::Replace},     {18, U'\u2195', Change::Replace},
    {19, U'\u203C', Change::Replace},     {20, U'\u00B6', Change::Replace},
    {21, U'\u00A7', Change::Replace},     {22, U'\u25AC', Change::Replace},
    {23, U'\u21A8', Change::Replace},     {24, U'\u2191', Change::Replace},
    {25, U'\u2193', Change::Replace},     {26, U'\u2192', Change::Replace},
    {28, U'\u221F', Change::Replace},     {29, U'\u2194', Change::Replace},
    {30, U'\u25B2', Change::Replace},     {31, U'\u25BC', Change::Replace},
    {127, U'\u2302', Change::Replace},    {254, U'\u25AA', Change::Also},
}};

// PC Turkish is PC-8 with six Turkish letters in place of others.
constexpr std::array<Difference, 6> kPcTurkishLetters = {{
    {0x8D, U'\u0131', Change::Replace},  // ı for ì
    {0x98, U'\u0130', Change::Replace},  // İ for ÿ
    {0x9E, U'\u015E', Change::Replace},  // Ş for ₧
    {0x9F, U'\u015F', Change::Replace},  // ş for ƒ
    {0xA6, U'\u011E', Change::Replace},  // Ğ for ª
    {0xA7, U'\u011F', Change::Replace},  // ğ for º
}};

// Roman-8 draws 242 as a bullet operator and 246 as a minus sign.
constexpr std::array<Difference, 2> kRoman8 = {{
    {0xF2, U'\u2219', Change::Also},
    {0xF6, U'\u2212', Change::Also},
}};

// The ISO Latin sets draw the macron as a modifier letter and the middle
// dot as a bullet operator.
constexpr std::array<Difference, 2> kIsoLatin = {{
    {0xAF, U'\u02C9', Change::Also},
    {0xB7, U'\u2219', Change::Also},
}};

constexpr std::array<Difference, 1> kWindowsMiddleDot = {{
    {0xB7, U'\u2219', Change::Also},
}};

// ISO Greek 161 and 162 are the breathing marks, not quotation marks, and
// 175 is drawn as a dash.
constexpr std::array<Difference, 3> kIsoGreek = {{
    {0xA1, U'\u1FFE', Change::Replace},
    {0xA2, U'\u1FBF', Change::Replace},
    {0xAF, U'\u2014', Change::Also},
}};

std::vector<Difference> differences_of(SymbolSet set) {
  std::vector<Difference> out;
  const auto add = [&out](const auto& more) { out.insert(out.end(), more.begin(), more.end()); };
  switch (set) {
    case SymbolSet::PcTurkish:
      add(kPcTurkishLetters);
      add(kPcSigns);
      break;
    case SymbolSet::Pc8:
    case SymbolSet::Pc850:
    case SymbolSet::Pc852:
    case SymbolSet::PcCyrillic:
      add(kPcSigns);
      break;
    case SymbolSet::Roman8:
      add(kRoman8);
      break;
    case SymbolSet::IsoLatin1:
    case SymbolSet::IsoLatin5:
      add(kIsoLatin);
      break;
    case SymbolSet::WindowsLatin2:
    case SymbolSet::WindowsTurkish:
      add(kWindowsMiddleDot);
      break;
    case SymbolSet::IsoGreek:
      add(kIsoGreek);
      break;
    default:
      break;
  }
  return out;
}

// One code page opened for decoding single bytes into UTF-32.
class Decoder {
 public:
  explicit Decoder(const char* code_page) : cd_(iconv_open("UTF-32LE", code_page)) {}
  ~Decoder() {
    if (ok()) iconv_close(cd_);
  }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  std::optional<char32_t> decode(std::uint8_t code) {
    char in = static_cast<char>(code);
    std::array<unsigned char, 8> out{};
    char* in_at = &in;
    char* out_at = reinterpret_cast<char*>(out.data());
    std::size_t in_left = 1;
    std::size_t out_left = out.size();
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd_, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1) ||
        out_left != out.size() - 4) {
      return std::nullopt;
    }
    return static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) |
                                 (static_cast<std::uint32_t>(out[3]) << 24));
  }

 private:
  iconv_t cd_;
};

// Code to character of one set: what the code page says above ASCII, with
// the code page's control codes (C1) left out, which no printer set prints.
using CodeMap = std::array<char32_t, 256>;

std::optional<CodeMap> read_code_page(const char* code_page) {
  Decoder decoder(code_page);
  if (!decoder.ok()) return std::nullopt;
  CodeMap map{};
  for (unsigned code = 0x80; code <= 0xFF; ++code) {
    const auto c = decoder.decode(static_cast<std::uint8_t>(code));
    if (c && *c >= 0xA0) map[code] = *c;
  }
  return map;
}

struct Placement {
  std::uint8_t code;
  bool transparent;
};

// Every character of one set and its code: the code page with the
// differences applied. A character the code page already has keeps its code.
std::map<char32_t, Placement> placements(CodeMap map, SymbolSet set) {
  std::map<char32_t, Placement> out;
  std::vector<std::pair<char32_t, Placement>> later;
  for (const Difference& d : differences_of(set)) {
    if (d.change == Change::Also) {
      later.push_back({d.character, {d.code, false}});
    } else {
      map[d.code] = 0;
      later.push_back({d.character, {d.code, d.change == Change::Transparent}});
    }
  }
  for (unsigned code = 0x80; code <= 0xFF; ++code) {
    if (map[code] != 0) out.emplace(map[code], Placement{static_cast<std::uint8_t>(code), false});
  }
  for (const auto& [c, placement] : later) out.emplace(c, placement);
  return out;
}

bool is_pc_set(SymbolSet set) {
  switch (set) {
    case SymbolSet::Pc8:
    case SymbolSet::Pc850:
    case SymbolSet::Pc852:
    case SymbolSet::PcCyrillic:
    case SymbolSet::PcTurkish:
      return true;
    default:
      return false;
  }
}

// The ISO sets and Roman-8 print the codes 32 to 127 and 160 to 255 (HP's
// 8-bit sets of type 1); the PC and Windows sets every code but NUL, 7 to 15
// and ESC (type 2), which they print as a blank where they hold no character.
bool prints_code(SymbolSet set, unsigned code, bool transparent) {
  switch (set) {
    case SymbolSet::Roman8:
    case SymbolSet::IsoLatin1:
    case SymbolSet::IsoLatin2:
    case SymbolSet::IsoCyrillic:
    case SymbolSet::IsoGreek:
    case SymbolSet::IsoLatin5:
      return (code >= 0x20 && code <= 0x7F) || code >= 0xA0;
    default:
      // Transparent data prints the codes a printer otherwise acts on too.
      return transparent || !(code == 0 || (code >= 7 && code <= 15) || code == 0x1B);
  }
}

// What each code of one set prints, read from the same code page and
// differences as its placements: ASCII, the code page above it, the signs a
// difference puts at a code, a blank where the set prints a code it holds no
// character for. At 127 the sets other than the PC sets print a shaded box
// (HP's charts and the interpreter alike), and in transparent data the PC
// sets print an arrow at 27; neither is used to send a character.
void fill_printed(const CodeMap& map, SymbolSet set, std::array<char32_t, 256>& text,
                  std::array<char32_t, 32>& transparent) {
  std::array<char32_t, 256> held{};
  for (unsigned code = 0x20; code < 0x7F; ++code) held[code] = code;
  for (unsigned code = 0x80; code <= 0xFF; ++code) held[code] = map[code];
  std::array<char32_t, 32> signs{};
  for (const Difference& d : differences_of(set)) {
    if (d.change == Change::Replace) held[d.code] = d.character;
    if (d.change == Change::Transparent) signs[d.code] = d.character;
  }
  if (is_pc_set(set)) {
    signs[0x1B] = U'\u2190';
  } else {
    held[0x7F] = U'\u2592';
  }
  for (unsigned code = 0; code <= 0xFF; ++code) {
    const char32_t c = held[code] != 0 ? held[code] : U' ';
    text[code] = prints_code(set, code, false) ? c : 0;
  }
  for (unsigned code = 0; code < 0x20; ++code) {
    const char32_t c = signs[code] != 0 ? signs[code] : held[code] != 0 ? held[code] : U' ';
    transparent[code] = prints_code(set, code, true) ? c : 0;
  }
}

}  // namespace

char32_t SetTables::printed_transparent(SymbolSet set, std::uint8_t code) const {
  return code < 0x20 ? transparent_[index_of(set)][code] : printed_[index_of(set)][code];
}

SetTables SetTables::build() {
  std::map<char32_t, CharacterRow> rows;
  SetTables tables;
  for (std::size_t i = 0; i < kSymbolSetCount; ++i) {
    const auto set = static_cast<SymbolSet>(i);
    const std::string code_page(info(set).code_page);
    const auto map = read_code_page(code_page.c_str());
    if (!map) {
      tables.missing_.push_back(set);
      fill_printed(CodeMap{}, set, tables.printed_[i], tables.transparent_[i]);
      continue;
    }
    fill_printed(*map, set, tables.printed_[i], tables.transparent_[i]);
    for (const auto& [c, placement] : placements(*map, set)) {
      CharacterRow& row = rows[c];
      row.held |= 1u << i;
      if (placement.transparent) row.transparent |= 1u << i;
      row.code[i] = placement.code;
    }
  }
  for (const auto& [c, row] : rows) {
    if (c > 0xFFFF) continue;  // no set holds one; the pages cover the first plane
    std::uint16_t& page = tables.page_of_[c >> 8];
    if (page == 0) {
      tables.pages_.emplace_back();
      page = static_cast<std::uint16_t>(tables.pages_.size());
    }
    tables.rows_.push_back(row);
    tables.pages_[page - 1][c & 0xFF] = static_cast<std::uint16_t>(tables.rows_.size());
  }
  return tables;
}

}  // namespace tolvern::charsets
