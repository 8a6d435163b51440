// Feeds arbitrary words to tolvern's command line reader: the bytes are the
// arguments after the program name, separated by NUL bytes as in argv.
//
// Checked besides memory safety: reading the same words twice gives the
// same answer (the option parser keeps its place in globals); a refused
// command line says why; an accepted one holds only settings their rules
// take, names FILE as one of the words and PORT as the words after it; and
// the -o reader, given the words as one option string, keeps only settings
// their rules take.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/command_line.h"
#include "core/lp_options.h"
#include "setting_checks.h"

namespace {

using namespace tolvern;
using fuzz::require;
using fuzz::require_taken;

bool same(const CommandLine& a, const CommandLine& b) {
  const auto same_words = [](const SettingWord& x, const SettingWord& y) {
    return x.name == y.name && x.value == y.value;
  };
  return a.help == b.help && a.version == b.version && a.batch == b.batch && a.quiet == b.quiet &&
         a.preview == b.preview && a.explain == b.explain && a.verbose == b.verbose &&
         std::equal(a.settings.begin(), a.settings.end(), b.settings.begin(), b.settings.end(),
                    same_words) &&
         a.output == b.output && a.destination == b.destination && a.title == b.title &&
         a.notices == b.notices && a.file_to_print == b.file_to_print &&
         a.printer_port == b.printer_port && a.usage_error == b.usage_error;
}

// Whether `port` is some of the words from `from` on, in their order, joined
// by one blank (options may stand between them).
bool joins_words_after(const std::vector<std::string>& words, std::size_t from,
                       std::string_view port) {
  // ends[e]: port's first e bytes are one or more of the words so far.
  std::vector<char> ends(port.size() + 1, 0);
  for (std::size_t i = from; i < words.size(); ++i) {
    const std::string& word = words[i];
    std::vector<char> next = ends;
    if (port.compare(0, word.size(), word) == 0) next[word.size()] = 1;
    for (std::size_t e = 0; e < port.size(); ++e) {
      if (ends[e] && port[e] == ' ' && port.compare(e + 1, word.size(), word) == 0) {
        next[e + 1 + word.size()] = 1;
      }
    }
    ends = std::move(next);
  }
  return ends[port.size()] != 0;
}

// -d DEST makes the port cups:DEST, DEST a word or the end of one (-dDEST).
bool is_destination(const std::vector<std::string>& words, std::string_view port) {
  if (!port.starts_with("cups:")) return false;
  const std::string_view dest = port.substr(5);
  return std::ranges::any_of(words, [&](const std::string& word) {
    return !dest.empty() && std::string_view(word).ends_with(dest);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\0');
    words.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }

  const CommandLine line = parse_command_line(words);
  require(same(line, parse_command_line(words)), "the same words read twice differ");
  if (line.usage_error) {
    require(!line.usage_error->empty(), "a refusal that says nothing");
  } else {
    require_taken(line.settings);
    // FILE is the first word that is no option (an empty one names no file
    // to print), PORT some of the words after it (or -d's queue).
    bool found = line.file_to_print.empty() &&
                 (line.printer_port.empty() || is_destination(words, line.printer_port));
    for (std::size_t at = 0; at < words.size() && !found; ++at) {
      if (words[at] != line.file_to_print) continue;
      found = line.printer_port.empty() || is_destination(words, line.printer_port) ||
              joins_words_after(words, at + 1, line.printer_port);
    }
    require(found, "FILE and PORT are not a word and some of the words after it");
  }

  std::string joined;
  for (const std::string& word : words) {
    if (!joined.empty()) joined += ' ';
    joined += word;
  }
  std::vector<SettingWord> settings;
  if (auto error = read_lp_options(joined, settings)) {
    require(!error->empty() && settings.empty(), "a refused option string kept settings");
  } else {
    require_taken(settings);
  }
  return 0;
}
