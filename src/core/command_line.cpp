#include "core/command_line.h"

#include <getopt.h>

#include <array>
#include <span>
#include <string>

#include "platform/port_names.h"
#include "settings/setting_rules.h"

namespace tolvern {
namespace {

using OptionError = std::optional<std::string>;

// "--paper 'b5': ..." with the option as the user spelled it.
std::string bad_value(std::string_view option, std::string_view value, std::string_view takes) {
  return "invalid value '" + std::string(value) + "' for " + std::string(option) + " (it takes " +
         std::string(takes) + ")";
}

// Checks `value` against the setting's rule and keeps it for later.
OptionError add_setting(CommandLine& line, std::string_view rule_name, std::string_view option,
                        std::string_view value) {
  const SettingRule& rule = *find_job_setting(rule_name);
  JobSettings scratch;
  if (!rule.apply(scratch, value)) return bad_value(option, value, rule.takes);
  line.settings.push_back({std::string(rule_name), std::string(value)});
  return std::nullopt;
}

// The options of a PPD queue (Tolvern's own PPD names them so) as the
// settings they are: a choice is the setting's own word unless the PPD
// spells it otherwise.
struct PpdChoice {
  std::string_view choice;
  std::string_view word;
};
struct PpdOption {
  std::string_view name;
  std::string_view rule;
  std::span<const PpdChoice> spelled;
};
// A PPD's "B5" is JIS B5 and its "ISOB5" the ISO size; its "Tabloid" is the
// 11 by 17 inch sheet PCL calls ledger.
constexpr auto kPpdPageSizes = std::to_array<PpdChoice>({{"EnvMonarch", "monarch"},
                                                         {"Env10", "com10"},
                                                         {"EnvDL", "dl"},
                                                         {"EnvC5", "c5"},
                                                         {"Tabloid", "ledger"},
                                                         {"ISOB5", "b5"},
                                                         {"B5", "jis-b5"}});
constexpr auto kPpdInputSlots = std::to_array<PpdChoice>(
    {{"LargeCapacity", "large-capacity"}, {"EnvelopeFeeder", "envelope-feeder"}});
constexpr auto kPpdDuplex = std::to_array<PpdChoice>({{"None", "one-sided"},
                                                      {"DuplexNoTumble", "two-sided-long-edge"},
                                                      {"DuplexTumble", "two-sided-short-edge"}});
constexpr auto kPpdOptions = std::to_array<PpdOption>({{"PageSize", "paper", kPpdPageSizes},
                                                       {"InputSlot", "tray", kPpdInputSlots},
                                                       {"Duplex", "sides", kPpdDuplex}});

const PpdOption* find_ppd_option(std::string_view name) {
  for (const PpdOption& option : kPpdOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

std::string_view ppd_choice_word(const PpdOption& option, std::string_view choice) {
  for (const PpdChoice& spelled : option.spelled) {
    if (spelled.choice == choice) return spelled.word;
  }
  return choice;
}

struct OptionRule {
  const char* long_name;  // nullptr: a short option only
  char short_name;        // 0: a long option only
  bool takes_value;
  OptionError (*apply)(CommandLine& line, std::string_view value);
};

// An empty name is no file: it must not leave the job to the default port.
OptionError set_output(CommandLine& line, std::string_view option, std::string_view value) {
  if (value.empty()) return bad_value(option, value, "a file name, or - for standard output");
  line.output = std::string(value);
  return std::nullopt;
}

OptionError dash_o(CommandLine& line, std::string_view value) {
  if (classify_dash_o(value) == DashOWord::OutputFile) return set_output(line, "-o", value);
  return read_lp_options(value, line.settings);
}

// An option that only turns one of the command line's switches on.
template <bool CommandLine::*Switch>
OptionError sets(CommandLine& line, std::string_view) {
  line.*Switch = true;
  return std::nullopt;
}

// The options, in the order --help lists them.
constexpr auto kOptions = std::to_array<OptionRule>({
    {"help", 'h', false, sets<&CommandLine::help>},
    {"version", 0, false, sets<&CommandLine::version>},
    {"batch", 0, false, sets<&CommandLine::batch>},
    {"quiet", 0, false, sets<&CommandLine::quiet>},
    {"preview", 0, false, sets<&CommandLine::preview>},
    {"explain", 0, false, sets<&CommandLine::explain>},
    {"verbose", 'v', false, sets<&CommandLine::verbose>},
    {"copies", 'n', true,
     [](CommandLine& l, std::string_view v) { return add_setting(l, "copies", "--copies", v); }},
    {"landscape", 0, false,
     [](CommandLine& l, std::string_view) {
       return add_setting(l, "orientation", "--landscape", "landscape");
     }},
    {"portrait", 0, false,
     [](CommandLine& l, std::string_view) {
       return add_setting(l, "orientation", "--portrait", "portrait");
     }},
    {"paper", 0, true,
     [](CommandLine& l, std::string_view v) { return add_setting(l, "paper", "--paper", v); }},
    {"lpi", 0, true,
     [](CommandLine& l, std::string_view v) { return add_setting(l, "lpi", "--lpi", v); }},
    {"tray", 0, true,
     [](CommandLine& l, std::string_view v) { return add_setting(l, "tray", "--tray", v); }},
    {"sides", 0, true,
     [](CommandLine& l, std::string_view v) { return add_setting(l, "sides", "--sides", v); }},
    {"encoding", 0, true,
     [](CommandLine& l, std::string_view v) {
       return add_setting(l, "encoding", "--encoding", v);
     }},
    {"symbol-sets", 0, true,
     [](CommandLine& l, std::string_view v) {
       return add_setting(l, "symbol-sets", "--symbol-sets", v);
     }},
    {"cpi", 0, true,
     [](CommandLine& l, std::string_view v) { return add_setting(l, "cpi", "--cpi", v); }},
    {"page-left", 0, true,
     [](CommandLine& l,
        std::string_view v) { return add_setting(l, "page-left", "--page-left", v); }},
    {"page-right", 0, true,
     [](CommandLine& l,
        std::string_view v) { return add_setting(l, "page-right", "--page-right", v); }},
    {"page-top", 0, true,
     [](CommandLine& l,
        std::string_view v) { return add_setting(l, "page-top", "--page-top", v); }},
    {"page-bottom", 0, true,
     [](CommandLine& l,
        std::string_view v) { return add_setting(l, "page-bottom", "--page-bottom", v); }},
    {"pjl", 0, false,
     [](CommandLine& l, std::string_view) { return add_setting(l, "pjl", "--pjl", "on"); }},
    {"no-pjl", 0, false,
     [](CommandLine& l, std::string_view) { return add_setting(l, "pjl", "--no-pjl", "off"); }},
    {"pjl-timeout", 0, true,
     [](CommandLine& l,
        std::string_view v) { return add_setting(l, "pjl-timeout", "--pjl-timeout", v); }},
    {nullptr, 'o', true, dash_o},
    {"output", 0, true,
     [](CommandLine& l, std::string_view v) { return set_output(l, "--output", v); }},
});

// getopt_long gives a long option this value plus its row in the table.
constexpr int kLongOptionBase = 256;

std::string short_options() {
  // "+": stop at the first word that is no option (FILE); ":": report a
  // missing value apart from an unknown option.
  std::string letters = "+:";
  for (const OptionRule& rule : kOptions) {
    if (rule.short_name == 0) continue;
    letters += rule.short_name;
    if (rule.takes_value) letters += ':';
  }
  return letters;
}

std::vector<option> long_options() {
  std::vector<option> options;
  for (std::size_t i = 0; i < kOptions.size(); ++i) {
    const OptionRule& rule = kOptions[i];
    if (rule.long_name == nullptr) continue;
    options.push_back({rule.long_name, rule.takes_value ? required_argument : no_argument, nullptr,
                       kLongOptionBase + static_cast<int>(i)});
  }
  options.push_back({nullptr, 0, nullptr, 0});
  return options;
}

const OptionRule* rule_for(int result) {
  if (result >= kLongOptionBase)
    return &kOptions[static_cast<std::size_t>(result - kLongOptionBase)];
  for (const OptionRule& rule : kOptions) {
    if (rule.short_name == result) return &rule;
  }
  return nullptr;
}

// How an option the user gave is named in a message.
std::string spelling(const OptionRule& rule) {
  if (rule.long_name != nullptr) return std::string("--") + rule.long_name;
  return std::string("-") + rule.short_name;
}

// getopt_long wants writable C strings, the program's name first.
struct Arguments {
  std::vector<std::string> storage;
  std::vector<char*> argv;

  explicit Arguments(std::span<const std::string> words) {
    storage.emplace_back("tolvern");
    storage.insert(storage.end(), words.begin(), words.end());
    for (std::string& word : storage) argv.push_back(word.data());
    argv.push_back(nullptr);
  }
  int count() const { return static_cast<int>(storage.size()); }
};

std::string unknown_option(const Arguments& arguments) {
  if (optopt >= kLongOptionBase) {
    return "option '" + spelling(*rule_for(optopt)) + "' takes no value";
  }
  if (optopt != 0) return "unknown option '-" + std::string(1, static_cast<char>(optopt)) + "'";
  // An unknown or ambiguous long option: getopt has moved past its word.
  return "unknown option '" + arguments.storage[static_cast<std::size_t>(optind - 1)] + "'";
}

// Reads the options; returns the index of the first word after them.
std::size_t read_options(Arguments& arguments, CommandLine& line) {
  const std::string letters = short_options();
  const std::vector<option> longs = long_options();
  optind = 0;  // getopt keeps its place in a global: start afresh on every parse
  opterr = 0;  // the messages are ours
  while (true) {
    const int result = getopt_long(arguments.count(), arguments.argv.data(), letters.c_str(),
                                   longs.data(), nullptr);
    if (result == -1) break;
    if (result == '?') {
      line.usage_error = unknown_option(arguments);
      return 0;
    }
    if (result == ':') {
      line.usage_error = "option '" + spelling(*rule_for(optopt)) + "' needs a value";
      return 0;
    }
    if (OptionError error = rule_for(result)->apply(line, optarg != nullptr ? optarg : "")) {
      line.usage_error = std::move(*error);
      return 0;
    }
  }
  return static_cast<std::size_t>(optind - 1);  // argv[0] is the program name
}

bool options_ended_by_dashes(std::span<const std::string> words, std::size_t first_name) {
  return first_name > 0 && words[first_name - 1] == "--";
}

}  // namespace

DashOWord classify_dash_o(std::string_view word) {
  if (word.find('=') != std::string_view::npos || word == "landscape" || word == "portrait") {
    return DashOWord::LpOptions;
  }
  return DashOWord::OutputFile;
}

namespace {

// One lp job option ("media=a4", "landscape") onto the settings of `parsed`.
OptionError read_lp_option(CommandLine& parsed, std::string_view option) {
  static constexpr std::string_view kTaken =
      "landscape, portrait, orientation-requested=3|4, media=, media-source=, lpi=, sides=, "
      "and a PPD's PageSize=, InputSlot=, Duplex=";
  const std::size_t equals = option.find('=');
  const std::string_view name = option.substr(0, equals);
  const std::string_view value =
      equals == std::string_view::npos ? std::string_view() : option.substr(equals + 1);
  const std::string spelled = "-o " + std::string(name);
  if (equals == std::string_view::npos && (name == "landscape" || name == "portrait")) {
    return add_setting(parsed, "orientation", spelled, name);
  }
  if (name == "orientation-requested") {
    if (value == "3") return add_setting(parsed, "orientation", spelled, "portrait");
    if (value == "4") return add_setting(parsed, "orientation", spelled, "landscape");
    return bad_value(spelled, value, "3 for portrait, 4 for landscape");
  }
  if (name == "media" && equals != std::string_view::npos) {
    return add_setting(parsed, "paper", spelled, value);
  }
  if (name == "media-source" && equals != std::string_view::npos) {
    return add_setting(parsed, "tray", spelled, value);
  }
  if (const PpdOption* ppd = find_ppd_option(name);
      ppd != nullptr && equals != std::string_view::npos) {
    return add_setting(parsed, ppd->rule, spelled, ppd_choice_word(*ppd, value));
  }
  if ((name == "lpi" || name == "sides") && equals != std::string_view::npos) {
    return add_setting(parsed, name, spelled, value);
  }
  return "unknown lp option '" + std::string(option) + "' (-o takes " + std::string(kTaken) + ")";
}

}  // namespace

std::optional<std::string> read_lp_options(std::string_view text,
                                           std::vector<SettingWord>& settings) {
  std::vector<std::string> options;
  while (!text.empty()) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    text.remove_prefix(start);
    options.emplace_back(text.substr(0, text.find(' ')));
    text.remove_prefix(options.back().size());
  }
  return read_lp_option_words(options, settings);
}

std::optional<std::string> read_lp_option_words(std::span<const std::string> options,
                                                std::vector<SettingWord>& settings) {
  CommandLine parsed;
  for (const std::string& option : options) {
    if (OptionError error = read_lp_option(parsed, option)) return error;
  }
  settings.insert(settings.end(), parsed.settings.begin(), parsed.settings.end());
  return std::nullopt;
}

namespace {

// --preview and --explain show a file: they need one, and no port.
void check_showing(CommandLine& line) {
  if (line.usage_error || (!line.preview && !line.explain)) return;
  const char* option = line.explain ? "--explain" : "--preview";
  if (line.preview && line.explain) {
    line.usage_error = "--preview and --explain go one at a time";
  } else if (line.file_to_print.empty()) {
    line.usage_error = std::string(option) + " needs FILE";
  } else if (!line.printer_port.empty() || line.output) {
    line.usage_error = std::string(option) + " sends nothing to a port: '" +
                       line.output.value_or(line.printer_port) + "'";
  }
}

CommandLine read_words(std::span<const std::string> words);

}  // namespace

CommandLine parse_command_line(std::span<const std::string> words) {
  CommandLine line = read_words(words);
  check_showing(line);
  return line;
}

namespace {

CommandLine read_words(std::span<const std::string> words) {
  CommandLine line;
  Arguments arguments(words);
  const std::size_t first = read_options(arguments, line);
  if (line.usage_error || first >= words.size()) return line;

  const std::span<const std::string> names = words.subspan(first);
  // A lone one-character word is ignored, as it always was, so the menu is
  // edited; standard input is the one exception.
  if (names.size() == 1 && names[0].size() <= 1 && names[0] != "-") return line;
  // An option after FILE would otherwise become part of the port's name.
  if (!options_ended_by_dashes(words, first)) {
    for (std::size_t i = 1; i < names.size(); ++i) {
      if (names[i].size() > 1 && names[i][0] == '-') {
        line.usage_error = "options go before FILE: " + names[i];
        return line;
      }
    }
  }
  line.file_to_print = names[0];
  for (std::size_t i = 1; i < names.size(); ++i) {
    if (i > 1) line.printer_port += ' ';
    line.printer_port += names[i];
  }
  if (line.output && !line.printer_port.empty()) {
    line.usage_error = "--output and PORT both name where to print; give one of them";
  } else if (auto error = port_name_error(line.printer_port)) {
    line.usage_error = std::move(error);
  }
  return line;
}

}  // namespace

}  // namespace tolvern
