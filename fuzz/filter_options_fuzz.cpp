// Feeds arbitrary text to tolvern-cups as the option string the scheduler
// gives a job ("media=A4 sides=two-sided-long-edge lpi=8 landscape"), marked
// on Tolvern's own PPD as the filter does and also read without a PPD.
//
// Checked besides memory safety: each option comes out as one word at most,
// whatever its value holds (a value with a blank brings in no other option);
// the -o reader takes every word as one setting (media's every item), or
// refuses the job, and with the PPD never for one of the PPD's own choices.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/command_line.h"
#include "core/lp_options.h"
#include "filter_options.h"
#include "setting_checks.h"

#ifndef TOLVERN_FUZZ_PPD
#error "TOLVERN_FUZZ_PPD names the PPD compiled from packaging/cups/tolvern.drv"
#endif

namespace {

using namespace tolvern;
using fuzz::require;
using fuzz::require_taken;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FilterArguments arguments;
  // The scheduler's argv holds no NUL: the options end at the first one.
  const std::string_view given(reinterpret_cast<const char*>(data), size);
  arguments.options = std::string(given.substr(0, given.find('\0')));

  for (const std::string& ppd : {std::string(TOLVERN_FUZZ_PPD), std::string()}) {
    // A size the PPD lacks is named as the job gave it; without a PPD none is.
    if (const auto lacking = size_the_queue_lacks(arguments, ppd)) {
      require(!ppd.empty(), "a size refused without a PPD");
      require(lacking->find("no page size ") != std::string::npos, "a refusal without its size");
    }
    const std::vector<std::string> words = job_option_words(arguments, ppd);
    // One word at most of each option, and one orientation.
    std::vector<std::string_view> kinds;
    for (const std::string& word : words) {
      require(!word.empty(), "an empty word");
      std::string_view kind = std::string_view(word).substr(0, word.find('='));
      if (kind == "landscape" || kind == "portrait" || kind == "orientation-requested") {
        kind = "orientation";
      }
      require(std::find(kinds.begin(), kinds.end(), kind) == kinds.end(), "an option twice");
      kinds.push_back(kind);
    }
    std::vector<SettingWord> settings;
    if (read_lp_option_words(words, settings)) {
      // The PPD's own choices are always taken: only the job's values can be wrong.
      for (const std::string& word : words) {
        const std::string_view kind = std::string_view(word).substr(0, word.find('='));
        if (ppd.empty() ||
            (kind != "PageSize" && kind != "InputSlot" && kind != "Duplex" && kind != "lpi")) {
          continue;
        }
        std::vector<SettingWord> alone;
        require(!read_lp_option_words(std::vector<std::string>{word}, alone),
                "one of the PPD's own choices refused");
      }
    } else {
      // One setting a word; lp's media is a list of a size and a source,
      // one setting an item.
      std::size_t items = 0;
      for (const std::string& word : words) {
        items += word.starts_with("media=")
                     ? static_cast<std::size_t>(std::count(word.begin(), word.end(), ',')) + 1
                     : 1;
      }
      require(settings.size() == items, "not one setting a word, or an item of media");
      require_taken(settings);
    }
  }
  return 0;
}
