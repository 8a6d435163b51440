// Feeds arbitrary text to tolvern-cups as the option string the scheduler
// gives a job ("media=A4 sides=two-sided-long-edge lpi=8 landscape"), marked
// on Tolvern's own PPD as the filter does and also read without a PPD.
//
// Checked besides memory safety: with the PPD, the job's words are the
// PPD's options and an orientation, and every one is taken by the -o reader
// (only an orientation-requested that is none of 3 to 6 may be refused);
// each word, with or without a PPD, is one word: no option of the job can
// bring in another through a blank in its value.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/command_line.h"
#include "filter_options.h"
#include "menu/setting_values.h"

#ifndef TOLVERN_FUZZ_PPD
#error "TOLVERN_FUZZ_PPD names the PPD compiled from packaging/cups/tolvern.drv"
#endif

namespace {

using namespace tolvern;

void require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "filter_options_fuzz: %s\n", what);
    std::abort();
  }
}

std::vector<std::string_view> split(std::string_view words) {
  std::vector<std::string_view> out;
  while (!words.empty()) {
    const std::size_t end = words.find(' ');
    out.push_back(words.substr(0, end));
    words.remove_prefix(end == std::string_view::npos ? words.size() : end + 1);
  }
  return out;
}

void require_taken(const std::vector<SettingWord>& settings) {
  for (const SettingWord& word : settings) {
    const SettingRule* rule = find_job_setting(word.name);
    require(rule != nullptr, "a setting without a rule");
    JobSettings scratch;
    require(rule->apply(scratch, word.value), "a setting its rule does not take");
  }
}

}  // namespace

// libcups's PPD cache (made when a job's media or sides is marked on the PPD)
// keeps a few strings that ppdClose does not free: a leak of the library, a
// few bytes once per job in the filter, not one of Tolvern's.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:_ppdCacheCreateWithPPD\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FilterArguments arguments;
  // The scheduler's argv holds no NUL: the options end at the first one.
  const std::string_view given(reinterpret_cast<const char*>(data), size);
  arguments.options = std::string(given.substr(0, given.find('\0')));

  const std::string marked = job_option_words(arguments, TOLVERN_FUZZ_PPD);
  const std::vector<std::string_view> words = split(marked);
  bool odd_orientation = false;
  // One word at most of each PPD option and one orientation.
  std::vector<std::string_view> kinds;
  for (const std::string_view word : words) {
    require(!word.empty(), "an empty word");
    std::string_view kind = word.substr(0, word.find('='));
    if (kind == "landscape" || kind == "portrait" || kind == "orientation-requested") {
      odd_orientation = odd_orientation || kind == "orientation-requested";
      kind = "orientation";
    } else {
      require(word.find('=') != std::string_view::npos &&
                  (kind == "PageSize" || kind == "InputSlot" || kind == "Duplex" || kind == "lpi"),
              "a word that is no PPD option and no orientation");
    }
    require(std::find(kinds.begin(), kinds.end(), kind) == kinds.end(),
            "an option twice: a value brought in another");
    kinds.push_back(kind);
  }
  std::vector<SettingWord> settings;
  if (auto error = read_lp_options(marked, settings)) {
    require(odd_orientation, "the PPD's own choices refused");
    require(error->find("orientation-requested") != std::string::npos,
            "a refusal that is not the orientation");
  } else {
    require(settings.size() == words.size(), "not one setting a word");
    require_taken(settings);
  }

  const std::string unmarked = job_option_words(arguments, "");
  std::vector<SettingWord> plain;
  if (!read_lp_options(unmarked, plain)) {
    require(plain.size() == split(unmarked).size(), "not one setting a word without a PPD");
    require_taken(plain);
  }
  return 0;
}
