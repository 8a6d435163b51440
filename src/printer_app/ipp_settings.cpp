#include "printer_app/ipp_settings.h"

#include <algorithm>
#include <array>
#include <vector>

#include "pages/paper.h"
#include "settings/setting_rules.h"

namespace tolvern::printer_app {
namespace {

// The paper sizes and sources the settings know, as IPP names them: every
// size by its PWG name; every source by its word but "auto", which PAPPL
// offers with every printer as the source of a job that names none.
const std::vector<PaperName>& paper_table() {
  static const std::vector<PaperName> names = [] {
    std::vector<PaperName> result;
    for (const pages::Paper& paper : pages::papers()) result.push_back({paper.pwg, paper.word});
    return result;
  }();
  return names;
}

const std::vector<std::string_view>& source_table() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> result;
    for (const pages::PaperSource& source : pages::paper_sources()) {
      if (source.word != "auto") result.push_back(source.word);
    }
    return result;
  }();
  return names;
}

// The pitches a menu offers: pica, elite, and the narrower ones of a
// printer's fixed fonts; a job may ask for any pitch the setting takes.
// number-up is IPP's own, but PAPPL 1.3 knows nothing of it: as a vendor
// attribute it is offered, shown and kept like the others.
const std::array<VendorAttribute, 9> kVendor = {{
    {"lpi", VendorSyntax::Integers, {"6", "8"}},
    {"cpi", VendorSyntax::Keywords, {"10", "12", "15", "16.67", "20"}},
    {"encoding", VendorSyntax::Keywords, {"auto", "utf-8", "raw"}},
    {"symbol-sets", VendorSyntax::Text, {}},
    {"pjl", VendorSyntax::Keywords, {"off", "on"}},
    {"header", VendorSyntax::Keywords, {"off", "on"}},
    {"line-numbers", VendorSyntax::Keywords, {"off", "on"}},
    {"number-up", VendorSyntax::Integers, {"1", "2"}, "two-up", {{"1", "off"}, {"2", "on"}}},
    {"wrap", VendorSyntax::Keywords, {"off", "on"}},
}};

// A client's "to the end": the highest page IPP can name. Nine digits are
// more pages than any job has, and as many as the pages setting reads.
constexpr int kLastPageNamed = 999'999'999;

// The setting's value as the run holds it for a word the rule takes.
template <typename Field>
std::string applied(std::string_view setting, std::string_view word, Field field) {
  JobSettings scratch;
  find_job_setting(setting)->apply(scratch, word);
  return scratch.*field;
}

// The word whose value is the one the settings hold, if any.
template <typename Words, typename Field>
std::optional<std::string_view> word_for(std::string_view setting, const Words& words,
                                         const JobSettings& settings, Field field) {
  for (std::string_view word : words) {
    if (applied(setting, word, field) == settings.*field) return word;
  }
  return std::nullopt;
}

std::optional<std::string_view> orientation_word(int orientation) {
  switch (orientation) {
    case 3:  // portrait
    case 6:  // reverse-portrait: the page comes out the same way round
      return "portrait";
    case 4:  // landscape
    case 5:  // reverse-landscape
      return "landscape";
    default:
      return std::nullopt;
  }
}

std::string encoding_word(charsets::Encoding encoding) {
  switch (encoding) {
    case charsets::Encoding::Utf8:
      return "utf-8";
    case charsets::Encoding::Raw:
      return "raw";
    case charsets::Encoding::Auto:
      break;
  }
  return "auto";
}

// The pitch as the setting's word: 1200 -> "12", 1667 -> "16.67", 1050 -> "10.5".
std::string pitch_word(int hundredths) {
  std::string word = std::to_string(hundredths / 100);
  const int fraction = hundredths % 100;
  if (fraction != 0) {
    word += '.';
    word += static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0) word += static_cast<char>('0' + fraction % 10);
  }
  return word;
}

std::string switch_word(bool on) {
  return on ? "on" : "off";
}

std::string set_list_words(const charsets::SetList& sets) {
  std::string words;
  for (const charsets::SymbolSet set : sets) {
    if (!words.empty()) words += ',';
    words += charsets::info(set).name;
  }
  return words;
}

class WordList {
 public:
  // False when the setting does not take the word; the refusal is kept.
  bool add(std::string_view setting, std::string_view ipp_name, std::string_view word) {
    const SettingRule* rule = find_job_setting(setting);
    JobSettings scratch;
    if (!rule->apply(scratch, word)) {
      result_.refused = std::string(ipp_name) + " '" + std::string(word) + "' is not supported (" +
                        std::string(setting) + " takes " + std::string(rule->takes) + ")";
      return false;
    }
    result_.words.push_back({std::string(setting), std::string(word)});
    return true;
  }
  void refuse(std::string message) { result_.refused = std::move(message); }
  JobWords result() && { return std::move(result_); }

 private:
  JobWords result_;
};

}  // namespace

std::span<const PaperName> paper_names() {
  return paper_table();
}

std::span<const std::string_view> source_names() {
  return source_table();
}

std::span<const VendorAttribute> vendor_attributes() {
  return kVendor;
}

JobWords job_setting_words(const IppJob& job) {
  WordList words;
  if (!job.media.empty()) {
    const auto paper = std::ranges::find(paper_table(), job.media, &PaperName::media);
    if (paper == paper_table().end()) {
      words.refuse("media '" + job.media + "' is not supported");
      return std::move(words).result();
    }
    if (!words.add("paper", "media", paper->paper)) return std::move(words).result();
  }
  // PAPPL offers "auto" with every printer, as the source a job has when it
  // names none: it leaves the tray to the configuration (the settings' own
  // auto, the printer's automatic selection, is asked for by name there).
  const bool auto_source = job.media_source == "auto";
  if (!job.media_source.empty() && !auto_source &&
      !words.add("tray", "media-source", job.media_source)) {
    return std::move(words).result();
  }
  if (const auto orientation = orientation_word(job.orientation)) {
    words.add("orientation", "orientation-requested", *orientation);
  }
  if (!words.add("copies", "copies", std::to_string(job.copies))) return std::move(words).result();
  if (!job.sides.empty() && !words.add("sides", "sides", job.sides)) {
    return std::move(words).result();
  }
  if (!job.page_ranges.empty() && !words.add("pages", "page-ranges", job.page_ranges)) {
    return std::move(words).result();
  }
  for (const auto& [name, value] : job.vendor) {
    const auto vendor = std::ranges::find(kVendor, name, &VendorAttribute::name);
    if (vendor == kVendor.end() || value.empty()) continue;
    if (vendor->setting.empty()) {
      if (!words.add(name, name, value)) break;
      continue;
    }
    const auto word = std::ranges::find(vendor->words, std::string_view(value),
                                        &std::pair<std::string_view, std::string_view>::first);
    if (word == vendor->words.end()) {
      std::string message = name;
      message += " '";
      message += value;
      message += "' is not supported (";
      message += name;
      message += " takes ";
      for (std::size_t i = 0; i < vendor->supported.size(); ++i) {
        if (i > 0) message += ", ";
        message += vendor->supported[i];
      }
      message += ')';
      words.refuse(std::move(message));
      break;
    }
    if (!words.add(vendor->setting, name, word->second)) break;
  }
  return std::move(words).result();
}

PrinterDefaults printer_defaults(const JobSettings& settings) {
  PrinterDefaults defaults;
  std::vector<std::string_view> papers(paper_table().size());
  std::ranges::transform(paper_table(), papers.begin(), &PaperName::paper);
  if (const auto paper = word_for("paper", papers, settings, &JobSettings::page_size)) {
    defaults.media = std::ranges::find(paper_table(), *paper, &PaperName::paper)->media;
  }
  if (const auto source = word_for("tray", source_table(), settings, &JobSettings::paper_source)) {
    defaults.media_source = *source;
  }
  defaults.orientation = settings.orientation == "L" ? 4 : 3;
  const std::array<std::string_view, 3> sides = {"one-sided", "two-sided-long-edge",
                                                 "two-sided-short-edge"};
  if (const auto side = word_for("sides", sides, settings, &JobSettings::sides)) {
    defaults.sides = *side;
  }
  defaults.vendor = {{"lpi", settings.lines_per_inch},
                     {"cpi", pitch_word(settings.pitch_hundredths)},
                     {"encoding", encoding_word(settings.encoding)},
                     {"symbol-sets", set_list_words(settings.symbol_sets)},
                     {"pjl", switch_word(settings.pjl)},
                     {"header", switch_word(settings.header)},
                     {"line-numbers", switch_word(settings.line_numbers)},
                     {"number-up", settings.two_up ? "2" : "1"},
                     {"wrap", switch_word(settings.wrap)}};
  std::erase_if(defaults.vendor, [](const auto& named) { return named.second.empty(); });
  return defaults;
}

std::string page_ranges_words(std::span<const IppRange> ranges) {
  std::string words;
  for (const IppRange& range : ranges) {
    if (!words.empty()) words += ',';
    words += std::to_string(range.lower);
    if (range.upper == range.lower) continue;
    words += '-';
    if (range.upper < kLastPageNamed) words += std::to_string(range.upper);
  }
  return words;
}

std::vector<std::string> offered_values(const VendorAttribute& vendor,
                                        const PrinterDefaults& defaults) {
  std::vector<std::string> values(vendor.supported.begin(), vendor.supported.end());
  const auto value = std::ranges::find(defaults.vendor, std::string(vendor.name),
                                       &std::pair<std::string, std::string>::first);
  if (vendor.syntax != VendorSyntax::Text && value != defaults.vendor.end() &&
      std::ranges::find(values, value->second) == values.end()) {
    values.push_back(value->second);
  }
  return values;
}

std::optional<std::string> page_size_code(std::string_view media) {
  const auto paper = std::ranges::find(paper_table(), media, &PaperName::media);
  if (paper == paper_table().end()) return std::nullopt;
  return applied("paper", paper->paper, &JobSettings::page_size);
}

}  // namespace tolvern::printer_app
