#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/command_line.h"
#include "settings/job_settings.h"

namespace tolvern::printer_app {

// A paper size as IPP names it (a PWG self-describing name) and as the
// settings take it.
struct PaperName {
  std::string_view media;  // "iso_a4_210x297mm"
  std::string_view paper;  // "a4"
};
std::span<const PaperName> paper_names();

// The paper sources: media-source keywords are the settings' own tray words.
std::span<const std::string_view> source_names();

// A setting offered through PAPPL's vendor attributes (NAME, NAME-default,
// NAME-supported; on the web page and kept in the state file): mostly one
// with no standard IPP attribute, of the same name as the setting. Integers
// and keywords list their values in NAME-supported; text has no
// NAME-supported.
enum class VendorSyntax { Integers, Keywords, Text };
struct VendorAttribute {
  std::string_view name;  // the IPP name: "lpi", "number-up"
  VendorSyntax syntax;
  std::vector<std::string_view> supported;
  // Where the IPP name is not the setting's ("number-up" sets "two-up"): the
  // setting, and the setting's word for each value.
  std::string_view setting = {};
  std::vector<std::pair<std::string_view, std::string_view>> words = {};
};
std::span<const VendorAttribute> vendor_attributes();

using NamedValues = std::vector<std::pair<std::string, std::string>>;

// What a job asks for, each value the job's own or else the printer's default.
struct IppJob {
  std::string media;         // a PWG name; empty: none
  std::string media_source;  // a media-source keyword; empty: none
  int orientation = 7;       // orientation-requested: 3 portrait .. 6, 7 none
  int copies = 1;
  std::string sides;             // empty when neither the job nor the printer asks for two sides
  NamedValues vendor;            // vendor attribute name and value as text
  std::string page_ranges = {};  // as the pages setting takes them: "2-3", "5-"; empty: every page
};

// IPP's page-ranges (lower and upper page of each range) as the pages
// setting's words: "1-3,7,10-". An upper page as high as IPP goes (a client's
// "to the end") leaves the range open.
struct IppRange {
  int lower;
  int upper;
};
std::string page_ranges_words(std::span<const IppRange> ranges);

// The job's settings as the command line's words, in the order they apply,
// or the message that names the value no setting takes.
struct JobWords {
  std::vector<SettingWord> words;
  std::optional<std::string> refused;
};
JobWords job_setting_words(const IppJob& job);

// The printer's defaults as IPP says them, from the run's settings (the
// configuration files over the built-in values).
struct PrinterDefaults {
  std::string media;         // empty when the paper has no IPP name
  std::string media_source;  // empty when the tray has no name
  int orientation = 3;
  std::string sides = "one-sided";
  NamedValues vendor;  // every vendor attribute with a value
};
PrinterDefaults printer_defaults(const JobSettings& settings);

// The values NAME-supported lists: the attribute's own, and the printer's
// default where the configuration set one they do not hold (a pitch of
// 13.5), so that a menu built from them offers what the printer does.
std::vector<std::string> offered_values(const VendorAttribute& vendor,
                                        const PrinterDefaults& defaults);

// The PCL page size code ("26") of a PWG media name, for a page that is not
// text (raster); nothing when the name is no paper size the settings know.
std::optional<std::string> page_size_code(std::string_view media);

}  // namespace tolvern::printer_app
