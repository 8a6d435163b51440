#include "core/command_line.h"

#include <getopt.h>

#include <array>
#include <span>
#include <string>

#include "core/lp_options.h"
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
  // The result is dereferenced unchecked, so rule_name must be a name find_job_setting knows.
  // Callers pass names fixed in this code, not text the user typed.
  const SettingRule& rule = *find_job_setting(rule_name);
  // The rule writes into a throwaway JobSettings, so a value is tested here without changing the
  // job. What is kept is the word itself, and a setting given twice leaves two entries.
  JobSettings scratch;
  if (!rule.apply(scratch, value)) return bad_value(option, value, rule.takes);
  line.settings.push_back({std::string(rule_name), std::string(value)});
  return std::nullopt;
}

// At least one of the two names must be set, since spelling() falls back on the short one. A rule
// that takes no value has `apply` called with an empty one.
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

// -o is lp's, and only lp's: a word that is no lp option is an error, never
// a file name (the output file is --output's).
OptionError dash_o(CommandLine& line, std::string_view value) {
  if (value.find_first_not_of(' ') == std::string_view::npos) {
    return bad_value("-o", value, "lp options: " + lp_options_taken());
  }
  return read_lp_options(value, line.settings, &line.notices);
}

// -d DEST is a CUPS queue, as lp takes it.
OptionError destination(CommandLine& line, std::string_view value) {
  if (value.empty()) return bad_value("-d", value, "the name of a CUPS queue");
  line.destination = std::string(value);
  return std::nullopt;
}

OptionError title(CommandLine& line, std::string_view value) {
  line.title = std::string(value);
  return std::nullopt;
}

// An option that only turns one of the command line's switches on.
template <bool CommandLine::*Switch>
OptionError sets(CommandLine& line, std::string_view) {
  // The member is a template argument, so each switch gets a plain function without captures,
  // which fits the table's function pointer.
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
    {"header", 0, false,
     [](CommandLine& l, std::string_view) { return add_setting(l, "header", "--header", "on"); }},
    {"line-numbers", 0, false,
     [](CommandLine& l,
        std::string_view) { return add_setting(l, "line-numbers", "--line-numbers", "on"); }},
    {"pages", 0, true,
     [](CommandLine& l, std::string_view v) { return add_setting(l, "pages", "--pages", v); }},
    {"two-up", 0, false,
     [](CommandLine& l, std::string_view) { return add_setting(l, "two-up", "--two-up", "on"); }},
    {"wrap", 0, false,
     [](CommandLine& l, std::string_view) { return add_setting(l, "wrap", "--wrap", "on"); }},
    {nullptr, 'o', true, dash_o},
    {nullptr, 'd', true, destination},
    {nullptr, 't', true, title},
    {nullptr, 'P', true,
     [](CommandLine& l, std::string_view v) { return add_setting(l, "pages", "-P", v); }},
    {"output", 0, true,
     [](CommandLine& l, std::string_view v) { return set_output(l, "--output", v); }},
});

// getopt_long gives a long option this value plus its row in the table.
constexpr int kLongOptionBase = 256;

std::string short_options() {
  // "-": every word that is no option comes back in its place (result 1), so
  // options stand anywhere, whatever POSIXLY_CORRECT says; "--" ends them.
  // ":": a missing value is told apart from an unknown option.
  std::string letters = "-:";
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
    // The value is the row in kOptions, not the place in this vector: the row for -o is skipped,
    // so "output", row 17, gets 273 while standing at index 16. The null flag pointer makes
    // getopt_long return that value.
    options.push_back({rule.long_name, rule.takes_value ? required_argument : no_argument, nullptr,
                       kLongOptionBase + static_cast<int>(i)});
  }
  // getopt_long finds the end of the list by this zero row.
  options.push_back({nullptr, 0, nullptr, 0});
  return options;
}

// Takes what getopt_long returned or left in optopt. Values from 256 up cannot clash with a
// letter: 266 is row 10, --paper. An unknown letter gives null, so callers that dereference pass
// values getopt took from the table.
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
  // The long name wins where a rule has both, so "-n" without its value is reported as '--copies'.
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
    // Pointers are taken once storage is complete, because growing the vector could move the
    // strings. Nothing may be added to storage afterwards.
    for (std::string& word : storage) argv.push_back(word.data());
    argv.push_back(nullptr);
  }
  int count() const { return static_cast<int>(storage.size()); }
};

std::string unknown_option(const Arguments& arguments) {
  // A long option that takes no value but was given one, as in "--quiet=1", leaves its own table
  // value in optopt, here 259 for row 3.
  if (optopt >= kLongOptionBase) {
    return "option '" + spelling(*rule_for(optopt)) + "' takes no value";
  }
  if (optopt != 0) return "unknown option '-" + std::string(1, static_cast<char>(optopt)) + "'";
  // An unknown or ambiguous long option: getopt has moved past its word.
  return "unknown option '" + arguments.storage[static_cast<std::size_t>(optind - 1)] + "'";
}

// getopt's code for a word that is no option.
constexpr int kNoOption = 1;

// Reads the options wherever they stand; returns the words that are none
// (FILE and PORT), in their order.
std::vector<std::string> read_options(Arguments& arguments, CommandLine& line) {
  const std::string letters = short_options();
  const std::vector<option> longs = long_options();
  std::vector<std::string> names;
  optind = 0;  // getopt keeps its place in a global: start afresh on every parse
  opterr = 0;  // the messages are ours
  while (true) {
    const int result = getopt_long(arguments.count(), arguments.argv.data(), letters.c_str(),
                                   longs.data(), nullptr);
    if (result == -1) break;
    if (result == kNoOption) {
      names.emplace_back(optarg);
      continue;
    }
    if (result == '?') {
      line.usage_error = unknown_option(arguments);
      return {};
    }
    if (result == ':') {
      line.usage_error = "option '" + spelling(*rule_for(optopt)) + "' needs a value";
      return {};
    }
    if (OptionError error = rule_for(result)->apply(line, optarg != nullptr ? optarg : "")) {
      line.usage_error = std::move(*error);
      return {};
    }
  }
  // After "--" every word is a name.
  for (int i = optind; i < arguments.count(); ++i) {
    names.push_back(arguments.storage[static_cast<std::size_t>(i)]);
  }
  return names;
}

// Where to print, when more than one says it.
std::optional<std::string> clashing_destinations(const CommandLine& line) {
  const bool port = !line.printer_port.empty();
  if (line.destination && (port || line.output)) {
    return std::string("-d and ") + (port ? "PORT" : "--output") +
           " both name where to print; give one of them";
  }
  if (line.output && port) return "--output and PORT both name where to print; give one of them";
  return std::nullopt;
}

}  // namespace

namespace {

// --preview and --explain show a file: they need one, and no port.
void check_showing(CommandLine& line) {
  // An earlier usage error is kept, as it is the first thing the user has to mend.
  if (line.usage_error || (!line.preview && !line.explain)) return;
  const char* option = line.explain ? "--explain" : "--preview";
  if (line.preview && line.explain) {
    line.usage_error = "--preview and --explain go one at a time";
  } else if (line.file_to_print.empty()) {
    // A lone one-character word is dropped by read_words, so "--preview x" ends here as well.
    line.usage_error = std::string(option) + " needs FILE";
  } else if (!line.printer_port.empty() || line.output) {
    // An output name and a port cannot both be set here, since read_words has refused that pair,
    // so value_or names the one that was given.
    line.usage_error = std::string(option) + " sends nothing to a port: '" +
                       line.output.value_or(line.printer_port) + "'";
  }
}

// Declared ahead for parse_command_line. The unnamed namespace blocks are one namespace, so the
// later definition is this same function.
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
  const std::vector<std::string> names = read_options(arguments, line);
  if (line.usage_error) return line;

  // A lone one-character word is ignored, as it always was, so the menu is
  // edited; standard input is the one exception.
  const bool names_a_file =
      !names.empty() && !(names.size() == 1 && names[0].size() <= 1 && names[0] != "-");
  if (names_a_file) {
    line.file_to_print = names[0];
    for (std::size_t i = 1; i < names.size(); ++i) {
      if (i > 1) line.printer_port += ' ';
      line.printer_port += names[i];
    }
  }
  if (auto error = clashing_destinations(line)) {
    line.usage_error = std::move(error);
  } else if (auto name_error = port_name_error(line.printer_port)) {
    line.usage_error = std::move(name_error);
  } else if (line.destination) {
    line.printer_port = "cups:" + *line.destination;
  }
  return line;
}

}  // namespace

}  // namespace tolvern
