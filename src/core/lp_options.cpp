/*
 * Turns lp's -o words into setting words. Each word is split at its first '=', its name is looked
 * up in a table, and that row's function checks the value against a setting's rule and stores the
 * pair. One Reading gathers the results of a call and reaches the caller's vectors only after the
 * last word is taken, so an error leaves them as they were. The list in the error for an unknown
 * word comes from the same table.
 */
#include "core/lp_options.h"

#include <algorithm>
#include <array>

#include "settings/setting_rules.h"

namespace tolvern {
namespace {

using OptionError = std::optional<std::string>;

// What one call has read so far. On an error the whole Reading is dropped, so the functions that
// fill it need not undo what they pushed.
struct Reading {
  std::vector<SettingWord> settings;
  std::vector<std::string> notices;
};

// `option` already carries its "-o " prefix: number-up=3 gives "invalid value '3' for -o number-up
// (it takes 1, or 2 for ...)".
std::string bad_value(std::string_view option, std::string_view value, std::string_view takes) {
  return "invalid value '" + std::string(value) + "' for " + std::string(option) + " (it takes " +
         std::string(takes) + ")";
}

// Applies the value to throwaway settings, so the rule's own reading of it is the check. The
// lookup's result is used without a test: `rule_name` must be a name the setting rules hold.
bool rule_takes(std::string_view rule_name, std::string_view value) {
  JobSettings scratch;
  return find_job_setting(rule_name)->apply(scratch, value);
}

// `value` for the setting `rule_name`, checked against its rule.
OptionError set(Reading& reading, std::string_view rule_name, std::string_view option,
                std::string_view value) {
  // Only the word is kept, not what the rule made of it in the scratch settings.
  if (!rule_takes(rule_name, value)) {
    return bad_value(option, value, find_job_setting(rule_name)->takes);
  }
  reading.settings.push_back({std::string(rule_name), std::string(value)});
  return std::nullopt;
}

// How an option is written: a bare word, NAME=VALUE, or either (a bare
// word that is a switch turns it on).
enum class Form { Bare, Valued, Either };

// One row of the table. `name` is matched exactly, case included; `shown` also serves the message
// for a missing value. read_option checks `form` before it calls `apply`, so a Bare row's function
// can leave its value unread.
struct LpOption {
  std::string_view name;
  std::string_view shown;  // as the list of options taken shows it
  Form form;
  OptionError (*apply)(Reading& reading, std::string_view option, std::string_view value);
};

// The option's value is the setting's own word.
template <const char* Rule>
OptionError setting(Reading& reading, std::string_view option, std::string_view value) {
  return set(reading, Rule, option, value);
}

// The setting knows words, the option numbers, so the error is worded here: the rule's own text
// would list words this option does not take.
OptionError orientation_requested(Reading& reading, std::string_view option,
                                  std::string_view value) {
  if (value == "3") return set(reading, "orientation", option, "portrait");
  if (value == "4") return set(reading, "orientation", option, "landscape");
  return bad_value(option, value, "3 for portrait, 4 for landscape");
}

// lp's media is a list: a paper size and a paper source in either order
// ("a4,manual"), a later item winning over an earlier one of its kind.
OptionError media(Reading& reading, std::string_view option, std::string_view value) {
  // For "a4,manual" the first item is "a4"; dropping its 2 characters and the comma leaves
  // "manual", which is then as long as its item and ends the loop. An empty item, as after the
  // comma in "a4,", goes through the same two rules.
  std::string_view rest = value;
  while (true) {
    const std::string_view item = rest.substr(0, rest.find(','));
    // Paper is tried first, so a word that both rules took would count as a paper size.
    if (rule_takes("paper", item)) {
      reading.settings.push_back({"paper", std::string(item)});
    } else if (rule_takes("tray", item)) {
      reading.settings.push_back({"tray", std::string(item)});
    } else {
      return bad_value(option, item,
                       "a paper size: " + std::string(find_job_setting("paper")->takes) +
                           "; or a paper source: " + std::string(find_job_setting("tray")->takes));
    }
    // No comma is left. This must come before the next line, which would otherwise remove one
    // character more than `rest` holds.
    if (item.size() == rest.size()) return std::nullopt;
    rest.remove_prefix(item.size() + 1);
  }
}

// A PPD queue's choices (Tolvern's own PPD names them so) that are not the
// setting's own words.
struct PpdChoice {
  std::string_view choice;
  std::string_view word;
};
// A PPD's "B5" is JIS B5 and its "ISOB5" the ISO size; its "Tabloid" is the
// 11 by 17 inch sheet PCL calls ledger.
constexpr auto kPageSizes = std::to_array<PpdChoice>({{"EnvMonarch", "monarch"},
                                                      {"Env10", "com10"},
                                                      {"EnvDL", "dl"},
                                                      {"EnvC5", "c5"},
                                                      {"Tabloid", "ledger"},
                                                      {"ISOB5", "b5"},
                                                      {"B5", "jis-b5"}});
constexpr auto kInputSlots = std::to_array<PpdChoice>(
    {{"LargeCapacity", "large-capacity"}, {"EnvelopeFeeder", "envelope-feeder"}});
constexpr auto kDuplex = std::to_array<PpdChoice>({{"None", "one-sided"},
                                                   {"DuplexNoTumble", "two-sided-long-edge"},
                                                   {"DuplexTumble", "two-sided-short-edge"}});

// A choice not in the table goes to the rule as written. The lookup happens once, so ISOB5 becomes
// "b5" and stops there, though B5 itself becomes "jis-b5".
template <const char* Rule, const auto& Choices>
OptionError ppd_choice(Reading& reading, std::string_view option, std::string_view value) {
  const auto spelled = std::ranges::find(Choices, value, &PpdChoice::choice);
  return set(reading, Rule, option, spelled == Choices.end() ? value : spelled->word);
}

// A switch: bare, it is on; NAME=VALUE takes the setting's own words
// (true, false, yes, no, on, off).
template <const char* Rule>
OptionError switch_setting(Reading& reading, std::string_view option, std::string_view value) {
  return set(reading, Rule, option, value.empty() ? "on" : value);
}

// Pages on a sheet: one, as printed alone, or two side by side.
OptionError number_up(Reading& reading, std::string_view option, std::string_view value) {
  // One page a sheet is stored as an explicit "off", not left out.
  if (value == "1") return set(reading, "two-up", option, "off");
  if (value == "2") return set(reading, "two-up", option, "on");
  return bad_value(option, value, "1, or 2 for two pages side by side on a landscape sheet");
}

OptionError landscape(Reading& reading, std::string_view option, std::string_view) {
  return set(reading, "orientation", option, "landscape");
}
OptionError portrait(Reading& reading, std::string_view option, std::string_view) {
  return set(reading, "orientation", option, "portrait");
}

// Named arrays because a string literal cannot be a template argument; setting<kCopies> needs an
// object with static storage.
constexpr char kCopies[] = "copies";
constexpr char kPaper[] = "paper";
constexpr char kTray[] = "tray";
constexpr char kSides[] = "sides";
constexpr char kCpi[] = "cpi";
constexpr char kLpi[] = "lpi";
constexpr char kPageLeft[] = "page-left";
constexpr char kPageRight[] = "page-right";
constexpr char kPageTop[] = "page-top";
constexpr char kPageBottom[] = "page-bottom";
constexpr char kHeader[] = "header";
constexpr char kPages[] = "pages";
constexpr char kWrap[] = "wrap";

// The options taken, in the order the error lists them.
constexpr auto kOptions = std::to_array<LpOption>({
    {"landscape", "landscape", Form::Bare, landscape},
    {"portrait", "portrait", Form::Bare, portrait},
    {"orientation-requested", "orientation-requested=3|4", Form::Valued, orientation_requested},
    {"media", "media=SIZE[,SOURCE]", Form::Valued, media},
    {"media-source", "media-source=SOURCE", Form::Valued, setting<kTray>},
    {"InputSlot", "InputSlot=SOURCE", Form::Valued, ppd_choice<kTray, kInputSlots>},
    {"copies", "copies=N", Form::Valued, setting<kCopies>},
    {"sides", "sides=SIDES", Form::Valued, setting<kSides>},
    {"cpi", "cpi=N", Form::Valued, setting<kCpi>},
    {"lpi", "lpi=6|8", Form::Valued, setting<kLpi>},
    {"page-left", "page-left=POINTS", Form::Valued, setting<kPageLeft>},
    {"page-right", "page-right=POINTS", Form::Valued, setting<kPageRight>},
    {"page-top", "page-top=POINTS", Form::Valued, setting<kPageTop>},
    {"page-bottom", "page-bottom=POINTS", Form::Valued, setting<kPageBottom>},
    {"PageSize", "PageSize=SIZE", Form::Valued, ppd_choice<kPaper, kPageSizes>},
    {"Duplex", "Duplex=None|DuplexNoTumble|DuplexTumble", Form::Valued,
     ppd_choice<kSides, kDuplex>},
    {"prettyprint", "prettyprint[=true|false]", Form::Either, switch_setting<kHeader>},
    {"page-ranges", "page-ranges=LIST", Form::Valued, setting<kPages>},
    {"number-up", "number-up=1|2", Form::Valued, number_up},
    {"wrap", "wrap=true|false", Form::Valued, setting<kWrap>},
});

// lp's options for images, PDF and PostScript documents and plotter files:
// a job of text on a PCL printer has nothing they could change.
constexpr auto kMeaninglessForText = std::to_array<std::string_view>({
    "fit-to-page",
    "print-scaling",
    "scaling",
    "natural-scaling",
    "ppi",
    "position",
    "mirror",
    "page-border",
    "number-up-layout",
    "hue",
    "saturation",
    "brightness",
    "gamma",
    "blackplot",
    "penwidth",
});

OptionError read_option(Reading& reading, std::string_view word) {
  const std::size_t equals = word.find('=');
  // Without an '=' `equals` is npos and the name is the whole word. A value may hold further '='
  // signs, since only the first one splits.
  const std::string_view name = word.substr(0, equals);
  const std::string option = "-o " + std::string(name);
  // Tested before the table and the forms, so these names are taken with a value or without.
  if (std::ranges::find(kMeaninglessForText, name) != kMeaninglessForText.end()) {
    reading.notices.push_back(option + " means nothing for text on a PCL printer: ignored");
    return std::nullopt;
  }
  const auto known = std::ranges::find(kOptions, name, &LpOption::name);
  if (known == kOptions.end() || name.empty()) {
    return "unknown lp option '" + std::string(word) + "' (-o takes " + lp_options_taken() + ")";
  }
  // The presence of '=' decides, not the value's length: "landscape=" is refused here, while
  // "copies=" passes both form checks and leaves its empty value to the rule.
  if (known->form == Form::Bare && equals != std::string_view::npos) {
    return option + " takes no value";
  }
  if (known->form == Form::Valued && equals == std::string_view::npos) {
    return option + " needs a value (" + std::string(known->shown) + ")";
  }
  const std::string_view value =
      equals == std::string_view::npos ? std::string_view() : word.substr(equals + 1);
  return known->apply(reading, option, value);
}

}  // namespace

std::string lp_options_taken() {
  std::string list;
  for (const LpOption& option : kOptions) {
    if (!list.empty()) list += ", ";
    list += option.shown;
  }
  return list;
}

std::optional<std::string> read_lp_option_words(std::span<const std::string> options,
                                                std::vector<SettingWord>& settings,
                                                std::vector<std::string>* notices) {
  Reading reading;
  for (const std::string& option : options) {
    if (OptionError error = read_option(reading, option)) return error;
  }
  // Appended in the order the words were given, after whatever the caller's vector already held.
  settings.insert(settings.end(), reading.settings.begin(), reading.settings.end());
  if (notices != nullptr) {
    notices->insert(notices->end(), reading.notices.begin(), reading.notices.end());
  }
  return std::nullopt;
}

std::optional<std::string> read_lp_options(std::string_view text,
                                           std::vector<SettingWord>& settings,
                                           std::vector<std::string>* notices) {
  std::vector<std::string> options;
  while (true) {
    // Only the space separates: a tab stays inside its word. Runs of spaces make no empty words,
    // and a blank text gives an empty list, which succeeds and adds nothing.
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    text.remove_prefix(start);
    options.emplace_back(text.substr(0, text.find(' ')));
    // Removes the word alone; the space after it is skipped on the next pass.
    text.remove_prefix(options.back().size());
  }
  return read_lp_option_words(options, settings, notices);
}

}  // namespace tolvern
